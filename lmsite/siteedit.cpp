/*
 * Carries out lmsite's editing commands on a SiteDocument and saves it, turning each outcome into
 * text for the terminal. ApplyEdit dispatches on the command. Each handler first resolves its
 * operands: UTF-8 names are made storable with StorableText, then servers, cameras, pages and
 * applets are found in the document. A handler refuses with an EditResult before any document
 * edit; otherwise it makes one or two document edits and adds notes on the applets they touch.
 * SaveSite runs the document's save with answers that decline every conflict, and sorts each
 * file's report into written paths, refusals and failures.
 */
#include "lmsite/siteedit.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "lmsite/terminaltext.h"
#include "platform/filesystempath.h"
#include "platform/integertext.h"
#include "platform/terminal.h"
#include "platform/textcase.h"
#include "site/pagefiles.h"

// Gives a status as a phrase that follows a path, with the system's error text in parentheses when
// the status carries an error number. For example, kMissing with error number E reads "cannot be
// opened (" followed by strerror(E) and ")".
std::string FailureText(const platform::Status& status) {
  const std::string reason = status.systemError() != 0 ? std::strerror(status.systemError()) : "";
  const auto with = [&reason](std::string what) {
    return reason.empty() ? what : what + " (" + reason + ")";
  };
  switch (status.failure()) {
    case platform::FileFailure::kNone:
      return "no failure";
    case platform::FileFailure::kMissing:
      return with("cannot be opened");
    // This case and kTooLarge add no system reason, whatever error number the status holds.
    case platform::FileFailure::kNotRegular:
      return "is no regular file";
    case platform::FileFailure::kTooLarge:
      return "is larger than the kit reads";
    case platform::FileFailure::kReadFailed:
      return with("reading it failed");
    case platform::FileFailure::kCannotWrite:
      return with("cannot be written");
    case platform::FileFailure::kWriteFailed:
      return with("writing it failed; the file is as it was");
  }
  // Reached only for a failure value outside the cases above.
  return with("failed");
}

