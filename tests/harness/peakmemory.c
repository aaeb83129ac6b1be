/* peakmemory: runs a program and reports the most memory it held resident.
 *
 *   peakmemory FD PROGRAM [ARGUMENT...]
 *
 * PROGRAM runs with this process's standard input, output, error, environment
 * and folder. Once it ends, one line "<peak resident KiB> <exit code>" goes to
 * the file descriptor FD (the exit code is -1 after a signal), and peakmemory
 * ends with status 0; with 127 when it cannot run PROGRAM.
 *
 * A program started straight from a large process cannot be measured: the
 * kernel counts the starting process's memory into its peak. Started from
 * here, it is counted against this small process instead. */

#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 3) {
    fputs("usage: peakmemory FD PROGRAM [ARGUMENT...]\n", stderr);
    return 127;
  }
  const int report = atoi(argv[1]);
  fcntl(report, F_SETFD, FD_CLOEXEC); /* the report is not the program's business */
  pid_t child;
  if (posix_spawn(&child, argv[2], NULL, NULL, argv + 2, environ) != 0) return 127;
  int status = 0;
  struct rusage usage;
  while (wait4(child, &status, 0, &usage) < 0) {
  }
  dprintf(report, "%ld %d\n", usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return 0;
}
