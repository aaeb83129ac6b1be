/*
 * Keeps two copies of what the configurator edits: the servers and page applets as their files
 * held them when last read or saved, and the window's edited copies, so unsaved state is simply
 * whether the two differ. Every editing method ends in Changed, which tells the observer only when
 * that state flips. Save plans every file and asks all questions before writing anything, then
 * writes stream.ini before the pages. CheckOutsideChanges compares each file's current stamp with
 * the one taken at its last read or save, rereading only files the window has not edited.
 * serverOrigins_ and cameraOrigins_ run parallel to servers_ so that a merge can match each edited
 * server and camera to the one it was loaded as.
 */
#include "configurator/sitedocument.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <numeric>

#include "platform/streamini.h"
#include "platform/textcase.h"
#include "site/pagefiles.h"

namespace {

// "Камера" in Windows-1251.
constexpr std::string_view kCameraPrefix = "\xCA\xE0\xEC\xE5\xF0\xE0";

// Gives the identity positions 0..count-1, for example {0,1,2} for 3. Every server and camera is
// thus its own origin right after a load or save.
std::vector<int> Positions(size_t count) {
  std::vector<int> positions(count);
  std::iota(positions.begin(), positions.end(), 0);
  return positions;
}

// The error_code overload makes a missing or unreachable path give false instead of throwing.
bool IsRegularFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// Whether `text` holds nothing but blanks (or nothing).
bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

// kFailed, kCancelled and kHeldBack make this false, while kDeleted still counts as complete. A
// report with no files is complete.
bool SaveReport::Complete() const {
  return std::all_of(files.begin(), files.end(), [](const FileSaveReport& file) {
    return file.outcome == SaveOutcome::kWritten || file.outcome == SaveOutcome::kUnchanged ||
           file.outcome == SaveOutcome::kDeleted;
  });
}

SiteDocument::SiteDocument(std::string webRoot, std::string configurationDirectory)
    : webRoot_(std::move(webRoot)),
      configurationDirectory_(std::move(configurationDirectory)),
      configurationPath_(platform::StreamIniPath(configurationDirectory_)) {}

// The stamp is taken after the read, and the reported flag is reset so that a later outside change
// is reported again. The status is returned, but the servers are installed whether or not the read
// succeeded.
platform::Status SiteDocument::LoadServers() {
  LoadedConfiguration loaded = LoadConfiguration(configurationDirectory_);
  configurationStamp_ = platform::StampOf(configurationPath_);
  configurationChangeReported_ = false;
  SetServers(std::move(loaded.servers));
  Changed();
  return loaded.status;
}

// Both copies start out equal, so ServersChanged is false. The origin vectors must keep one entry
// per server, and cameraOrigins_[i] one per camera of server i; the add and delete methods keep
// them aligned.
void SiteDocument::SetServers(std::vector<TConfServer> servers) {
  loadedServers_ = std::move(servers);
  servers_ = loadedServers_;
  serverOrigins_ = Positions(servers_.size());
  cameraOrigins_.clear();
  for (const TConfServer& server : servers_)
    cameraOrigins_.push_back(Positions(server.Senders.size()));
}

// The stamp is taken before the read, so a write landing between the two leaves an older stamp,
// and the next CheckOutsideChanges reads the page again. On a failed read, loaded and applets are
// both empty, so the page does not count as changed. The deleted flag is left as it is.
void SiteDocument::ReadPage(DocumentPage* page) {
  page->stamp = platform::StampOf(page->path);
  CHTMLParser parser;
  page->readStatus = parser.LoadFile(page->path);
  page->loaded = page->readStatus.ok() ? ReadApplets(parser) : std::vector<PageApplet>();
  page->applets = page->loaded;
  page->changedOutsideReported = false;
}

bool SiteDocument::LoadPages(const std::vector<std::string>& remembered,
                             const std::function<bool(size_t, size_t)>& progress) {
  pages_.clear();
  takenOffList_.clear();
  const std::vector<std::string> names = PageFiles(webRoot_);
  pages_.reserve(names.size());
  bool completed = true;
  for (size_t index = 0; index < names.size(); ++index) {
    // Progress is asked before each page with the count read so far. With 3 pages it sees (0,3),
    // (1,3), (2,3) and, only if never stopped, a final (3,3).
    if (progress && !progress(index, names.size())) {
      completed = false;
      break;
    }
    DocumentPage page;
    page.path = PagePath(webRoot_, names[index]);
    ReadPage(&page);
    pages_.push_back(std::move(page));
  }
  if (progress && completed) progress(names.size(), names.size());

  // The pages from elsewhere are read also after a load cut short, so that a save then
  // forgets none of them. Those gone since are forgotten; so is one that the web root now lists
  // itself.
  rememberedPages_.clear();
  // A remembered path is skipped when it is no longer a regular file or is already listed, whether
  // by the web root or as an earlier duplicate in `remembered`. rememberedPages_ therefore lists
  // exactly the added pages in list order, and PageListChanged starts out false.
  for (const std::string& path : remembered) {
    if (!IsRegularFile(path) || FindPage(path)) continue;
    DocumentPage page;
    page.path = path;
    page.origin = PageOrigin::kAdded;
    ReadPage(&page);
    pages_.push_back(std::move(page));
    rememberedPages_.push_back(path);
  }
  Changed();
  return completed;
}

// There is no bounds check: the address must point at an existing page and applet.
const PageApplet& SiteDocument::applet(AppletAddress address) const {
  return pages_[address.page].applets[address.applet];
}

std::vector<std::string> SiteDocument::PagesToRemember() const { return rememberedPages_; }

// Passing servers_.size() as the index excludes no server, so every server is compared, case
// ignored. With "Server1" and "server3" present, this yields "server2". The loop ends because only
// finitely many names are taken.
std::string SiteDocument::NextServerName() const {
  for (size_t number = 1;; ++number) {
    std::string name = "server" + std::to_string(number);
    if (CheckServerAddress(servers_.size(), name) == NameCheck::kAccepted) return name;
  }
}

// Unlike server names, camera names are compared exactly, letter case counting.
std::string SiteDocument::NextCameraName(size_t server) const {
  const std::vector<std::string>& cameras = servers_[server].Senders;
  for (size_t number = 1;; ++number) {
    std::string name = std::string(kCameraPrefix) + std::to_string(number);
    if (std::find(cameras.begin(), cameras.end(), name) == cameras.end()) return name;
  }
}

// No name check is made here; callers use CheckServerAddress first. Origin -1 marks the server as
// new to a later merge, and its camera origin list starts empty.
size_t SiteDocument::AddServer(const std::string& address) {
  servers_.push_back(TConfServer{address, {}, {}, {}});
  serverOrigins_.push_back(-1);
  cameraOrigins_.emplace_back();
  Changed();
  return servers_.size() - 1;
}

// Origin -1 marks a camera that the loaded server did not have.
size_t SiteDocument::AddCamera(size_t server, const std::string& name) {
  servers_[server].Senders.push_back(name);
  cameraOrigins_[server].push_back(-1);
  Changed();
  return servers_[server].Senders.size() - 1;
}

// `server` is excluded from the comparison, so a server may take its own address in another letter
// case. A blank address is rejected before duplicates are looked for.
NameCheck SiteDocument::CheckServerAddress(size_t server, const std::string& address) const {
  if (IsBlank(address)) return NameCheck::kEmpty;
  for (size_t other = 0; other < servers_.size(); ++other) {
    if (other != server && platform::EqualIgnoringCase(servers_[other].Address, address)) {
      return NameCheck::kDuplicateServer;
    }
  }
  return NameCheck::kAccepted;
}

NameCheck SiteDocument::CheckCameraName(size_t server, size_t camera,
                                        const std::string& name) const {
  if (IsBlank(name)) return NameCheck::kEmpty;
  const std::vector<std::string>& cameras = servers_[server].Senders;
  for (size_t other = 0; other < cameras.size(); ++other) {
    if (other != camera && cameras[other] == name) return NameCheck::kDuplicateCamera;
  }
  return NameCheck::kAccepted;
}

// The bound applets are collected under the old address before the rename. Their records keep the
// old name until the window calls SetServerOf.
std::vector<AppletAddress> SiteDocument::RenameServer(size_t server, const std::string& address) {
  std::vector<AppletAddress> bound = AppletsBoundTo(servers_[server].Address);
  servers_[server].Address = address;
  Changed();
  return bound;
}

// `current` still holds the old name when AppletsBoundTo compares through it, so the lookup must
// come before the assignment.
std::vector<AppletAddress> SiteDocument::RenameCamera(size_t server, size_t camera,
                                                      const std::string& name) {
  std::string& current = servers_[server].Senders[camera];
  std::vector<AppletAddress> bound = AppletsBoundTo(servers_[server].Address, &current);
  current = name;
  Changed();
  return bound;
}

// The server is copied before erasing, since erase shifts the elements. All three parallel vectors
// are erased at the same position to keep them aligned. An applet is reported only if IsBound no
// longer finds its binding among the remaining servers.
std::vector<AppletAddress> SiteDocument::DeleteServer(size_t server) {
  const TConfServer deleted = servers_[server];
  servers_.erase(servers_.begin() + static_cast<std::ptrdiff_t>(server));
  serverOrigins_.erase(serverOrigins_.begin() + static_cast<std::ptrdiff_t>(server));
  cameraOrigins_.erase(cameraOrigins_.begin() + static_cast<std::ptrdiff_t>(server));
  std::vector<AppletAddress> lost;
  for (const AppletAddress& address : AppletsBoundTo(deleted.Address)) {
    if (!IsBound(applet(address).applet, servers_)) lost.push_back(address);
  }
  Changed();
  return lost;
}

// The name is copied by value, because after erase cameras[camera] refers to the next camera or to
// nothing.
std::vector<AppletAddress> SiteDocument::DeleteCamera(size_t server, size_t camera) {
  std::vector<std::string>& cameras = servers_[server].Senders;
  const std::string deleted = cameras[camera];
  cameras.erase(cameras.begin() + static_cast<std::ptrdiff_t>(camera));
  cameraOrigins_[server].erase(cameraOrigins_[server].begin() +
                               static_cast<std::ptrdiff_t>(camera));
  std::vector<AppletAddress> lost;
  for (const AppletAddress& address : AppletsBoundTo(servers_[server].Address, &deleted)) {
    if (!IsBound(applet(address).applet, servers_)) lost.push_back(address);
  }
  Changed();
  return lost;
}

void SiteDocument::SetAccount(size_t server, const std::string& login,
                              const std::string& password) {
  servers_[server].Login = login;
  servers_[server].Password = password;
  Changed();
}

// The address is matched exactly, letter case counting, and only the first match decides. An empty
// login or an empty password makes the account kIncomplete.
ServerAccount SiteDocument::AccountOf(const std::string& address) const {
  for (const TConfServer& server : servers_) {
    if (server.Address != address) continue;
    return server.Login.empty() || server.Password.empty() ? ServerAccount::kIncomplete
                                                           : ServerAccount::kComplete;
  }
  return ServerAccount::kUnknownServer;
}

// A null `camera` matches every applet of the server whatever its camera. Both comparisons are
// exact, letter case counting.
std::vector<AppletAddress> SiteDocument::AppletsBoundTo(const std::string& address,
                                                        const std::string* camera) const {
  std::vector<AppletAddress> bound;
  for (size_t page = 0; page < pages_.size(); ++page) {
    const std::vector<PageApplet>& applets = pages_[page].applets;
    for (size_t index = 0; index < applets.size(); ++index) {
      const TNodeApplet& record = applets[index].applet;
      if (record.Server == address && (camera == nullptr || record.Sender == *camera)) {
        bound.push_back({page, index});
      }
    }
  }
  return bound;
}

// The leading :: calls the free BindingOf, not this member, which would recurse.
Binding SiteDocument::BindingOf(AppletAddress address) const {
  return ::BindingOf(applet(address).applet, servers_);
}

void SiteDocument::Bind(AppletAddress address, const std::string& server,
                        const std::string& camera) {
  TNodeApplet& record = pages_[address.page].applets[address.applet].applet;
  record.Server = server;
  record.Sender = camera;
  Changed();
}

// Forwards to the list overload, so Changed runs once.
void SiteDocument::Unbind(AppletAddress address) { Unbind(std::vector<AppletAddress>{address}); }

// The whole batch ends in a single Changed, so the observer hears at most one transition.
void SiteDocument::SetServerOf(const std::vector<AppletAddress>& applets,
                               const std::string& server) {
  for (const AppletAddress& address : applets) {
    pages_[address.page].applets[address.applet].applet.Server = server;
  }
  Changed();
}

void SiteDocument::SetCameraOf(const std::vector<AppletAddress>& applets,
                               const std::string& camera) {
  for (const AppletAddress& address : applets) {
    pages_[address.page].applets[address.applet].applet.Sender = camera;
  }
  Changed();
}

void SiteDocument::Unbind(const std::vector<AppletAddress>& applets) {
  for (const AppletAddress& address : applets) {
    TNodeApplet& record = pages_[address.page].applets[address.applet].applet;
    record.Server.clear();
    record.Sender.clear();
  }
  Changed();
}

void SiteDocument::SetApplet(AppletAddress address, const TNodeApplet& record) {
  pages_[address.page].applets[address.applet].applet = record;
  Changed();
}

// An unchanged caption returns early, before Changed.
void SiteDocument::RenameApplet(AppletAddress address, const std::string& caption) {
  PageApplet& entry = pages_[address.page].applets[address.applet];
  if (entry.caption == caption) return;
  entry.caption = caption;
  Changed();
}

// Paths are compared as exact strings, so another spelling of a listed file is added as a new
// page. An unreadable page is still added, with readStatus saying why.
SiteDocument::PageAddition SiteDocument::AddPage(const std::string& path) {
  if (FindPage(path)) return PageAddition::kAlreadyListed;
  DocumentPage page;
  page.path = path;
  page.origin = PageOrigin::kAdded;
  ReadPage(&page);
  pages_.push_back(std::move(page));
  Changed();
  return PageAddition::kAdded;
}

// Erasing shifts every later page down by one, so addresses held for those pages go stale.
// Removing an added page makes the page list differ from rememberedPages_, which counts as an
// unsaved change.
void SiteDocument::RemovePage(size_t page) {
  // A page of the web root stays off the list while the window is open, though it is
  // still there.
  if (pages_[page].origin == PageOrigin::kWebRoot) takenOffList_.insert(pages_[page].path);
  pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(page));
  Changed();
}

