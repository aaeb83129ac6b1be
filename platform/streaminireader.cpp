#include "platform/streaminireader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/profileline.h"
#include "platform/streamini.h"
#include "platform/textcase.h"

namespace platform {
namespace {

constexpr size_t kNone = std::string_view::npos;

// A section header or a key met in the text: where its line starts, and its name.
// For a key, also whether it is a camera key, and its number when it is named
// "sender<number>" in any letter case (see NumberedKey).
struct Occurrence {
  size_t line = 0;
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
      section->line = lineStart;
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
// their numbers are the same, which is quicker told than names.
constexpr size_t kNumbersTold = 4096;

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
  const bool canonical = count == 1 || (count > 1 && count <= 4 && first != '0');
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
        key->line = start;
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
      key->line = start;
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

// Names told apart ignoring letter case: an open-addressing table of positions into a
// list of occurrences, with each name's hash, at most half full.
class NameTable {
 public:
  // Empties the table for up to `names` names.
  void Reset(size_t names) {
    slots_.assign(std::bit_ceil(std::max<size_t>(16, names * 2)), Slot{});
    count_ = 0;
  }

  // The position in `occurrences` of the first occurrence named like
  // occurrences[index]; adds it when it is the first.
  size_t FindOrAdd(const std::vector<Occurrence>& occurrences, size_t index) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    const std::string_view name = occurrences[index].name;
    const size_t hash = HashIgnoringCase(name);
    Slot* slot = Locate(occurrences, name, hash);
    if (slot->entry != 0) return slot->entry - 1;
    *slot = Slot{hash, index + 1};
    ++count_;
    return index;
  }

  // The position of the occurrence named `name`, or kNone.
  size_t Find(const std::vector<Occurrence>& occurrences, std::string_view name) {
    const size_t entry = Locate(occurrences, name, HashIgnoringCase(name))->entry;
    return entry == 0 ? kNone : entry - 1;
  }

 private:
  struct Slot {
    size_t hash = 0;
    size_t entry = 0;  // position in the occurrences plus one; 0: free
  };

  Slot* Locate(const std::vector<Occurrence>& occurrences, std::string_view name, size_t hash) {
    const size_t mask = slots_.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      Slot& candidate = slots_[slot];
      if (candidate.entry == 0 ||
          (candidate.hash == hash &&
           EqualIgnoringCase(occurrences[candidate.entry - 1].name, name))) {
        return &candidate;
      }
    }
  }

  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.size() * 2, Slot{});
    const size_t mask = slots_.size() - 1;
    for (const Slot& entry : old) {
      if (entry.entry == 0) continue;
      size_t slot = entry.hash & mask;
      while (slots_[slot].entry != 0) slot = (slot + 1) & mask;
      slots_[slot] = entry;
    }
  }

  std::vector<Slot> slots_;
  size_t count_ = 0;
};

// Finds, for each of `chunk`, the line of the first occurrence of its name from
// `regionStart` on. Occurrences before the chunk's first are found again with `next`,
// which reads them from a position (as NextSection does).
template <typename Next>
void ResolveOrigins(size_t regionStart, const std::vector<Occurrence>& chunk, Next next,
                    NameTable* table, std::vector<size_t>* origins) {
  table->Reset(chunk.size());
  std::vector<size_t> first(chunk.size());
  for (size_t index = 0; index < chunk.size(); ++index) {
    first[index] = table->FindOrAdd(chunk, index);
  }
  // A name met before the chunk: its first occurrence there is the origin.
  std::vector<size_t> earlier(chunk.size(), kNone);
  size_t position = regionStart;
  Occurrence occurrence;
  while (position < chunk.front().line && next(&position, &occurrence) &&
         occurrence.line < chunk.front().line) {
    const size_t found = table->Find(chunk, occurrence.name);
    if (found != kNone && earlier[found] == kNone) earlier[found] = occurrence.line;
  }
  origins->resize(chunk.size());
  for (size_t index = 0; index < chunk.size(); ++index) {
    const size_t origin = earlier[first[index]];
    (*origins)[index] = origin != kNone ? origin : chunk[first[index]].line;
  }
}

// The position after the header line that starts at `header`.
size_t BodyStart(std::string_view text, size_t header) {
  ProfileLineReader reader(text, header);
  ProfileLine line;
  reader.Next(&line);
  return reader.position();
}

// What walking the keys of a section needs, kept from one section to the next.
struct KeyScratch {
  uint64_t numbers[kNumbersTold / 64];  // the numbered keys met in the section, a bit each
  std::vector<Occurrence> keys;         // the other keys met, told apart by the table
  std::vector<std::string_view> values;
  std::vector<size_t> origins;
  NameTable table;
};

