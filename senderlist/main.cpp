// senderlist: a CGI program that lists every camera of stream.ini as its server's
// name and its own name, one line each, followed by the end marker "E#O#F".

#include <cstdlib>
#include <string>
#include <string_view>

#include "gateway/cgifolders.h"
#include "gateway/querystringparser.h"
#include "platform/file.h"
#include "platform/profile.h"
#include "platform/streamini.h"

namespace {

constexpr std::string_view kHeader = "Content-type: video/kavex\nCache-Control: no-cache\n\n";
constexpr std::string_view kMissingServerName = "'server_name' parametr is not exist\n";
constexpr std::string_view kEndMarker = "E#O#F";

// Collects the answer and writes it to standard output in pieces of about 64 KiB: a
// usual answer goes out in one write, and a configuration of any size needs no more
// memory for the answer than one piece. A large answer built whole would cost its size
// in fresh memory, and every page of it a fault, on each request.
class ResponseWriter {
 public:
  ResponseWriter() { buffer_.reserve(kPieceBytes + kPieceBytes / 4); }

  void Append(std::string_view text) {
    buffer_.append(text);
    if (buffer_.size() >= kPieceBytes) Flush();
  }

  void AppendLine(std::string_view text) {
    buffer_.append(text);
    buffer_.push_back('\n');
    if (buffer_.size() >= kPieceBytes) Flush();
  }

  // Writes what is collected; call it once more at the end.
  void Flush() {
    if (buffer_.empty()) return;
    platform::WriteToStandardOutput(buffer_);
    buffer_.clear();
  }

 private:
  static constexpr size_t kPieceBytes = 64 * 1024;
  std::string buffer_;
};

// Every camera key of every section, in file order. A missing file has no sections.
void AppendSenderList(const platform::Profile& configuration, ResponseWriter* response) {
  for (std::string_view section : configuration.SectionNames()) {
    for (const platform::Profile::Key& key : configuration.Keys(section)) {
      if (!platform::IsCameraKey(key.name)) continue;
      response->AppendLine(section);
      response->AppendLine(key.value);
    }
  }
  response->AppendLine(kEndMarker);
}

}  // namespace

int main() {
  ResponseWriter response;
  response.Append(kHeader);

  const CQueryStringParser query(std::getenv("QUERY_STRING"));
  const char* serverName = query.GetValue("server_name");
  // The server name is only required to be there; it does not narrow the list.
  if (serverName == nullptr || *serverName == '\0') {
    response.Append(kMissingServerName);
  } else {
    const platform::Profile configuration(
        platform::ReadWholeFile(ConfigurationPath(CgiFoldersFromEnvironment()))
            .value_or(std::string()));
    AppendSenderList(configuration, &response);
  }

  response.Flush();
  return 0;
}