namespace {

EditResult Refused(std::string message) { return {EditOutcome::kRefused, std::move(message), {}}; }

// The server `address` names: the one spelled so, byte for byte, else the first whose
// address differs only in letter case, as stream.ini's sections compare.
std::optional<size_t> FindServer(const SiteDocument& document, const std::string& address) {
  // Exact spelling is tried over all servers first. With sections "cam1" and "CAM1" both in the
  // file, "CAM1" reaches the second; "Cam1" matches neither exactly and then finds the first.
  const std::vector<TConfServer>& servers = document.servers();
  for (size_t index = 0; index < servers.size(); ++index) {
    if (servers[index].Address == address) return index;
  }
  for (size_t index = 0; index < servers.size(); ++index) {
    if (platform::EqualIgnoringCase(servers[index].Address, address)) return index;
  }
  return std::nullopt;
}

// A camera of `server` by its name, byte for byte, as the viewer and seekgate compare.
std::optional<size_t> FindCamera(const TConfServer& server, const std::string& name) {
  // Finds the first camera with exactly that spelling, so "Door" does not find "door".
  const auto found = std::find(server.Senders.begin(), server.Senders.end(), name);
  if (found == server.Senders.end()) return std::nullopt;
  return static_cast<size_t>(found - server.Senders.begin());
}

// A name of the command line as the files hold it, or the complaint in `result`.
std::optional<std::string> Storable(const std::string& utf8, TextDestination destination,
                                    EditResult* result) {
  // On success `result` is left untouched, so whatever it already held survives.
  std::string complaint;
  std::optional<std::string> text = StorableText(utf8, destination, &complaint);
  if (!text) *result = Refused(complaint);
  return text;
}

// The applets of `applets` listed one line each, under `heading`.
void NoteApplets(const SiteDocument& document, const std::vector<AppletAddress>& applets,
                 const std::string& heading, std::vector<std::string>* notes) {
  // Adds one note per applet, in the form "heading: page caption", with the page shown as PageName
  // gives it.
  for (const AppletAddress& address : applets) {
    notes->push_back(heading + ": " + ShownPath(PageName(document, address.page)) + " " +
                     Shown(document.applet(address).caption));
  }
}

// Where `server` and `camera` of the command line are in the document, or why not.
struct CameraLookup {
  // server is set when the address names a server; camera is set only by LookUpCamera. refusal
  // holds the message whenever the optional that was asked for stays empty.
  std::optional<size_t> server;
  std::optional<size_t> camera;
  EditResult refusal;
};

CameraLookup LookUpServer(const SiteDocument& document, const std::string& addressUtf8) {
  CameraLookup lookup;
  std::string complaint;
  const std::optional<std::string> address =
      StorableText(addressUtf8, TextDestination::kSectionName, &complaint);
  // An address that cannot be stored as a section name leaves server empty and gets the same
  // "holds no server" refusal as an unknown one.
  if (address) lookup.server = FindServer(document, *address);
  if (!lookup.server) {
    lookup.refusal = Refused("stream.ini holds no server " + VisibleQuoted(addressUtf8));
  }
  return lookup;
}

CameraLookup LookUpCamera(const SiteDocument& document, const std::string& addressUtf8,
                          const std::string& cameraUtf8) {
  CameraLookup lookup = LookUpServer(document, addressUtf8);
  // A missing server returns its own refusal before the camera name is looked at.
  if (!lookup.server) return lookup;
  std::string complaint;
  const std::optional<std::string> camera =
      StorableText(cameraUtf8, TextDestination::kKeyValue, &complaint);
  const TConfServer& server = document.servers()[*lookup.server];
  if (camera) lookup.camera = FindCamera(server, *camera);
  if (!lookup.camera) {
    // The server is named as the file spells it, the camera as it was typed.
    lookup.refusal = Refused("the server " + Shown(server.Address) + " has no camera " +
                             VisibleQuoted(cameraUtf8));
  }
  return lookup;
}

// The applet that `name` names in the page: its caption, or "caption#n" for the n-th of
// the applets of that caption. A caption that holds "#" itself is taken whole first.
std::optional<size_t> FindApplet(const std::vector<PageApplet>& applets, const std::string& name,
                                 std::string* complaint) {
  // Collects the indexes of every applet whose caption equals `caption` byte for byte, in page
  // order.
  auto matching = [&applets](std::string_view caption) {
    std::vector<size_t> found;
    for (size_t index = 0; index < applets.size(); ++index) {
      if (applets[index].caption == caption) found.push_back(index);
    }
    return found;
  };
  // With the captions Cam, Cam and Door#2: "Door#2" is found whole, and "Cam" is ambiguous,
  // refused with the hint "Cam#1" to "Cam#2". "Cam#2" finds the second Cam, while "Cam#0", "Cam#3"
  // and "Cam#" find nothing.
  const std::vector<size_t> whole = matching(name);
  if (whole.size() == 1) return whole.front();
  if (whole.size() > 1) {
    *complaint = std::to_string(whole.size()) + " applets are named " + Shown(name) + ": give " +
                 Shown(name + "#1") + " to " + Shown(name + "#" + std::to_string(whole.size())) +
                 " instead";
    return std::nullopt;
  }
  // The last '#' splits the name, so "A#B#2" means the second applet named "A#B". from_chars takes
  // no sign or blank, and the digits must fill the rest of the name.
  const size_t hash = name.rfind('#');
  if (hash != std::string::npos) {
    const std::string_view digits = std::string_view(name).substr(hash + 1);
    size_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error == std::errc() && end == digits.data() + digits.size() && number > 0) {
      const std::vector<size_t> named = matching(std::string_view(name).substr(0, hash));
      if (number <= named.size()) return named[number - 1];
    }
  }
  *complaint = "the page has no applet " + Shown(name);
  return std::nullopt;
}

