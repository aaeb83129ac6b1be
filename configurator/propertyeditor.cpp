#include "configurator/propertyeditor.h"

#include "configurator/documentsteps.h"
#include "configurator/editormessages.h"
#include "platform/codepage.h"
#include "platform/terminal.h"
#include "site/pageencoding.h"

std::vector<PropertyRow> PageRows(const DocumentPage& page) {
  return {{std::string(kPagePathRow), platform::Utf8OfPath(page.path), RowKind::kReadOnly}};
}

std::vector<PropertyRow> BoundAppletRows(const SiteDocument& document, const CameraPlace& place) {
  const TConfServer& server = document.servers()[place.server];
  const std::vector<AppletAddress> applets = document.AppletsBoundTo(
      server.Address, place.camera ? &server.Senders[*place.camera] : nullptr);
  std::vector<PropertyRow> rows{
      {std::string(kBoundAppletsRow), std::to_string(applets.size()), RowKind::kReadOnly}};
  for (const AppletAddress& address : applets) {
    const PageApplet& applet = document.applet(address);
    std::string value = Utf8FromWindows1251(applet.caption);
    if (!place.camera) value += " (" + Utf8FromWindows1251(applet.applet.Sender) + ")";
    rows.push_back({FileNameShown(document.pages()[address.page].path), value, RowKind::kReadOnly});
  }
  return rows;
}

std::vector<PropertyRow> AppletRows(const TNodeApplet& applet) {
  const AppletValues values = AppletPanelValues(applet);
  std::vector<PropertyRow> rows;
  for (size_t index = 0; index < kAppletRowCount; ++index) {
    rows.push_back({std::string(kAppletRows[index].key), Utf8FromWindows1251(values[index]),
                    kAppletRows[index].kind});
  }
  return rows;
}

PanelCommit AppletCommitter::Commit(SiteDocument& document, EditorQuestions& questions,
                                    AppletAddress address, CommitOrigin origin,
                                    const ShownValues& shown) {
  PanelCommit result;
  const TNodeApplet& applet = document.applet(address).applet;
  AppletValues values;
  for (size_t index = 0; index < kAppletRowCount; ++index) {
    if (kAppletRows[index].kind == RowKind::kFreeText &&
        !AcceptTypedText(questions, shown[index], TextDestination::kPage)) {
      // The row shows its value again, to be typed anew.
      result.shownAgain.emplace_back(kAppletRows[index].row,
                                     Utf8FromWindows1251(AppletPanelValues(applet)[index]));
      result.focus = PanelFocus::kTable;
      return result;
    }
    values[index] = platform::Utf16ToWindows1251(shown[index]);
  }
  const AppletCommit commit = CommitAppletValues(
      origin, values, applet, document.AccountOf(values[size_t(AppletRow::kServer)]));
  if (commit.anonymousAccessRefused) {
    // The "o" of the message is a Latin letter, as the program has always shown it.
    questions.Show(
        "Необходимо указать логин и пароль для ан"
        "o"
        "нимного доступа",
        kErrorCaption, MessageIcon::kWarning);
    result.shownAgain.emplace_back(AppletRow::kAnonymousAccess, Utf8FromWindows1251(kNo));
    result.focus = PanelFocus::kRowAfterMessage;
    result.row = AppletRow::kAnonymousAccess;
  }
  switch (commit.outcome) {
    case CommitOutcome::kEmptySizeDropped:
      return result;
    case CommitOutcome::kSizeNotInteger:
    case CommitOutcome::kSizeNotPositive: {
      // The panel commits again on every value changed, and the refused size is still
      // there to mend: what was told once is not told again from there. A commit asked
      // for elsewhere (leaving the applet, saving) tells it again.
      const Refusal refusal{commit.invalidRow, shown[size_t(commit.invalidRow)]};
      if (origin == CommitOrigin::kPanel && toldRefusal_ == refusal) return result;
      toldRefusal_ = refusal;
      std::string text;
      if (commit.outcome == CommitOutcome::kSizeNotInteger) {
        text = "Ожидается целочисленый параметр";
      } else {
        text = commit.invalidRow == AppletRow::kWidth ? "Ширина окна должна быть больше нуля."
                                                      : "Высота окна должна быть больше нуля.";
      }
      questions.Show(text, kErrorCaption, MessageIcon::kWarning);
      // The refused text stays in its row, the current cell, to be mended there; a
      // message that came first keeps its own row.
      if (result.focus != PanelFocus::kRowAfterMessage) {
        result.focus = PanelFocus::kRow;
        result.row = commit.invalidRow;
      }
      return result;
    }
    case CommitOutcome::kWritten:
      break;
  }
  toldRefusal_.reset();
  document.SetApplet(address, commit.applet);
  result.taken = true;
  return result;
}
