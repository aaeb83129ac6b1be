#include "platform/streaminireader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/foldednameindex.h"
#include "platform/profileline.h"
#include "platform/streamini.h"
#include "platform/textcase.h"

namespace platform {
namespace {

constexpr size_t kNone = std::string_view::npos;

// A section header or a key met in the text: its name. For a key, also whether it is a
// camera key, and its number when it is named "sender<number>" in any letter case (see
// NumberedKey).
struct Occurrence {
  std::string_view name;
  bool camera = false;
  size_t number = kNone;
};

// Blanks that may stand before the "[" of a section header on its line.
bool IsBlankWithinLine(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\v' || byte == '\f' || byte == '\x1A';
}

// The next section header at or after `*position` (the start of a line); moves
// `*position` past it. False when no header follows.
bool NextSection(std::string_view text, size_t* position, Occurrence* section) {
  // A header is a line whose first character other than blanks is "[": look for the
  // "["s and check what stands before each on its line, instead of reading every line.
  const char* data = text.data();
  size_t from = *position;
  while (from < text.size()) {
    const void* found = std::memchr(data + from, '[', text.size() - from);
    if (found == nullptr) break;
    const size_t bracket = static_cast<const char*>(found) - data;
    size_t lineStart = bracket;
    while (lineStart > *position && IsBlankWithinLine(data[lineStart - 1])) --lineStart;
    from = bracket + 1;
    if (lineStart != *position && data[lineStart - 1] != '\r' && data[lineStart - 1] != '\n') {
      continue;  // something else stands before it: no header
    }
    ProfileLineReader reader(text, lineStart);
    ProfileLine line;
    reader.Next(&line);
    if (line.kind == ProfileLine::Kind::kSection) {
      section->name = line.name;
      *position = reader.position();
      return true;
    }
    from = reader.position();  // "[" without "]": the rest of its line holds no header
  }
  *position = text.size();
  return false;
}

// Keys named "sender<n>" in any letter case, n written without leading zeros and
// below this, are the usual camera keys: two of them are the same name exactly when
// their numbers are the same, which is quicker told than names, in a bit each.
constexpr size_t kNumbersTold = size_t{1} << 20;
constexpr size_t kMostDigitsTold = 7;

// Reads the decimal digits from `*cursor` up to `limit`, moving past them; their
// count, with the number they write in `*number` (which wraps past 19 digits).
[[gnu::always_inline]] inline size_t ReadDigits(const char** cursor, const char* limit,
                                                size_t* number) {
  const char* start = *cursor;
  const char* digit = start;
  size_t value = 0;
  while (digit < limit && static_cast<unsigned char>(*digit - '0') <= 9) {
    value = value * 10 + static_cast<size_t>(*digit - '0');
    ++digit;
  }
  *cursor = digit;
  *number = value;
  return static_cast<size_t>(digit - start);
}

// The number of a numbered key from its digits: `count` of them, the first `first`,
// writing `number`. kNone unless written without leading zeros and below kNumbersTold.
[[gnu::always_inline]] inline size_t KeyNumber(size_t count, char first, size_t number) {
  const bool canonical = count == 1 || (count > 1 && count <= kMostDigitsTold && first != '0');
  return canonical && number < kNumbersTold ? number : kNone;
}

// The n of a key named "sender<n>" (any letter case, no leading zeros, below
// kNumbersTold), or kNone. `name` begins with "sender" in some letter case.
size_t NumberedKey(std::string_view name) {
  const std::string_view digits = name.substr(6);
  const char* cursor = digits.data();
  size_t number = 0;
  const size_t count = ReadDigits(&cursor, digits.data() + digits.size(), &number);
  if (count != digits.size()) return kNone;
  return KeyNumber(count, count > 0 ? digits.front() : '\0', number);
}

// Whether `name` holds "sender" at `start`, letter case ignored.
bool HoldsSenderAt(std::string_view name, size_t start) {
  constexpr std::string_view kWord = "sender";
  for (size_t i = 0; i < kWord.size(); ++i) {
    if (FoldCase(name[start + i]) != kWord[i]) return false;
  }
  return true;
}

// Whether a key name could name a camera key, letter case ignored: only such keys can
// hide a camera key that follows them under the same name. Fills in the key's
// camera flag and number.
bool ClassifyKey(std::string_view name, Occurrence* key) {
  constexpr std::string_view kWord = "sender";
  if (name.size() < kWord.size()) return false;
  if (name.substr(0, kWord.size()) == kWord) {  // the usual camera key
    key->camera = true;
    key->number = NumberedKey(name);
    return true;
  }
  for (size_t start = 0; start + kWord.size() <= name.size(); ++start) {
    if (!HoldsSenderAt(name, start)) continue;
    key->camera = IsCameraKey(name);
    key->number = start == 0 ? NumberedKey(name) : kNone;
    return true;
  }
  return false;
}

// A key of a section body that could name a camera (see ClassifyKey): from
// `*position` on, up to the next section header, which stays unread. `*value`
// receives its value.
[[gnu::always_inline]] inline bool NextCandidateKey(std::string_view text, size_t* position,
                                                    Occurrence* key, std::string_view* value) {
  constexpr std::string_view kWord = "sender";
  const char* limit = text.data() + text.size();
  size_t start = *position;
  while (start < text.size()) {
    // The usual camera key, "sender<digits>=<value>", is read here without the
    // general reading of a line. It reads exactly as there: nothing before its name
    // to trim, and its first "=" right after it.
    const char* line = text.data() + start;
    if (text.size() - start > kWord.size() && std::memcmp(line, kWord.data(), kWord.size()) == 0) {
      const char* equals = line + kWord.size();
      size_t number = 0;
      const size_t digits = ReadDigits(&equals, limit, &number);
      if (equals < limit && *equals == '=') {
        // The rest of the line after the "=" is the value.
        ProfileLineReader reader(text, static_cast<size_t>(equals + 1 - text.data()));
        *value = ProfileValueAsRead(reader.NextText());
        key->name = std::string_view(line, static_cast<size_t>(equals - line));
        key->camera = true;
        key->number = KeyNumber(digits, line[kWord.size()], number);
        *position = reader.position();
        return true;
      }
    }
    ProfileLineReader reader(text, start);
    ProfileLine read;
    reader.Next(&read);
    if (read.kind == ProfileLine::Kind::kSection) break;
    if (read.kind == ProfileLine::Kind::kKey && ClassifyKey(read.name, key)) {
      key->name = read.name;
      *value = read.value;
      *position = reader.position();
      return true;
    }
    start = reader.position();
  }
  *position = std::min(start, text.size());
  return false;
}

// The keys of one section told apart, letter case aside, as lookups tell them: a key
// whose name came before in its section is never read. Kept from one section to the
// next, so that a file of many small sections allocates nothing for each.
class SectionKeys {
 public:
  // `text` holds the keys and must outlive this.
  explicit SectionKeys(std::string_view text) : names_(text) {}

