/*
 * Checks how the applet panel's values become a record again. Each case of one table starts from
 * the same record and commits a set of panel values from one of three origins. It then compares
 * the outcome, the refused row, the anonymous-access refusal and the resulting record. A second
 * test checks that the row table follows the AppletRow order, and that showing a record and
 * committing it unchanged gives the same record back.
 */
#include "configurator/appletpanel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The panel's texts for a switch that is on and off; Values writes them so each case can name a
// switch by a bool.
const std::string kYesText(kYes);
const std::string kNoText(kNo);

// The record every case starts from.
const TNodeApplet kRecord{3, "10.0.0.1", "Gate", "320", "240", true, false, false};

std::string Describe(const TNodeApplet& applet) {
  return "{" + std::to_string(applet.ElementId) + " " + applet.Server + " " + applet.Sender + " " +
         applet.Width + "x" + applet.Height + " " + std::to_string(applet.Statistic) +
         std::to_string(applet.FullScreen) + std::to_string(applet.AnonymousAccess) + "}";
}

// The panel's values: server, sender, the three switches, width, height.
AppletValues Values(std::string server, std::string sender, bool statistic, bool fullScreen,
                    bool anonymous, std::string width, std::string height) {
  // The panel lists the switches before the sizes while the record keeps the sizes first, so each
  // case's arguments follow the panel's order.
  return {server,
          sender,
          statistic ? kYesText : kNoText,
          fullScreen ? kYesText : kNoText,
          anonymous ? kYesText : kNoText,
          width,
          height};
}

struct CommitCase {
  const char* name;
  CommitOrigin origin;
  AppletValues values;
  ServerAccount account;
  CommitOutcome outcome;
  // Read only when the outcome is kNotInteger or kNotPositive; in other cases its value is not
  // checked.
  AppletRow invalidRow;  // for a refused size
  bool anonymousAccessRefused;
  // Every case whose outcome is not kWritten expects kRecord unchanged.
  TNodeApplet expected;  // the record after the commit
};

constexpr auto kPage = CommitOrigin::kPageTree;
constexpr auto kPanel = CommitOrigin::kPanel;
constexpr auto kCameras = CommitOrigin::kCameraTree;
constexpr auto kWritten = CommitOutcome::kWritten;
constexpr auto kDropped = CommitOutcome::kEmptySizeDropped;
constexpr auto kNotInteger = CommitOutcome::kSizeNotInteger;
constexpr auto kNotPositive = CommitOutcome::kSizeNotPositive;
constexpr auto kWidth = AppletRow::kWidth;
constexpr auto kHeight = AppletRow::kHeight;

