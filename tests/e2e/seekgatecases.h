// The seekgate cases that every build of the program answers alike, whatever
// the operating system: what it answers before it opens a session, and what it
// answers when something that every file system has stands in the place of
// stream.ini or of a log. The Linux tests and the comparison of the Windows
// build under Wine run the same cases.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "files.h"

namespace e2e::seekgate {

inline const std::string kHeader = "Content-type: video/kavex\nCache-Control: no-cache\n\n";

// One server with an anonymous account and one camera.
inline const std::string kStreamIni =
    "[192.0.2.1]\r\nLogin=guest\r\nPassword=secret\r\nsender0=Gate\r\n";

// --- What seekgate answers before it opens a session -------------------------

// A request against kStreamIni.
struct AnswerCase {
  std::string name;
  std::optional<std::string> query;  // no QUERY_STRING at all when nothing
  std::string expectedBody;
};

inline void PrintTo(const AnswerCase& answerCase, std::ostream* output) {
  *output << answerCase.name;
}

inline std::string Missing(const std::string& name) {
  return "'" + name + "' parametr is not exist\n";
}
inline std::string NotInteger(const std::string& name) {
  return "'" + name + "' parametr is not integer\n";
}

// Each parameter in the order they are checked: the first one missing is named,
// later ones are not looked at. The server is checked against stream.ini last.
inline const std::string kServer = "server_name=192.0.2.1";
inline const std::string kCamera = kServer + "&sender_name=Gate";
inline const std::string kCredentials = kCamera + "&zorivex_l=Z3Vlc3Q%3D&zorivex_pswd=c2VjcmV0";
inline const std::string kNumbers = kCredentials + "&descriptor=1&command=5";

inline const std::vector<AnswerCase> kAnswerCases = {
    {"NoQueryAtAll", std::nullopt, Missing("server_name")},
    {"EmptyQuery", "", Missing("server_name")},
    {"ServerNameOnly", kServer, Missing("sender_name")},
    {"NoLogin", kCamera, Missing("zorivex_l")},
    {"NoPassword", kCamera + "&zorivex_l=Z3Vlc3Q%3D", Missing("zorivex_pswd")},
    {"NoDescriptor", kCredentials, Missing("descriptor")},
    {"NoCommand", kCredentials + "&descriptor=1", Missing("command")},
    {"NoNavigationType", kNumbers, Missing("nav_type")},
    {"DescriptorNoInteger", kCredentials + "&descriptor=1x&command=5", NotInteger("descriptor")},
    {"CommandNoInteger", kCredentials + "&descriptor=0x10&command=", NotInteger("command")},
    // Anonymous access takes the account from stream.ini: no credentials asked.
    {"AnonymousSkipsTheCredentials", kCamera + "&is_anonymous_access=true", Missing("descriptor")},
    {"AnonymousOnlyInLowerCase", kCamera + "&is_anonymous_access=TRUE", Missing("zorivex_l")},
    // Only the value's first four letters count, after percent-decoding.
    {"AnonymousByItsBeginning", kCamera + "&is_anonymous_access=true1", Missing("descriptor")},
    {"AnonymousByItsDecodedBeginning", kCamera + "&is_anonymous_access=true%26x",
     Missing("descriptor")},
    // Every parameter is there before stream.ini is looked at.
    {"ServerNotConfigured",
     "server_name=192.0.2.9&sender_name=Gate&is_anonymous_access=true"
     "&descriptor=1&command=5&nav_type=change_direction",
     "207\n"},
    {"CameraNotConfigured",
     kServer + "&sender_name=Yard&is_anonymous_access=true&descriptor=1&command=5"
               "&nav_type=change_direction",
     "207\n"},
};

// --- Odd files in the place of stream.ini ------------------------------------

// The anonymous request for the camera of kStreamIni that every configuration
// place case makes: answered 207 whenever stream.ini is not read.
inline const std::string kConfigurationPlaceQuery =
    "server_name=192.0.2.1&sender_name=Gate&is_anonymous_access=true&descriptor=1"
    "&command=5&nav_type=change_direction";

struct ConfigurationPlaceCase {
  std::string name;
  // Puts something at `path` instead of a stream.ini that holds the server.
  std::function<void(const std::filesystem::path& path)> make;
  // The end of the gateway log line that tells why it was not read; empty: no such line.
  std::string why;
};

inline void PrintTo(const ConfigurationPlaceCase& placeCase, std::ostream* output) {
  *output << placeCase.name;
}

// The size of a file, written as a hole: it takes no room on the disk.
inline void MakeSparseFile(const std::filesystem::path& path, std::uintmax_t size) {
  WriteFile(path, "");
  std::filesystem::resize_file(path, size);
}

// " не является обычным файлом и не прочитан"
inline const std::string kNotRegular =
    " \xED\xE5 \xFF\xE2\xEB\xFF\xE5\xF2\xF1\xFF \xEE\xE1\xFB\xF7\xED\xFB\xEC "
    "\xF4\xE0\xE9\xEB\xEE\xEC \xE8 \xED\xE5 \xEF\xF0\xEE\xF7\xE8\xF2\xE0\xED";
// " больше 67108864 байт и не прочитан"
inline const std::string kTooLarge =
    " \xE1\xEE\xEB\xFC\xF8\xE5 67108864 \xE1\xE0\xE9\xF2 \xE8 \xED\xE5 "
    "\xEF\xF0\xEE\xF7\xE8\xF2\xE0\xED";
// " не прочитан: " and the reason it could not be opened.
inline const std::string kCannotOpen = " \xED\xE5 \xEF\xF0\xEE\xF7\xE8\xF2\xE0\xED: ";
// "часть пути не является папкой"
inline const std::string kNoFolder =
    "\xF7\xE0\xF1\xF2\xFC \xEF\xF3\xF2\xE8 \xED\xE5 \xFF\xE2\xEB\xFF\xE5\xF2\xF1\xFF "
    "\xEF\xE0\xEF\xEA\xEE\xE9";

// The places that every file system has; the Linux test adds FIFOs and links.
inline const std::vector<ConfigurationPlaceCase> kConfigurationPlaceCases = {
    {"Absent", [](const std::filesystem::path&) {}, ""},
    {"Folder", [](const std::filesystem::path& path) { std::filesystem::create_directory(path); },
     kNotRegular},
    {"LargerThan64MiB",
     [](const std::filesystem::path& path) { MakeSparseFile(path, (64u << 20) + 1); }, kTooLarge},
    // A file that cannot be opened: the log names the system's reason.
    {"PathThroughAFile",
     [](const std::filesystem::path& path) {
       std::filesystem::remove_all(path.parent_path());
       WriteFile(path.parent_path(), "");
     },
     kCannotOpen + kNoFolder},
    // At the limit it is read: zero bytes hold no section.
    {"Of64MiB", [](const std::filesystem::path& path) { MakeSparseFile(path, 64u << 20); }, ""},
};

// --- Odd files in the logs' places --------------------------------------------

// The request of every log place case, against a server that closes the connection
// after the login (vipsim --mode close-after-login), so that all three logs would
// get a line: answered 202.
inline std::string LogPlaceQuery(const std::string& serverName) {
  return "server_name=" + serverName +
         "&sender_name=Gate&zorivex_l=Z3Vlc3Q%3D&zorivex_pswd=c2VjcmV0&descriptor=1&command=5"
         "&nav_type=change_direction";
}

struct LogPlaceCase {
  std::string name;
  // The log's file name and where it lies in the CGI folder.
  std::string log;
  // Puts something that is no regular file at `path`; a link points at `elsewhere`.
  std::function<void(const std::filesystem::path& path, const std::filesystem::path& elsewhere)>
      make;
};

inline void PrintTo(const LogPlaceCase& placeCase, std::ostream* output) {
  *output << placeCase.name;
}

inline void MakeFolder(const std::filesystem::path& path, const std::filesystem::path&) {
  std::filesystem::create_directory(path);
}

// The places that every file system has; the Linux test adds FIFOs and links.
inline const std::vector<LogPlaceCase> kLogPlaceCases = {
    {"GatewayLogIsAFolder", "log/lm_log.txt", MakeFolder},
    {"CommandLogIsAFolder", "command.log", MakeFolder},
    {"NetworkLogIsAFolder", "video_net.log", MakeFolder},
};

}  // namespace e2e::seekgate
