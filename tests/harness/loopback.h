// The loopback interface as the servers of the tests and the benchmarks use it.
#pragma once

#include <cstdint>

namespace e2e {

// A loopback port that nobody listens on right now. Another process may take
// it before the caller binds it, so a caller that binds retries on failure.
std::uint16_t FindFreePort();

// Whether something accepts a connection on 127.0.0.1:`port` now.
bool AcceptsConnections(std::uint16_t port);

}  // namespace e2e
