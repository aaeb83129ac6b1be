// senderlist: a CGI program that lists every camera of stream.ini as its server's
// name and its own name, one line each, followed by the end marker "E#O#F".

#include <cstdlib>
#include <string>
#include <string_view>

#include "gateway/querystringparser.h"
#include "platform/file.h"
#include "platform/profile.h"
#include "platform/streamini.h"

namespace {

constexpr std::string_view kHeader = "Content-type: video/kavex\nCache-Control: no-cache\n\n";
constexpr std::string_view kMissingServerName = "'server_name' parametr is not exist\n";
constexpr std::string_view kEndMarker = "E#O#F";

void AppendLine(std::string_view text, std::string* response) {
  response->append(text);
  response->push_back('\n');
}

// Every camera key of every section, in file order. A missing file has no sections.
void AppendSenderList(const platform::Profile& configuration, std::string* response) {
  for (std::string_view section : configuration.SectionNames()) {
    for (const platform::Profile::Key& key : configuration.Keys(section)) {
      if (!platform::IsCameraKey(key.name)) continue;
      AppendLine(section, response);
      AppendLine(key.value, response);
    }
  }
  AppendLine(kEndMarker, response);
}

}  // namespace

int main() {
  std::string response(kHeader);

  const CQueryStringParser query(std::getenv("QUERY_STRING"));
  const char* serverName = query.GetValue("server_name");
  // The server name is only required to be there; it does not narrow the list.
  if (serverName == nullptr || *serverName == '\0') {
    response.append(kMissingServerName);
  } else {
    const platform::Profile configuration(
        platform::ReadWholeFile(platform::StreamIniPath(platform::CurrentDirectory()))
            .value_or(std::string()));
    AppendSenderList(configuration, &response);
  }

  // One write for the whole answer, however many cameras the file lists.
  platform::WriteToStandardOutput(response);
  return 0;
}
