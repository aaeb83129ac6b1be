#include "lmcheck/iniaudit.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/file.h"
#include "platform/hugepages.h"
#include "platform/profileline.h"
#include "platform/streamini.h"
#include "platform/streaminireader.h"
#include "platform/textcase.h"

namespace {

// Names and lines quoted in messages are cut after this many characters.
constexpr size_t kQuotedLength = 80;

// `text` (Windows-1251) as UTF-8, cut to kQuotedLength characters.
std::string Shown(std::string_view text) {
  if (text.size() <= kQuotedLength) return Utf8FromWindows1251(text);
  return Utf8FromWindows1251(text.substr(0, kQuotedLength)) + "...";
}

std::string Section(std::string_view name) { return "[" + Shown(name) + "]"; }

std::string LinePrefix(size_t number) { return "line " + std::to_string(number) + ": "; }

std::string UnreadableMessage(const platform::ReadResult& read) {
  const std::string consequence = ": the CGI programs see no servers";
  const int error = read.status.systemError();
  switch (read.status.failure()) {
    case platform::FileFailure::kMissing:
      if (error == ENOENT) {
        return "no such file" + consequence + ", and the configurator does not start";
      }
      return "cannot be opened (" + std::string(std::strerror(error)) + ")" + consequence +
             ", and the configurator does not start";
    case platform::FileFailure::kNotRegular:
      return "not a regular file" + consequence;
    case platform::FileFailure::kTooLarge:
      return "larger than " + std::to_string(platform::kStreamIniSizeLimit >> 20) +
             " MiB, the most the CGI programs read" + consequence;
    default:
      break;
  }
  return "reading it failed (" + std::string(std::strerror(error)) + ")" + consequence;
}

// Problems of one kind in stream.ini listed at most; the rest are counted in one line.
// A damaged file may repeat one line millions of times, and a report of millions of
// equal lines would take many times the file's memory and help nobody.
constexpr size_t kProblemsListedPerKind = 1000;

// Checks the lines of stream.ini one after another, and collects the servers as the
// programs read them: the first section of each name (letter case aside) with its keys,
// each key name once. One pass over the text, with the names seen so far hashed by
// their folded form, so the time is linear in the file and the memory beside the text
// bounded by the servers and one section's keys.
class LineChecker {
 public:
  // `sectionServers` are the text's, as StreamIniReader numbers them; room is made for
  // all servers at once: a list grown server by server would hold its old copy beside
  // the new one at each growth, three times the memory of the servers at worst.
  LineChecker(const std::string& path, platform::StreamIniReader::SectionServers sectionServers,
              std::vector<Problem>* problems, StreamIniServers* servers)
      : path_(path),
        problems_(problems),
        servers_(servers),
        sectionServers_(std::move(sectionServers)) {
    const size_t count = sectionServers_.servers;
    servers_->servers.reserve(count);
    // Hundreds of megabytes for millions of servers: huge pages spare most of the
    // page faults of filling them.
    platform::AdviseHugePages(servers_->servers.data(), count * sizeof(TConfServer));
    firstLines_.reserve(count);
  }

  void Check(const platform::ProfileLine& line, size_t number) {
    if (line.kind == platform::ProfileLine::Kind::kSection) return StartSection(line.name, number);
    // A section that merges into an earlier one is reported once, as a whole.
    if (sectionMerged_) return;
    if (line.kind == platform::ProfileLine::Kind::kKey) {
      if (server_ == kNoServer) {
        return Report(ProblemKind::kKeyDropped, number, [&] {
          return "key " + Shown(line.name) +
                 " outside any section: no program reads it, and the configurator's "
                 "next save drops it";
        });
      }
      return CheckKey(line, number);
    }
    const std::string_view text = platform::TrimProfileBlanks(line.text);
    if (text.empty()) return;
    if (text.front() == ';') {
      return Report(ProblemKind::kKeyDropped, number, [&] {
        return "comment \"" + Shown(text) + "\": the configurator's next save drops it";
      });
    }
    Report(ProblemKind::kKeyDropped, number, [&] {
      return "\"" + Shown(text) +
             "\" is no section, key or comment: the configurator's next save drops it";
    });
  }

