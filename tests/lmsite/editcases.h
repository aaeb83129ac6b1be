// The edits of lmsite's end-to-end tables, each with the same change made through the
// configurator's document as its window makes it: a program run of each row must leave
// the files byte for byte as the document's save leaves them. The site is the demo's.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "configurator/sitedocument.h"
#include "platform/codepage.h"

namespace lmsitecases {

// A Windows-1251 text, as the files hold it.
inline std::string Ansi(std::u16string_view text) { return platform::Utf16ToWindows1251(text); }

// Returns the index of the first server whose Address equals `address` byte for byte, so callers
// pass the spelling the demo's stream.ini holds. A row naming a server the demo lacks throws and
// fails the test instead of editing another server.
inline size_t Server(const SiteDocument& document, const std::string& address) {
  for (size_t index = 0; index < document.servers().size(); ++index) {
    if (document.servers()[index].Address == address) return index;
  }
  throw std::logic_error("no server " + address);
}

// `server` must be an index from Server, since it is not checked here. The result is the camera's
// position among that server's senders, for example 1 for the second. `name` must be Windows-1251
// bytes, hence the Ansi values callers pass.
inline size_t Camera(const SiteDocument& document, size_t server, const std::string& name) {
  const std::vector<std::string>& cameras = document.servers()[server].Senders;
  const auto found = std::find(cameras.begin(), cameras.end(), name);
  if (found == cameras.end()) throw std::logic_error("no camera " + name);
  return static_cast<size_t>(found - cameras.begin());
}

// The applet of caption `caption` (Windows-1251) of the web root's page `name`.
inline AppletAddress Applet(const SiteDocument& document, const std::string& name,
                            const std::string& caption) {
  // The page is looked up by the web root joined to `name` with a slash. If two applets share a
  // caption, the first one in the page is returned.
  const std::optional<size_t> page = document.FindPage(document.webRoot() + "/" + name);
  if (!page) throw std::logic_error("no page " + name);
  const std::vector<PageApplet>& applets = document.pages()[*page].applets;
  for (size_t index = 0; index < applets.size(); ++index) {
    if (applets[index].caption == caption) return {*page, index};
  }
  throw std::logic_error("no applet " + caption);
}

// One row of the table: the program's side is arguments, standardInput and exitCode, and the
// document's side is edit.
struct EditCase {
  const char* name;
  std::vector<std::string> arguments;  // lmsite's, after the folders; UTF-8
  // Given to the program as a file only when not empty; otherwise the program gets no input file.
  std::string standardInput;
  // 0 where the program changes the site or does a dry run, and 1 for each refusal in this table.
  int exitCode;
  // The change through the document, as the window makes it; empty where the program
  // changes nothing (a refusal, a dry run).
  std::function<void(SiteDocument&)> edit;
};

// Prints only the row's name, so a failing row is shown by its name instead of by its bytes.
inline std::ostream& operator<<(std::ostream& out, const EditCase& edit) {
  return out << edit.name;
}

inline std::vector<EditCase> EditCases() {
  using Document = SiteDocument;
  // Converted once, then captured by value by the rows that look these cameras up by their
  // Windows-1251 names.
  const std::string entrance = Ansi(u"Вход");
  const std::string parking = Ansi(u"Парковка");
  return {
      {"AddServer",
       {"add-server", "10.0.0.5"},
       "",
       0,
       [](Document& d) { d.AddServer("10.0.0.5"); }},
      {"AddServerOfCyrillicName",
       {"add-server", "камеры.пример"},
       "",
       0,
       [](Document& d) { d.AddServer(Ansi(u"камеры.пример")); }},
      {"RemoveServerUnbindsItsApplets",
       {"remove-server", "127.0.0.1"},
       "",
       0,
       [](Document& d) { d.Unbind(d.DeleteServer(Server(d, "127.0.0.1"))); }},
      {"RemoveServerByItsAddressInOtherCase",
       {"remove-server", "CAMERAS.example.COM"},
       "",
       0,
       [](Document& d) { d.Unbind(d.DeleteServer(Server(d, "cameras.example.com"))); }},
      {"SetLoginWithPasswordFromStandardInput",
       {"set-login", "192.0.2.10", "--login", "оператор", "--password-stdin"},
       "тайна 7\r\n",
       0,
       [](Document& d) {
         // The program gets "тайна 7\r\n" on standard input and the document gets "тайна 7", so
         // the program must drop the line end while keeping the blank inside the password.
         d.SetAccount(Server(d, "192.0.2.10"), Ansi(u"оператор"), Ansi(u"тайна 7"));
       }},
      {"AddCamera",
       {"add-camera", "192.0.2.10", "Двор"},
       "",
       0,
       [](Document& d) { d.AddCamera(Server(d, "192.0.2.10"), Ansi(u"Двор")); }},
      {"RenameCameraAndItsAppletsFollow",
       {"rename-camera", "127.0.0.1", "Вход", "Вход 2"},
       "",
       0,
       [entrance](Document& d) {
         // The server index comes first because Camera needs it. SetCameraOf is handed
         // RenameCamera's result and the new name, so the applets bound to the old camera follow
         // it; the --keep-bindings row leaves this step out.
         const size_t server = Server(d, "127.0.0.1");
         d.SetCameraOf(d.RenameCamera(server, Camera(d, server, entrance), Ansi(u"Вход 2")),
                       Ansi(u"Вход 2"));
       }},
      {"RenameCameraKeepingBindings",
       {"rename-camera", "--keep-bindings", "127.0.0.1", "Вход", "Вход 2"},
       "",
       0,
       [entrance](Document& d) {
         const size_t server = Server(d, "127.0.0.1");
         // SetCameraOf is not called here, matching --keep-bindings.
         d.RenameCamera(server, Camera(d, server, entrance), Ansi(u"Вход 2"));
       }},
      {"RemoveCameraUnbindsItsApplets",
       {"remove-camera", "127.0.0.1", "Парковка"},
       "",
       0,
       [parking](Document& d) {
         const size_t server = Server(d, "127.0.0.1");
         // DeleteCamera's result goes straight to Unbind, as the row's name says removing a camera
         // unbinds its applets.
         d.Unbind(d.DeleteCamera(server, Camera(d, server, parking)));
       }},
      {"BindAnUnboundApplet",
       {"bind", "yard.htm", "Spare", "192.0.2.10", "Yard"},
       "",
       0,
       [](Document& d) { d.Bind(Applet(d, "yard.htm", "Spare"), "192.0.2.10", "Yard"); }},
      {"BindTakesTheServersSpelling",
       {"bind", "yard.htm", "Spare", "CAMERAS.EXAMPLE.COM", "Ворота"},
       "",
       0,
       [](Document& d) {
         // The program is given the address in capitals and the document the stored lower-case
         // spelling, so the program's binding must use the site's spelling.
         d.Bind(Applet(d, "yard.htm", "Spare"), "cameras.example.com", Ansi(u"Ворота"));
       }},
      {"Unbind",
       {"unbind", "gatehouse.htm", "Gatehouse"},
       "",
       0,
       [](Document& d) { d.Unbind(Applet(d, "gatehouse.htm", "Gatehouse")); }},
      {"SetSizesSwitchesAndName",
       {"set", "entrance.htm", "Entrance", "width=0x200", "height=300", "statistic=true",
        "is_anonymous_access=false", "name=Вход"},
       "",
       0,
       [](Document& d) {
         // width=0x200 is expected in the record as "512" (2 × 256). The sizes and switches are
         // set on a copy and written back through SetApplet, and name= becomes a separate
         // RenameApplet.
         const AppletAddress applet = Applet(d, "entrance.htm", "Entrance");
         TNodeApplet record = d.applet(applet).applet;
         record.Width = "512";
         record.Height = "300";
         record.Statistic = true;
         record.AnonymousAccess = false;
         d.SetApplet(applet, record);
         d.RenameApplet(applet, Ansi(u"Вход"));
       }},
      {"DryRunWritesNothing", {"--dry-run", "add-camera", "192.0.2.10", "Двор"}, "", 0, {}},
      // Refused: nothing written.
      {"RefusesAServerThatIsThereInOtherCase", {"add-server", "CAMERAS.example.com"}, "", 1, {}},
      {"RefusesAnUnknownServer", {"add-camera", "10.9.9.9", "One"}, "", 1, {}},
      {"RefusesACameraTwice", {"add-camera", "127.0.0.1", "Вход"}, "", 1, {}},
      {"RefusesANameOutsideWindows1251", {"add-camera", "127.0.0.1", "Камера ✓"}, "", 1, {}},
      {"RefusesANameWithABlankAtItsEnd", {"add-camera", "127.0.0.1", "Камера "}, "", 1, {}},
      {"RefusesANameInQuotes", {"add-camera", "127.0.0.1", "\"Камера\""}, "", 1, {}},
      {"RefusesANameWithALineBreak", {"add-camera", "127.0.0.1", "Cam\nera"}, "", 1, {}},
      {"RefusesAnEmptyAddress", {"add-server", ""}, "", 1, {}},
      {"RefusesAnUnknownCamera",
       {"bind", "yard.htm", "Spare", "127.0.0.1", "Нет такой"},
       "",
       1,
       {}},
      {"RefusesAnUnknownApplet", {"unbind", "yard.htm", "Nobody"}, "", 1, {}},
      {"RefusesAnUnknownPage", {"unbind", "nowhere.htm", "Spare"}, "", 1, {}},
      {"RefusesAWindowOfNoSize", {"set", "yard.htm", "Spare", "width=0"}, "", 1, {}},
      {"RefusesASizeThatIsNoInteger", {"set", "yard.htm", "Spare", "width=12px"}, "", 1, {}},
      {"RefusesAnUnknownKey", {"set", "yard.htm", "Spare", "colour=red"}, "", 1, {}},
      {"RefusesASwitchThatIsNeitherTrueNorFalse",
       {"set", "yard.htm", "Spare", "statistic=yes"},
       "",
       1,
       {}},
      {"RefusesAnonymousAccessWithoutTheServersLogin",
       {"set", "gatehouse.htm", "Gatehouse", "is_anonymous_access=true"},
       "",
       1,
       {}},
      {"RefusesAllValuesWhenOneIsWrong",
       {"set", "yard.htm", "Spare", "width=400", "height=-1"},
       "",
       1,
       {}},
  };
}

}  // namespace lmsitecases
