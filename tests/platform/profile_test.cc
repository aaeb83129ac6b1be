#include "platform/profile.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/textcase.h"

namespace {

using platform::Profile;

std::string Join(const std::vector<std::string_view>& names) {
  std::string text;
  for (std::string_view name : names) text += "[" + std::string(name) + "]";
  return text;
}

// A hand-edited file: mixed line ends, blanks, comments, quotes, duplicates, and
// Windows-1251 names ("Вход" is C2 F5 EE E4, "ВХОД" C2 D5 CE C4).
constexpr std::string_view kHandEdited =
    "; leading comment\r\n"
    "orphan=before any section\r\n"
    "  [ Server One ]  \r\n"
    "Login = admin \n"
    "\tPassword=\"  secret  \"\r"
    "; sender9=commented out\r\n"
    "no equals sign here\r\n"
    "sender0='quoted'\r\n"
    "sender1=\"\r\n"
    "sender2='mixed\"\r\n"
    "Sender0=first wins\r\n"
    "sender0=second loses\r\n"
    "\r\n"
    "[\xC2\xF5\xEE\xE4]\r\n"
    "\xCA\xE0\xEC\xE5\xF0\xE0=\xE7\xE0\xEB\r\n"
    "key=a=b\x1A\r\n"
    "[server one]\r\n"
    "duplicate=section\r\n"
    "[brackets]]\r\n"
    "[[inner] ]x]\r\n"
    "[unclosed\r\n"
    "[unclosed=is a key\r\n"
    "last=no line end";

TEST(ProfileTest, ListsSectionsInFileOrderWithDuplicates) {
  const Profile profile{std::string(kHandEdited)};
  EXPECT_EQ(Join(profile.SectionNames()),
            "[Server One][\xC2\xF5\xEE\xE4][server one][brackets]][[inner] ]x]");
}

TEST(ProfileTest, ListsEachKeyNameOnceInFileOrder) {
  const Profile profile{std::string(kHandEdited)};
  struct Case {
    const char* section;
    const char* keys;
  } const cases[] = {
      {"Server One", "[Login][Password][sender0][sender1][sender2]"},
      {"SERVER ONE", "[Login][Password][sender0][sender1][sender2]"},  // the first section answers
      {"\xC2\xD5\xCE\xC4", "[\xCA\xE0\xEC\xE5\xF0\xE0][key]"},
      {"brackets]", ""},
      {"[inner] ]x", "[[unclosed][last]"},
      {"absent", ""},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(Join(profile.KeyNames(test.section)), test.keys) << "section: " << test.section;
  }
}

TEST(ProfileTest, ReadsValuesTrimmedAndUnquoted) {
  const Profile profile{std::string(kHandEdited)};
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } const cases[] = {
      {"Server One", "Login", "admin"},
      {"server one", "LOGIN", "admin"},
      {" Server One ", " login ", "admin"},  // names given are trimmed too
      {"Server One", "Password", "  secret  "},
      {"Server One", "sender0", "quoted"},
      {"Server One", "SENDER0", "quoted"},  // the first of the duplicates
      {"Server One", "sender1", "\""},      // one quote alone stays
      {"Server One", "sender2", "'mixed\""},
      {"Server One", "sender9", "(default)"},
      {"Server One", "no equals sign here", "(default)"},
      {"Server One", "duplicate", "(default)"},  // the second [server one] is never read
      {"\xE2\xF5\xEE\xE4", "\xEA\xC0\xCC\xC5\xD0\xC0", "\xE7\xE0\xEB"},
      {"\xC2\xF5\xEE\xE4", "key", "a=b"},  // split at the first "="; ^Z is white space
      {"[inner] ]x", "[unclosed", "is a key"},
      {"[inner] ]x", "last", "no line end"},
      {"", "orphan", "(default)"},  // lines before the first section belong to none
      {"absent", "Login", "(default)"},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(profile.GetString(test.section, test.key, "(default)"), test.value)
        << "section: " << test.section << ", key: " << test.key;
  }
}

TEST(ProfileTest, FoldsTheCyrillicLettersOfWindows1251) {
  struct Case {
    const char* upper;
    const char* lower;
  } const cases[] = {
      {"ABCXYZ", "abcxyz"},
      {"\xC0\xC1\xDF", "\xE0\xE1\xFF"},                  // А Б Я / а б я
      {"\xA8", "\xB8"},                                  // Ё / ё
      {"\xB2\xAF\xAA\xA5\xA1", "\xB3\xBF\xBA\xB4\xA2"},  // І Ї Є Ґ Ў
  };
  for (const Case& test : cases) {
    EXPECT_TRUE(platform::EqualIgnoringCase(test.upper, test.lower)) << test.upper;
  }
  // Е and Ё are different letters; digits and signs have no case.
  EXPECT_FALSE(platform::EqualIgnoringCase("\xC5", "\xB8"));
  EXPECT_FALSE(platform::EqualIgnoringCase("@[", "`{"));
}

// The letters of the code page outside А-Я, each found by a section and a key lookup in
// the other letter case.
TEST(ProfileTest, FindsSectionsAndKeysWithTheOtherCyrillicLettersInEitherCase) {
  struct Pair {
    const char* name;
    char upper;
    char lower;
  } const pairs[] = {
      {"Ђ ђ", '\x80', '\x90'}, {"Ѓ ѓ", '\x81', '\x83'}, {"Љ љ", '\x8A', '\x9A'},
      {"Њ њ", '\x8C', '\x9C'}, {"Ќ ќ", '\x8D', '\x9D'}, {"Ћ ћ", '\x8E', '\x9E'},
      {"Џ џ", '\x8F', '\x9F'}, {"Ј ј", '\xA3', '\xBC'}, {"Ѕ ѕ", '\xBD', '\xBE'},
  };
  for (const Pair& pair : pairs) {
    const std::string upper = std::string("S") + pair.upper;
    const std::string lower = std::string("s") + pair.lower;
    const Profile stored{"[" + upper + "]\r\nK" + pair.upper + "=found\r\n"};
    EXPECT_EQ(stored.GetString(lower, std::string("k") + pair.lower, "(absent)"), "found")
        << pair.name;
    const Profile lowerStored{"[" + lower + "]\r\nk" + pair.lower + "=found\r\n"};
    EXPECT_EQ(lowerStored.GetString(upper, std::string("K") + pair.upper, "(absent)"), "found")
        << pair.name;
  }
}

