// Both CGI programs on stream.ini files of tens of megabytes shaped to cost memory:
// blank lines, one very long line, very many sections, very many keys in one section.
// Each program answers right, and at no moment holds more than the file's size plus
// 16 MiB, plus a few bytes for each name it must tell apart from the others: to stay
// linear in time whatever the names, a reader keeps every distinct section name (and
// every distinct key name of a section beyond the usual sender<n>) in a hash table.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "cgirun.h"
#include "childprocess.h"
#include "files.h"

namespace faults {
namespace {

using namespace std::chrono_literals;

// AddressSanitizer's own memory dwarfs the programs'; there only the answers count.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCheckMemory = false;
#else
constexpr bool kCheckMemory = true;
#endif
constexpr std::uint64_t kAllowanceBeyondTheFile = 16ull << 20;
// What a distinct name costs at most: where it lies in the text and its slot of the
// table, at the table's least load, with the old table beside the new one as it grows.
constexpr std::uint64_t kAllowancePerName = 24;
constexpr size_t kFileSize = 24 << 20;

const std::string kHeader = "Content-type: video/kavex\nCache-Control: no-cache\n\n";

struct ShapeCase {
  std::string name;
  // The file's text: about kFileSize bytes, its last section named "s".
  std::function<std::string()> make;
  // What senderlist answers after the header, or only its size when it is long.
  std::function<std::string()> list;
  // The names a reader must tell apart by a table: distinct section names, and distinct
  // key names of a section that are not sender<n>.
  std::uint64_t distinctNames = 0;
};

void PrintTo(const ShapeCase& shapeCase, std::ostream* output) { *output << shapeCase.name; }

class ConfigurationMemory : public testing::TestWithParam<ShapeCase> {
 protected:
  void SetUp() override {
    e2e::WriteFile(folder_.StreamIniPath(), GetParam().make());
    fileSize_ = std::filesystem::file_size(folder_.StreamIniPath());
  }

  e2e::ChildResult Run(const char* program, const std::string& query) {
    e2e::ChildRun run = e2e::CgiRun(program, folder_.path(), query);
    run.timeout = 60s;
    run.peakMemory = e2e::PeakMemory::kMeasured;
    return e2e::RunChild(run);
  }

  void ExpectWithinAllowance(const e2e::ChildResult& result, const char* program) {
    if (!kCheckMemory) return;
    EXPECT_LE(static_cast<std::uint64_t>(result.peakResidentKiB) * 1024,
              fileSize_ + kAllowanceBeyondTheFile + GetParam().distinctNames * kAllowancePerName)
        << program << " held " << result.peakResidentKiB << " KiB at its peak for a file of "
        << fileSize_ / 1024 << " KiB";
  }

  e2e::CgiFolder folder_{std::nullopt};
  std::uint64_t fileSize_ = 0;
};

TEST_P(ConfigurationMemory, SenderListStaysWithinTheFileSizeAndSixteenMebibytes) {
  const e2e::ChildResult result = Run(SENDERLIST_PATH, "server_name=x");
  EXPECT_EQ(result.exitCode, 0);
  ASSERT_TRUE(result.standardOutput.starts_with(kHeader));
  const std::string body = result.standardOutput.substr(kHeader.size());
  const std::string expected = GetParam().list();
  EXPECT_EQ(body.size(), expected.size());
  EXPECT_TRUE(body == expected) << "the list differs";
  ExpectWithinAllowance(result, "senderlist");
}

// seekgate looks for a camera that the last section does not hold: it reads the
// whole file and walks every key of that section.
TEST_P(ConfigurationMemory, SeekgateStaysWithinTheFileSizeAndSixteenMebibytes) {
  const e2e::ChildResult result =
      Run(SEEKGATE_PATH,
          "server_name=s&sender_name=absent&is_anonymous_access=true&descriptor=1&command=5"
          "&nav_type=change_direction");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput, kHeader + "207\n");
  ExpectWithinAllowance(result, "seekgate");
}

std::string BlankLines() { return std::string(kFileSize, '\n') + "[s]\r\nsender0=last\r\n"; }

std::string OneLongLine() { return "[s]\r\nsender0=" + std::string(kFileSize, 'x') + "\r\n"; }

// "[s<n>]" with one camera each, then the same many again in other letter case, which
// the list leaves out: each server is listed once.
std::string ManySections(std::string* list) {
  std::string text;
  constexpr int kSections = 500000;
  for (int round = 0; round < 2; ++round) {
    for (int section = 0; section < kSections; ++section) {
      const std::string name = (round == 0 ? "s" : "S") + std::to_string(section);
      text += "[" + name + "]\r\n";
      if (round == 0) text += "sender0=c" + std::to_string(section) + "\r\n";
      if (list != nullptr && round == 0) *list += name + "\nc" + std::to_string(section) + "\n";
    }
  }
  text += "[s]\r\nsender0=last\r\n";
  if (list != nullptr) *list += "s\nlast\n";
  return text;
}

// One section's header repeated to fill the file, as a script gone wrong may leave it:
// the server is listed once, not once for each repeat.
std::string OneHeaderRepeated() {
  std::string text = "[s]\r\nsender0=a\r\nsender1=b\r\n";
  while (text.size() < kFileSize) text += "[S]\r\n";
  return text;
}

// One section of very many keys, each name twice in other letter case.
std::string ManyKeys(std::string* list) {
  std::string text = "[s]\r\n";
  constexpr int kKeys = 600000;
  for (int round = 0; round < 2; ++round) {
    for (int key = 0; key < kKeys; ++key) {
      text += (round == 0 ? "sender" : "SENDER") + std::to_string(key) + "=c" +
              std::to_string(key) + "\r\n";
      if (list != nullptr && round == 0) *list += "s\nc" + std::to_string(key) + "\n";
    }
  }
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ConfigurationMemory,
    testing::Values(ShapeCase{"BlankLines", BlankLines,
                              [] { return std::string("s\nlast\nE#O#F\n"); }},
                    ShapeCase{"OneLongLine", OneLongLine,
                              [] { return "s\n" + std::string(kFileSize, 'x') + "\nE#O#F\n"; }},
                    ShapeCase{"OneHeaderRepeated", OneHeaderRepeated,
                              [] { return std::string("s\na\ns\nb\nE#O#F\n"); }},
                    ShapeCase{"ManySections", [] { return ManySections(nullptr); },
                              [] {
                                std::string list;
                                ManySections(&list);
                                return list + "E#O#F\n";
                              },
                              500001},
                    ShapeCase{"ManyKeysInOneSection", [] { return ManyKeys(nullptr); },
                              [] {
                                std::string list;
                                ManyKeys(&list);
                                return list + "E#O#F\n";
                              }}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace faults
