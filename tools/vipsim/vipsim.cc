// vipsim: plays a video server for the demo and the end-to-end tests of
// seekgate. It speaks the server side of the vip protocol on a loopback port,
// one connection at a time, records every byte it receives so that a test can
// compare them with the expected wire bytes, and can misbehave on purpose
// (stay silent, close early, announce a huge frame, ...).

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char usage[] = R"(Usage: vipsim --listen ADDRESS:PORT [options]

Plays a video server of the vip protocol for seekgate: serves one connection
at a time on a loopback address and answers the login with a chosen reply line.

  --listen ADDRESS:PORT          loopback address (127.x.x.x or localhost) and
                                 port; port 0 picks a free one. Prints
                                 "listening on ADDRESS:PORT" once it listens.
  --record FILE                  append every byte received, as it arrives
  --reply TEXT                   reply line for every login (default "206")
  --reply-for-login LOGIN=TEXT   reply line for this login (repeatable)
  --reply-for-camera CAMERA=TEXT reply line for this camera (repeatable); the
                                 camera is the first line without its "@*..*@"
                                 tag and its "commandarchstream " prefix.
                                 A camera match wins over a login match.
  --reply-frame-type N           type of the reply frame (default 3)
  --reply-frame-payload HEX      payload of the reply frame (default empty)
  --mode MODE                    normal (default), silent, close-at-once,
                                 close-after-login, no-line-end, huge-frame,
                                 dribble, dribble-frame, no-reply-frame,
                                 close-after-command, urgent, reset-at-once,
                                 refuse-first
  --dribble-seconds N            pause before each byte the dribble modes send,
                                 and after the urgent byte (default 3)
  --connections N                exit after N connections (default: serve until
                                 SIGTERM or SIGINT)
  --idle-seconds N               longest wait for a client's bytes, and with
                                 --connections for the next client (default 60)
  --help                         show this text

A normal session: read the first line, the login and the password (each ended
by NUL), send the reply line and a NUL; after "206" read the 4-byte descriptor
and one command frame (int32 length, int32 type, little-endian, then the
payload), answer one reply frame, then read until the client closes.

Modes:
  silent               read whatever comes, send nothing
  close-at-once        close (in order, FIN) right after accepting
  close-after-login    close after the three lines
  no-line-end          send the reply without its NUL, then stay silent
  huge-frame           after "206" and the command frame, announce a reply
                       frame of 2 GiB - 1 bytes, then stay silent
  dribble              send the reply line one byte per pause, then go on
  dribble-frame        after "206" and the command frame, send the reply
                       frame one byte per pause
  no-reply-frame       after "206" and the command frame, stay silent
  close-after-command  after "206" and the command frame, close
  urgent               after the three lines, send one byte "!" as TCP urgent
                       (out-of-band) data, pause, then go on as normal
  reset-at-once        reset the connection (TCP RST) right after accepting
  refuse-first         refuse the first connection attempt, then listen again
                       on the same port and go on as normal: the attempt's
                       SYN goes unanswered (the accept queue is kept full)
                       until it is seen in /proc/net/tcp, then the listener
                       closes, so that the client's next SYN of that attempt
                       is refused; once the attempt is over, the port listens
                       again (Linux only)

Exit status: 0 after N connections or on SIGTERM/SIGINT; 1 when it cannot
listen or no client came within the idle limit; 2 on a bad command line.
)";

// A command frame longer than this is not a navigation command; the
// connection is dropped instead of reading it.
constexpr std::int32_t maxCommandPayload = 1 << 20;
constexpr std::int32_t hugeFrameLength = 0x7FFFFFFF;

enum class Mode {
  normal,
  silent,
  closeAtOnce,
  closeAfterLogin,
  noLineEnd,
  hugeFrame,
  dribble,
  dribbleFrame,
  noReplyFrame,
  closeAfterCommand,
  urgent,
  resetAtOnce,
  refuseFirst,
};

const std::map<std::string, Mode> modeNames = {
    {"normal", Mode::normal},
    {"silent", Mode::silent},
    {"close-at-once", Mode::closeAtOnce},
    {"close-after-login", Mode::closeAfterLogin},
    {"no-line-end", Mode::noLineEnd},
    {"huge-frame", Mode::hugeFrame},
    {"dribble", Mode::dribble},
    {"dribble-frame", Mode::dribbleFrame},
    {"no-reply-frame", Mode::noReplyFrame},
    {"close-after-command", Mode::closeAfterCommand},
    {"urgent", Mode::urgent},
    {"reset-at-once", Mode::resetAtOnce},
    {"refuse-first", Mode::refuseFirst},
};