TEST(ProfileTest, WritesReplaceInPlaceAndAppendKeysAndSections) {
  Profile profile{
      std::string("; head\n"
                  "[A]\n"
                  "  login = old \n"
                  "other=1\n"
                  "; trailing comment of A\n"
                  "\n"
                  "[B]\n")};
  profile.SetString("a", "LOGIN", "new");  // the stored names stay as they are
  profile.SetString("A", "Password", "p");
  profile.SetString("B", "sender0", " spaced ");
  profile.SetString(" C ", "sender0", "cam");
  profile.SetString("c", "sender1", "");
  EXPECT_EQ(profile.ToText(),
            "; head\r\n"
            "[A]\r\n"
            "login=new\r\n"
            "other=1\r\n"
            "Password=p\r\n"
            "; trailing comment of A\r\n"
            "\r\n"
            "[B]\r\n"
            "sender0= spaced \r\n"
            "[C]\r\n"
            "sender0=cam\r\n"
            "sender1=\r\n");
  EXPECT_EQ(profile.GetString("A", "login"), "new");
  EXPECT_EQ(profile.GetString("b", "sender0"), "spaced");
  EXPECT_EQ(Join(profile.SectionNames()), "[A][B][C]");
}

TEST(ProfileTest, ReadsBackWhatItWrote) {
  Profile written;
  written.SetString("\xC2\xF5\xEE\xE4", "sender0", "\xCA\xE0\xEC\xE5\xF0\xE0");
  written.SetString("\xE2\xF5\xEE\xE4", "sender1", "'quoted'");
  written.SetString("second", "Login", "");
  const Profile read{written.ToText()};
  EXPECT_EQ(written.ToText(),
            "[\xC2\xF5\xEE\xE4]\r\nsender0=\xCA\xE0\xEC\xE5\xF0\xE0\r\nsender1='quoted'\r\n"
            "[second]\r\nLogin=\r\n");
  EXPECT_EQ(Join(read.KeyNames("\xC2\xF5\xEE\xE4")), "[sender0][sender1]");
  EXPECT_EQ(read.GetString("\xC2\xF5\xEE\xE4", "sender1"), "quoted");
  EXPECT_EQ(read.GetString("second", "Login", "absent"), "");
}

TEST(ProfileTest, EmptyTextAndLineEndsOnly) {
  EXPECT_EQ(Profile().ToText(), "");
  EXPECT_TRUE(Profile(std::string()).SectionNames().empty());
  // CR alone, LF alone and CR LF each end one line; blank lines are kept.
  EXPECT_EQ(Profile(std::string("\r\r\n\n")).ToText(), "\r\n\r\n\r\n");
}

TEST(ProfileTest, LongSectionsAnswerLikeShortOnes) {
  // Past a few lines a section is searched through an index; it must agree with
  // the search in order: first occurrence wins, case ignored, writes found again.
  std::string text = "[big]\n";
  for (int i = 0; i < 100; ++i)
    text += "sender" + std::to_string(i) + "=v" + std::to_string(i) + "\n";
  text += "SENDER5=duplicate\n; tail\n";
  Profile profile{text};
  EXPECT_EQ(profile.KeyNames("BIG").size(), 100u);
  EXPECT_EQ(profile.GetString("big", "Sender5"), "v5");
  profile.SetString("big", "sender5", "five");
  profile.SetString("big", "extra", "x");
  profile.SetString("big", "EXTRA", "y");
  EXPECT_EQ(profile.GetString("big", "sender5"), "five");
  EXPECT_EQ(profile.GetString("big", "extra"), "y");
  EXPECT_EQ(profile.KeyNames("big").back(), "extra");
  const std::string written = profile.ToText();
  EXPECT_NE(written.find("sender5=five\r\n"), std::string::npos);
  EXPECT_NE(written.find("SENDER5=duplicate\r\nextra=y\r\n; tail\r\n"), std::string::npos);
}

TEST(ProfileTest, EndsLinesAtEachCrAndLfAndCrLf) {
  // CR alone, LF alone, LF CR (two line ends) and CR LF (one), in one text.
  const Profile mixed{std::string("[s]\ra=1\rb=2\n\rc=3\r\n\r\nd=4")};
  EXPECT_EQ(mixed.ToText(), "[s]\r\na=1\r\nb=2\r\n\r\nc=3\r\n\r\nd=4\r\n");
  EXPECT_EQ(Join(mixed.KeyNames("s")), "[a][b][c][d]");

  // Many lines ended by CR alone, and one LF at the very end.
  std::string text = "[s]\r";
  std::string expected;
  for (int i = 0; i < 1000; ++i) {
    text += "key" + std::to_string(i) + "=" + std::to_string(i) + "\r";
    expected += "[key" + std::to_string(i) + "]";
  }
  text += "\n";
  const Profile crOnly{text};
  EXPECT_EQ(Join(crOnly.KeyNames("s")), expected);
  EXPECT_EQ(crOnly.GetString("s", "key999"), "999");
}

}  // namespace
