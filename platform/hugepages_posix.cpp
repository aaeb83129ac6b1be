#include "platform/hugepages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

void AdviseHugePages(void* memory, size_t bytes) {
  // Below one huge page, no part of the memory could take one.
  constexpr size_t kHugePage = 2 << 20;
  if (bytes < kHugePage) return;
  // The advice takes whole pages: the ones that lie wholly within the memory.
  const uintptr_t pageSize = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const uintptr_t start =
      (reinterpret_cast<uintptr_t>(memory) + pageSize - 1) / pageSize * pageSize;
  const uintptr_t end = (reinterpret_cast<uintptr_t>(memory) + bytes) / pageSize * pageSize;
  if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

}  // namespace platform
