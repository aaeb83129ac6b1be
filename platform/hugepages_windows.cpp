#include "platform/hugepages.h"

namespace platform {

// Windows lends large pages only to processes holding the lock-pages privilege, and
// only for memory allocated as such: ordinary memory stays as it is.
void AdviseHugePages(void*, size_t) {}

}  // namespace platform
