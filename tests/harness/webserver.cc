#include "webserver.h"

#include <strings.h>

#include <chrono>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "files.h"
#include "loopback.h"
#include "support/temporaryfolder.h"

namespace e2e {

namespace {

constexpr int startAttempts = 3;
constexpr auto startTimeout = std::chrono::seconds(10);

// Text of a lighttpd configuration string, quoted. The paths come from our
// own temporary folder, but a quote or backslash in them must not end the
// string early.
std::string Quoted(const std::string& text) {
  std::string result = "\"";
  for (char character : text) {
    if (character == '"' || character == '\\') {
      result += '\\';
    }
    result += character;
  }
  return result + "\"";
}

}  // namespace

WebServer::WebServer(const WebServerSetup& setup)
    : root_(testsupport::MakeTemporaryDirectory("kit-e2e-")) {
  try {
    std::filesystem::create_directories(root_ / "www");
    std::filesystem::create_directories(CgiDirectory() / "log");
    for (const std::filesystem::path& program : setup.cgiPrograms) {
      const std::filesystem::path copy = CgiDirectory() / program.filename();
      std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing);
      std::filesystem::permissions(
          copy, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                    std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                    std::filesystem::perms::others_exec);
    }
    if (setup.streamIni) {
      WriteStreamIni(*setup.streamIni);
    }
    for (int attempt = 1; attempt <= startAttempts; ++attempt) {
      if (Start(setup)) {
        return;
      }
    }
    throw std::runtime_error(std::string("lighttpd (") + LIGHTTPD_PATH +
                             ") ended before it accepted " + "connections, " +
                             std::to_string(startAttempts) + " times; its last output:\n" +
                             ServerLog());
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
    throw;
  }
}

WebServer::~WebServer() {
  process_.Stop();
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string WebServer::url(std::string_view pathAndQuery) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(pathAndQuery);
}

void WebServer::WriteStreamIni(std::string_view bytes) const { WriteFile(StreamIniPath(), bytes); }

void WebServer::RemoveStreamIni() const { std::filesystem::remove(StreamIniPath()); }

std::string WebServer::ServerLog() const { return ReadFile(root_ / "lighttpd.log"); }

void WebServer::WriteConfiguration(const WebServerSetup& setup) const {
  // The programs live outside the document root, reached through an alias,
  // so that stream.ini and the logs are never served as files; only
  // executable files in cgi-bin run. lighttpd's URL normalization answers 400
  // to escapes such as %F5 or %FF, which are Windows-1251 letters of camera
  // names; the paths are still cleaned up for matching without it.
  std::ostringstream configuration;
  configuration << "server.modules = (\"mod_access\", \"mod_alias\", \"mod_cgi\", \"mod_setenv\")\n"
                << "server.document-root = " << Quoted((root_ / "www").string()) << "\n"
                << "server.bind = \"127.0.0.1\"\n"
                << "server.port = " << port_ << "\n"
                << "server.http-parseopts = (\"url-normalize\" => \"disable\")\n"
                << "alias.url = (\"/cgi-bin/\" => " << Quoted(CgiDirectory().string() + "/")
                << ")\n"
                << "$HTTP[\"url\"] =~ \"^/cgi-bin/\" {\n"
                << "  cgi.assign = (\"\" => \"\")\n"
                << "  cgi.execute-x-only = \"enable\"\n"
                << "}\n";
  if (!setup.environment.empty()) {
    configuration << "setenv.add-environment = (\n";
    for (const auto& [name, value] : setup.environment) {
      configuration << "  " << Quoted(name) << " => " << Quoted(value) << ",\n";
    }
    configuration << ")\n";
  }
  WriteFile(root_ / "lighttpd.conf", configuration.str());
}

// One attempt: lighttpd in the foreground on a new free port. Returns false
// when lighttpd ended before it accepted a connection (the port was taken
// meanwhile, for example); throws when it neither ends nor comes up.
bool WebServer::Start(const WebServerSetup& setup) {
  port_ = FindFreePort();
  WriteConfiguration(setup);
  process_.Start({LIGHTTPD_PATH, "-D", "-f", (root_ / "lighttpd.conf").string()},
                 root_ / "lighttpd.log");

  const auto deadline = std::chrono::steady_clock::now() + startTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    process_.WaitForExit(std::chrono::milliseconds(0));
    if (process_.ProcessId() < 0) return false;  // lighttpd ended
    if (AcceptsConnections(port_)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  process_.Stop();
  throw std::runtime_error("lighttpd did not accept connections on port " + std::to_string(port_) +
                           " within 10 seconds; its output:\n" + ServerLog());
}

std::optional<std::string> HttpResponse::header(std::string_view name) const {
  for (const auto& [headerName, value] : headers) {
    if (headerName.size() == name.size() &&
        ::strncasecmp(headerName.data(), name.data(), name.size()) == 0) {
      return value;
    }
  }
  return std::nullopt;
}

HttpResponse HttpGet(const std::string& url, std::chrono::seconds maxTime) {
  // -q first: a developer's ~/.curlrc must not change what the tests send;
  // --noproxy: a proxy set in the environment must not see loopback calls.
  ChildRun run;
  run.arguments = {CURL_PATH,
                   "-q",
                   "--silent",
                   "--show-error",
                   "--include",
                   "--noproxy",
                   "*",
                   "--max-time",
                   std::to_string(maxTime.count()),
                   url};
  run.environment = CurrentEnvironment();
  run.timeout = maxTime + std::chrono::seconds(5);
  const ChildResult curl = RunChild(run);
  if (curl.exitCode != 0) {
    throw std::runtime_error("curl " + url + " failed with exit code " +
                             (curl.exitCode ? std::to_string(*curl.exitCode) : "(signal)"));
  }

  const std::string& output = curl.standardOutput;
  const size_t headerEnd = output.find("\r\n\r\n");
  if (headerEnd == std::string::npos) {
    throw std::runtime_error("curl " + url + ": no end of header in:\n" + output);
  }

  HttpResponse response;
  std::istringstream headerLines(output.substr(0, headerEnd));
  std::string line;
  std::getline(headerLines, line);
  std::istringstream statusLine(line);
  std::string protocol;
  statusLine >> protocol >> response.status;
  if (protocol.rfind("HTTP/", 0) != 0 || response.status == 0) {
    throw std::runtime_error("curl " + url + ": unexpected status line: " + line);
  }
  while (std::getline(headerLines, line)) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos) {
      continue;
    }
    const size_t valueStart = line.find_first_not_of(" \t", colon + 1);
    response.headers.emplace_back(line.substr(0, colon),
                                  valueStart == std::string::npos ? "" : line.substr(valueStart));
  }
  response.body = output.substr(headerEnd + 4);
  return response;
}

}  // namespace e2e
