/*
 * Audits the site's pages against stream.ini's servers and fills the report's pages and problems.
 * AuditPages first gathers the regular page files and the page-named entries that are not regular,
 * then sorts them together into the configurator's order. Each entry is then either reported as
 * unreadable, or parsed with CHTMLParser and each of its applets classified through a BindingIndex
 * that is built only when the first applet is met. CheckApplet turns an applet's binding, and
 * whether its server has a Login, into problems.
 */
#include "lmcheck/pageaudit.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "platform/filesystempath.h"
#include "site/binding.h"
#include "site/htmlparser.h"
#include "site/pagefiles.h"
#include "site/pages.h"

namespace {

// What a page-named entry that is no regular file is, for the message.
std::string IrregularKind(const std::string& path) {
  // This is the error_code overload, so a failure becomes part of the message rather than an
  // exception. status follows links, which is how a broken link yields ENOENT and a looping one
  // ELOOP.
  std::error_code error;
  const std::filesystem::file_status status =
      std::filesystem::status(platform::FileSystemPath(path), error);
  if (error) {
    if (error == std::errc::not_enough_memory) throw std::bad_alloc();
    if (error.value() == ELOOP) return "a symbolic link that loops";
    if (error.value() == ENOENT) return "a symbolic link to nothing";
    return "no file that can be examined (" + error.message() + ")";
  }
  switch (status.type()) {
    case std::filesystem::file_type::directory:
      return "a folder";
    case std::filesystem::file_type::fifo:
      return "a FIFO";
    case std::filesystem::file_type::socket:
      return "a socket";
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
      return "a device";
    default:
      break;
  }
  return "no regular file";
}

// Why a page listed was not read, and what the configurator makes of it.
std::string UnreadableMessage(const platform::Status& read) {
  const std::string consequence = ": the configurator shows it without applets";
  if (read.failure() == platform::FileFailure::kTooLarge) {
    // Shifting right by 20 turns bytes into whole MiB; a limit of 67,108,864 bytes would read as
    // 64.
    return "larger than " + std::to_string(CHTMLParser::kPageSizeLimit >> 20) +
           " MiB, the most the configurator reads" + consequence;
  }
  return "cannot be read (" + std::string(std::strerror(read.systemError())) + ")" + consequence;
}

// The problems of one applet of the page at `path`.
void CheckApplet(const AppletEntry& applet, bool serverHasLogin, const std::string& path,
                 std::vector<Problem>* problems) {
  const std::string name = "applet \"" + applet.caption + "\"";
  switch (applet.binding) {
    // An unknown server with an empty name means the applet named only a camera. The early return
    // skips the Login check, since there is no known server to hold a Login.
    case Binding::kUnknownServer:
      problems->push_back({ProblemKind::kUnknownServer, path,
                           applet.server.empty()
                               ? name + " names camera \"" + applet.sender + "\" but no server"
                               : name + ": server " + applet.server + " is not in stream.ini"});
      return;
    // This breaks rather than returns: the server is known even though the camera is not, so the
    // anonymous check below still applies.
    case Binding::kUnknownCamera:
      problems->push_back({ProblemKind::kUnknownCamera, path,
                           name + ": server " + applet.server + " has no camera \"" +
                               applet.sender + "\" in stream.ini"});
      break;
    case Binding::kBound:
      break;
    // An unbound applet names neither a server nor a camera, so there is nothing to check.
    case Binding::kUnbound:
      return;
  }
  if (applet.anonymous && !serverHasLogin) {
    problems->push_back({ProblemKind::kAnonymousWithoutLogin, path,
                         name + " is anonymous, but server " + applet.server +
                             " has no Login in stream.ini: seekgate refuses its visitors "
                             "(207)"});
  }
}

}  // namespace

void AuditPages(const std::string& webRoot, const StreamIniServers& servers, SiteReport* report) {
  // Made for the first applet: a site without pages need not index its servers.
  std::optional<BindingIndex> index;
  // On the first call the index is built from the servers. Each spelling in otherSpellings is then
  // added as an address of the server at its stored position, and later calls reuse the same
  // index.
  auto bindings = [&]() -> const BindingIndex& {
    if (index) return *index;
    index.emplace(servers.servers);
    for (const auto& [spelling, server] : servers.otherSpellings) {
      index->AddAddress(spelling, servers.servers[server]);
    }
    return *index;
  };

  // The pages and the entries named like pages that are none, in one order.
  std::vector<std::pair<std::string, bool>> entries;
  for (std::string& name : PageFiles(webRoot)) entries.emplace_back(std::move(name), true);
  for (std::string& name : IrregularPageEntries(webRoot)) {
    entries.emplace_back(std::move(name), false);
  }
  // stable_sort merges the two lists into one order. Among names that PageNameLess ranks as equal,
  // regular pages stay ahead of irregular entries.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& left, const auto& right) {
    return PageNameLess(left.first, right.first);
  });

  for (const auto& [name, regular] : entries) {
    PageEntry page;
    page.path = PagePath(webRoot, name);
    // An irregular entry still gets a PageEntry, with no encoding, so the text report lists it as
    // unreadable.
    if (!regular) {
      report->problems.push_back({ProblemKind::kPageUnreadable, page.path,
                                  "is " + IrregularKind(page.path) +
                                      ", no regular file: the configurator does not list it, "
                                      "and the web server cannot serve it"});
      report->pages.push_back(std::move(page));
      continue;
    }
    CHTMLParser parser;
    const platform::Status read = parser.LoadFile(page.path);
    // As for stream.ini: no memory for the page is no finding about it.
    if (read.outOfMemory()) throw std::bad_alloc();
    if (!read.ok()) {
      report->problems.push_back(
          {ProblemKind::kPageUnreadable, page.path, UnreadableMessage(read)});
      report->pages.push_back(std::move(page));
      continue;
    }
    // The encoding is set only for a page that was read; PageEntry treats a missing encoding as
    // unreadable.
    page.encoding = parser.Encoding();
    for (const PageApplet& applet : ReadApplets(parser)) {
      page.applets.push_back(ShownApplet(applet, bindings().Of(applet.applet)));
      // The lookup uses the record's own Windows-1251 address, not the UTF-8 copy that was just
      // stored.
      const TConfServer* server = bindings().FindServer(applet.applet.Server);
      // A server that is not found counts as having no Login. CheckApplet looks at this flag only
      // for bound and unknown-camera applets.
      CheckApplet(page.applets.back(), server != nullptr && !server->Login.empty(), page.path,
                  &report->problems);
    }
    report->pages.push_back(std::move(page));
  }
}