  // Whether `key` is the first of its name in the section; notes it.
  [[gnu::always_inline]] bool IsFirst(const Occurrence& key) {
    if (key.number == kNone) return names_.FindOrAdd(key.name).added;
    const size_t wordIndex = key.number / 64;
    // As many words as the numbers met need: the usual sender0 to sender63 take one.
    if (wordIndex >= numbers_.size()) numbers_.resize(std::bit_ceil(wordIndex + 1));
    uint64_t& word = numbers_[wordIndex];
    const uint64_t bit = uint64_t{1} << (key.number % 64);
    if ((word & bit) != 0) return false;
    if (word == 0) wordsUsed_.push_back(static_cast<uint32_t>(key.number / 64));
    word |= bit;
    return true;
  }

  // Forgets the keys of the section before, at the cost of its own keys alone.
  void Clear() {
    for (const uint32_t word : wordsUsed_) numbers_[word] = 0;
    wordsUsed_.clear();
    names_.Clear();
  }

 private:
  std::vector<uint64_t> numbers_;    // the numbered keys met, a bit each; made when needed
  std::vector<uint32_t> wordsUsed_;  // the words of numbers_ that are not zero
  FoldedNameIndex names_;            // the other keys met
};

// Calls `visit` (bool(std::string_view camera)) with the camera keys of the section
// whose body starts at `body`, each key name once, until it returns false.
template <typename Visit>
void ForEachCameraAt(std::string_view text, size_t body, SectionKeys* keys, Visit visit) {
  keys->Clear();
  size_t position = body;
  Occurrence key;
  std::string_view value;
  while (NextCandidateKey(text, &position, &key, &value)) {
    if (keys->IsFirst(key) && key.camera && !visit(value)) return;
  }
}

// The sections of a text in file order, each with the server its name is: the entry of
// its name in an index of the names met before. The sections are read a few ahead of
// their lookups and their slots fetched from memory meanwhile: with millions of names
// the index is far larger than the caches, and a lookup that waits for memory costs
// more than reading a few headers.
class SectionServerWalk {
 public:
  // `text` and `names` must outlive the walk; `names` holds the names met so far.
  SectionServerWalk(std::string_view text, FoldedNameIndex* names) : text_(text), names_(names) {}