// The applet of the command line's PAGE and APPLET, or the refusal in `result`.
std::optional<AppletAddress> LookUpApplet(SiteDocument* document, const std::string& pageText,
                                          const std::string& appletUtf8, EditResult* result) {
  // This may add a page outside the web root to the document, even when the command is refused
  // later on.
  const std::optional<size_t> page = FindOrAddPage(document, platform::PathOfUtf8(pageText));
  if (!page) {
    *result = Refused("no page " + VisibleQuoted(pageText) + " in the web root " +
                      ShownPath(document->webRoot()) + ", and no such file");
    return std::nullopt;
  }
  const DocumentPage& listed = document->pages()[*page];
  // An unreadable page ends as kUnreadable instead of kRefused, which main turns into exit status
  // 2.
  if (!listed.readStatus.ok()) {
    *result = {EditOutcome::kUnreadable,
               ShownPath(listed.path) + " " + FailureText(listed.readStatus),
               {}};
    return std::nullopt;
  }
  // The applet name is converted to page text before it is compared with the page's captions.
  const std::optional<std::string> name = Storable(appletUtf8, TextDestination::kPage, result);
  if (!name) return std::nullopt;
  std::string complaint;
  const std::optional<size_t> applet = FindApplet(listed.applets, *name, &complaint);
  if (!applet) {
    *result = Refused(complaint + " in " + ShownPath(listed.path));
    return std::nullopt;
  }
  return AppletAddress{*page, *applet};
}

EditResult AddServer(SiteDocument* document, const Invocation& invocation) {
  EditResult result;
  const std::optional<std::string> address =
      Storable(invocation.operands[0], TextDestination::kSectionName, &result);
  if (!address) return result;
  // The check uses the index one past the last server, the slot a new section takes. Every result
  // other than the two refused here lets the server be added.
  switch (document->CheckServerAddress(document->servers().size(), *address)) {
    case NameCheck::kEmpty:
      return Refused("a server's address cannot be empty");
    case NameCheck::kDuplicateServer:
      return Refused("stream.ini holds a server " + Shown(*address) +
                     " already (letter case aside)");
    default:
      break;
  }
  document->AddServer(*address);
  return result;
}

EditResult RemoveServer(SiteDocument* document, const Invocation& invocation) {
  const CameraLookup lookup = LookUpServer(*document, invocation.operands[0]);
  if (!lookup.server) return lookup.refusal;
  // The applets bound through the server are unbound, as the configurator offers; those
  // that another server of the same address still serves stay.
  const std::vector<AppletAddress> lost = document->DeleteServer(*lookup.server);
  EditResult result;
  NoteApplets(*document, lost, "unbound", &result.notes);
  document->Unbind(lost);
  return result;
}

EditResult SetLogin(SiteDocument* document, const Invocation& invocation,
                    const std::string& password) {
  const CameraLookup lookup = LookUpServer(*document, invocation.operands[0]);
  if (!lookup.server) return lookup.refusal;
  EditResult result;
  // *invocation.login is set here because ParseCommandLine refuses set-login without --login.
  const std::optional<std::string> login =
      Storable(*invocation.login, TextDestination::kKeyValue, &result);
  if (!login) return result;
  // The password is never shown, not even in a complaint about it.
  std::string complaint;
  const std::optional<std::string> storedPassword =
      StorableText(password, TextDestination::kKeyValue, &complaint);
  if (!storedPassword) {
    return Refused(
        "the password cannot be stored as it is: it must be Windows-1251 text "
        "without blanks at its ends or quotes around it");
  }
  document->SetAccount(*lookup.server, *login, *storedPassword);
  return result;
}