  // Ends the check: one line for each kind of problem past the listed ones.
  void Finish() {
    for (size_t kind = 0; kind < reported_.size(); ++kind) {
      if (reported_[kind] <= kProblemsListedPerKind) continue;
      const ProblemKind problemKind = static_cast<ProblemKind>(kind);
      problems_->push_back({problemKind, path_,
                            std::to_string(reported_[kind] - kProblemsListedPerKind) + " more " +
                                std::string(ProblemKindName(problemKind)) +
                                " problems like the ones above, not listed"});
    }
  }

 private:
  void StartSection(std::string_view name, size_t number) {
    section_ = name;
    // Fresh maps rather than cleared ones: clearing costs the buckets a long section
    // left behind, again for every short section after it.
    keyLines_ = {};
    cameraLines_ = {};
    bool added = false;
    const size_t first = FindOrAddServer(name, number, &added);
    sectionMerged_ = !added;
    if (!sectionMerged_) {
      server_ = first;
      return;
    }
    server_ = kNoServer;
    const std::string_view firstName = servers_->servers[first].Address;
    // A section spelled otherwise than the first still names that server where an
    // applet compares addresses byte for byte; each spelling is kept once.
    if (name != firstName && spellings_.emplace(name).second) {
      servers_->otherSpellings.emplace_back(std::string(name), first);
    }
    Report(ProblemKind::kSectionsMerge, number, [&] {
      return "section " + Section(name) + " and section " + Section(firstName) + " of line " +
             std::to_string(firstLines_[first]) +
             " are one to the programs (letter case aside): they read only the keys of the "
             "first, and the configurator's next save merges the two";
    });
  }

  // The position of the server of the next section, named `name`, added with `number`
  // as its line when it is the first section of its server (and `*added` set).
  size_t FindOrAddServer(std::string_view name, size_t number, bool* added) {
    const size_t server = sectionServers_.serverOfSection[sectionNumber_++];
    if (server == servers_->servers.size()) {
      servers_->servers.push_back(TConfServer{std::string(name), {}, {}, {}});
      firstLines_.push_back(number);
      *added = true;
    }
    return server;
  }

  void CheckKey(const platform::ProfileLine& line, size_t number) {
    // Lookups find the first key of a name, letter case aside; the map tells where it is.
    const auto [firstKey, inserted] = keyLines_.emplace(line.name, number);
    if (!inserted) {
      return Report(ProblemKind::kKeyRepeated, number, [&] {
        return "key " + Shown(line.name) + " of " + Section(section_) +
               " repeats the key of line " + std::to_string(firstKey->second) +
               ": the programs read only the first, and the configurator's next "
               "save drops this one";
      });
    }
    // Login and Password as seekgate reads them for an anonymous applet: the first key
    // of the name, letter case aside.
    TConfServer& server = servers_->servers[server_];
    if (platform::EqualIgnoringCase(line.name, "Login")) server.Login = line.value;
    if (platform::EqualIgnoringCase(line.name, "Password")) server.Password = line.value;
    if (platform::IsCameraKey(line.name)) {
      server.Senders.emplace_back(line.value);
      return CheckCamera(line, number);
    }
    if (line.name == "Login" || line.name == "Password") return;
    const bool credential = platform::EqualIgnoringCase(line.name, "Login") ||
                            platform::EqualIgnoringCase(line.name, "Password");
    Report(ProblemKind::kKeyDropped, number, [&] {
      return "key " + Shown(line.name) + " of " + Section(section_) +
             (credential ? " is read by seekgate, but the configurator keeps only Login and "
                           "Password so spelled: its next save drops the value"
                         : " is no camera, Login or Password: the configurator's next save "
                           "drops it");
    });
  }

