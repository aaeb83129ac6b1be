#include "platform/textcase.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

using textcase_internal::kLower;

// The eight bytes of `block`, all below 0x80, in lower case: A-Z are the only
// upper-case letters there.
uint64_t FoldAsciiBlock(uint64_t block) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  // The high bit of each byte: set from "A" on, and set from past "Z" on.
  const uint64_t fromA = block + kOnes * (0x80 - 'A');
  const uint64_t pastZ = block + kOnes * (0x80 - 'Z' - 1);
  return block | (((fromA & ~pastZ) & kHighBits) >> 2);
}

}  // namespace

std::string FoldCase(std::string_view text) {
  std::string folded(text);
  for (char& byte : folded) byte = FoldCase(byte);
  return folded;
}

bool EqualIgnoringCase(std::string_view left, std::string_view right) {
  if (left.size() != right.size()) return false;
  for (size_t i = 0; i < left.size(); ++i) {
    if (FoldCase(left[i]) != FoldCase(right[i])) return false;
  }
  return true;
}

size_t HashIgnoringCase(std::string_view text) {
  // The folded bytes eight at a time, each block mixed in with one multiplication:
  // names are short, so this is a handful of steps. A block of ASCII alone, the
  // usual one, is folded all at once.
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  uint64_t hash = text.size() * kMultiplier;
  for (size_t start = 0; start < text.size(); start += 8) {
    const size_t count = std::min<size_t>(8, text.size() - start);
    uint64_t block = 0;
    if (count == 8) {
      std::memcpy(&block, text.data() + start, 8);
    } else {
      for (size_t i = 0; i < count; ++i) {
        block |= uint64_t{static_cast<unsigned char>(text[start + i])} << (8 * i);
      }
    }
    if ((block & kHighBits) == 0) {
      block = FoldAsciiBlock(block);
    } else {
      block = 0;
      for (size_t i = 0; i < count; ++i) {
        block |= uint64_t{kLower[static_cast<unsigned char>(text[start + i])]} << (8 * i);
      }
    }
    hash = (hash ^ block) * kMultiplier;
    hash ^= hash >> 32;
  }
  // Every bit of the blocks reaches the low bits, which hash tables use.
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDull;
  hash ^= hash >> 33;
  return static_cast<size_t>(hash);
}

}  // namespace platform