// `utf8` as the name of camera `camera` of `server` (one past its last for a new camera),
// as the camera tree takes a name typed; otherwise nothing and the refusal in `result`.
std::optional<std::string> CameraName(const SiteDocument& document, size_t server, size_t camera,
                                      const std::string& utf8, EditResult* result) {
  std::optional<std::string> name = Storable(utf8, TextDestination::kKeyValue, result);
  if (!name) return std::nullopt;
  // Any other result of the check accepts the name.
  switch (document.CheckCameraName(server, camera, *name)) {
    case NameCheck::kEmpty:
      *result = Refused("a camera's name cannot be empty");
      return std::nullopt;
    case NameCheck::kDuplicateCamera:
      *result = Refused("the server " + Shown(document.servers()[server].Address) +
                        " has a camera " + Shown(*name) + " already");
      return std::nullopt;
    default:
      return name;
  }
}

EditResult AddCamera(SiteDocument* document, const Invocation& invocation) {
  const CameraLookup lookup = LookUpServer(*document, invocation.operands[0]);
  if (!lookup.server) return lookup.refusal;
  const size_t server = *lookup.server;
  EditResult result;
  // One past the last camera, the slot a new camera takes.
  const std::optional<std::string> name =
      CameraName(*document, server, document->servers()[server].Senders.size(),
                 invocation.operands[1], &result);
  if (!name) return result;
  document->AddCamera(server, *name);
  return result;
}

EditResult RenameCamera(SiteDocument* document, const Invocation& invocation) {
  const CameraLookup lookup =
      LookUpCamera(*document, invocation.operands[0], invocation.operands[1]);
  if (!lookup.camera) return lookup.refusal;
  const size_t server = *lookup.server;
  EditResult result;
  const std::optional<std::string> name =
      CameraName(*document, server, *lookup.camera, invocation.operands[2], &result);
  if (!name) return result;
  // RenameCamera returns the applets bound to the old name. With kFollow they are rebound to the
  // new name; with kKeep they stay on the old name and are only listed.
  const std::vector<AppletAddress> bound = document->RenameCamera(server, *lookup.camera, *name);
  if (invocation.boundApplets == BoundApplets::kFollow) {
    document->SetCameraOf(bound, *name);
    NoteApplets(*document, bound, "follows", &result.notes);
  } else {
    NoteApplets(*document, bound, "still bound to the old name", &result.notes);
  }
  return result;
}

EditResult RemoveCamera(SiteDocument* document, const Invocation& invocation) {
  const CameraLookup lookup =
      LookUpCamera(*document, invocation.operands[0], invocation.operands[1]);
  if (!lookup.camera) return lookup.refusal;
  // As in RemoveServer, the applets that lose their camera are listed first and then unbound.
  const std::vector<AppletAddress> lost = document->DeleteCamera(*lookup.server, *lookup.camera);
  EditResult result;
  NoteApplets(*document, lost, "unbound", &result.notes);
  document->Unbind(lost);
  return result;
}

// Without the server's login and password the viewer cannot show the camera
// anonymously: said at the bind, as the configurator says it.
void NoteAnonymousWithoutAccount(const SiteDocument& document, AppletAddress address,
                                 std::vector<std::string>* notes) {
  const TNodeApplet& applet = document.applet(address).applet;
  // This is only a warning and the bind still goes through, whereas Set refuses to switch
  // anonymous access on for such a server.
  if (applet.AnonymousAccess && document.AccountOf(applet.Server) == ServerAccount::kIncomplete) {
    notes->push_back("warning: the server " + Shown(applet.Server) +
                     " has no login and password for anonymous access: the applet " +
                     Shown(document.applet(address).caption) +
                     " cannot show the camera until they are set or anonymous access is off");
  }
}

