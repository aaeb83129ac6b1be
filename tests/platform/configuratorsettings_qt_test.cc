// The kit's reader of the configurator's settings against QSettings itself, which the
// configurator reads them with: paths that QSettings writes come back whole, the texts
// of configuratorsettingscases.h read as QSettings reads them, and the files of
// XDG_CONFIG_DIRS count in QSettings' order.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QString>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "configuratorsettingscases.h"
#include "platform/configuratorsettings.h"
#include "support/configdirectories.h"
#include "support/filetext.h"
#include "support/temporaryfolder.h"

namespace {

using platform::ConfiguratorSettings;
using platform::ReadConfiguratorSettings;

using testsupport::ConfigDirectories;

// The folder that the configurator's QSettings reads for `key`, as lmcheck takes it.
std::optional<std::string> QtFolder(const QSettings& settings, const char* key) {
  // An empty value, or one holding a NUL character, is taken as naming no folder. Any other value
  // is converted to file-name bytes by QFile::encodeName, the form the kit's reader is compared
  // in.
  const QString value = settings.value(QString::fromLatin1(key)).toString();
  if (value.isEmpty() || value.contains(QChar(0))) return std::nullopt;
  return QFile::encodeName(value).toStdString();
}

// The file QSettings picked, in the same byte form, to compare with the kit's `source`.
std::string QtFileName(const QSettings& settings) {
  return QFile::encodeName(settings.fileName()).toStdString();
}

// A null pointer in a case table stands for "no folder".
std::optional<std::string> Expected(const char* folder) {
  return folder == nullptr ? std::nullopt : std::optional<std::string>(folder);
}

// Writes the bytes exactly, truncating any earlier file; the flush is asserted so the reader never
// meets a short file.
void WriteFileText(const std::string& path, std::string_view text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  ASSERT_TRUE(file.flush()) << path;
}

using configuratorsettingscases::Visible;

// Each path is chosen to need QSettings' quoting or escaping: spaces at the ends, quotes, ';' ','
// '=', backslashes, a leading '@', controls, and characters beyond 16 bits. The kit must undo
// whatever QSettings wrote and give the same bytes back.
TEST(ConfiguratorSettingsQtTest, ReadsBackThePathsQSettingsWrites) {
  static const char* const kPaths[] = {
      "/srv/camera site/www",
      "/srv/\"quoted\"/www",
      "C:\\Program Files\\Kit\\www",
      "/srv/a;b/www",
      "/srv/a,b/www",
      "/srv/a=b/www",
      "/srv/\xD0\x9A\xD0\xB0\xD0\xBC\xD0\xB5\xD1\x80\xD0\xB0 1/www",  // "Камера 1"
      " /srv/leading",
      "/srv/trailing ",
      "\t/srv/tabs\t",
      "/srv/a\\b",
      "/srv/ends with backslash\\",
      "@/srv/at",
      "@@/srv/two at",
      "@ByteArray(/srv)",
      "/srv/#hash/[brackets]/%25",
      "/srv/line\nbreak\rand\x01control",
      "/srv/\xE2\x82\xAC\xF0\x9F\x98\x80",  // "€" and an emoji beyond 16 bits
      "/srv/\xC3\xA9\\x41",                 // "é" before text that looks like an escape
      "\"",
      "/srv/a\"b,c;d",
  };
  for (const char* path : kPaths) {
    testsupport::TemporaryFolder folder("kit-settings-");
    // The one-folder value points both QSettings and the kit's reader at this fresh folder.
    const ConfigDirectories directories(folder.path().string());
    {
      // The inner scope ends this QSettings before the kit reads. sync() and the status check
      // ensure the file is written, so a failure lies in reading, not writing.
      QSettings settings(QSettings::SystemScope, QStringLiteral("Lumetra"));
      settings.setValue("http_video_path", QString::fromUtf8(path));
      settings.setValue("http_video_ini_path", QString::fromUtf8(path) + QStringLiteral("/ini"));
      settings.sync();
      ASSERT_EQ(settings.status(), QSettings::NoError) << Visible(path);
    }
    const ConfiguratorSettings read = ReadConfiguratorSettings();
    // On failure the file as QSettings wrote it is shown, so the escaping that was misread can be
    // seen.
    EXPECT_EQ(read.webRoot, path)
        << Visible(path) << " in "
        << Visible(testsupport::FileText(folder / "Lumetra.conf").value_or(""));
    EXPECT_EQ(read.iniDirectory, std::string(path) + "/ini") << Visible(path);
    // The source must be the file just written in the temporary folder.
    EXPECT_EQ(read.source, folder / "Lumetra.conf");
  }
}

TEST(ConfiguratorSettingsQtTest, TheTableOfTextsIsWhatQSettingsReads) {
  // kTextCases is shared with the Qt-free test, so the table's expected folders are proven against
  // QSettings here before they are trusted there.
  for (const auto& testCase : configuratorsettingscases::kTextCases) {
    testsupport::TemporaryFolder folder("kit-settings-");
    WriteFileText(folder / "Lumetra.conf", testCase.text);
    const ConfigDirectories directories(folder.path().string());
    const QSettings settings(QSettings::SystemScope, QStringLiteral("Lumetra"));
    EXPECT_EQ(QtFolder(settings, "http_video_path"), Expected(testCase.webRoot))
        << Visible(testCase.text);
    EXPECT_EQ(QtFolder(settings, "http_video_ini_path"), Expected(testCase.iniDirectory))
        << Visible(testCase.text);
    // And the file itself, found and read as lmcheck reads it.
    const ConfiguratorSettings read = ReadConfiguratorSettings();
    EXPECT_EQ(read.webRoot, Expected(testCase.webRoot)) << Visible(testCase.text);
    EXPECT_EQ(read.iniDirectory, Expected(testCase.iniDirectory)) << Visible(testCase.text);
  }
}

// QSettings(SystemScope) reads Lumetra.conf in every folder of XDG_CONFIG_DIRS, the first
// one holding a key answering for it, and names the first file.
TEST(ConfiguratorSettingsQtTest, FindsTheFilesAsQSettingsFindsThem) {
  testsupport::TemporaryFolder root("kit-settings-");
  const std::filesystem::path& base = root.path();
  for (const char* name : {"first", "second", "third", "missing"}) {
    std::filesystem::create_directories(base / name);
  }
  WriteFileText(root / "first/Lumetra.conf", "[General]\nhttp_video_path=/first\n");
  WriteFileText(root / "second/Lumetra.conf",
                "[General]\nhttp_video_path=/second\nhttp_video_ini_path=/second-ini\n");
  WriteFileText(root / "third/Lumetra.conf", "[General]\nhttp_video_ini_path=/third-ini\n");
  const std::string first = root / "first";
  const std::string second = root / "second";
  const std::string third = root / "third";
  const std::string missing = root / "missing";
  // The expected results are not written down: QSettings built on the same value is the reference.
  // The cases cover a folder with no file, empty entries, trailing "/" and "/./", "..", an empty
  // value and relative entries.
  const std::string cases[] = {
      first,
      first + ":" + second,
      missing + ":" + third + ":" + second,
      missing + "/:" + second + "/./",
      ":" + second,
      second + "::" + third,
      "",
      base.string() + "/first/../third",
      "first:second",  // relative to the current folder
      "missing",
  };
  const std::filesystem::path current = std::filesystem::current_path();
  std::filesystem::current_path(base);
  for (const std::string& directoriesValue : cases) {
    const ConfigDirectories directories(directoriesValue);
    const QSettings settings(QSettings::SystemScope, QStringLiteral("Lumetra"));
    const ConfiguratorSettings read = ReadConfiguratorSettings();
    // QSettings' fileName() is the file the kit must report as its source.
    EXPECT_EQ(read.source, QtFileName(settings)) << directoriesValue;
    EXPECT_EQ(read.webRoot, QtFolder(settings, "http_video_path")) << directoriesValue;
    EXPECT_EQ(read.iniDirectory, QtFolder(settings, "http_video_ini_path")) << directoriesValue;
  }
  std::filesystem::current_path(current);
}

}  // namespace