// Worked readings from the table: "$140" and "0x140" both store "320", "x10" stores "16", and
// "+010" stores "10". A leading blank is accepted (" 7" gives "7") but a trailing one is not ("1
// "). "$FFFFFFFF" counts as negative. When both sizes fail, as with "3a0" and "x", the width is
// the row reported.
const CommitCase kCommitCases[] = {
    {"every value taken",
     kPanel,
     Values("10.0.0.2", "Yard", false, true, true, "640", "480"),
     ServerAccount::kComplete,
     kWritten,
     kWidth,
     false,
     {3, "10.0.0.2", "Yard", "640", "480", false, true, true}},
    {"empty server and camera rows keep the record's", kPage,
     Values("", "", true, false, false, "320", "240"), ServerAccount::kUnknownServer, kWritten,
     kWidth, false, kRecord},
    // Browsers read a size only in decimal: "0x10" would hide the applet.
    {"typed sizes stored as plain decimal",
     kPanel,
     Values("10.0.0.1", "Gate", true, false, false, "$140", " 7"),
     ServerAccount::kComplete,
     kWritten,
     kWidth,
     false,
     {3, "10.0.0.1", "Gate", "320", "7", true, false, false}},
    {"signs, leading zeros and x prefixes as decimal",
     kPanel,
     Values("10.0.0.1", "Gate", true, false, false, "+010", "x10"),
     ServerAccount::kComplete,
     kWritten,
     kWidth,
     false,
     {3, "10.0.0.1", "Gate", "10", "16", true, false, false}},
    {"hexadecimal width",
     kPanel,
     Values("10.0.0.1", "Gate", true, false, false, "0x140", "240"),
     ServerAccount::kComplete,
     kWritten,
     kWidth,
     false,
     {3, "10.0.0.1", "Gate", "320", "240", true, false, false}},
    {"an emptied width from the panel is dropped", kPanel,
     Values("10.0.0.1", "Gate", false, true, false, "", "240"), ServerAccount::kComplete, kDropped,
     kWidth, false, kRecord},
    {"an emptied height from the camera tree is dropped", kCameras,
     Values("10.0.0.1", "Gate", false, true, false, "320", ""), ServerAccount::kComplete, kDropped,
     kWidth, false, kRecord},
    {"an emptied width from the page tree is no integer", kPage,
     Values("10.0.0.1", "Gate", true, false, false, "", "240"), ServerAccount::kComplete,
     kNotInteger, kWidth, false, kRecord},
    {"a width that is no integer", kPanel,
     Values("10.0.0.1", "Gate", true, false, false, "3a0", "x"), ServerAccount::kComplete,
     kNotInteger, kWidth, false, kRecord},
    {"a height that is no integer", kPanel,
     Values("10.0.0.1", "Gate", true, false, false, "3", "1 "), ServerAccount::kComplete,
     kNotInteger, kHeight, false, kRecord},
    // A window needs a size of at least one pixel, however the number is written.
    {"a width of zero", kPanel, Values("10.0.0.1", "Gate", true, false, false, "0", "240"),
     ServerAccount::kComplete, kNotPositive, kWidth, false, kRecord},
    {"a negative height", kPanel, Values("10.0.0.1", "Gate", true, false, false, "320", "-5"),
     ServerAccount::kComplete, kNotPositive, kHeight, false, kRecord},
    {"a hexadecimal zero", kPage, Values("10.0.0.1", "Gate", true, false, false, "0x0", "240"),
     ServerAccount::kComplete, kNotPositive, kWidth, false, kRecord},
    {"a hexadecimal pattern that reads negative", kPanel,
     Values("10.0.0.1", "Gate", true, false, false, "320", "$FFFFFFFF"), ServerAccount::kComplete,
     kNotPositive, kHeight, false, kRecord},
    {"the smallest size",
     kPanel,
     Values("10.0.0.1", "Gate", true, false, false, "1", "$1"),
     ServerAccount::kComplete,
     kWritten,
     kWidth,
     false,
     {3, "10.0.0.1", "Gate", "1", "1", true, false, false}},
    {"anonymous access needs the server's account",
     kPanel,
     Values("10.0.0.1", "Gate", true, false, true, "640", "240"),
     ServerAccount::kIncomplete,
     kWritten,
     kWidth,
     true,
     {3, "10.0.0.1", "Gate", "640", "240", true, false, false}},
    {"anonymous access for a server the tree does not know",
     kPanel,
     Values("10.0.0.9", "Gate", true, false, true, "320", "240"),
     ServerAccount::kUnknownServer,
     kWritten,
     kWidth,
     false,
     {3, "10.0.0.9", "Gate", "320", "240", true, false, true}},
    {"anonymous access refused, and a size no integer", kPage,
     Values("10.0.0.1", "Gate", true, false, true, "3a0", "240"), ServerAccount::kIncomplete,
     kNotInteger, kWidth, true, kRecord},
};

// An emptied size is dropped from the panel and the camera tree, but from the page tree it is
// refused as no integer. Anonymous access with an incomplete account is written as off and
// flagged; with an unknown server it stays on.
TEST(AppletPanelTest, CommitsTheValuesThatPassTheChecks) {
  for (const CommitCase& test : kCommitCases) {
    const AppletCommit commit = CommitAppletValues(test.origin, test.values, kRecord, test.account);
    EXPECT_EQ(commit.outcome, test.outcome) << "case: " << test.name;
    if (test.outcome == kNotInteger || test.outcome == kNotPositive) {
      EXPECT_EQ(commit.invalidRow, test.invalidRow) << "case: " << test.name;
    }
    // The refusal of anonymous access is reported even when a size fails, as in the last case, so
    // it is checked for every case.
    EXPECT_EQ(commit.anonymousAccessRefused, test.anonymousAccessRefused) << "case: " << test.name;
    EXPECT_EQ(Describe(commit.applet), Describe(test.expected)) << "case: " << test.name;
  }
}

TEST(AppletPanelTest, ShowsARecordInItsRowsAndBack) {
  for (size_t index = 0; index < kAppletRowCount; ++index) {
    // Each entry's row must equal its position, so an AppletRow can index kAppletRows; the key
    // names the row when this fails.
    EXPECT_EQ(kAppletRows[index].row, static_cast<AppletRow>(index)) << kAppletRows[index].key;
  }
  // A hexadecimal width as stored shows in the panel as written, "$140"; typed through the panel,
  // the same text is stored as "320".
  const TNodeApplet applet{0, "10.0.0.1", "Gate", "$140", "240", false, true, true};
  EXPECT_EQ(AppletPanelValues(applet),
            Values("10.0.0.1", "Gate", false, true, true, "$140", "240"));
  // Committing what the record shows changes nothing: a size nobody typed keeps its form.
  const AppletCommit commit =
      CommitAppletValues(kPanel, AppletPanelValues(applet), applet, ServerAccount::kComplete);
  EXPECT_EQ(Describe(commit.applet), Describe(applet));
}

}  // namespace
