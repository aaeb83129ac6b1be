#include "platform/profile.h"

#include <bit>
#include <utility>

#include "platform/textcase.h"

namespace platform {
namespace {

// Sections with at most this many lines are searched in order; longer ones get an index.
constexpr size_t kLinearSearchLimit = 16;

}  // namespace

size_t Profile::FoldedHash::operator()(std::string_view text) const {
  return HashIgnoringCase(text);
}

bool Profile::FoldedEqual::operator()(std::string_view left, std::string_view right) const {
  return EqualIgnoringCase(left, right);
}

Profile::Profile() : source_(std::make_unique<std::string>()) {}

Profile::Profile(std::string text) : source_(std::make_unique<std::string>(std::move(text))) {
  Parse();
}

Profile::Profile(Profile&&) noexcept = default;
Profile& Profile::operator=(Profile&&) noexcept = default;
Profile::~Profile() = default;

void Profile::Parse() {
  ProfileLineReader reader(*source_);
  ProfileLine read;
  while (reader.Next(&read)) {
    if (read.kind == ProfileLine::Kind::kSection) {
      sectionIndex_.emplace(read.name, sections_.size());
      sections_.push_back(Section{read.text, read.name, {}, nullptr});
      continue;
    }
    Line line;
    line.text = read.text;
    if (read.kind == ProfileLine::Kind::kKey) {
      line.kind = LineKind::kKey;
      line.name = read.name;
      line.value = read.value;
    }
    (sections_.empty() ? preamble_ : sections_.back().lines).push_back(line);
  }

  std::vector<size_t> slots;
  for (Section& section : sections_) MarkRepeatedKeys(&section.lines, &slots);
}

void Profile::MarkRepeatedKeys(std::vector<Line>* lines, std::vector<size_t>* slots) {
  // An open-addressing set of the names seen so far, as positions plus one (0: free),
  // at most half full. `slots` is reused from section to section.
  size_t capacity = 4;
  for (const Line& line : *lines) {
    if (line.kind == LineKind::kKey) capacity += 2;
  }
  capacity = std::bit_ceil(capacity);
  slots->assign(capacity, 0);
  for (size_t i = 0; i < lines->size(); ++i) {
    Line& line = (*lines)[i];
    if (line.kind != LineKind::kKey) continue;
    size_t slot = FoldedHash()(line.name) & (capacity - 1);
    while ((*slots)[slot] != 0 && !line.repeated) {
      line.repeated = EqualIgnoringCase((*lines)[(*slots)[slot] - 1].name, line.name);
      slot = (slot + 1) & (capacity - 1);
    }
    if (!line.repeated) (*slots)[slot] = i + 1;
  }
}

const Profile::Section* Profile::FindSection(std::string_view name) const {
  const auto found = sectionIndex_.find(TrimProfileBlanks(name));
  return found == sectionIndex_.end() ? nullptr : &sections_[found->second];
}

size_t Profile::FindKey(const Section& section, std::string_view key) {
  key = TrimProfileBlanks(key);
  if (section.lines.size() <= kLinearSearchLimit) {
    for (size_t i = 0; i < section.lines.size(); ++i) {
      const Line& line = section.lines[i];
      if (line.kind == LineKind::kKey && EqualIgnoringCase(line.name, key)) return i;
    }
    return std::string_view::npos;
  }
  if (!section.keyIndex) {
    section.keyIndex = std::make_unique<FoldedIndex>();
    for (size_t i = 0; i < section.lines.size(); ++i) {
      const Line& line = section.lines[i];
      if (line.kind == LineKind::kKey) section.keyIndex->emplace(line.name, i);
    }
  }
  const auto found = section.keyIndex->find(key);
  return found == section.keyIndex->end() ? std::string_view::npos : found->second;
}

std::vector<std::string_view> Profile::SectionNames() const {
  std::vector<std::string_view> names;
  names.reserve(sections_.size());
  for (const Section& section : sections_) names.push_back(section.name);
  return names;
}

std::vector<Profile::Key> Profile::Keys(std::string_view sectionName) const {
  std::vector<Key> keys;
  const Section* section = FindSection(sectionName);
  if (section == nullptr) return keys;
  for (const Line& line : section->lines) {
    if (line.kind == LineKind::kKey && !line.repeated) keys.push_back({line.name, line.value});
  }
  return keys;
}

std::vector<std::string_view> Profile::KeyNames(std::string_view sectionName) const {
  std::vector<std::string_view> names;
  for (const Key& key : Keys(sectionName)) names.push_back(key.name);
  return names;
}

std::string_view Profile::GetString(std::string_view sectionName, std::string_view key,
                                    std::string_view fallback) const {
  const Section* section = FindSection(sectionName);
  if (section == nullptr) return fallback;
  const size_t position = FindKey(*section, key);
  if (position == std::string_view::npos) return fallback;
  return section->lines[position].value;
}

std::string_view Profile::Store(std::string text) { return written_.emplace_back(std::move(text)); }

void Profile::SetString(std::string_view sectionName, std::string_view key,
                        std::string_view value) {
  sectionName = TrimProfileBlanks(sectionName);
  key = TrimProfileBlanks(key);

  auto makeKeyLine = [&](std::string_view name) {
    Line line;
    line.text = Store(std::string(name) + '=' + std::string(value));
    line.kind = LineKind::kKey;
    line.name = line.text.substr(0, name.size());
    line.value = ProfileValueAsRead(line.text.substr(name.size() + 1));
    return line;
  };

  const auto foundSection = sectionIndex_.find(sectionName);
  if (foundSection == sectionIndex_.end()) {
    const std::string_view header = Store('[' + std::string(sectionName) + ']');
    Section section{header, header.substr(1, sectionName.size()), {}, nullptr};
    section.lines.push_back(makeKeyLine(key));
    sectionIndex_.emplace(section.name, sections_.size());
    sections_.push_back(std::move(section));
    return;
  }

  Section& section = sections_[foundSection->second];
  const size_t existing = FindKey(section, key);
  if (existing != std::string_view::npos) {
    // Keep the name as stored; only the value changes. The replaced text stays in
    // storage, so the index entry that points at its name stays valid.
    section.lines[existing] = makeKeyLine(section.lines[existing].name);
    return;
  }

  // A new key goes after the last key of its section, so comments and blank lines
  // that trail the section stay in front of the next one.
  size_t insertAt = section.lines.size();
  while (insertAt > 0 && section.lines[insertAt - 1].kind != LineKind::kKey) --insertAt;
  section.lines.insert(section.lines.begin() + insertAt, makeKeyLine(key));
  // Only lines that are no keys moved, so the index stays right but for the new key.
  if (section.keyIndex) section.keyIndex->emplace(section.lines[insertAt].name, insertAt);
}

std::vector<Profile::ListedLine> Profile::Lines() const {
  std::vector<ListedLine> lines;
  auto list = [&lines](const std::vector<Line>& sectionLines, size_t section) {
    for (const Line& line : sectionLines) {
      ListedLine listed;
      listed.line.text = line.text;
      listed.section = section;
      if (line.kind == LineKind::kKey) {
        listed.line.kind = ProfileLine::Kind::kKey;
        listed.line.name = line.name;
        listed.line.value = line.value;
        listed.repeated = line.repeated;
      }
      lines.push_back(listed);
    }
  };
  list(preamble_, kNoSection);
  for (size_t section = 0; section < sections_.size(); ++section) {
    ListedLine header;
    header.line = {
        ProfileLine::Kind::kSection, sections_[section].header, sections_[section].name, {}};
    header.section = section;
    lines.push_back(header);
    list(sections_[section].lines, section);
  }
  return lines;
}

std::string Profile::ToText() const {
  size_t size = 0;
  auto measure = [&size](const std::vector<Line>& lines) {
    for (const Line& line : lines) size += line.text.size() + 2;
  };
  measure(preamble_);
  for (const Section& section : sections_) {
    size += section.header.size() + 2;
    measure(section.lines);
  }

  std::string text;
  text.reserve(size);
  auto append = [&text](std::string_view line) {
    text += line;
    text += "\r\n";
  };
  for (const Line& line : preamble_) append(line.text);
  for (const Section& section : sections_) {
    append(section.header);
    for (const Line& line : section.lines) append(line.text);
  }
  return text;
}

}  // namespace platform
