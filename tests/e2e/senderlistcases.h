// The senderlist cases that every build of the program answers alike, whatever
// the operating system: queries, stream.ini files and things in the place of
// stream.ini, each with the body expected after the header. The Linux tests and
// the comparison of the Windows build under Wine run the same cases.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "files.h"
#include "senderlistsample.h"

namespace e2e::senderlist {

// A request against typicalStreamIni.
struct QueryCase {
  std::string name;
  std::optional<std::string> query;  // no QUERY_STRING at all when nothing
  std::string expectedBody;
};

inline void PrintTo(const QueryCase& queryCase, std::ostream* output) { *output << queryCase.name; }

// server_name is looked up undecoded, by exact name, first occurrence
// winning; only an absent or empty value gives the message.
inline const std::vector<QueryCase> kQueryCases = {
    {"QueryStringUnset", std::nullopt, missingServerName},
    {"QueryStringEmpty", "", missingServerName},
    {"ServerNameEmpty", "server_name=", missingServerName},
    {"ServerNameWithoutEqualsSign", "server_name", missingServerName},
    {"ServerNameInCapitals", "Server_Name=x", missingServerName},
    {"FirstServerNameEmpty", "server_name=&server_name=x", missingServerName},
    {"ServerNameGiven", "server_name=x", typicalList},
    {"ServerNameAfterOtherParameters", "a=1&server_name=192.0.2.10", typicalList},
    {"FirstServerNameGiven", "server_name=x&server_name=", typicalList},
    {"ServerNameIsAnEscapedZeroByte", "server_name=%00", typicalList},
};

// The query of every configuration case: any server name lists the whole file.
inline const std::string configurationQuery = "server_name=x";

// A stream.ini (none at all when nothing) and the body listed from it.
struct ConfigurationCase {
  std::string name;
  std::optional<std::string> streamIni;
  std::string expectedBody;
};

inline void PrintTo(const ConfigurationCase& configurationCase, std::ostream* output) {
  *output << configurationCase.name;
}

inline const ConfigurationCase kMissingFile = {"MissingFile", std::nullopt, endMarker};

inline const ConfigurationCase kQuotedValues = {"QuotedValues",
                                                "[192.0.2.5]\r\n"
                                                "sender0=   padded\t \r\n"
                                                "sender1=\"double quoted\"\r\n"
                                                "sender2='single quoted'\r\n"
                                                "sender3=\"\"twice quoted\"\"\r\n"
                                                "sender4=inner \"quotes\" stay\r\n",
                                                "192.0.2.5\npadded\n"
                                                "192.0.2.5\ndouble quoted\n"
                                                "192.0.2.5\nsingle quoted\n"
                                                "192.0.2.5\n\"twice quoted\"\n"
                                                "192.0.2.5\ninner \"quotes\" stay\n" +
                                                    endMarker};

// typicalStreamIni with LF line ends instead of CR LF.
inline const ConfigurationCase kBareLineFeeds = [] {
  std::string lineFeedsOnly;
  for (char character : typicalStreamIni) {
    if (character != '\r') lineFeedsOnly += character;
  }
  return ConfigurationCase{"BareLineFeeds", lineFeedsOnly, typicalList};
}();

// Many servers with long camera names: far more than fixed read buffers of a
// few kilobytes would hold. Every server and camera must come out whole, or a
// client would offer an incomplete list.
inline const ConfigurationCase kLargeConfiguration = [] {
  const std::string longName = std::string(5000, 'n') + entrance;
  std::string streamIni;
  std::string expectedList;
  for (int server = 0; server < 1500; ++server) {
    const std::string section = "camera-server-" + std::to_string(server) + ".example.net";
    streamIni += "[" + section + "]\r\nLogin=\r\nPassword=\r\n";
    for (int camera = 0; camera < 2; ++camera) {
      const std::string cameraName = std::to_string(camera) + "-" + section;
      streamIni += "sender" + std::to_string(camera) + "=" + cameraName + "\r\n";
      expectedList += section + "\n" + cameraName + "\n";
    }
  }
  streamIni += "[long]\r\nsender0=" + longName + "\r\n";
  expectedList += "long\n" + longName + "\n" + endMarker;
  return ConfigurationCase{"LargeConfiguration", streamIni, expectedList};
}();

inline const std::vector<ConfigurationCase> kConfigurationCases = {
    kMissingFile, kQuotedValues, kBareLineFeeds, kLargeConfiguration};

// Something in the place of stream.ini that is no regular file of at most
// 64 MiB: it lists as a missing file, at once.
struct PlaceCase {
  std::string name;
  std::function<void(const std::filesystem::path& path)> make;
};

inline void PrintTo(const PlaceCase& placeCase, std::ostream* output) { *output << placeCase.name; }

// The places that every file system has; the Linux test adds FIFOs and links.
inline const std::vector<PlaceCase> kPlaceCases = {
    {"a folder",
     [](const std::filesystem::path& path) { std::filesystem::create_directory(path); }},
    {"a file larger than 64 MiB",
     [](const std::filesystem::path& path) {
       WriteFile(path, typicalStreamIni);
       std::filesystem::resize_file(path, (64u << 20) + 1);
     }},
};

}  // namespace e2e::senderlist
