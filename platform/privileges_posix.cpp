#include "platform/privileges.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace platform {
namespace {

// O_NONBLOCK: opening a FIFO neither waits for its other end nor holds the program
// later; what is no regular file is refused once opened. O_NOFOLLOW for appending: a
// log is on only when a regular file stands in its place, never through a link.
int OpeningFlags(FileUse use) {
  switch (use) {
    case FileUse::kReading:
      return O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    case FileUse::kAppending:
      return O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  }
  return O_RDONLY | O_CLOEXEC;
}

struct HeldFile {
  std::string path;
  FileUse use;
  int descriptor;  // -1 when the opening failed
  int error;       // why it failed
};

// The openings of HoldOpen, kept until the process ends: a program holds a handful.
std::vector<HeldFile>& HeldFiles() {
  static std::vector<HeldFile> files;
  return files;
}

}  // namespace

bool RunsPrivileged() { return ::getauxval(AT_SECURE) != 0; }

std::string EnvironmentUnlessPrivileged(const char* name) {
  // secure_getenv answers null whenever the kernel marked the start as privileged,
  // the same mark that RunsPrivileged reads.
  const char* value = ::secure_getenv(name);
  return value != nullptr ? value : "";
}

void HoldOpen(const std::string& path, FileUse use) {
  const int descriptor = ::open(path.c_str(), OpeningFlags(use));
  const int error = descriptor < 0 ? errno : 0;
  for (HeldFile& held : HeldFiles()) {
    if (held.path != path || held.use != use) continue;
    if (held.descriptor >= 0) ::close(held.descriptor);
    held.descriptor = descriptor;
    held.error = error;
    return;
  }
  HeldFiles().push_back(HeldFile{path, use, descriptor, error});
}

bool GiveUpLentGroup() {
  // setgid() of a process that is not root changes the effective group only and
  // leaves the lent group as the saved one, from which it could be taken back.
  const gid_t real = ::getgid();
  if (::setresgid(real, real, real) != 0) return false;
  gid_t nowReal = 0;
  gid_t nowEffective = 0;
  gid_t nowSaved = 0;
  if (::getresgid(&nowReal, &nowEffective, &nowSaved) != 0) return false;
  return nowReal == real && nowEffective == real && nowSaved == real;
}

int OpenForUse(const std::string& path, FileUse use) {
  for (const HeldFile& held : HeldFiles()) {
    if (held.path != path || held.use != use) continue;
    if (held.descriptor < 0) {
      errno = held.error;
      return -1;
    }
    const int descriptor = ::fcntl(held.descriptor, F_DUPFD_CLOEXEC, 0);
    // A file read before through the same opening is read from its beginning again.
    if (descriptor >= 0 && use == FileUse::kReading) ::lseek(descriptor, 0, SEEK_SET);
    return descriptor;
  }
  return ::open(path.c_str(), OpeningFlags(use));
}

}  // namespace platform
