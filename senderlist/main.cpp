// senderlist: a CGI program that lists every camera of stream.ini as its server's
// name and its own name, one line each, followed by the end marker "E#O#F".

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "gateway/cgifolders.h"
#include "gateway/querystringparser.h"
#include "platform/file.h"
#include "platform/streamini.h"
#include "platform/streaminireader.h"

namespace {

constexpr std::string_view kHeader = "Content-type: video/kavex\nCache-Control: no-cache\n\n";
constexpr std::string_view kMissingServerName = "'server_name' parametr is not exist\n";
constexpr std::string_view kEndMarker = "E#O#F";

// Collects the answer and writes it to standard output in pieces of about 64 KiB: a
// usual answer goes out in one write, and a configuration of any size needs no more
// memory for the answer than one piece. A text longer than a piece (a very long
// camera name) goes out as it is, from the configuration's own memory.
class ResponseWriter {
 public:
  void Append(std::string_view text) {
    if (used_ + text.size() > kPieceBytes) {
      Flush();
      if (text.size() >= kPieceBytes) return platform::WriteToStandardOutput(text);
    }
    std::memcpy(buffer_.get() + used_, text.data(), text.size());
    used_ += text.size();
  }

  void AppendLine(std::string_view text) {
    Append(text);
    Append("\n");
  }

  // The two lines of one camera: its server, then its name.
  void AppendCamera(std::string_view server, std::string_view camera) {
    const size_t size = server.size() + camera.size() + 2;
    if (used_ + size > kPieceBytes) {
      AppendLine(server);
      return AppendLine(camera);
    }
    char* out = buffer_.get() + used_;
    CopyShort(out, server);
    out[server.size()] = '\n';
    CopyShort(out + server.size() + 1, camera);
    out[size - 1] = '\n';
    used_ += size;
  }

  // Writes what is collected; call it once more at the end.
  void Flush() {
    if (used_ == 0) return;
    platform::WriteToStandardOutput(std::string_view(buffer_.get(), used_));
    used_ = 0;
  }

 private:
  static constexpr size_t kPieceBytes = 64 * 1024;

  // Copies `text` to `out`. The texts of an answer are mostly names of a few to a few
  // dozen bytes: those are copied here in two overlapping moves of fixed width each,
  // which costs less than a call of memcpy per name.
  static void CopyShort(char* out, std::string_view text) {
    const char* in = text.data();
    const size_t size = text.size();
    auto copyPair = [out, in, size](auto word) {
      decltype(word) first;
      decltype(word) last;
      std::memcpy(&first, in, sizeof first);
      std::memcpy(&last, in + size - sizeof last, sizeof last);
      std::memcpy(out, &first, sizeof first);
      std::memcpy(out + size - sizeof last, &last, sizeof last);
    };
    if (size >= 16 && size <= 32) return copyPair(__uint128_t{});
    if (size >= 8 && size < 16) return copyPair(uint64_t{});
    if (size >= 4 && size < 8) return copyPair(uint32_t{});
    std::memcpy(out, in, size);
  }

  std::unique_ptr<char[]> buffer_{new char[kPieceBytes]};
  size_t used_ = 0;
};

}  // namespace

int main() {
  // Installed set-group-ID, the program reads stream.ini through an opening made now,
  // and takes the query without the group.
  const std::string configurationPath = ConfigurationPath(CgiFoldersOfProcess());
  if (!OpenFilesThenGiveUpGroup(configurationPath, {})) {
    std::fputs("senderlist: cannot give up the group of the program file\n", stderr);
    return 1;
  }

  platform::PrepareStandardOutput();
  ResponseWriter response;
  response.Append(kHeader);

  const CQueryStringParser query(std::getenv("QUERY_STRING"));
  const char* serverName = query.GetValue("server_name");
  // The server name is only required to be there; it does not narrow the list.
  if (serverName == nullptr || *serverName == '\0') {
    response.Append(kMissingServerName);
  } else {
    // Anything but a regular file within the size limit lists as a missing file: no
    // sections, only the end marker.
    const platform::ReadResult configuration =
        platform::ReadRegularFile(configurationPath, platform::kStreamIniSizeLimit);
    platform::StreamIniReader(configuration.content.text())
        .ForEachCameraBatch(
            [&response](std::span<const platform::StreamIniReader::Camera> cameras) {
              for (const platform::StreamIniReader::Camera& camera : cameras) {
                response.AppendCamera(camera.section, camera.name);
              }
            });
    response.AppendLine(kEndMarker);
  }

  response.Flush();
  return 0;
}