struct Options {
  in_addr address{};
  std::string addressText;
  std::uint16_t port = 0;
  std::optional<std::string> recordPath;
  std::string reply = "206";
  std::map<std::string, std::string> replyForLogin;
  std::map<std::string, std::string> replyForCamera;
  std::int32_t replyFrameType = 3;
  std::string replyFramePayload;
  Mode mode = Mode::normal;
  int dribbleSeconds = 3;
  int connections = 0;  // 0: until stopped
  int idleSeconds = 60;
};

volatile sig_atomic_t stopRequested = 0;
// The signal mask with SIGTERM and SIGINT let through. They stay blocked
// everywhere else, so a stop can only arrive inside a wait and never slips in
// between the test of stopRequested and the wait.
sigset_t waitMask;

void RequestStop(int) { stopRequested = 1; }

enum class Wait { ready, timeout, stop, error };

// Waits for `events` on `descriptor` (or just sleeps when it is -1) for at
// most `milliseconds`, ending early when a stop is requested.
Wait WaitFor(int descriptor, short events, int milliseconds) {
  pollfd watched{descriptor, events, 0};
  const timespec limit{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  const int ready = ::ppoll(&watched, descriptor < 0 ? 0 : 1, &limit, &waitMask);
  if (stopRequested) {
    return Wait::stop;
  }
  if (ready < 0) {
    return errno == EINTR ? Wait::stop : Wait::error;
  }
  return ready == 0 ? Wait::timeout : Wait::ready;
}

// Text for the diagnostics on standard error: bytes outside printable ASCII
// as \xNN, so camera names in Windows-1251 and stray control bytes show.
std::string Printable(std::string_view bytes) {
  std::string text;
  for (const unsigned char byte : bytes) {
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      text += static_cast<char>(byte);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
    }
  }
  return text;
}

std::int32_t ReadInt32(const std::string& bytes, size_t offset) {
  std::uint32_t value = 0;
  for (int index = 3; index >= 0; --index) {
    value = (value << 8) | static_cast<unsigned char>(bytes[offset + index]);
  }
  return static_cast<std::int32_t>(value);
}

void AppendInt32(std::string& bytes, std::int32_t value) {
  const auto pattern = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) {
    bytes += static_cast<char>((pattern >> shift) & 0xFF);
  }
}

