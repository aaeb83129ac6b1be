#include "site/pagefiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/file.h"
#include "platform/filesystempath.h"
#include "site/pageencoding.h"

namespace {

// Whether `name` ends in ".htm" or ".html", ASCII letter case ignored.
bool HasPageExtension(std::string_view name) {
  for (const std::string_view extension : {std::string_view(".htm"), std::string_view(".html")}) {
    if (name.size() < extension.size()) continue;
    const std::string_view end = name.substr(name.size() - extension.size());
    if (std::equal(end.begin(), end.end(), extension.begin(), [](char byte, char small) {
          return (byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte) == small;
        })) {
      return true;
    }
  }
  return false;
}

// A character with the capitals A-Z, À-Þ (U+00C0-U+00DE but ×) and Ѐ-Я (U+0400-U+042F)
// as their small letters.
char32_t SmallLetter(char32_t character) {
  if (character >= U'A' && character <= U'Z') return character + (U'a' - U'A');
  if (character >= 0x00C0 && character <= 0x00DE && character != 0x00D7) return character + 0x20;
  if (character >= 0x0410 && character <= 0x042F) return character + 0x20;  // А-Я
  if (character >= 0x0400 && character <= 0x040F) return character + 0x50;  // Ѐ-Џ
  return character;
}

// The next character of `name` for ordering, taken off its front.
char32_t TakeOrderCharacter(std::string_view* name) {
  char32_t character = 0;
  size_t length = ReadUtf8Character(*name, &character);
  if (length == 0) {
    character = 0xFFFD;
    length = 1;
  }
  name->remove_prefix(length);
  return SmallLetter(character);
}

}  // namespace

bool PageNameLess(std::string_view left, std::string_view right) {
  std::string_view leftRest = left;
  std::string_view rightRest = right;
  while (!leftRest.empty() && !rightRest.empty()) {
    const char32_t leftCharacter = TakeOrderCharacter(&leftRest);
    const char32_t rightCharacter = TakeOrderCharacter(&rightRest);
    if (leftCharacter != rightCharacter) return leftCharacter < rightCharacter;
  }
  if (leftRest.empty() != rightRest.empty()) return leftRest.empty();
  return left < right;
}

std::string PagePath(std::string_view webRoot, std::string_view name) {
  std::string path(webRoot);
  if (!path.ends_with('/') && !path.ends_with(platform::kPathSeparator)) {
    path += platform::kPathSeparator;
  }
  path += name;
  return path;
}

namespace {

// The names of the entries of `webRoot` named like pages that `keep` takes, in
// PageNameLess order; `keep` is given the entry and an error code for its checks.
template <typename Keep>
std::vector<std::string> PageNamedEntries(const std::string& webRoot, Keep keep) {
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator entry(
      platform::FileSystemPath(webRoot.empty() ? "/" : webRoot), error);
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    std::string name = platform::PathText(entry->path().filename());
    std::error_code statusError;
    if (HasPageExtension(name) && keep(*entry, statusError)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), PageNameLess);
  return names;
}

}  // namespace

std::vector<std::string> PageFiles(const std::string& webRoot) {
  // Both follow a symbolic link; a broken one, like a folder or a FIFO, drops out.
  return PageNamedEntries(webRoot, [](const std::filesystem::directory_entry& entry,
                                      std::error_code& statusError) {
    return entry.is_regular_file(statusError) && entry.file_size(statusError) != 0 && !statusError;
  });
}

std::vector<std::string> IrregularPageEntries(const std::string& webRoot) {
  // Follows a symbolic link: a broken or looping one fails and counts as irregular.
  return PageNamedEntries(
      webRoot, [](const std::filesystem::directory_entry& entry, std::error_code& statusError) {
        return !(entry.is_regular_file(statusError) && !statusError);
      });
}