std::optional<size_t> SiteDocument::FindPage(const std::string& path) const {
  for (size_t index = 0; index < pages_.size(); ++index) {
    if (pages_[index].path == path) return index;
  }
  return std::nullopt;
}

// Whole values are compared, so an edit that is undone by hand, such as a rename and its reverse,
// leaves no unsaved change.
bool SiteDocument::ServersChanged() const { return servers_ != loadedServers_; }

bool SiteDocument::PageChanged(const DocumentPage& page) const {
  return page.applets != page.loaded;
}

// The comparison is ordered: the added pages must match rememberedPages_ in both content and
// order.
bool SiteDocument::PageListChanged() const {
  std::vector<std::string> added;
  for (const DocumentPage& page : pages_) {
    if (page.origin == PageOrigin::kAdded) added.push_back(page.path);
  }
  return added != rememberedPages_;
}

bool SiteDocument::HasUnsavedChanges() const {
  if (ServersChanged() || PageListChanged()) return true;
  // A page deleted outside holds changes that no save can write.
  return std::any_of(pages_.begin(), pages_.end(), [this](const DocumentPage& page) {
    return !page.deleted && PageChanged(page);
  });
}

// Only sets the baseline; the observer is first called on the next transition.
void SiteDocument::SetUnsavedObserver(std::function<void(bool)> observer) {
  unsavedObserver_ = std::move(observer);
  unsavedTold_ = HasUnsavedChanges();
}