// One accepted client. Every receive is recorded before it is used, so the
// record holds all that arrived even when the session goes wrong later.
class Connection {
 public:
  Connection(int socket, int recordFile, int idleSeconds)
      : socket_(socket), recordFile_(recordFile), idleMilliseconds_(idleSeconds * 1000) {}
  ~Connection() { ::close(socket_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // The bytes before the next NUL; nothing when the client closed or went
  // quiet first.
  std::optional<std::string> ReadLine() {
    for (;;) {
      const size_t end = pending_.find('\0');
      if (end != std::string::npos) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return line;
      }
      if (!Receive()) {
        return std::nullopt;
      }
    }
  }

  std::optional<std::string> ReadExact(size_t count) {
    while (pending_.size() < count) {
      if (!Receive()) {
        return std::nullopt;
      }
    }
    std::string bytes = pending_.substr(0, count);
    pending_.erase(0, count);
    return bytes;
  }

  void ReadUntilClosed() {
    while (Receive()) {
      pending_.clear();
    }
  }

  // Waits `milliseconds` unless the client closes its side first; false then, or
  // when a stop was requested.
  bool Pause(int milliseconds) {
    const Wait wait = WaitFor(socket_, POLLRDHUP, milliseconds);
    return wait == Wait::timeout;
  }

  bool Send(std::string_view bytes) {
    while (!bytes.empty()) {
      if (WaitFor(socket_, POLLOUT, idleMilliseconds_) != Wait::ready) {
        return false;
      }
      const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent < 0) {
        if (errno == EINTR) {
          continue;
        }
        std::fprintf(stderr, "vipsim: send: %s\n", std::strerror(errno));
        return false;
      }
      bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
  }

  // Ends the stream in order (FIN) at once. Closing a socket that holds unread bytes
  // (login lines that came before the close) would reset the connection instead; with
  // the FIN sent first, the client sees the orderly end before any reset.
  void EndStream() { ::shutdown(socket_, SHUT_WR); }

  // Makes the close that follows abort the connection: the client gets a reset
  // (RST) instead of the orderly end of the stream (FIN).
  void ResetOnClose() {
    const linger abort{1, 0};
    if (::setsockopt(socket_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort) != 0) {
      std::fprintf(stderr, "vipsim: cannot set SO_LINGER: %s\n", std::strerror(errno));
    }
  }

  // Sends `byte` as urgent data: the receiver is told of it apart from the stream.
  bool SendUrgent(char byte) {
    if (::send(socket_, &byte, 1, MSG_OOB | MSG_NOSIGNAL) == 1) {
      return true;
    }
    std::fprintf(stderr, "vipsim: send urgent: %s\n", std::strerror(errno));
    return false;
  }

 private:
  // One receive into pending_. False when the client closed, nothing came
  // within the idle limit, or a stop was requested.
  bool Receive() {
    const Wait wait = WaitFor(socket_, POLLIN, idleMilliseconds_);
    if (wait == Wait::timeout) {
      std::fprintf(stderr, "vipsim: client silent for %d s, closing\n", idleMilliseconds_ / 1000);
    }
    if (wait != Wait::ready) {
      return false;
    }
    char buffer[65536];
    ssize_t count;
    do {
      count = ::recv(socket_, buffer, sizeof buffer, 0);
    } while (count < 0 && errno == EINTR);
    if (count <= 0) {
      return false;
    }
    Record(std::string_view(buffer, static_cast<size_t>(count)));
    pending_.append(buffer, static_cast<size_t>(count));
    return true;
  }

  void Record(std::string_view bytes) const {
    while (recordFile_ >= 0 && !bytes.empty()) {
      const ssize_t written = ::write(recordFile_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) {
        continue;
      }
      if (written < 0) {
        std::fprintf(stderr, "vipsim: cannot record: %s\n", std::strerror(errno));
        return;
      }
      bytes.remove_prefix(static_cast<size_t>(written));
    }
  }

  int socket_;
  int recordFile_;
  int idleMilliseconds_;
  std::string pending_;
};

// The camera a first line names: without the client tag "@*..*@" and
// without the "commandarchstream " prefix.
std::string CameraOf(std::string firstLine) {
  const size_t tagStart = firstLine.find("@*");
  if (tagStart != std::string::npos) {
    const size_t tagEnd = firstLine.find("*@", tagStart + 2);
    if (tagEnd != std::string::npos) {
      firstLine.erase(tagStart, tagEnd + 2 - tagStart);
    }
  }
  constexpr std::string_view prefix = "commandarchstream ";
  if (firstLine.starts_with(prefix)) {
    firstLine.erase(0, prefix.size());
  }
  return firstLine;
}

std::string ChooseReply(const Options& options, const std::string& camera,
                        const std::string& login) {
  if (const auto found = options.replyForCamera.find(camera);
      found != options.replyForCamera.end()) {
    return found->second;
  }
  if (const auto found = options.replyForLogin.find(login); found != options.replyForLogin.end()) {
    return found->second;
  }
  return options.reply;
}

// Sends the bytes one at a time with a pause before each; false when the client
// went away or a stop was requested.
bool Dribble(Connection& connection, std::string_view line, int seconds) {
  for (const char byte : line) {
    if (!connection.Pause(seconds * 1000) || !connection.Send({&byte, 1})) {
      return false;
    }
  }
  return true;
}

void Serve(Connection& connection, const Options& options, int number) {
  const Mode mode = options.mode;
  if (mode == Mode::closeAtOnce) {
    connection.EndStream();
    return;
  }
  if (mode == Mode::resetAtOnce) {
    connection.ResetOnClose();
    return;
  }
  if (mode == Mode::silent) {
    connection.ReadUntilClosed();
    return;
  }
  const std::optional<std::string> firstLine = connection.ReadLine();
  const std::optional<std::string> login = firstLine ? connection.ReadLine() : std::nullopt;
  const std::optional<std::string> password = login ? connection.ReadLine() : std::nullopt;
  if (!password) {
    std::fprintf(stderr, "vipsim: connection %d ended before the three lines\n", number);
    return;
  }
  const std::string camera = CameraOf(*firstLine);
  const std::string reply = ChooseReply(options, camera, *login);
  std::fprintf(stderr, "vipsim: connection %d: camera \"%s\", login \"%s\", reply \"%s\"\n", number,
               Printable(camera).c_str(), Printable(*login).c_str(), Printable(reply).c_str());
  if (mode == Mode::closeAfterLogin) {
    return;
  }
  if (mode == Mode::urgent &&
      !(connection.SendUrgent('!') && connection.Pause(options.dribbleSeconds * 1000))) {
    return;
  }
  if (mode == Mode::noLineEnd) {
    if (connection.Send(reply)) {
      connection.ReadUntilClosed();
    }
    return;
  }
  const std::string line = reply + '\0';
  if (!(mode == Mode::dribble ? Dribble(connection, line, options.dribbleSeconds)
                              : connection.Send(line))) {
    return;
  }
  if (reply != "206") {
    connection.ReadUntilClosed();
    return;
  }

  const std::optional<std::string> descriptor = connection.ReadExact(4);
  const std::optional<std::string> header = descriptor ? connection.ReadExact(8) : std::nullopt;
  if (!header) {
    std::fprintf(stderr, "vipsim: connection %d ended before a command frame\n", number);
    return;
  }
  const std::int32_t length = ReadInt32(*header, 0);
  const std::int32_t type = ReadInt32(*header, 4);
  if (length < 0 || length > maxCommandPayload) {
    std::fprintf(stderr, "vipsim: connection %d: command frame of %d bytes refused\n", number,
                 length);
    return;
  }
  const std::optional<std::string> payload = connection.ReadExact(static_cast<size_t>(length));
  if (!payload) {
    std::fprintf(stderr, "vipsim: connection %d ended inside the command frame\n", number);
    return;
  }
  std::fprintf(stderr, "vipsim: connection %d: descriptor %d, command frame type %d, %d bytes\n",
               number, ReadInt32(*descriptor, 0), type, length);

  if (mode == Mode::closeAfterCommand) {
    return;
  }
  if (mode != Mode::noReplyFrame) {
    std::string replyFrame;
    const bool huge = mode == Mode::hugeFrame;
    AppendInt32(replyFrame, huge ? hugeFrameLength
                                 : static_cast<std::int32_t>(options.replyFramePayload.size()));
    AppendInt32(replyFrame, options.replyFrameType);
    if (!huge) {
      replyFrame += options.replyFramePayload;
    }
    if (!(mode == Mode::dribbleFrame ? Dribble(connection, replyFrame, options.dribbleSeconds)
                                     : connection.Send(replyFrame))) {
      return;
    }
  }
  connection.ReadUntilClosed();
}

std::optional<long> ParseNumber(const std::string& text, long lowest, long highest) {
  if (text.empty() || text.find_first_not_of("-0123456789") != std::string::npos) {
    return std::nullopt;
  }
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < lowest || value > highest) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::string> ParseHex(const std::string& text) {
  if (text.size() % 2 != 0 || text.find_first_not_of("0123456789abcdefABCDEF") != text.npos) {
    return std::nullopt;
  }
  std::string bytes;
  for (size_t index = 0; index < text.size(); index += 2) {
    bytes += static_cast<char>(std::stoi(text.substr(index, 2), nullptr, 16));
  }
  return bytes;
}

bool ParseListen(const std::string& text, Options& options) {
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos) {
    return false;
  }
  std::string host = text.substr(0, colon);
  if (host == "localhost") {
    host = "127.0.0.1";
  }
  const std::optional<long> port = ParseNumber(text.substr(colon + 1), 0, 65535);
  if (!port || ::inet_pton(AF_INET, host.c_str(), &options.address) != 1) {
    return false;
  }
  options.addressText = host;
  options.port = static_cast<std::uint16_t>(*port);
  return true;
}