EditResult Bind(SiteDocument* document, const Invocation& invocation) {
  EditResult result;
  // The applet is resolved before the camera, so a wrong page or applet is reported first.
  const std::optional<AppletAddress> applet =
      LookUpApplet(document, invocation.operands[0], invocation.operands[1], &result);
  if (!applet) return result;
  const CameraLookup lookup =
      LookUpCamera(*document, invocation.operands[2], invocation.operands[3]);
  if (!lookup.camera) return lookup.refusal;
  // The names as the camera tree shows them, as a drop of its camera binds.
  const TConfServer& server = document->servers()[*lookup.server];
  // Binds with the file's spelling, so typing "CAM1" for the server "cam1" binds "cam1".
  document->Bind(*applet, server.Address, server.Senders[*lookup.camera]);
  NoteAnonymousWithoutAccount(*document, *applet, &result.notes);
  return result;
}

EditResult Unbind(SiteDocument* document, const Invocation& invocation) {
  EditResult result;
  const std::optional<AppletAddress> applet =
      LookUpApplet(document, invocation.operands[0], invocation.operands[1], &result);
  if (!applet) return result;
  document->Unbind(*applet);
  return result;
}

// A switch's value on the command line.
std::optional<bool> SwitchValue(std::string_view value) {
  // Only the exact lowercase words are accepted; "True", "1" and "yes" are refused.
  if (value == "true") return true;
  if (value == "false") return false;
  return std::nullopt;
}

EditResult Set(SiteDocument* document, const Invocation& invocation) {
  EditResult result;
  const std::optional<AppletAddress> address =
      LookUpApplet(document, invocation.operands[0], invocation.operands[1], &result);
  if (!address) return result;
  // The edits gather in this copy and reach the document only through SetApplet, after every value
  // has passed.
  TNodeApplet record = document->applet(*address).applet;
  std::optional<std::string> caption;
  // Every value is checked before any is taken: a command with one wrong value changes
  // nothing.
  for (size_t index = 2; index < invocation.operands.size(); ++index) {
    const std::string& assignment = invocation.operands[index];
    // The split is at the first '=', so "name=a=b" names the applet "a=b" and "width=" has an
    // empty value. A key given twice keeps its last value, so "width=10 width=20" sets 20.
    const size_t equals = assignment.find('=');
    if (equals == std::string::npos) {
      return Refused(VisibleQuoted(assignment) + " is no KEY=VALUE");
    }
    const std::string key = assignment.substr(0, equals);
    const std::string value = assignment.substr(equals + 1);
    if (key == "width" || key == "height") {
      // A size as the property panel takes it: an integer (decimal, or hexadecimal after
      // $, x or 0x), written as plain decimal, as every browser reads it; a window of no
      // size or a negative one is refused, as the viewer could not show it.
      const std::optional<int32_t> size = ConvertInteger(value);
      if (!size) return Refused(key + " " + VisibleQuoted(value) + " is no integer");
      if (*size <= 0) return Refused(key + " " + VisibleQuoted(value) + " is not positive");
      (key == "width" ? record.Width : record.Height) = std::to_string(*size);
    } else if (key == "statistic" || key == "is_full_screen" || key == "is_anonymous_access") {
      const std::optional<bool> on = SwitchValue(value);
      if (!on) return Refused(key + " takes true or false, not " + VisibleQuoted(value));
      (key == "statistic"        ? record.Statistic
       : key == "is_full_screen" ? record.FullScreen
                                 : record.AnonymousAccess) = *on;
    } else if (key == "name") {
      // The caption is kept apart from `record` and applied by RenameApplet after SetApplet.
      caption = Storable(value, TextDestination::kPage, &result);
      if (!caption) return result;
      // "name=" with nothing after it converts to an empty text and is refused here.
      if (caption->empty()) return Refused("an applet's name cannot be empty");
    } else {
      // An unknown key refuses the whole command, even after valid assignments.
      return Refused("unknown key " + VisibleQuoted(key) +
                     ": width, height, statistic, is_full_screen, is_anonymous_access or name");
    }
  }
  // Anonymous access needs the server's account, as the property panel insists.
  const TNodeApplet& before = document->applet(*address).applet;
  // Only switching anonymous access on is checked, so an applet that is already anonymous on a
  // server without an account can still get a new width.
  if (record.AnonymousAccess && !before.AnonymousAccess &&
      document->AccountOf(record.Server) == ServerAccount::kIncomplete) {
    return Refused("the server " + Shown(record.Server) +
                   " has no login and password for anonymous access: set them first");
  }
  document->SetApplet(*address, record);
  if (caption) document->RenameApplet(*address, *caption);
  return result;
}

}  // namespace

