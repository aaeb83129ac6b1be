#pragma once

#include <cstdio>
#include <cstdlib>

// Stops the run with `what` on standard error when a checked property does not hold;
// libFuzzer then keeps the input as a crash.
inline void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}