// Stores `text` in `target` when it is a decimal number within the bounds.
template <typename Number>
bool ParseNumberInto(const std::string& text, long lowest, long highest, Number& target) {
  const std::optional<long> number = ParseNumber(text, lowest, highest);
  if (number) {
    target = static_cast<Number>(*number);
  }
  return number.has_value();
}

// Splits "NAME=TEXT" at its first "=".
bool ParseAssignment(const std::string& text, std::map<std::string, std::string>& into) {
  const size_t equals = text.find('=');
  if (equals == std::string::npos) {
    return false;
  }
  into[text.substr(0, equals)] = text.substr(equals + 1);
  return true;
}

// Fills `options` from the command line; prints the complaint and returns
// false on a mistake.
bool ParseCommandLine(int argc, char** argv, Options& options) {
  bool listenGiven = false;
  for (int index = 1; index < argc; ++index) {
    const std::string option = argv[index];
    if (option == "--help" || option == "-h") {
      std::fputs(usage, stdout);
      std::exit(0);
    }
    if (index + 1 >= argc) {
      std::fprintf(stderr, "vipsim: %s needs a value (try --help)\n", option.c_str());
      return false;
    }
    const std::string value = argv[++index];
    bool valid = true;
    if (option == "--listen") {
      valid = ParseListen(value, options);
      if (valid && (ntohl(options.address.s_addr) >> 24) != 127) {
        std::fprintf(stderr, "vipsim: %s is not a loopback address\n", value.c_str());
        return false;
      }
      listenGiven = valid;
    } else if (option == "--record") {
      options.recordPath = value;
    } else if (option == "--reply") {
      options.reply = value;
    } else if (option == "--reply-for-login") {
      valid = ParseAssignment(value, options.replyForLogin);
    } else if (option == "--reply-for-camera") {
      valid = ParseAssignment(value, options.replyForCamera);
    } else if (option == "--reply-frame-type") {
      valid = ParseNumberInto(value, INT32_MIN, INT32_MAX, options.replyFrameType);
    } else if (option == "--reply-frame-payload") {
      const std::optional<std::string> payload = ParseHex(value);
      valid = payload.has_value();
      options.replyFramePayload = payload.value_or("");
    } else if (option == "--mode") {
      const auto found = modeNames.find(value);
      valid = found != modeNames.end();
      options.mode = valid ? found->second : Mode::normal;
    } else if (option == "--dribble-seconds") {
      valid = ParseNumberInto(value, 0, 3600, options.dribbleSeconds);
    } else if (option == "--connections") {
      valid = ParseNumberInto(value, 1, 1000000, options.connections);
    } else if (option == "--idle-seconds") {
      valid = ParseNumberInto(value, 1, 86400, options.idleSeconds);
    } else {
      std::fprintf(stderr, "vipsim: unknown option %s (try --help)\n", option.c_str());
      return false;
    }
    if (!valid) {
      std::fprintf(stderr, "vipsim: bad value for %s: %s\n", option.c_str(), value.c_str());
      return false;
    }
  }
  if (!listenGiven) {
    std::fprintf(stderr, "vipsim: --listen ADDRESS:PORT is required (try --help)\n");
  }
  return listenGiven;
}

