// seekgate and lmcheck --online with the system's resolver asking a name server that
// never answers: the name lookup ends at its own wait like every other wait, so the
// request answers "cannot connect" long before the resolver would give up.
//
// The programs run in a mount namespace of their own in which /etc/resolv.conf names
// a loopback address where this test holds a UDP socket that takes the queries and
// answers none, with the resolver told to wait 30 seconds a query, three times over.
// Binding port 53 and mounting need root.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cgirun.h"
#include "childprocess.h"
#include "support/temporaryfolder.h"

namespace faults {
namespace {

using namespace std::chrono_literals;

constexpr const char* kServerName = "videoserver.example";
// Far less than the resolver's own 3 × 30 s, far more than the 10 s of a lookup's wait.
constexpr auto kRunBound = 60s;

// A name server at `address`, port 53, that takes every query and answers none.
class SilentNameServer {
 public:
  explicit SilentNameServer(const char* nameServer) {
    socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(53);
    ::inet_pton(AF_INET, nameServer, &address.sin_addr);
    bound_ = socket_ >= 0 &&
             ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~SilentNameServer() {
    if (socket_ >= 0) ::close(socket_);
  }
  SilentNameServer(const SilentNameServer&) = delete;
  SilentNameServer& operator=(const SilentNameServer&) = delete;

  bool bound() const { return bound_; }
  // The queries that arrived so far, taken off the socket.
  int TakeQueries() {
    int queries = 0;
    char datagram[512];
    while (::recv(socket_, datagram, sizeof datagram, 0) >= 0) ++queries;
    return queries;
  }

 private:
  int socket_ = -1;
  bool bound_ = false;
};

// `run` started in a mount namespace whose /etc/resolv.conf is `resolvConf`.
e2e::ChildRun WithResolvConf(e2e::ChildRun run, const std::string& resolvConf) {
  const std::string program = run.arguments.front();
  std::vector<std::string> arguments = {"/usr/bin/unshare",
                                        "--mount",
                                        "--propagation",
                                        "private",
                                        "/bin/sh",
                                        "-c",
                                        "mount --bind \"$0\" /etc/resolv.conf && exec \"$@\"",
                                        resolvConf};
  arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
  run.arguments = arguments;
  run.timeout = kRunBound;
  return run;
}

// Each test has a name server of its own, on an address of its own, so that the tests
// can run at the same time.
class SilentResolverTest : public testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root: binds port 53 and mounts over resolv.conf";
  }

  // Starts the silent name server at `address` and names it in the test's resolv.conf.
  void StartNameServer(const char* address) {
    nameServer_ = std::make_unique<SilentNameServer>(address);
    ASSERT_TRUE(nameServer_->bound()) << "cannot bind " << address << ":53";
    std::ofstream(resolvConf_) << "nameserver " << address << "\noptions timeout:30 attempts:3\n";
  }

  std::unique_ptr<SilentNameServer> nameServer_;
  testsupport::TemporaryFolder folder_;
  const std::string resolvConf_ = folder_ / "resolv.conf";
};

const std::string kStreamIni =
    std::string("[") + kServerName + "]\r\nLogin=guest\r\nPassword=guest\r\nsender0=Gate\r\n";

TEST_F(SilentResolverTest, SeekgateAnswersThatItCannotConnect) {
  ASSERT_NO_FATAL_FAILURE(StartNameServer("127.53.0.1"));
  const e2e::CgiFolder cgi(kStreamIni);
  const e2e::ChildRun run = WithResolvConf(
      e2e::CgiRun(SEEKGATE_PATH, cgi.path(),
                  std::string("server_name=") + kServerName +
                      "&sender_name=Gate&is_anonymous_access=true&descriptor=1&command=5"
                      "&nav_type=change_direction"),
      resolvConf_);

  const e2e::ChildResult result = e2e::RunChild(run);

  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput, "Content-type: video/kavex\nCache-Control: no-cache\n\n201\n");
  EXPECT_GT(nameServer_->TakeQueries(), 0) << "the lookup never asked the silent name server";
}

TEST_F(SilentResolverTest, LmcheckReportsTheServerUnreachable) {
  ASSERT_NO_FATAL_FAILURE(StartNameServer("127.53.0.2"));
  const e2e::CgiFolder site(kStreamIni);
  e2e::ChildRun run;
  run.arguments = {LMCHECK_PATH, "--online",          "--json", "--web-root", site.path().string(),
                   "--ini-dir",  site.path().string()};
  run.environment = e2e::CurrentEnvironment();

  const e2e::ChildResult result = e2e::RunChild(WithResolvConf(run, resolvConf_));

  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.standardOutput.find("server-unreachable"), std::string::npos)
      << result.standardOutput;
  EXPECT_GT(nameServer_->TakeQueries(), 0) << "the lookup never asked the silent name server";
}

}  // namespace
}  // namespace faults
