#include "platform/foldednameindex.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/textcase.h"

namespace {

using platform::FoldedNameIndex;

struct Step {
  const char* name;
  size_t position;  // the position FindOrAdd answers
  bool added;
};

// Names equal but for letter case (Latin and Windows-1251 Cyrillic) are one; names that
// differ otherwise, however little, are two.
const Step kSteps[] = {
    {"Camera", 0, true},
    {"CAMERA", 0, false},
    {"camera", 0, false},
    {"camera ", 1, true},
    {"", 2, true},
    {"", 2, false},
    {"\xCA\xE0\xEC\xE5\xF0\xE0", 3, true},   // Камера
    {"\xEA\xC0\xCC\xC5\xD0\xC0", 3, false},  // кАМЕРА
    {"\xA8", 4, true},                       // Ё
    {"\xB8", 4, false},                      // ё
    {"\xC5", 5, true},                       // Е is not Ё
    {"Camera", 0, false},
};

// One text holding every name of `names`, and the views of the names in it.
struct NamesInOneText {
  explicit NamesInOneText(const std::vector<std::string>& names) {
    for (const std::string& name : names) text += name;
    size_t start = 0;
    for (const std::string& name : names) {
      views.push_back(std::string_view(text).substr(start, name.size()));
      start += name.size();
    }
  }
  std::string text;
  std::vector<std::string_view> views;
};

TEST(FoldedNameIndexTest, TellsNamesApartLetterCaseAside) {
  std::vector<std::string> names;
  for (const Step& step : kSteps) names.push_back(step.name);
  const NamesInOneText text(names);
  FoldedNameIndex index(text.text);
  for (size_t i = 0; i < std::size(kSteps); ++i) {
    const Step& step = kSteps[i];
    const FoldedNameIndex::Entry entry = index.FindOrAdd(text.views[i]);
    EXPECT_EQ(entry.position, step.position) << "name: " << step.name;
    EXPECT_EQ(entry.added, step.added) << "name: " << step.name;
  }
  EXPECT_EQ(index.size(), 6u);
  EXPECT_EQ(index.Find("CAMERA "), 1u);
  EXPECT_EQ(index.Find("cameras"), FoldedNameIndex::kAbsent);
  EXPECT_EQ(index.name(0), "Camera");

  index.Clear();
  EXPECT_EQ(index.size(), 0u);
  EXPECT_EQ(index.Find("camera"), FoldedNameIndex::kAbsent);
  EXPECT_TRUE(index.FindOrAdd(text.views[2]).added);
}

// Many names across growths and clears keep their positions.
TEST(FoldedNameIndexTest, KeepsPositionsAcrossGrowthAndClear) {
  std::vector<std::string> names;
  for (int i = 0; i < 5000; ++i) names.push_back("Server" + std::to_string(i));
  const NamesInOneText text(names);
  FoldedNameIndex index(text.text);
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < names.size(); ++i) {
      ASSERT_TRUE(index.FindOrAdd(text.views[i]).added) << i;
    }
    for (size_t i = 0; i < names.size(); ++i) {
      ASSERT_EQ(index.Find(platform::FoldCase(names[i])), i) << names[i];
      ASSERT_EQ(index.name(i), names[i]);
    }
    index.Clear();
  }
  index.Reserve(10000);
  EXPECT_EQ(index.size(), 0u);
  EXPECT_TRUE(index.FindOrAdd(text.views[7]).added);
  EXPECT_EQ(index.Find(names[7]), 0u);
}

// Names that differ in one byte: each position of a 32-byte name, each of the bytes that
// are no upper-case letter (their names would be equal to others, letter case aside).
std::vector<std::string> NamesDifferingInOneLetter() {
  std::vector<std::string> names;
  const std::string base = "camera-of-the-north-entrance-001";
  for (size_t position = 0; position < base.size(); ++position) {
    for (int value = 0; value < 256; ++value) {
      const char byte = static_cast<char>(value);
      if (platform::FoldCase(byte) != byte || byte == base[position]) continue;
      std::string name = base;
      name[position] = byte;
      names.push_back(name);
    }
  }
  return names;
}

std::vector<std::string> NamesFrom(size_t count, std::string (*make)(size_t)) {
  std::vector<std::string> names;
  for (size_t i = 0; i < count; ++i) names.push_back(make(i));
  return names;
}

std::string Printed(const char* format, size_t number) {
  char name[32];
  std::snprintf(name, sizeof name, format, number);
  return name;
}

// The names of one file often differ only in a counter or one letter. The hash must
// spread them over the table's low bits as random numbers spread, or the lookups of a
// large file probe long runs of slots.
TEST(FoldedNameIndexTest, HashSpreadsNamesThatDifferLittle) {
  constexpr size_t kNames = 1 << 16;
  const struct {
    const char* family;
    std::vector<std::string> names;
  } kFamilies[] = {
      {"decimal", NamesFrom(kNames, [](size_t i) { return Printed("camera%zu", i); })},
      {"zero-padded", NamesFrom(kNames, [](size_t i) { return Printed("sender%08zu", i); })},
      {"hex", NamesFrom(kNames, [](size_t i) { return Printed("%zx", i); })},
      {"dotted address", NamesFrom(kNames,
                                   [](size_t i) {
                                     return "10.0." + std::to_string(i >> 8) + "." +
                                            std::to_string(i & 255);
                                   })},
      {"one letter", NamesDifferingInOneLetter()},
  };
  for (const auto& family : kFamilies) {
    // Linear probing into a table half full: random hashes need 1.5 probes an insertion
    // on average, hashes that cluster many more.
    const size_t slots = std::bit_ceil(family.names.size() * 2);
    std::vector<bool> taken(slots);
    size_t probes = 0;
    for (const std::string& name : family.names) {
      size_t slot = platform::HashIgnoringCase(name) & (slots - 1);
      for (++probes; taken[slot]; slot = (slot + 1) & (slots - 1)) ++probes;
      taken[slot] = true;
    }
    EXPECT_LT(static_cast<double>(probes) / family.names.size(), 2.0)
        << "names: " << family.family << ", " << family.names.size() << " of them";
  }
}

}  // namespace