  // The next section: its name, where its body starts, and its name's entry in the
  // index (added when the name is new). False after the last section.
  bool Next(std::string_view* name, size_t* body, FoldedNameIndex::Entry* entry) {
    while (count_ < kAhead && !ended_) {
      Pending& pending = ring_[(first_ + count_) % kAhead];
      Occurrence section;
      if (!NextSection(text_, &position_, &section)) {
        ended_ = true;
        break;
      }
      pending = Pending{section.name, position_, FoldedNameIndex::HashOf(section.name)};
      names_->Prefetch(pending.hash);
      ++count_;
    }
    if (count_ == 0) return false;
    const Pending& pending = ring_[first_];
    first_ = (first_ + 1) % kAhead;
    --count_;
    *name = pending.name;
    *body = pending.body;
    *entry = names_->FindOrAdd(pending.name, pending.hash);
    return true;
  }

 private:
  static constexpr size_t kAhead = 8;
  struct Pending {
    std::string_view name;
    size_t body;
    uint32_t hash;
  };

  std::string_view text_;
  FoldedNameIndex* names_;
  Pending ring_[kAhead];
  size_t first_ = 0;  // the oldest pending section in ring_
  size_t count_ = 0;
  size_t position_ = 0;  // where NextSection goes on
  bool ended_ = false;
};

}  // namespace

void StreamIniReader::ForEachSection(const std::function<bool(std::string_view)>& visit) const {
  size_t position = 0;
  Occurrence section;
  while (NextSection(text_, &position, &section)) {
    if (!visit(section.name)) return;
  }
}

size_t StreamIniReader::FindSection(std::string_view name) const {
  name = TrimProfileBlanks(name);
  size_t position = 0;
  Occurrence section;
  while (NextSection(text_, &position, &section)) {
    if (EqualIgnoringCase(section.name, name)) return position;
  }
  return kNone;
}

void StreamIniReader::ForEachCameraOf(std::string_view section,
                                      const std::function<bool(std::string_view)>& visit) const {
  const size_t body = FindSection(section);
  if (body == kNone) return;
  SectionKeys keys(text_);
  ForEachCameraAt(text_, body, &keys, visit);
}

StreamIniReader::SectionServers StreamIniReader::ServersOfSections() const {
  SectionServers answer;
  FoldedNameIndex names(text_);
  SectionServerWalk walk(text_, &names);
  std::string_view name;
  size_t body = 0;
  FoldedNameIndex::Entry entry;
  while (walk.Next(&name, &body, &entry)) {
    answer.serverOfSection.push_back(static_cast<uint32_t>(entry.position));
  }
  answer.servers = names.size();
  return answer;
}

void StreamIniReader::ForEachCameraBatch(
    const std::function<void(std::span<const Camera>)>& take) const {
  Camera batch[kCamerasAtOnce];
  size_t batchSize = 0;
  // The first section of each name lists its cameras; a later one of the same name
  // lists nothing again, so that each server is listed once and the answer stays
  // within about the size of the file.
  FoldedNameIndex listed(text_);
  // Room for the servers of a usual file, whose cameras take a kilobyte or more each.
  listed.Reserve(text_.size() / 1024);
  SectionServerWalk walk(text_, &listed);
  SectionKeys keys(text_);
  std::string_view name;
  size_t body = 0;
  FoldedNameIndex::Entry entry;
  while (walk.Next(&name, &body, &entry)) {
    if (!entry.added) continue;
    ForEachCameraAt(text_, body, &keys, [&](std::string_view camera) {
      batch[batchSize++] = Camera{name, camera};
      if (batchSize == kCamerasAtOnce) {
        take(std::span<const Camera>(batch, batchSize));
        batchSize = 0;
      }
      return true;
    });
  }
  if (batchSize > 0) take(std::span<const Camera>(batch, batchSize));
}

std::string_view StreamIniReader::GetString(std::string_view section, std::string_view key) const {
  const size_t body = FindSection(section);
  if (body == kNone) return {};
  key = TrimProfileBlanks(key);
  ProfileLineReader reader(text_, body);
  ProfileLine line;
  while (reader.Next(&line) && line.kind != ProfileLine::Kind::kSection) {
    if (line.kind == ProfileLine::Kind::kKey && EqualIgnoringCase(line.name, key)) {
      return line.value;
    }
  }
  return {};
}

}  // namespace platform
