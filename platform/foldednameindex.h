#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/hugepages.h"

namespace platform {

// Names told apart ignoring letter case (as FoldCase folds it), each with its position
// in the order the names were added. Every name is a part of one text, given at the
// start, which must outlive the index and be shorter than 4 GiB. Finding and adding take
// constant time on average whatever the names are. The memory is 8 bytes a name (where
// it lies in the text) and a table of 8 bytes a slot, at most three quarters full: about
// 24 bytes a name, as a reader of millions of names needs it to stay linear in time.
class FoldedNameIndex {
 public:
  static constexpr size_t kAbsent = static_cast<size_t>(-1);

  explicit FoldedNameIndex(std::string_view text) : text_(text) {}

  struct Entry {
    size_t position;  // of the name equal to the one looked for, letter case aside
    bool added;       // whether that name was added just now
  };
  // The position of the name equal to `name` but for letter case; `name`, a part of the
  // text, is added at position size() when there is none.
  Entry FindOrAdd(std::string_view name) { return FindOrAdd(name, HashOf(name)); }

  // The same with `hash`, which must be HashOf(name).
  Entry FindOrAdd(std::string_view name, uint32_t hash);

  // The hash of `name` as the index keeps it.
  static uint32_t HashOf(std::string_view name);

  // Starts fetching from memory the slot where the name of `hash` would be looked for.
  // A table of millions of names is far larger than the processor's caches: a caller
  // that knows the next few names may fetch their slots while it reads them.
  void Prefetch(uint32_t hash) const { __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]); }

  // The position of the name equal to `name` but for letter case, or kAbsent. `name`
  // may be any text.
  size_t Find(std::string_view name) const;

  // The name added at `position`, as it was given.
  std::string_view name(size_t position) const {
    return text_.substr(names_[position].start, names_[position].size);
  }
  size_t size() const { return names_.size(); }

  // Makes room for `names` names at once, sparing the growths on the way there.
  void Reserve(size_t names);

  // Empties the index. It costs no more than the names added since the last Clear, so a
  // reader may clear it for every section however large an earlier one was.
  void Clear();

 private:
  struct Name {
    uint32_t start;  // in text_
    uint32_t size;
  };
  struct Slot {
    uint32_t hash = 0;
    uint32_t entry = 0;  // the name's position plus one; 0: a free slot
  };

  // The slot that holds the name equal to `name`, or the free slot where it belongs.
  size_t Locate(std::string_view name, uint32_t hash) const;
  void Rehash(size_t slots);

  std::string_view text_;
  // Both may grow to many megabytes, read at random: huge pages spare most of the page
  // faults and address-cache misses that would otherwise take most of the time.
  std::vector<Name, HugePageAllocator<Name>> names_;
  std::vector<Slot, HugePageAllocator<Slot>> slots_ =
      std::vector<Slot, HugePageAllocator<Slot>>(kFewestSlots);
  static constexpr size_t kFewestSlots = 16;
};

}  // namespace platform