void SiteDocument::Changed() {
  const bool unsaved = HasUnsavedChanges();
  if (unsaved == unsavedTold_) return;
  unsavedTold_ = unsaved;
  if (unsavedObserver_) unsavedObserver_(unsaved);
}

// Zips the three parallel vectors by position, relying on them staying the same length.
std::vector<TrackedServer> SiteDocument::TrackedServers() const {
  std::vector<TrackedServer> tracked;
  for (size_t index = 0; index < servers_.size(); ++index) {
    tracked.push_back({servers_[index], serverOrigins_[index], cameraOrigins_[index]});
  }
  return tracked;
}

namespace {

// stream.ini's part of a save, planned before anything is written.
struct ServersPlan {
  FileSaveReport report;
  std::vector<TConfServer> toWrite;  // valid while report.outcome is kWritten
};

// A page's part of a save, planned before anything is written.
struct PagePlan {
  FileSaveReport report;
  // Kept from planning to writing, so the write goes into the same parsed content the merge was
  // computed against. It stays null for pages that are left unchanged or found deleted.
  std::unique_ptr<CHTMLParser> parser;  // the page as it is now
  std::vector<PageApplet> now;          // its applets now
  std::vector<PageApplet> toWrite;      // valid while report.outcome is kWritten
};

FileSaveReport ReportOn(const std::string& path, std::optional<size_t> page,
                        SaveOutcome outcome = SaveOutcome::kUnchanged) {
  FileSaveReport report;
  report.path = path;
  report.page = page;
  report.outcome = outcome;
  return report;
}

// Whether writing `plan` binds an applet to a server or camera that `written` holds and
// `onDisk` does not: the page needs stream.ini's changes to be written first.
bool NeedsServers(const PagePlan& plan, const std::vector<TConfServer>& written,
                  const std::vector<TConfServer>& onDisk) {
  // An applet's binding counts as changed when the page has no element with its ElementId or when
  // that element's server or camera differs. The page is held back only for such an applet bound
  // in `written` but not in `onDisk`. For example, a camera renamed in the window whose rename
  // failed to reach stream.ini holds the page back.
  for (const PageApplet& applet : plan.toWrite) {
    const auto element =
        std::find_if(plan.now.begin(), plan.now.end(), [&](const PageApplet& inPage) {
          return inPage.applet.ElementId == applet.applet.ElementId;
        });
    const bool bindingChanged = element == plan.now.end() ||
                                element->applet.Server != applet.applet.Server ||
                                element->applet.Sender != applet.applet.Sender;
    if (bindingChanged && IsBound(applet.applet, written) && !IsBound(applet.applet, onDisk)) {
      return true;
    }
  }
  return false;
}

}  // namespace

