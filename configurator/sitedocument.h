#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "configurator/appletpanel.h"
#include "platform/filestamp.h"
#include "platform/status.h"
#include "site/binding.h"
#include "site/confstore.h"
#include "site/pagemerge.h"
#include "site/pages.h"
#include "site/servermerge.h"

// What the configurator edits: the servers of stream.ini with their accounts and cameras,
// and the pages with their applets. For every file it keeps what the file held when it
// was last read or saved, and the file's stamp then, so that a save applies only the
// window's own changes to what the file holds by that time, and a file that another
// program changed is told from one this document wrote. Texts are Windows-1251 and paths
// the file system's bytes, as in the records. Servers, cameras, pages and applets are
// addressed by their positions, which the window's trees mirror.

// An applet of the document: the `applet`th applet of the `page`th page.
struct AppletAddress {
  size_t page = 0;
  size_t applet = 0;

  bool operator==(const AppletAddress&) const = default;
};

// Where a page of the list comes from.
enum class PageOrigin {
  kWebRoot,  // listed from the web root at load
  kAdded,    // added by the administrator, from anywhere
};

struct DocumentPage {
  std::string path;
  PageOrigin origin = PageOrigin::kWebRoot;
  platform::Status readStatus;      // why the page could not be read at its last read
  std::vector<PageApplet> loaded;   // the applets as the file held them then
  std::vector<PageApplet> applets;  // the window's version of them
  platform::FileStamp stamp;        // the file as it was then
  bool changedOutsideReported = false;
  // Another program deleted the file: the page stays listed with the window's changes,
  // which no save can write, until the file is back or the page is taken off the list.
  bool deleted = false;
};

enum class NameCheck {
  kAccepted,
  kEmpty,  // empty or blanks only: stream.ini cannot hold such a section or camera
  kDuplicateServer,
  kDuplicateCamera,
};

enum class SaveOutcome {
  kUnchanged,  // the window held no change for the file: it was not touched
  kWritten,    // the window's changes are in the file
  kFailed,     // the file could not be read or written: status says why; it is as it was
  kCancelled,  // the administrator cancelled the save: nothing was written
  kHeldBack,   // the page's changes need stream.ini's, which were not written: not touched
  kDeleted,    // another program deleted the page: its changes had nowhere to go
};

// What saving one file came to.
struct FileSaveReport {
  std::string path;
  std::optional<size_t> page;  // the page's position; none for stream.ini
  SaveOutcome outcome = SaveOutcome::kUnchanged;
  platform::Status status;
  std::vector<AppletWriteProblem> refused;  // values the page could not take
  // Fields the page and the window both changed, decided by the administrator's answer.
  std::vector<AppletConflict> appletConflicts;
  // Applets whose server or camera both changed, given the window's binding without a
  // question: it names what stream.ini holds, where the page's names nothing there.
  std::vector<AppletConflict> followedBindings;
  std::vector<UnmatchedApplet> unmatched;       // applets no longer found in the page
  std::vector<ServerConflict> serverConflicts;  // overwritten with the window's version
};

struct SaveReport {
  std::vector<FileSaveReport> files;  // stream.ini's, then each page's in order

  // Whether every file was written or left unchanged: none failed, none held back, the
  // save not cancelled. Values a page refused or kept are reported, and a page deleted
  // outside is skipped, yet the save went through.
  bool Complete() const;
};

// The fields of one page that the page and the window both changed.
struct PageConflicts {
  std::string path;
  size_t page = 0;
  std::vector<AppletConflict> conflicts;
};

enum class PageConflictAnswer {
  kWindow,  // every such field takes the window's value
  kPage,    // every such field keeps the page's value
  kCancel,  // the whole save is cancelled: nothing is written
};

// What a save asks before it writes anything.
struct SaveQuestions {
  // stream.ini and the window both changed these: true writes the window's version,
  // false cancels the whole save. None given: the save is cancelled.
  std::function<bool(const std::vector<ServerConflict>&)> overwriteServers = nullptr;
  // Pages and the window both changed these fields. None given: the pages keep theirs.
  std::function<PageConflictAnswer(const std::vector<PageConflicts>&)> decidePages = nullptr;
};

// A file that another program changed since this document last read or saved it.
struct OutsideChange {
  std::string path;
  std::optional<size_t> page;  // none for stream.ini
  enum class Kind {
    kReread,        // the window held no change for it: it was read again
    kKeptForMerge,  // the window holds changes: they meet the file's at save
    kAppeared,      // a new page of the web root: added to the end of the list
    kDeleted,       // the page is gone: it stays listed, greyed, until it is back
  } kind;

  bool operator==(const OutsideChange&) const = default;
};

class SiteDocument {
 public:
  // `webRoot` holds the pages; `configurationDirectory` holds ini/stream.ini.
  SiteDocument(std::string webRoot, std::string configurationDirectory);

  const std::string& webRoot() const { return webRoot_; }
  const std::string& configurationPath() const { return configurationPath_; }

  // Reads stream.ini; a file that cannot be read leaves no servers.
  platform::Status LoadServers();
  // Lists the web root's pages and reads each, then the pages added from elsewhere in
  // earlier sessions (`remembered`) that are still regular files and not listed yet.
  // `progress` is told the number of pages read so far and in all, and returns false to
  // stop: then the document holds the web root's pages read until then and the pages
  // from elsewhere. False when stopped.
  bool LoadPages(const std::vector<std::string>& remembered,
                 const std::function<bool(size_t done, size_t total)>& progress = {});

