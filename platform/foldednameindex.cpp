#include "platform/foldednameindex.h"

#include "platform/textcase.h"

namespace platform {

uint32_t FoldedNameIndex::HashOf(std::string_view name) {
  return static_cast<uint32_t>(HashIgnoringCase(name));
}

FoldedNameIndex::Entry FoldedNameIndex::FindOrAdd(std::string_view name, uint32_t hash) {
  if ((names_.size() + 1) * 4 > slots_.size() * 3) Rehash(slots_.size() * 2);
  Slot& slot = slots_[Locate(name, hash)];
  if (slot.entry != 0) return {slot.entry - size_t{1}, false};
  names_.push_back(
      Name{static_cast<uint32_t>(name.data() - text_.data()), static_cast<uint32_t>(name.size())});
  slot = Slot{hash, static_cast<uint32_t>(names_.size())};
  return {names_.size() - 1, true};
}

size_t FoldedNameIndex::Find(std::string_view name) const {
  const Slot& slot = slots_[Locate(name, HashOf(name))];
  return slot.entry == 0 ? kAbsent : slot.entry - size_t{1};
}

void FoldedNameIndex::Reserve(size_t names) {
  names_.reserve(names);
  size_t slots = slots_.size();
  while (names * 4 > slots * 3) slots *= 2;
  if (slots > slots_.size()) Rehash(slots);
}

void FoldedNameIndex::Clear() {
  if (names_.empty()) return;
  names_.clear();
  // assign keeps the capacity: only the few slots of a fresh index are written.
  slots_.assign(kFewestSlots, Slot{});
}

size_t FoldedNameIndex::Locate(std::string_view name, uint32_t hash) const {
  // The hash spreads every byte of the name over its low bits, which pick the slot.
  const size_t mask = slots_.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const Slot& candidate = slots_[slot];
    if (candidate.entry == 0 ||
        (candidate.hash == hash && EqualIgnoringCase(this->name(candidate.entry - 1), name))) {
      return slot;
    }
  }
}

void FoldedNameIndex::Rehash(size_t slots) {
  std::vector<Slot, HugePageAllocator<Slot>> old(slots);
  old.swap(slots_);
  const size_t mask = slots_.size() - 1;
  for (const Slot& entry : old) {
    if (entry.entry == 0) continue;
    size_t slot = entry.hash & mask;
    while (slots_[slot].entry != 0) slot = (slot + 1) & mask;
    slots_[slot] = entry;
  }
}

}  // namespace platform
