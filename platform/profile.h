#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/profileline.h"

namespace platform {

// An INI text in the dialect of the Windows profile functions, parsed once and
// answered from memory.
//
// Reading: lines end with LF, CR LF or CR. A line whose trimmed text starts with
// "[" and holds a "]" opens a section named by the text up to the last "]",
// trimmed. A line starting with ";" is a comment; any other line with "=" is a
// key: its name is the trimmed text before the first "=", its value the trimmed
// text after it less one pair of enclosing quotes ('...' or "..."). Lines before
// the first section belong to no section. Section and key names are compared
// ignoring letter case, Windows-1251 Cyrillic included; of duplicates the first
// one answers lookups and takes writes.
//
// Writing keeps every other line as it was and ends every line with CR LF.
//
// Views returned by the accessors point into the profile and stay valid until it
// is destroyed; a write leaves earlier views valid too.
class Profile {
 public:
  Profile();
  explicit Profile(std::string text);
  Profile(Profile&&) noexcept;
  Profile& operator=(Profile&&) noexcept;
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;
  ~Profile();

  // Section names as stored, in file order. A section that occurs twice is listed twice.
  std::vector<std::string_view> SectionNames() const;

  // Key names of the first section named `section`, in file order, each name once
  // (the first occurrence). Empty when there is no such section.
  std::vector<std::string_view> KeyNames(std::string_view section) const;

  struct Key {
    std::string_view name;
    std::string_view value;
  };
  // KeyNames with the value of each key, as GetString reads them, in one pass.
  std::vector<Key> Keys(std::string_view section) const;

  // The value of `key` in the first section named `section`, as read; `fallback`
  // when the section or the key is absent.
  std::string_view GetString(std::string_view section, std::string_view key,
                             std::string_view fallback = {}) const;

  // Replaces the value of an existing key in place; otherwise appends the key after
  // the last key of its section, or appends the section at the end of the text.
  // Names are trimmed first, as lookups trim them.
  void SetString(std::string_view section, std::string_view key, std::string_view value);

  // The whole text, every line ended by CR LF.
  std::string ToText() const;

  // One line of the text as parsed: its kind, text, name and value as ProfileLine tells
  // them, the section it lies in (its position among SectionNames(); kNoSection before
  // the first), and for a key whether an earlier key of its section has the same name,
  // so that no lookup ever reaches it.
  static constexpr size_t kNoSection = static_cast<size_t>(-1);
  struct ListedLine {
    ProfileLine line;
    size_t section = kNoSection;
    bool repeated = false;
  };
  // Every line in text order: for a text just parsed, line n of the file is entry n - 1.
  std::vector<ListedLine> Lines() const;

 private:
  enum class LineKind { kOther, kKey };

  // One line without its line end. For a key line, the name and the value as read
  // are views into `text`, and `repeated` tells that an earlier key of the same
  // section has the same name, so that lookups never reach this one.
  struct Line {
    std::string_view text;
    LineKind kind = LineKind::kOther;
    bool repeated = false;
    std::string_view name;
    std::string_view value;
  };

  struct FoldedHash {
    size_t operator()(std::string_view text) const;
  };
  struct FoldedEqual {
    bool operator()(std::string_view left, std::string_view right) const;
  };
  // Maps a name, letter case ignored, to the position of its first occurrence.
  using FoldedIndex = std::unordered_map<std::string_view, size_t, FoldedHash, FoldedEqual>;

  struct Section {
    std::string_view header;  // the "[...]" line as stored
    std::string_view name;
    std::vector<Line> lines;
    // Built on the first lookup in a long section; short ones are searched in order.
    mutable std::unique_ptr<FoldedIndex> keyIndex;
  };

  void Parse();
  static void MarkRepeatedKeys(std::vector<Line>* lines, std::vector<size_t>* slots);
  const Section* FindSection(std::string_view name) const;
  // Position in `section.lines` of the first key line named `key`, or npos.
  static size_t FindKey(const Section& section, std::string_view key);
  std::string_view Store(std::string text);

  std::unique_ptr<std::string> source_;  // the parsed text; lines point into it
  std::deque<std::string> written_;      // texts of lines made by SetString
  std::vector<Line> preamble_;           // lines before the first section
  std::vector<Section> sections_;
  FoldedIndex sectionIndex_;
};

}  // namespace platform