// Calls `visit` (bool(std::string_view camera)) with the camera keys of the section
// whose header line starts at `header`, each key name once, until it returns false.
template <typename Visit>
void ForEachCameraAt(std::string_view text, size_t header, size_t namesAtOnce, KeyScratch* scratch,
                     Visit visit) {
  const size_t bodyStart = BodyStart(text, header);
  auto nextKey = [text](size_t* position, Occurrence* key) {
    std::string_view ignored;
    return NextCandidateKey(text, position, key, &ignored);
  };
  // A key is listed when no key before it in the section has its name: told apart
  // as the keys come (up to namesAtOnce of them besides the numbered ones), then a
  // chunk at a time.
  std::vector<Occurrence>& keys = scratch->keys;
  keys.clear();
  std::memset(scratch->numbers, 0, sizeof scratch->numbers);
  size_t position = bodyStart;
  Occurrence key;
  std::string_view value;
  size_t named = 0;  // keys.size(), kept at hand
  while (named < namesAtOnce && NextCandidateKey(text, &position, &key, &value)) {
    if (key.number != kNone) {
      uint64_t& word = scratch->numbers[key.number / 64];
      const uint64_t bit = uint64_t{1} << (key.number % 64);
      if ((word & bit) != 0) continue;
      word |= bit;
    } else {
      if (named == 0) scratch->table.Reset(16);
      keys.push_back(key);
      const size_t index = named++;
      if (scratch->table.FindOrAdd(keys, index) != index) continue;
    }
    if (key.camera && !visit(value)) return;
  }
  while (keys.size() == namesAtOnce) {
    keys.clear();
    scratch->values.clear();
    while (keys.size() < namesAtOnce && NextCandidateKey(text, &position, &key, &value)) {
      keys.push_back(key);
      scratch->values.push_back(value);
    }
    if (keys.empty()) return;
    ResolveOrigins(bodyStart, keys, nextKey, &scratch->table, &scratch->origins);
    for (size_t index = 0; index < keys.size(); ++index) {
      if (scratch->origins[index] == keys[index].line && keys[index].camera &&
          !visit(scratch->values[index])) {
        return;
      }
    }
  }
}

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
    if (EqualIgnoringCase(section.name, name)) return section.line;
  }
  return kNone;
}

void StreamIniReader::ForEachCameraOf(std::string_view section,
                                      const std::function<bool(std::string_view)>& visit) const {
  const size_t header = FindSection(section);
  if (header == kNone) return;
  KeyScratch scratch;
  ForEachCameraAt(text_, header, namesAtOnce_, &scratch, visit);
}

void StreamIniReader::ForEachCameraBatch(
    const std::function<void(std::span<const Camera>)>& take) const {
  auto nextSection = [this](size_t* position, Occurrence* section) {
    return NextSection(text_, position, section);
  };
  Camera batch[kCamerasAtOnce];
  size_t batchSize = 0;
  // Sections a chunk at a time: the first section of each name lists its cameras.
  std::vector<Occurrence> sections;
  std::vector<size_t> origins;
  NameTable table;
  KeyScratch scratch;
  size_t position = 0;
  Occurrence section;
  while (position < text_.size()) {
    // The next names not met yet in this chunk, each at its first occurrence here: a
    // repeat within the chunk is dropped at once, so that a header repeated millions of
    // times fills no chunk and costs no further pass over the text.
    sections.clear();
    table.Reset(namesAtOnce_);
    while (sections.size() < namesAtOnce_ && NextSection(text_, &position, &section)) {
      sections.push_back(section);
      if (table.FindOrAdd(sections, sections.size() - 1) != sections.size() - 1) {
        sections.pop_back();
      }
    }
    if (sections.empty()) break;
    ResolveOrigins(0, sections, nextSection, &table, &origins);
    for (size_t index = 0; index < sections.size(); ++index) {
      // A section whose name came before lists nothing again: each server is listed
      // once, so the answer stays within about the size of the file.
      if (origins[index] != sections[index].line) continue;
      const std::string_view name = sections[index].name;
      ForEachCameraAt(text_, origins[index], namesAtOnce_, &scratch, [&](std::string_view camera) {
        batch[batchSize++] = Camera{name, camera};
        if (batchSize == kCamerasAtOnce) {
          take(std::span<const Camera>(batch, batchSize));
          batchSize = 0;
        }
        return true;
      });
    }
  }
  if (batchSize > 0) take(std::span<const Camera>(batch, batchSize));
}

std::string_view StreamIniReader::GetString(std::string_view section, std::string_view key) const {
  const size_t header = FindSection(section);
  if (header == kNone) return {};
  key = TrimProfileBlanks(key);
  ProfileLineReader reader(text_, BodyStart(text_, header));
  ProfileLine line;
  while (reader.Next(&line) && line.kind != ProfileLine::Kind::kSection) {
    if (line.kind == ProfileLine::Kind::kKey && EqualIgnoringCase(line.name, key)) {
      return line.value;
    }
  }
  return {};
}

}  // namespace platform
