// The configurator's settings as the kit reads them without Qt: texts of Lumetra.conf
// in the format of QSettings, and the order in which several settings files count.

#include "platform/configuratorsettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "configuratorsettingscases.h"

namespace {

using platform::ConfiguratorSettings;
using platform::ConfiguratorSettingsFromTexts;

// A null pointer stands for "no folder" in the tables below.
std::optional<std::string> Expected(const char* folder) {
  return folder == nullptr ? std::nullopt : std::optional<std::string>(folder);
}

using configuratorsettingscases::Visible;

TEST(ConfiguratorSettingsTest, ReadsFoldersAsQSettingsReadsThem) {
  for (const auto& testCase : configuratorsettingscases::kTextCases) {
    // Each text is read alone. The name "file" is only reported back as the source and does not
    // affect parsing.
    const ConfiguratorSettings settings = ConfiguratorSettingsFromTexts({testCase.text}, "file");
    EXPECT_EQ(settings.webRoot, Expected(testCase.webRoot)) << Visible(testCase.text);
    EXPECT_EQ(settings.iniDirectory, Expected(testCase.iniDirectory)) << Visible(testCase.text);
  }
}

// QtIniValue returns nullopt when the key is absent, including under another group or in an empty
// text. It returns "" when the key is there but holds no text: an empty value, a comma list such
// as "/a,/b", or @Invalid().
TEST(ConfiguratorSettingsTest, TellsAnEmptyValueFromAMissingKey) {
  struct Case {
    std::string_view text;
    std::optional<std::string> value;
  } const cases[] = {
      {"[General]\nhttp_video_path=/srv/www\n", "/srv/www"},
      {"[General]\nhttp_video_path=\n", ""},
      {"[General]\nhttp_video_path=/a,/b\n", ""},
      {"[General]\nhttp_video_path=@Invalid()\n", ""},
      {"[General]\nhttp_video_ini_path=/srv/cgi-bin\n", std::nullopt},
      {"[Other]\nhttp_video_path=/srv/www\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& testCase : cases) {
    EXPECT_EQ(platform::QtIniValue(testCase.text, "http_video_path"), testCase.value)
        << Visible(testCase.text);
  }
}

// Values of Qt's own types: what QSettings makes of them, beyond their text. Serialized
// values are QDataStream bytes, which the kit does not decode.
TEST(ConfiguratorSettingsTest, TellsTheKindOfATypedValue) {
  using platform::QtIniValueKind;
  // @String and @ByteArray are unwrapped to their contents, and "@@" stands for a literal "@". A
  // @Rect with three numbers is not a rectangle and is kept as plain text, while four numbers make
  // geometry with no text. @Variant and @DateTime carry QDataStream bytes and read as kSerialized
  // with empty text.
  struct Case {
    std::string_view value;
    QtIniValueKind kind;
    std::string_view text;
  } const cases[] = {
      {"/srv/www", QtIniValueKind::kText, "/srv/www"},
      {"@@Invalid()", QtIniValueKind::kText, "@Invalid()"},
      {"@String(/srv)", QtIniValueKind::kText, "/srv"},
      {"@ByteArray(/srv)", QtIniValueKind::kText, "/srv"},
      {"@Rect(1 2 3)", QtIniValueKind::kText, "@Rect(1 2 3)"},
      {"@Invalid()", QtIniValueKind::kNoText, ""},
      {"@Rect(1 2 3 4)", QtIniValueKind::kNoText, ""},
      {"@Size(1 2)", QtIniValueKind::kNoText, ""},
      {"@Point(1 2)", QtIniValueKind::kNoText, ""},
      {"/a,/b", QtIniValueKind::kNoText, ""},
      {"@Variant(\\0\\0\\0\\n\\0\\0\\0\\x2\\0/)", QtIniValueKind::kSerialized, ""},
      {"@DateTime(x)", QtIniValueKind::kSerialized, ""},
  };
  for (const Case& testCase : cases) {
    const std::string text = "[General]\nhttp_video_path=" + std::string(testCase.value) + "\n";
    // The kind starts as kText, so only the cases expecting another kind show that the call set
    // it.
    QtIniValueKind kind = QtIniValueKind::kText;
    EXPECT_EQ(platform::QtIniValue(text, "http_video_path", &kind), testCase.text)
        << testCase.value;
    EXPECT_EQ(kind, testCase.kind) << testCase.value;
  }
}

// Several files count as QSettings' fallbacks: each key from the first file holding it,
// even when its value there names no folder.
TEST(ConfiguratorSettingsTest, TakesEachKeyFromTheFirstTextHoldingIt) {
  // A key is answered by the first text holding it. In the third case an empty value in the first
  // text hides "/second" for good. A key under [Other] does not count, and with no texts at all
  // neither key is set.
  struct Case {
    std::vector<std::string_view> texts;
    const char* webRoot;
    const char* iniDirectory;
  } const cases[] = {
      {{"", "[General]\nhttp_video_path=/second\n"}, "/second", nullptr},
      {{"[General]\nhttp_video_path=/first\n",
        "[General]\nhttp_video_path=/second\nhttp_video_ini_path=/second-ini\n"},
       "/first",
       "/second-ini"},
      {{"[General]\nhttp_video_path=\n", "[General]\nhttp_video_path=/second\n"}, nullptr, nullptr},
      {{"[Other]\nhttp_video_path=/group\n", "", "[General]\nhttp_video_ini_path=/third\n"},
       nullptr,
       "/third"},
      {{}, nullptr, nullptr},
  };
  for (const Case& testCase : cases) {
    std::string shown;
    for (const std::string_view text : testCase.texts) shown += "{" + Visible(text) + "}";
    const ConfiguratorSettings settings = ConfiguratorSettingsFromTexts(testCase.texts, "first");
    EXPECT_EQ(settings.webRoot, Expected(testCase.webRoot)) << shown;
    EXPECT_EQ(settings.iniDirectory, Expected(testCase.iniDirectory)) << shown;
    // The source stays the name passed in, whichever text held the keys.
    EXPECT_EQ(settings.source, "first");
  }
}

}  // namespace
