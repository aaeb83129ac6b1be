/*
 * Maps a TNodeApplet to one text per AppletRow for the panel and back. AppletPanelValues writes
 * switches as kYes or kNo; CommitAppletValues checks the edited texts and builds the applet to
 * store, or reports why it refused.
 */
#include "configurator/appletpanel.h"

#include "platform/integertext.h"

const std::array<AppletRowLayout, kAppletRowCount> kAppletRows = {{
    {AppletRow::kServer, "Адрес сервера", RowKind::kReadOnly},
    {AppletRow::kSender, "Передатчик", RowKind::kReadOnly},
    {AppletRow::kStatistic, "Отображать статистику", RowKind::kPickList},
    {AppletRow::kFullScreen, "Полноэкранный режим", RowKind::kPickList},
    {AppletRow::kAnonymousAccess, "Анонимный доступ", RowKind::kPickList},
    {AppletRow::kWidth, "Ширина окна", RowKind::kFreeText},
    {AppletRow::kHeight, "Высота окна", RowKind::kFreeText},
}};

namespace {

// Indexes by the row's enum value, so AppletValues needs one slot for each AppletRow.
std::string& At(AppletValues& values, AppletRow row) { return values[static_cast<size_t>(row)]; }

std::string SwitchText(bool on) { return std::string(on ? kYes : kNo); }

}  // namespace

AppletValues AppletPanelValues(const TNodeApplet& applet) {
  AppletValues values;
  At(values, AppletRow::kServer) = applet.Server;
  At(values, AppletRow::kSender) = applet.Sender;
  At(values, AppletRow::kStatistic) = SwitchText(applet.Statistic);
  At(values, AppletRow::kFullScreen) = SwitchText(applet.FullScreen);
  At(values, AppletRow::kAnonymousAccess) = SwitchText(applet.AnonymousAccess);
  At(values, AppletRow::kWidth) = applet.Width;
  At(values, AppletRow::kHeight) = applet.Height;
  return values;
}

AppletCommit CommitAppletValues(CommitOrigin origin, AppletValues values, const TNodeApplet& applet,
                                ServerAccount account) {
  AppletCommit commit;
  commit.applet = applet;
  const std::string& width = At(values, AppletRow::kWidth);
  const std::string& height = At(values, AppletRow::kHeight);
  // Outside the page tree an empty width or height drops the commit and returns the unchanged
  // applet; from the page tree it goes on to the integer check below.
  if (origin != CommitOrigin::kPageTree && (width.empty() || height.empty())) {
    commit.outcome = CommitOutcome::kEmptySizeDropped;
    return commit;
  }

  std::string& anonymous = At(values, AppletRow::kAnonymousAccess);
  // Anonymous access cannot be switched on for a server without a complete account: it is stored
  // off, and the flag lets the caller say why.
  if (anonymous == kYes && account == ServerAccount::kIncomplete) {
    commit.anonymousAccessRefused = true;
    anonymous = kNo;
  }

  // A size typed anew goes to the page in the one form every browser reads, plain decimal
  // ("0x10" would show no applet at all); one left as the page had it stays as it is.
  std::string sizes[2];
  for (const AppletRow row : {AppletRow::kWidth, AppletRow::kHeight}) {
    const std::string& typed = At(values, row);
    const std::optional<int32_t> size = ConvertInteger(typed);
    // Stops at the first bad row, width before height, so invalidRow names one row: no value gives
    // kSizeNotInteger, zero or below gives kSizeNotPositive.
    if (!size || *size <= 0) {
      commit.outcome = size ? CommitOutcome::kSizeNotPositive : CommitOutcome::kSizeNotInteger;
      commit.invalidRow = row;
      return commit;
    }
    const std::string& stored = row == AppletRow::kWidth ? applet.Width : applet.Height;
    // Comparing texts, not values, keeps the page's own spelling when the row was not edited.
    sizes[row == AppletRow::kWidth ? 0 : 1] = typed == stored ? stored : std::to_string(*size);
  }

  TNodeApplet& record = commit.applet;
  // An empty server or sender text keeps the applet's existing value instead of clearing it.
  if (!At(values, AppletRow::kServer).empty()) record.Server = At(values, AppletRow::kServer);
  if (!At(values, AppletRow::kSender).empty()) record.Sender = At(values, AppletRow::kSender);
  // Any text other than kYes switches the option off.
  record.Statistic = At(values, AppletRow::kStatistic) == kYes;
  record.FullScreen = At(values, AppletRow::kFullScreen) == kYes;
  record.AnonymousAccess = anonymous == kYes;
  record.Width = sizes[0];
  record.Height = sizes[1];
  return commit;
}
