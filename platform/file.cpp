#include "platform/file.h"

#include <limits>
#include <string>
#include <utility>

#include "platform/filereading.h"

namespace platform {
namespace {

std::string TemporaryPrefix(const std::string& name) { return "." + name + "."; }

}  // namespace

FileContent::FileContent(FileContent&& other) noexcept { *this = std::move(other); }

FileContent& FileContent::operator=(FileContent&& other) noexcept {
  if (this != &other) {
    Release();
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(mapping_, other.mapping_);
    std::swap(mappingSize_, other.mappingSize_);
    std::swap(heap_, other.heap_);
  }
  return *this;
}

FileContent::~FileContent() { Release(); }

Status ReadWholeFile(const std::string& path, std::string* content) {
  const ReadResult read = ReadRegularFile(path, std::numeric_limits<std::uint64_t>::max());
  if (read.status.ok()) content->assign(read.content.text());
  return read.status;
}

std::string TemporaryCopyName(const std::string& name, std::uint64_t process, unsigned number) {
  return TemporaryPrefix(name) + std::to_string(process) + "." + std::to_string(number);
}

std::uint64_t TemporaryCopyMaker(std::string_view entry, const std::string& name) {
  const std::string prefix = TemporaryPrefix(name);
  if (!entry.starts_with(prefix)) return 0;
  entry.remove_prefix(prefix.size());
  const size_t dot = entry.find('.');
  auto allDigits = [](std::string_view text) {
    return !text.empty() && text.size() <= 10 &&
           text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (dot == std::string_view::npos || !allDigits(entry.substr(0, dot)) ||
      !allDigits(entry.substr(dot + 1))) {
    return 0;
  }
  return std::stoull(std::string(entry.substr(0, dot)));
}

}  // namespace platform
