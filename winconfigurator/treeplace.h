#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>

// Where a node of either tree stands in the document: the root's position (a server or
// a page) and, for a child, the child's position (a camera or an applet). A node
// carries it as its LPARAM.
struct TreePlace {
  size_t root = 0;
  std::optional<size_t> child;

  bool operator==(const TreePlace&) const = default;
};

inline LPARAM PlaceData(const TreePlace& place) {
  // The child is stored plus one, so that a root's is zero.
  const uint64_t child = place.child ? *place.child + 1 : 0;
  return static_cast<LPARAM>((static_cast<uint64_t>(place.root) << 32) | child);
}

inline TreePlace PlaceOfData(LPARAM data) {
  const uint64_t bits = static_cast<uint64_t>(data);
  TreePlace place{static_cast<size_t>(bits >> 32), std::nullopt};
  if (const uint64_t child = bits & 0xFFFFFFFFu; child != 0) place.child = child - 1;
  return place;
}
