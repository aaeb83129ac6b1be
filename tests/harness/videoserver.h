// The video server simulator (tools/vipsim) as a child process of a test or a
// benchmark: the peer that seekgate talks to, with a record of every byte it
// received.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "childprocess.h"
#include "support/temporaryfolder.h"

namespace e2e {

class VideoServer {
 public:
  // Starts vipsim on a free port of 127.0.0.1, recording into a file of its
  // own, with `options` added to its command line (--mode, --reply,
  // --connections, ...), and waits up to 10 s for it to listen. Its complaints
  // go to `errorPath` (the caller's standard error when empty). Throws
  // std::runtime_error when it does not come up.
  explicit VideoServer(const std::vector<std::string>& options = {},
                       const std::filesystem::path& errorPath = {});
  // Stops vipsim if it still runs (TERM, KILL after 5 s) and removes the record.
  ~VideoServer() = default;

  VideoServer(const VideoServer&) = delete;
  VideoServer& operator=(const VideoServer&) = delete;

  std::uint16_t port() const { return port_; }
  // "127.0.0.1:<port>": as server_name, makes seekgate connect to this port.
  std::string serverName() const { return "127.0.0.1:" + std::to_string(port_); }

  // Waits at most `limit` for vipsim to end by itself (after --connections N);
  // its exit code, or nothing when it still runs or was ended by a signal.
  std::optional<int> WaitForExit(std::chrono::seconds limit);

  // Every byte received so far, of all connections in arrival order.
  std::string RecordedBytes() const;

 private:
  testsupport::TemporaryFolder folder_{"kit-vipsim-"};
  std::uint16_t port_ = 0;
  BackgroundProcess process_;
};

}  // namespace e2e
