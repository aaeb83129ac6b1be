#pragma once

#include <cstddef>
#include <new>

namespace platform {

// Asks the system to back `bytes` of memory from `memory` on with huge pages where it
// lends them. Only worth it before the memory is first touched, for tables of many
// megabytes read at random (hash tables): there each 4 KiB page would otherwise cost a
// page fault and a miss of the address cache. Does nothing for smaller memory and where
// the system has no such advice.
void AdviseHugePages(void* memory, size_t bytes);

// An allocator for such tables: ordinary memory, advised as above when large.
template <typename T>
struct HugePageAllocator {
  using value_type = T;

  HugePageAllocator() = default;
  template <typename Other>
  HugePageAllocator(const HugePageAllocator<Other>&) {}

  T* allocate(size_t count) {
    void* memory = ::operator new(count * sizeof(T));
    AdviseHugePages(memory, count * sizeof(T));
    return static_cast<T*>(memory);
  }
  void deallocate(T* memory, size_t) { ::operator delete(memory); }

  template <typename Other>
  bool operator==(const HugePageAllocator<Other>&) const {
    return true;
  }
};

}  // namespace platform