// A socket listening on `port` of the options' address (0: a free port, which
// `*bound` then tells), with room for `backlog` connections not yet accepted;
// -1 when it cannot listen.
int ListenOn(const Options& options, std::uint16_t port, int backlog, std::uint16_t* bound) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) {
    std::fprintf(stderr, "vipsim: socket: %s\n", std::strerror(errno));
    return -1;
  }
  const int yes = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr = options.address;
  address.sin_port = htons(port);
  socklen_t length = sizeof address;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, backlog) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::fprintf(stderr, "vipsim: cannot listen on %s:%u: %s\n", options.addressText.c_str(), port,
                 std::strerror(errno));
    ::close(listener);
    return -1;
  }
  *bound = ntohs(address.sin_port);
  return listener;
}

// Connects to the listener at `port` and leaves the connection unaccepted: with a
// backlog of 0 the accept queue is then full, and the SYNs of other clients are
// dropped, unanswered. The connecting socket, or -1.
int FillAcceptQueue(const Options& options, std::uint16_t port) {
  const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr = options.address;
  address.sin_port = htons(port);
  if (filler < 0 ||
      ::connect(filler, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    std::fprintf(stderr, "vipsim: cannot fill the accept queue: %s\n", std::strerror(errno));
    if (filler >= 0) ::close(filler);
    return -1;
  }
  return filler;
}

// Whether a socket of this network namespace is connecting (SYN sent, no answer
// yet) to `port` of the options' address, as /proc/net/tcp lists it.
bool ClientConnecting(const Options& options, std::uint16_t port) {
  FILE* table = std::fopen("/proc/net/tcp", "re");
  if (table == nullptr) {
    return false;
  }
  // The kernel prints an address as the hexadecimal value of its four bytes in
  // network order, read as a number of this machine.
  char wanted[32];
  std::snprintf(wanted, sizeof wanted, "%08X:%04X", options.address.s_addr, port);
  constexpr char synSent[] = "02";
  bool connecting = false;
  char line[512];
  while (!connecting && std::fgets(line, sizeof line, table) != nullptr) {
    char remote[64];
    char state[8];
    connecting = std::sscanf(line, " %*[^:]: %*s %63s %7s", remote, state) == 2 &&
                 std::strcmp(remote, wanted) == 0 && std::strcmp(state, synSent) == 0;
  }
  std::fclose(table);
  return connecting;
}

// Waits, looking every 10 ms, until a client is connecting to `port` (or, with
// `connecting` false, until none is); false on a stop or after the idle limit.
bool AwaitConnecting(const Options& options, std::uint16_t port, bool connecting) {
  for (int waited = 0; waited < options.idleSeconds * 1000; waited += 10) {
    if (ClientConnecting(options, port) == connecting) {
      return true;
    }
    if (WaitFor(-1, 0, 10) == Wait::stop) {
      return false;
    }
  }
  std::fprintf(stderr, "vipsim: no connection attempt %s within %d s\n",
               connecting ? "began" : "ended", options.idleSeconds);
  return false;
}

// The refuse-first mode's first attempt, on a listener whose accept queue `filler`
// keeps full: once the attempt's SYN has been dropped, the listener closes and the
// SYN the client sends again is refused. Then the port listens again. The new
// listener, or -1.
int RefuseFirstAttempt(const Options& options, int listener, int filler, std::uint16_t port) {
  const bool seen = AwaitConnecting(options, port, true);
  ::close(filler);
  ::close(listener);
  if (!seen || !AwaitConnecting(options, port, false)) {
    return -1;
  }
  std::uint16_t bound = 0;
  return ListenOn(options, port, 16, &bound);
}

int Listen(const Options& options) {
  const bool refuseFirst = options.mode == Mode::refuseFirst;
  std::uint16_t port = 0;
  int listener = ListenOn(options, options.port, refuseFirst ? 0 : 16, &port);
  if (listener < 0) {
    return -1;
  }
  // The queue is full before a client can know the port.
  const int filler = refuseFirst ? FillAcceptQueue(options, port) : -1;
  if (refuseFirst && filler < 0) {
    ::close(listener);
    return -1;
  }
  std::printf("listening on %s:%u\n", options.addressText.c_str(), port);
  std::fflush(stdout);
  if (refuseFirst) {
    listener = RefuseFirstAttempt(options, listener, filler, port);
  }
  return listener;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseCommandLine(argc, argv, options)) {
    return 2;
  }

  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
  sigdelset(&waitMask, SIGTERM);
  sigdelset(&waitMask, SIGINT);
  struct sigaction stop {};
  stop.sa_handler = RequestStop;
  sigaction(SIGTERM, &stop, nullptr);
  sigaction(SIGINT, &stop, nullptr);

  int recordFile = -1;
  if (options.recordPath) {
    recordFile =
        ::open(options.recordPath->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (recordFile < 0) {
      std::fprintf(stderr, "vipsim: cannot open %s: %s\n", options.recordPath->c_str(),
                   std::strerror(errno));
      return 1;
    }
  }
  const int listener = Listen(options);
  if (listener < 0) {
    return stopRequested ? 0 : 1;
  }

  // Serving until stopped waits for clients without a limit (the demo), an
  // hour at a time; a counted run gives up when the next client does not come.
  const bool counted = options.connections > 0;
  const int acceptMilliseconds = counted ? options.idleSeconds * 1000 : 3600 * 1000;
  for (int served = 0; !counted || served < options.connections;) {
    const Wait wait = WaitFor(listener, POLLIN, acceptMilliseconds);
    if (wait == Wait::stop) {
      break;
    }
    if (wait == Wait::timeout && !counted) {
      continue;
    }
    if (wait != Wait::ready) {
      std::fprintf(stderr, "vipsim: no client within %d s, %d of %d served\n", options.idleSeconds,
                   served, options.connections);
      return 1;
    }
    const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
      continue;
    }
    ++served;
    Connection connection(client, recordFile, options.idleSeconds);
    Serve(connection, options, served);
  }
  return 0;
}
