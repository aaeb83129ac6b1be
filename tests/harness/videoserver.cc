/*
 * Runs vipsim as a child process that picks its own port and records what it receives into
 * received.bin inside folder_. The constructor learns the port from vipsim's first line of output
 * and stops the process when no port came.
 */
#include "videoserver.h"

#include <stdexcept>
#include <string_view>

#include "files.h"

namespace e2e {

VideoServer::VideoServer(const std::vector<std::string>& options,
                         const std::filesystem::path& errorPath) {
  std::vector<std::string> arguments = {VIPSIM_PATH, "--listen", "127.0.0.1:0", "--record",
                                        folder_ / "received.bin"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  process_.Start(arguments, errorPath);

  // vipsim reports the port it picked on its first line.
  const std::string line = process_.FirstLine(std::chrono::seconds(10));
  constexpr std::string_view prefix = "listening on 127.0.0.1:";
  if (line.starts_with(prefix)) {
    port_ = static_cast<std::uint16_t>(std::stoi(line.substr(prefix.size())));
  }
  if (port_ == 0) {
    process_.Stop();
    throw std::runtime_error(std::string(VIPSIM_PATH) + " did not report a port, it said: \"" +
                             line + "\"");
  }
}

std::optional<int> VideoServer::WaitForExit(std::chrono::seconds limit) {
  return process_.WaitForExit(limit);
}

std::string VideoServer::RecordedBytes() const { return ReadFile(folder_ / "received.bin"); }

}  // namespace e2e