SaveReport SiteDocument::Save(const SaveQuestions& questions) {
  SaveReport report;
  // Questions all come before any write, so cancelling writes nothing. Files with changes are
  // marked kCancelled. Pages found deleted during planning show as kUnchanged, and Changed runs
  // because their new deleted flags can alter HasUnsavedChanges.
  const auto cancelAll = [&] {
    report.files.clear();
    report.files.push_back(
        ReportOn(configurationPath_, std::nullopt,
                 ServersChanged() ? SaveOutcome::kCancelled : SaveOutcome::kUnchanged));
    for (size_t index = 0; index < pages_.size(); ++index) {
      const DocumentPage& page = pages_[index];
      report.files.push_back(ReportOn(
          page.path, index,
          PageChanged(page) && !page.deleted ? SaveOutcome::kCancelled : SaveOutcome::kUnchanged));
    }
    Changed();
    return report;
  };

  // stream.ini: untouched since it was read, the file takes the window's version as it
  // is; otherwise the window's changes go into what it holds now. A file gone meanwhile
  // has nothing to keep: the window's version makes it anew.
  ServersPlan servers;
  servers.report = ReportOn(configurationPath_, std::nullopt);
  if (ServersChanged()) {
    servers.report.outcome = SaveOutcome::kWritten;
    servers.toWrite = servers_;
    const platform::FileStamp stamp = platform::StampOf(configurationPath_);
    // A missing file or an unchanged stamp keeps the window's version as it is; only a file
    // changed since it was read gets merged.
    if (stamp.exists && stamp != configurationStamp_) {
      const LoadedConfiguration now = LoadConfiguration(configurationDirectory_);
      // If stream.ini cannot be read, the servers are not written, and pages that need their
      // changes are held back later.
      if (!now.status.ok()) {
        servers.report.outcome = SaveOutcome::kFailed;
        servers.report.status = now.status;
      } else {
        ServerMerge merge = MergeServers(loadedServers_, TrackedServers(), now.servers);
        // Without an overwriteServers question, any conflict cancels the whole save.
        if (!merge.conflicts.empty() &&
            !(questions.overwriteServers && questions.overwriteServers(merge.conflicts))) {
          return cancelAll();
        }
        servers.report.serverConflicts = std::move(merge.conflicts);
        servers.toWrite = std::move(merge.merged);
      }
    }
  }
  // What the pages' applets will be bound against once stream.ini is written.
  const std::vector<TConfServer>& serversAfter =
      servers.report.outcome == SaveOutcome::kWritten ? servers.toWrite : servers_;

  // The pages, each merged with what it holds now. Where both changed an applet's
  // binding, the window's follows stream.ini when only it names what stream.ini holds;
  // the rest of such fields wait for the administrator's answer.
  const auto followServers = [&](const AppletConflict& conflict, const PageApplet& inPage,
                                 const PageApplet& edited) {
    // The window's side is taken only for a server or camera field where the window's binding
    // exists in serversAfter and the page's does not. For example, a window binding to a camera
    // the window added beats a page binding to a camera that stream.ini lacks.
    const bool bindingField =
        conflict.field == AppletField::kServer || conflict.field == AppletField::kSender;
    return bindingField && IsBound(edited.applet, serversAfter) &&
                   !IsBound(inPage.applet, serversAfter)
               ? ConflictSide::kWindow
               : ConflictSide::kPage;
  };
  std::vector<PagePlan> plans;
  std::vector<PageConflicts> asked;
  for (size_t index = 0; index < pages_.size(); ++index) {
    DocumentPage& page = pages_[index];
    PagePlan plan;
    plan.report = ReportOn(page.path, index);
    // A page the window did not change is neither stamped nor read here, and its parser stays
    // null.
    if (!PageChanged(page)) {
      plans.push_back(std::move(plan));
      continue;
    }
    // The deleted flag is refreshed here, so a page deleted since the last check is skipped and
    // not written.
    page.deleted = !platform::StampOf(page.path).exists;
    if (page.deleted) {
      plan.report.outcome = SaveOutcome::kDeleted;
      plans.push_back(std::move(plan));
      continue;
    }
    plan.parser = std::make_unique<CHTMLParser>();
    plan.report.status = plan.parser->LoadFile(page.path);
    if (!plan.report.status.ok()) {
      plan.report.outcome = SaveOutcome::kFailed;
      plans.push_back(std::move(plan));
      continue;
    }
    plan.report.outcome = SaveOutcome::kWritten;
    plan.now = ReadApplets(*plan.parser);
    plan.toWrite = page.applets;
    // A page as it was loaded takes the window's applets as they are; one changed since
    // takes only the window's own changes, where its elements are still recognised.
    if (plan.now != page.loaded) {
      // This is a three-way merge: page.loaded is the common base, page.applets the window's side,
      // and plan.now the page's side.
      PageMerge merge = MergePageApplets(page.loaded, page.applets, plan.now, followServers);
      plan.toWrite = std::move(merge.toWrite);
      plan.report.unmatched = std::move(merge.unmatched);
      // Conflicts the rule gave to the window go to followedBindings without a question; the rest
      // keep the page's value and are asked about.
      for (AppletConflict& conflict : merge.conflicts) {
        (conflict.taken == ConflictSide::kWindow ? plan.report.followedBindings
                                                 : plan.report.appletConflicts)
            .push_back(std::move(conflict));
      }
      if (!plan.report.appletConflicts.empty()) {
        asked.push_back({page.path, index, plan.report.appletConflicts});
      }
    }
    plans.push_back(std::move(plan));
  }
  // Without a decidePages question the pages keep their values, which toWrite already holds.
  if (!asked.empty()) {
    const PageConflictAnswer answer =
        questions.decidePages ? questions.decidePages(asked) : PageConflictAnswer::kPage;
    if (answer == PageConflictAnswer::kCancel) return cancelAll();
    if (answer == PageConflictAnswer::kWindow) {
      // The asked pages are merged again from scratch with a rule that always takes the window's
      // side. page.page indexes plans directly, because plans holds one entry per page in list
      // order. followedBindings are left as they were.
      const ConflictRule windowWins = [](const AppletConflict&, const PageApplet&,
                                         const PageApplet&) { return ConflictSide::kWindow; };
      for (const PageConflicts& page : asked) {
        PagePlan& plan = plans[page.page];
        const DocumentPage& document = pages_[page.page];
        plan.toWrite =
            MergePageApplets(document.loaded, document.applets, plan.now, windowWins).toWrite;
        for (AppletConflict& conflict : plan.report.appletConflicts) {
          conflict.taken = ConflictSide::kWindow;
        }
      }
    }
  }

  // Now the writes: stream.ini first, as the pages may name what it gains.
  if (servers.report.outcome == SaveOutcome::kWritten) {
    // Each question has been answered by this point, so writes no longer cancel; a failed write
    // only marks this file.
    servers.report.status = SaveConfiguration(configurationDirectory_, servers.toWrite);
    if (servers.report.status.ok()) {
      configurationStamp_ = platform::StampOf(configurationPath_);
      configurationChangeReported_ = false;
      // The written, possibly merged version becomes the new baseline, so the window now also
      // shows changes another program made, and all origins reset.
      SetServers(servers.toWrite);
    } else {
      servers.report.outcome = SaveOutcome::kFailed;
    }
  }
  // True when stream.ini's changes failed to be read or written. Only then is the file read again,
  // so pages are checked against what it actually holds.
  const bool serversMissing = servers.report.outcome == SaveOutcome::kFailed;
  std::vector<TConfServer> onDisk;
  if (serversMissing) onDisk = LoadConfiguration(configurationDirectory_).servers;
  report.files.push_back(std::move(servers.report));

  for (PagePlan& plan : plans) {
    FileSaveReport& file = plan.report;
    if (file.outcome == SaveOutcome::kWritten && serversMissing &&
        NeedsServers(plan, servers.toWrite, onDisk)) {
      file.outcome = SaveOutcome::kHeldBack;
    }
    if (file.outcome == SaveOutcome::kWritten) {
      // WriteApplets changes only the parsed copy, collecting values the page refused; SaveFile
      // then writes it out.
      file.refused = WriteApplets(plan.toWrite, plan.parser.get());
      file.status = plan.parser->SaveFile(file.path);
      if (file.status.ok()) {
        // The applets as the page holds them now: a value it kept shows its own again.
        ReadPage(&pages_[*file.page]);
      } else {
        file.outcome = SaveOutcome::kFailed;
      }
    }
    report.files.push_back(std::move(file));
  }

  // The pages from elsewhere are remembered once a save has gone through with them.
  if (report.Complete()) {
    // The list is updated only after a complete save. After a partial one the old list stays, so
    // PageListChanged still reports unsaved changes.
    rememberedPages_.clear();
    for (const DocumentPage& page : pages_) {
      if (page.origin == PageOrigin::kAdded) rememberedPages_.push_back(page.path);
    }
  }
  Changed();
  return report;
}

