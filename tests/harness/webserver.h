// A throw-away lighttpd for the tests and the benchmarks: the CGI programs run
// the way they run in production, in a cgi-bin folder with ini/stream.ini and
// log/ beside them, started by a real web server and called over HTTP.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "childprocess.h"

namespace e2e {

struct WebServerSetup {
  // Programs copied into cgi-bin/ under their own file names; each is then
  // reachable as /cgi-bin/<file name>.
  std::vector<std::filesystem::path> cgiPrograms;
  // The bytes of cgi-bin/ini/stream.ini; nothing means the file is absent.
  std::optional<std::string> streamIni;
  // Variables lighttpd adds to the environment of every CGI program (setenv).
  std::vector<std::pair<std::string, std::string>> environment = {};
};

// Starts lighttpd on a free loopback port in a fresh temporary folder and
// waits until it accepts connections. The destructor stops it and removes
// the folder. Throws std::runtime_error with lighttpd's own output when it
// does not come up.
class WebServer {
 public:
  explicit WebServer(const WebServerSetup& setup);
  ~WebServer();

  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  std::uint16_t port() const { return port_; }
  // lighttpd's process id: the parent of every CGI program it runs.
  pid_t ProcessId() const { return process_.ProcessId(); }
  // "http://127.0.0.1:<port>" followed by the given path and query.
  std::string url(std::string_view pathAndQuery) const;

  // The folder of the CGI programs, their current directory when they run.
  std::filesystem::path CgiDirectory() const { return root_ / "cgi-bin"; }
  std::filesystem::path StreamIniPath() const { return CgiDirectory() / "ini" / "stream.ini"; }
  // cgi-bin/log, present and empty at start: a log whose file is created here is
  // switched on.
  std::filesystem::path LogDirectory() const { return CgiDirectory() / "log"; }

  // Replaces or removes the configuration between requests; the CGI
  // programs read it anew on every request.
  void WriteStreamIni(std::string_view bytes) const;
  void RemoveStreamIni() const;

  // What lighttpd and the CGI programs wrote to standard error so far.
  std::string ServerLog() const;

 private:
  void WriteConfiguration(const WebServerSetup& setup) const;
  bool Start(const WebServerSetup& setup);

  std::filesystem::path root_;
  std::uint16_t port_ = 0;
  BackgroundProcess process_;
};

struct HttpResponse {
  int status = 0;
  // In the order received, names as the server spelled them.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The first header with this name, letter case ignored.
  std::optional<std::string> header(std::string_view name) const;
};

// Sends a GET request with the curl program and returns the response as
// received. Throws std::runtime_error when curl fails (no connection, no
// complete response within `maxTime`) or its output cannot be read.
HttpResponse HttpGet(const std::string& url,
                     std::chrono::seconds maxTime = std::chrono::seconds(10));

}  // namespace e2e
