#include "platform/profileline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::ProfileLine;
using platform::ProfileLineReader;

std::vector<std::string> LinesOf(std::string_view text) {
  std::vector<std::string> lines;
  ProfileLineReader reader(text);
  ProfileLine line;
  while (reader.Next(&line)) lines.emplace_back(line.text);
  return lines;
}

const std::string kLong(100, 'x');  // past any short-line shortcut a reader may take

// What a line is: it ends at the first CR or LF, and CR LF ends it once. Every form of
// line end reads alike, at any line length, and the last line needs no end.
const struct {
  std::string text;
  std::vector<std::string> lines;
} kCases[] = {
    {"", {}},
    {"a", {"a"}},
    {"a\r\nb\r\n", {"a", "b"}},
    {"a\nb\n", {"a", "b"}},
    {"a\rb\r", {"a", "b"}},
    {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
    {"a\n\rb", {"a", "", "b"}},  // LF CR is two ends
    {"a\r\r\nb", {"a", "", "b"}},
    {"\r\n\n\r", {"", "", ""}},
    {kLong + "\r" + kLong + "\r", {kLong, kLong}},
    {kLong + "\n" + kLong + "\r\n" + kLong, {kLong, kLong, kLong}},
    {kLong + "\r" + kLong + "\n" + kLong + "\r\n", {kLong, kLong, kLong}},
    {std::string("a\0b\r\nc\0", 7), {std::string("a\0b", 3), std::string("c\0", 2)}},
};

TEST(ProfileLineReaderTest, EndsALineAtEachFormOfLineEnd) {
  for (const auto& testCase : kCases) {
    EXPECT_EQ(LinesOf(testCase.text), testCase.lines) << "text: " << testCase.text;
  }
}

}  // namespace