std::vector<OutsideChange> SiteDocument::CheckOutsideChanges() {
  std::vector<OutsideChange> changes;
  // A deleted stream.ini differs from its stamp too. With no window edits, it is reloaded, and the
  // status LoadServers returns is not passed on.
  if (platform::StampOf(configurationPath_) != configurationStamp_) {
    if (!ServersChanged()) {
      LoadServers();
      changes.push_back({configurationPath_, std::nullopt, OutsideChange::Kind::kReread});
    } else if (!configurationChangeReported_) {
      configurationChangeReported_ = true;
      changes.push_back({configurationPath_, std::nullopt, OutsideChange::Kind::kKeptForMerge});
    }
  }
  for (size_t index = 0; index < pages_.size(); ++index) {
    DocumentPage& page = pages_[index];
    const platform::FileStamp stamp = platform::StampOf(page.path);
    // A page already marked deleted is examined again even if its stamp matches, so that its
    // return is noticed.
    if (stamp == page.stamp && !page.deleted) continue;
    if (!stamp.exists) {
      if (page.deleted) continue;
      page.deleted = true;
      changes.push_back({page.path, index, OutsideChange::Kind::kDeleted});
      continue;
    }
    // Back after it was deleted, or changed: read again unless the window holds changes.
    page.deleted = false;
    // Rereading refreshes the stamp. kKeptForMerge leaves the old stamp, so the page stays
    // different on every check but is reported only once.
    if (!PageChanged(page)) {
      ReadPage(&page);
      changes.push_back({page.path, index, OutsideChange::Kind::kReread});
    } else if (!page.changedOutsideReported) {
      page.changedOutsideReported = true;
      changes.push_back({page.path, index, OutsideChange::Kind::kKeptForMerge});
    }
  }
  // Pages new in the web root join the list at its end, so that the pages listed keep
  // their positions.
  for (const std::string& name : PageFiles(webRoot_)) {
    // Pages the window took off the list, and paths already listed, including added pages from the
    // web root, are not listed again.
    const std::string path = PagePath(webRoot_, name);
    if (FindPage(path) || takenOffList_.count(path) != 0) continue;
    DocumentPage page;
    page.path = path;
    ReadPage(&page);
    pages_.push_back(std::move(page));
    // The page's position is the new last index, so earlier positions are unchanged.
    changes.push_back({path, pages_.size() - 1, OutsideChange::Kind::kAppeared});
  }
  Changed();
  return changes;
}
