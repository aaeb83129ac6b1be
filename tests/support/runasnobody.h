#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace testsupport {

// Runs `check` in a child process as the user nobody, since root writes through any
// permission, and returns the child's exit status: the number of the first failed step,
// or 0. Statuses 100 and up mean the test could not set up. `folder` is given to nobody
// first so that the child may make and change files in it.
template <typename Check>
int RunAsNobody(const std::string& folder, Check check) {
  constexpr uid_t kNobody = 65534;
  if (::geteuid() == 0 && ::chown(folder.c_str(), kNobody, kNobody) != 0) return 100;
  const pid_t child = ::fork();
  if (child < 0) return 103;
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(101);
    ::_exit(check());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 102;
}

}  // namespace testsupport