// Reading commands fall through to the final refusal; main sends them to Read instead.
EditResult ApplyEdit(SiteDocument* document, const Invocation& invocation,
                     const std::string& password) {
  switch (invocation.command) {
    case Command::kAddServer:
      return AddServer(document, invocation);
    case Command::kRemoveServer:
      return RemoveServer(document, invocation);
    case Command::kSetLogin:
      return SetLogin(document, invocation, password);
    case Command::kAddCamera:
      return AddCamera(document, invocation);
    case Command::kRenameCamera:
      return RenameCamera(document, invocation);
    case Command::kRemoveCamera:
      return RemoveCamera(document, invocation);
    case Command::kBind:
      return Bind(document, invocation);
    case Command::kUnbind:
      return Unbind(document, invocation);
    case Command::kSet:
      return Set(document, invocation);
    case Command::kServers:
    case Command::kApplets:
      break;
  }
  return Refused("this command does not edit");
}

// Looks the page up in this order: the text as a listed page path, then that name under the web
// root, then an existing regular file anywhere. A file found the last way is made absolute from
// the current folder and normalized, so two spellings of one file meet on one entry. Only such a
// file is added, at the end of the list.
std::optional<size_t> FindOrAddPage(SiteDocument* document, const std::string& page) {
  if (std::optional<size_t> listed = document->FindPage(page)) return listed;
  if (std::optional<size_t> listed = document->FindPage(PagePath(document->webRoot(), page))) {
    return listed;
  }
  std::error_code error;
  const std::filesystem::path absolute =
      std::filesystem::absolute(platform::FileSystemPath(page), error);
  // A path that cannot be made absolute, is missing, or is no regular file (a folder, for example)
  // finds nothing.
  if (error || !std::filesystem::is_regular_file(absolute, error)) return std::nullopt;
  const std::string path = platform::PathText(absolute.lexically_normal());
  if (std::optional<size_t> listed = document->FindPage(path)) return listed;
  document->AddPage(path);
  return document->pages().size() - 1;
}

std::string PageName(const SiteDocument& document, size_t page) {
  const DocumentPage& listed = document.pages()[page];
  // Pages of the web root are shown by file name alone, the way PAGE may name them; other pages by
  // their whole path.
  if (listed.origin == PageOrigin::kWebRoot) {
    return platform::PathText(platform::FileSystemPath(listed.path).filename());
  }
  return listed.path;
}

namespace {

// Builds one line per stream.ini conflict, naming the server and, when set, the camera; "to"
// quotes the value now in the file.
std::string ConflictLine(const ServerConflict& conflict) {
  std::string line = "stream.ini: another program changed the server " + Shown(conflict.server);
  if (!conflict.camera.empty()) line += ", camera " + Shown(conflict.camera);
  switch (conflict.kind) {
    case ServerConflict::Kind::kAddress:
      return line + ": its address, to " + Shown(conflict.fileValue);
    case ServerConflict::Kind::kLogin:
      return line + ": its login, to " + Shown(conflict.fileValue);
    case ServerConflict::Kind::kPassword:
      return line + ": its password";
    case ServerConflict::Kind::kCameraName:
      // An empty file value means the camera is gone from the file.
      return line + (conflict.fileValue.empty() ? ": deleted it"
                                                : ": renamed it " + Shown(conflict.fileValue));
    case ServerConflict::Kind::kCameraDeleted:
      return line + ": renamed it " + Shown(conflict.fileValue);
    case ServerConflict::Kind::kServerDeleted:
      // Here an empty file value means the section is gone; any other value is reported as a
      // change.
      return line + (conflict.fileValue.empty() ? ": deleted it" : ": changed it");
    case ServerConflict::Kind::kServerAddedTwice:
      return "stream.ini: another program added the server " + Shown(conflict.server) + " too";
  }
  // Reached only for a kind outside the cases above.
  return line;
}

}  // namespace

