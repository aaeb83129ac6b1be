#include "platform/profileline.h"

namespace platform {

size_t ProfileLineReader::LongLineEnd(size_t from) {
  // memchr scans many bytes a step. The next LF is searched for again only once the
  // lines have passed it, so that a text whose lines end with CR alone is not scanned
  // to its end for every line.
  const char* data = text_.data();
  const size_t size = text_.size();
  if (nextLineFeed_ <= from) {
    const void* found = std::memchr(data + from, '\n', size - from);
    nextLineFeed_ = found == nullptr ? size : static_cast<const char*>(found) - data;
  }
  const void* carriageReturn = std::memchr(data + from, '\r', nextLineFeed_ - from);
  return carriageReturn == nullptr ? nextLineFeed_
                                   : static_cast<const char*>(carriageReturn) - data;
}

}  // namespace platform