  void CheckCamera(const platform::ProfileLine& line, size_t number) {
    if (line.value.empty()) {
      return Report(ProblemKind::kCameraEmpty, number, [&] {
        return "camera key " + Shown(line.name) + " of " + Section(section_) +
               " has an empty camera name";
      });
    }
    const auto [first, inserted] = cameraLines_.emplace(line.value, number);
    if (inserted) return;
    Report(ProblemKind::kCameraRepeated, number, [&] {
      return "camera \"" + Shown(line.value) + "\" of " + Section(section_) +
             " is also the camera of line " + std::to_string(first->second) +
             ": viewers list it twice, and applets cannot tell the two apart";
    });
  }

  // Lists the problem that `message` tells, or counts it past the listed ones. The
  // message is made only for a listed problem, so a line repeated millions of times
  // costs no more than reading it.
  template <typename MakeMessage>
  void Report(ProblemKind kind, size_t number, const MakeMessage& message) {
    size_t& count = reported_.at(static_cast<size_t>(kind));
    if (count++ >= kProblemsListedPerKind) return;
    problems_->push_back({kind, path_, LinePrefix(number) + message()});
  }

  const std::string& path_;
  std::vector<Problem>* problems_;
  StreamIniServers* servers_;
  struct FoldedHash {
    size_t operator()(std::string_view name) const { return platform::HashIgnoringCase(name); }
  };
  struct FoldedEqual {
    bool operator()(std::string_view left, std::string_view right) const {
      return platform::EqualIgnoringCase(left, right);
    }
  };
  // The server of each section, and the sections met so far.
  platform::StreamIniReader::SectionServers sectionServers_;
  size_t sectionNumber_ = 0;
  // The line of each server's first section.
  std::vector<size_t> firstLines_;
  // The spellings of merged sections already noted for their first section's server.
  std::unordered_set<std::string_view> spellings_;
  std::string_view section_;
  bool sectionMerged_ = false;
  // The current section's server in the list; none before the first section and in a
  // merged one.
  static constexpr size_t kNoServer = static_cast<size_t>(-1);
  size_t server_ = kNoServer;
  // Within the current section: the line of the first key of each folded name, and of
  // each camera name.
  std::unordered_map<std::string_view, size_t, FoldedHash, FoldedEqual> keyLines_;
  std::unordered_map<std::string_view, size_t> cameraLines_;
  // Problems reported of each kind, listed or not. The kinds of stream.ini's lines come
  // first in ProblemKind, up to kCameraEmpty; Report takes no other.
  std::array<size_t, static_cast<size_t>(ProblemKind::kCameraEmpty) + 1> reported_{};
};

}  // namespace

StreamIniServers AuditStreamIni(const std::string& iniDirectory, SiteReport* report) {
  const std::string path = platform::StreamIniPath(iniDirectory);
  report->iniPath = path;
  const platform::ReadResult read = platform::ReadRegularFile(path, platform::kStreamIniSizeLimit);
  // Memory running out says nothing about the file: lmcheck stops as on any allocation
  // that fails, rather than report the site's stream.ini as unreadable.
  if (read.status.outOfMemory()) throw std::bad_alloc();
  if (!read.status.ok()) {
    report->problems.push_back({ProblemKind::kIniUnreadable, path, UnreadableMessage(read)});
    return {};
  }

  StreamIniServers servers;
  {
    // The checker's maps of names go before the report's copy of the servers is made.
    const std::string_view text = read.content.text();
    LineChecker checker(path, platform::StreamIniReader(text).ServersOfSections(),
                        &report->problems, &servers);
    platform::ProfileLineReader reader(text);
    platform::ProfileLine line;
    for (size_t number = 1; reader.Next(&line); ++number) checker.Check(line, number);
    checker.Finish();
  }
  return servers;
}