// The callbacks below answer the questions the save would ask a user; the rest of the method sorts
// the SaveReport file by file.
SaveResult SaveSite(SiteDocument* document) {
  SaveResult result;
  SaveQuestions questions;
  // A script cannot be asked: a field that another program changed too is not decided
  // for either side, and nothing is written.
  questions.overwriteServers = [&result](const std::vector<ServerConflict>& conflicts) {
    for (const ServerConflict& conflict : conflicts)
      result.messages.push_back(ConflictLine(conflict));
    return false;
  };
  questions.decidePages = [&result](const std::vector<PageConflicts>& pages) {
    for (const PageConflicts& page : pages) {
      for (const AppletConflict& conflict : page.conflicts) {
        result.messages.push_back(ShownPath(page.path) + ": another program set " +
                                  std::string(AppletFieldName(conflict.field)) + " of the applet " +
                                  Shown(conflict.caption) + " to " +
                                  ShownFieldValue(conflict.field, conflict.pageValue));
      }
    }
    // One kCancel covers all pages at once, so no side is chosen for any applet field.
    return PageConflictAnswer::kCancel;
  };
  const SaveReport report = document->Save(questions);
  // At this point only the two callbacks can have added messages, so any message means conflicts
  // called the save off.
  if (!result.messages.empty()) {
    result.kind = SaveResultKind::kRefused;
    result.messages.push_back(
        "nothing written: run the command again to apply it to the files "
        "as they are now");
    return result;
  }
  // What kept part of the change from the files, though the save went through.
  const auto refuse = [&result](std::string message) {
    if (result.kind == SaveResultKind::kSaved) result.kind = SaveResultKind::kRefused;
    result.messages.push_back(std::move(message));
  };
  const auto fail = [&result](std::string message) {
    result.kind = SaveResultKind::kFailed;
    result.messages.push_back(std::move(message));
  };
  // Written paths are collected even when another file failed, so main can list what did change.
  for (const FileSaveReport& file : report.files) {
    const std::string path = ShownPath(file.path);
    switch (file.outcome) {
      case SaveOutcome::kUnchanged:
      case SaveOutcome::kCancelled:
        break;
      case SaveOutcome::kWritten:
        result.written.push_back(file.path);
        break;
      case SaveOutcome::kFailed:
        fail(path + ": " + FailureText(file.status));
        break;
      case SaveOutcome::kHeldBack:
        fail(path + ": not written, as it names what stream.ini could not take");
        break;
      case SaveOutcome::kDeleted:
        refuse(path + ": another program deleted the page meanwhile");
        break;
    }
    for (const AppletWriteProblem& problem : file.refused) {
      // The reason depends on the problem kind: the element has no such item, the page's encoding
      // cannot hold the value, or the value would not read back unchanged.
      refuse(path + ": the applet " + Shown(problem.caption) + " keeps its " + problem.item +
             (problem.kind == AppletWriteProblemKind::kNotCarried ? ": the element has no such item"
              : problem.kind == AppletWriteProblemKind::kOutsideEncoding
                  ? ": the page's encoding cannot hold " + Shown(problem.value)
                  : ": " + Shown(problem.value) + " would not read back as it is"));
    }
    for (const UnmatchedApplet& applet : file.unmatched) {
      // An applet the save can no longer match in the changed page is reported as a refusal, not a
      // failure.
      refuse(path + ": another program changed the page so that the applet " +
             Shown(applet.caption) + " cannot be told any more");
    }
  }
  return result;
}
