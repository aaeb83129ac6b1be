// What LMConfigurator's Win32 window does when another program changes the site's files
// while it is open: it notices, reads them again, says so in its status line, and its
// own changes meet the other program's at save.

#include <fstream>
#include <optional>
#include <string>

#include "support/filetext.h"
#include "winconfigurator/widetext.h"
#include "winconfigurator/windowfixture.h"

namespace {

using namespace windowtest;

using OutsideChangesTest = EditingWindowTest;

std::wstring StatusText(HWND status) {
  wchar_t text[1024] = {};
  GetWindowTextW(status, text, 1024);
  return text;
}

TEST_F(OutsideChangesTest, ChangesOfBothSidesMeetAtSave) {
  // The window's own changes: a width in the table, an account in stream.ini.
  SelectNode(kPageTreeId, L"Ворота");
  TypeValue(kWidthRow, L"400");
  window_->document().SetAccount(1, "admin", "secret");
  ASSERT_TRUE(window_->document().HasUnsavedChanges());
  // Another program's: a camera more in stream.ini, another height in the page.
  std::ofstream(IniPath(), std::ios::binary | std::ios::trunc)
      << "[127.0.0.1]\r\nLogin=guest\r\nPassword=guest\r\nsender0=" + kEntrance +
             "\r\nsender1=" + kStore +
             "\r\nsender2=Gate\r\n[192.0.2.10]\r\nLogin=\r\nPassword=\r\nsender0=Yard\r\n";
  std::string page = kGatePage;
  page.replace(page.find("height=\"288\""), 12, "height=\"300\"");
  std::ofstream(folder_.path() / "www" / "gate.htm", std::ios::binary | std::ios::trunc) << page;

  // The watch tells, and the status line names both files.
  const HWND status = Control(kStatusId);
  ASSERT_TRUE(PumpUntil([&] {
    const std::wstring text = StatusText(status);
    return text.find(L"gate.htm") != std::wstring::npos &&
           text.find(L"stream.ini") != std::wstring::npos;
  })) << Utf8FromWide(StatusText(status));

  ASSERT_TRUE(window_->SaveAll());
  const std::optional<std::string> ini = testsupport::FileText(IniPath());
  const std::optional<std::string> saved =
      testsupport::FileText((folder_.path() / "www" / "gate.htm").string());
  ASSERT_TRUE(ini && saved);
  EXPECT_NE(ini->find("sender2=Gate"), std::string::npos) << *ini;
  EXPECT_NE(ini->find("Login=admin"), std::string::npos) << *ini;
  EXPECT_NE(saved->find("width=\"400\""), std::string::npos) << *saved;
  EXPECT_NE(saved->find("height=\"300\""), std::string::npos) << *saved;
  // A complete save leaves nothing to tell.
  EXPECT_EQ(StatusText(status), L"");
}

}  // namespace
