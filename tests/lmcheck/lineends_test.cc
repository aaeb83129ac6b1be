// The kit's readers of stream.ini agree on what a line is, whatever the line ends:
// senderlist's and seekgate's (StreamIniReader), the configurator's (ServersOfText) and
// lmcheck's (AuditStreamIni).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lmcheck/iniaudit.h"
#include "platform/streaminireader.h"
#include "site/confstore.h"
#include "support/temporaryfolder.h"

namespace {

// The lines of one file, each written without its end.
const std::string kLongCamera(100, 'c');  // past any short-line shortcut a reader may take
const std::vector<std::string> kLines = {
    "; cameras of the car park",
    "[first]",
    "Login=guest",
    "sender0=" + kLongCamera,
    "sender1=short",
    "",
    "[Second]",
    "sender0=[no header]",
    "[FIRST]",
    "sender0=never read: the first section of the name answers",
    "[third]",
    "sender0=" + kLongCamera + "3",
};

// What every reader must make of the lines.
const std::vector<TConfServer> kServers = {
    {"first", "guest", "", {kLongCamera, "short"}},
    {"Second", "", "", {"[no header]"}},
    {"third", "", "", {kLongCamera + "3"}},
};

const struct {
  const char* form;
  std::vector<std::string> ends;  // line n ends with ends[n % ends.size()]
  bool lastLineEnded;
} kForms[] = {
    {"CR LF", {"\r\n"}, true},      {"LF", {"\n"}, true},
    {"CR", {"\r"}, true},           {"CR LF, LF and CR in turn", {"\r\n", "\n", "\r"}, true},
    {"CR, unended", {"\r"}, false},
};

std::string TextOf(const std::vector<std::string>& ends, bool lastLineEnded) {
  std::string text;
  for (size_t line = 0; line < kLines.size(); ++line) {
    text += kLines[line];
    if (line + 1 < kLines.size() || lastLineEnded) text += ends[line % ends.size()];
  }
  return text;
}

// The servers as senderlist lists them and seekgate finds their logins.
std::vector<TConfServer> ServersOfStreamIniReader(std::string_view text) {
  const platform::StreamIniReader reader(text);
  std::vector<TConfServer> servers;
  reader.ForEachCameraBatch([&](std::span<const platform::StreamIniReader::Camera> cameras) {
    for (const platform::StreamIniReader::Camera& camera : cameras) {
      if (servers.empty() || servers.back().Address != camera.section) {
        servers.push_back({std::string(camera.section),
                           std::string(reader.GetString(camera.section, "Login")),
                           std::string(reader.GetString(camera.section, "Password")),
                           {}});
      }
      servers.back().Senders.emplace_back(camera.name);
    }
  });
  return servers;
}

std::vector<TConfServer> ServersOfLmcheck(std::string_view text) {
  const testsupport::TemporaryFolder folder("kit-lineends-");
  std::filesystem::create_directories(folder.path() / "ini");
  std::ofstream(folder.path() / "ini" / "stream.ini", std::ios::binary) << text;
  SiteReport report;
  return AuditStreamIni(folder.path().string(), &report).servers;
}

TEST(LineEndsTest, EveryReaderReadsEveryFormAlike) {
  for (const auto& form : kForms) {
    const std::string text = TextOf(form.ends, form.lastLineEnded);
    EXPECT_EQ(ServersOfStreamIniReader(text), kServers) << "senderlist, seekgate: " << form.form;
    EXPECT_EQ(ServersOfText(text), kServers) << "configurator: " << form.form;
    EXPECT_EQ(ServersOfLmcheck(text), kServers) << "lmcheck: " << form.form;
  }
}

}  // namespace