  const std::vector<TConfServer>& servers() const { return servers_; }
  // The servers as stream.ini held them at the last load or save, and the window's
  // version of each server with where it and its cameras came from among them.
  const std::vector<TConfServer>& loadedServers() const { return loadedServers_; }
  std::vector<TrackedServer> TrackedServers() const;
  const std::vector<DocumentPage>& pages() const { return pages_; }
  const PageApplet& applet(AppletAddress address) const;

  // The pages from outside the web root as of the last successful save or load: those
  // to remember for the next start.
  std::vector<std::string> PagesToRemember() const;

  // --- servers and cameras ---

  // The name of a new server: the first "server<n>", n from 1, that no server holds in
  // any letter case.
  std::string NextServerName() const;
  // The name of a new camera of `server`: the first "Камера<n>" it does not hold, n from 1.
  std::string NextCameraName(size_t server) const;
  size_t AddServer(const std::string& address);
  size_t AddCamera(size_t server, const std::string& name);

  // Whether the server may take `address`: it must not be blank, and no other server may
  // have it, letter case ignored as stream.ini's sections are; whether the camera may take
  // `name`: not blank, and no other camera of its server may have it, letter case counting.
  NameCheck CheckServerAddress(size_t server, const std::string& address) const;
  NameCheck CheckCameraName(size_t server, size_t camera, const std::string& name) const;

  // Renames, and returns the applets bound to the old name, which the window may then
  // let follow (SetServerOf, SetCameraOf).
  std::vector<AppletAddress> RenameServer(size_t server, const std::string& address);
  std::vector<AppletAddress> RenameCamera(size_t server, size_t camera, const std::string& name);
  // Deletes, and returns the applets bound through it that are no longer bound (another
  // server of the same address may still hold their camera).
  std::vector<AppletAddress> DeleteServer(size_t server);
  std::vector<AppletAddress> DeleteCamera(size_t server, size_t camera);
  void SetAccount(size_t server, const std::string& login, const std::string& password);
  // What the document knows of the account of the first server with exactly `address`.
  ServerAccount AccountOf(const std::string& address) const;

  // --- applets ---

  // The applets whose server is `address` and, when given, whose camera is `camera`.
  std::vector<AppletAddress> AppletsBoundTo(const std::string& address,
                                            const std::string* camera = nullptr) const;
  Binding BindingOf(AppletAddress address) const;
  void Bind(AppletAddress address, const std::string& server, const std::string& camera);
  void Unbind(AppletAddress address);
  void SetServerOf(const std::vector<AppletAddress>& applets, const std::string& server);
  void SetCameraOf(const std::vector<AppletAddress>& applets, const std::string& camera);
  void Unbind(const std::vector<AppletAddress>& applets);
  // Takes the applet's record whole, as the property panel commits it.
  void SetApplet(AppletAddress address, const TNodeApplet& record);
  void RenameApplet(AppletAddress address, const std::string& caption);

  // --- pages ---

  enum class PageAddition { kAdded, kAlreadyListed };
  // Adds the page at `path` (read at once) at the end of the list, unless listed already.
  PageAddition AddPage(const std::string& path);
  // Takes a page out of the list; its file stays as it is. A page of the web root stays
  // off the list until the next load.
  void RemovePage(size_t page);
  std::optional<size_t> FindPage(const std::string& path) const;

  // --- unsaved changes, saving, outside changes ---

  bool HasUnsavedChanges() const;
  // `observer` is told the new state each time HasUnsavedChanges changes.
  void SetUnsavedObserver(std::function<void(bool unsaved)> observer);

  // Writes the window's changes into stream.ini and the pages as they are now (see the
  // merges), and reports on every file; afterwards every saved file is as it was read
  // back. Every question is asked before anything is written. stream.ini goes first; when
  // its changes cannot be written, a page whose changes bind applets to what only those
  // changes hold (a renamed or added camera or server) is held back, so no page names a
  // camera that stream.ini lacks. A server or camera that the administrator overwrote
  // in stream.ini takes the page's applets along: where the page and the window both
  // changed an applet's binding, the window's wins when it names what stream.ini now
  // holds and the page's does not.
  SaveReport Save(const SaveQuestions& questions);

  // Looks at every file's stamp: a file changed by another program is read again when
  // the window holds no change for it; one with changes is reported once, to meet the
  // window's changes at save. A page gone is marked deleted; a page new in the web
  // root is read and listed at the end.
  std::vector<OutsideChange> CheckOutsideChanges();

 private:
  bool ServersChanged() const;
  bool PageChanged(const DocumentPage& page) const;
  bool PageListChanged() const;
  void ReadPage(DocumentPage* page);
  void SetServers(std::vector<TConfServer> servers);
  // Tells the observer when HasUnsavedChanges differs from what it was last told.
  void Changed();

  std::string webRoot_;
  std::string configurationDirectory_;
  std::string configurationPath_;

  std::vector<TConfServer> loadedServers_;
  platform::FileStamp configurationStamp_;
  bool configurationChangeReported_ = false;
  std::vector<TConfServer> servers_;
  // Per server its position among loadedServers_ (-1 for a new one), and per camera its
  // position among that loaded server's cameras.
  std::vector<int> serverOrigins_;
  std::vector<std::vector<int>> cameraOrigins_;

  std::vector<DocumentPage> pages_;
  std::vector<std::string> rememberedPages_;  // as of the last load or successful save
  std::set<std::string> takenOffList_;        // pages of the web root the window removed

  std::function<void(bool)> unsavedObserver_;
  bool unsavedTold_ = false;
};
