#include "lmcheck/iniaudit.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/file.h"
#include "platform/profile.h"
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
      return "larger than 64 MiB" + consequence;
    default:
      break;
  }
  return "reading it failed (" + std::string(std::strerror(error)) + ")" + consequence;
}

// Checks the lines of a parsed stream.ini one after another.
class LineChecker {
 public:
  LineChecker(const std::string& path, std::vector<Problem>* problems)
      : path_(path), problems_(problems) {}

  void Check(const platform::Profile::ListedLine& listed, size_t number) {
    const platform::ProfileLine& line = listed.line;
    if (line.kind == platform::ProfileLine::Kind::kSection) return StartSection(line.name, number);
    // A section that merges into an earlier one is reported once, as a whole.
    if (sectionMerged_) return;
    if (line.kind == platform::ProfileLine::Kind::kKey) {
      if (listed.section == platform::Profile::kNoSection) {
        return Report(ProblemKind::kKeyDropped, number,
                      "key " + Shown(line.name) +
                          " outside any section: no program reads it, and the configurator's "
                          "next save drops it");
      }
      return CheckKey(line, listed.repeated, number);
    }
    const std::string_view text = platform::TrimProfileBlanks(line.text);
    if (text.empty()) return;
    if (text.front() == ';') {
      return Report(ProblemKind::kKeyDropped, number,
                    "comment \"" + Shown(text) + "\": the configurator's next save drops it");
    }
    Report(ProblemKind::kKeyDropped, number,
           "\"" + Shown(text) +
               "\" is no section, key or comment: the configurator's next save drops it");
  }

 private:
  void StartSection(std::string_view name, size_t number) {
    section_ = name;
    keyLines_.clear();
    cameraLines_.clear();
    const auto [first, inserted] =
        firstSections_.emplace(platform::FoldCase(name), FirstSection{number, name});
    sectionMerged_ = !inserted;
    if (!sectionMerged_) return;
    Report(ProblemKind::kSectionsMerge, number,
           "section " + Section(name) + " and section " + Section(first->second.name) +
               " of line " + std::to_string(first->second.line) +
               " are one to the programs (letter case aside): they read only the keys of the "
               "first, and the configurator's next save merges the two");
  }

  void CheckKey(const platform::ProfileLine& line, bool repeated, size_t number) {
    // The profile marks the keys that lookups never reach; the map tells where the first
    // key of the name is.
    const auto firstKey = keyLines_.emplace(platform::FoldCase(line.name), number).first;
    if (repeated) {
      return Report(ProblemKind::kKeyRepeated, number,
                    "key " + Shown(line.name) + " of " + Section(section_) +
                        " repeats the key of line " + std::to_string(firstKey->second) +
                        ": the programs read only the first, and the configurator's next "
                        "save drops this one");
    }
    if (platform::IsCameraKey(line.name)) return CheckCamera(line, number);
    if (line.name == "Login" || line.name == "Password") return;
    const bool credential = platform::EqualIgnoringCase(line.name, "Login") ||
                            platform::EqualIgnoringCase(line.name, "Password");
    Report(ProblemKind::kKeyDropped, number,
           "key " + Shown(line.name) + " of " + Section(section_) +
               (credential ? " is read by seekgate, but the configurator keeps only Login and "
                             "Password so spelled: its next save drops the value"
                           : " is no camera, Login or Password: the configurator's next save "
                             "drops it"));
  }

  void CheckCamera(const platform::ProfileLine& line, size_t number) {
    if (line.value.empty()) {
      return Report(ProblemKind::kCameraEmpty, number,
                    "camera key " + Shown(line.name) + " of " + Section(section_) +
                        " has an empty camera name");
    }
    const auto [first, inserted] = cameraLines_.emplace(line.value, number);
    if (inserted) return;
    Report(ProblemKind::kCameraRepeated, number,
           "camera \"" + Shown(line.value) + "\" of " + Section(section_) +
               " is also the camera of line " + std::to_string(first->second) +
               ": viewers list it twice, and applets cannot tell the two apart");
  }

  void Report(ProblemKind kind, size_t number, std::string message) {
    problems_->push_back({kind, path_, LinePrefix(number) + std::move(message)});
  }

  const std::string& path_;
  std::vector<Problem>* problems_;
  // The first section of each name, letter case folded.
  struct FirstSection {
    size_t line;
    std::string_view name;
  };
  std::unordered_map<std::string, FirstSection> firstSections_;
  std::string_view section_;
  bool sectionMerged_ = false;
  // Within the current section: the line of the first key of each folded name, and of
  // each camera name.
  std::unordered_map<std::string, size_t> keyLines_;
  std::unordered_map<std::string_view, size_t> cameraLines_;
};

}  // namespace

std::vector<TConfServer> AuditStreamIni(const std::string& iniDirectory, SiteReport* report) {
  const std::string path = platform::StreamIniPath(iniDirectory);
  report->iniPath = path;
  const platform::ReadResult read = platform::ReadRegularFile(path, platform::kStreamIniSizeLimit);
  if (!read.status.ok()) {
    report->problems.push_back({ProblemKind::kIniUnreadable, path, UnreadableMessage(read)});
    return {};
  }

  const std::string_view text = read.content.text();
  const platform::Profile profile{std::string(text)};
  std::vector<TConfServer> servers = ServersOfProfile(profile);
  const platform::StreamIniReader reader(text);
  for (TConfServer& server : servers) {
    server.Login = reader.GetString(server.Address, "Login");
    server.Password = reader.GetString(server.Address, "Password");
    ServerEntry entry{Utf8FromWindows1251(server.Address), !server.Login.empty(), {}};
    for (const std::string& camera : server.Senders) {
      entry.cameras.push_back(Utf8FromWindows1251(camera));
    }
    report->servers.push_back(std::move(entry));
  }

  LineChecker checker(path, &report->problems);
  const std::vector<platform::Profile::ListedLine> lines = profile.Lines();
  for (size_t index = 0; index < lines.size(); ++index) checker.Check(lines[index], index + 1);
  return servers;
}
