#pragma once

#include <string>

// The privileges of a program that is installed set-group-ID: starting it lends the
// program file's group to whoever starts it. Such a program opens the few files it
// needs that group for at once, then gives the group up for good, before it looks at
// anything else its caller controls. Its caller's environment picks no file for it.
//
// The files opened early are held here by their path: a later ReadRegularFile or
// AppendingFile of exactly that path uses the held opening, for an opening anew would
// be refused once the group is given up. The rest of the program keeps opening its
// files by path, the same way whether it ran set-group-ID or not.

namespace platform {

// Whether the process runs with rights its caller lacks: set-group-ID or set-user-ID
// to someone else, or with file capabilities.
bool RunsPrivileged();

// The value of the environment variable `name`; empty when it is unset, or when the
// process runs privileged, for then the caller could point it at anything the lent
// group may reach.
std::string EnvironmentUnlessPrivileged(const char* name);

enum class FileUse {
  kReading,    // as ReadRegularFile opens it
  kAppending,  // as AppendingFile opens it: never created, never through a link
};

// Opens the file at `path` for `use` now, with the rights the process has now, and
// holds the opening (or why it failed) for the later opening of the same path for the
// same use. Holding a path again replaces the earlier opening.
void HoldOpen(const std::string& path, FileUse use);

// Sets the real, effective and saved group IDs to the real one, so that the group
// lent by the program file is gone and cannot be taken back. False when that did not
// hold; the program must then stop.
bool GiveUpLentGroup();

// Opens the file at `path` for `use`: a descriptor of the opening held for it (which
// starts at the file's beginning for reading), or else a new opening. -1 with errno
// set when it fails, also when the held opening had failed. The caller closes the
// descriptor. The one way platform/ opens the files it reads whole or appends to, on
// POSIX systems; the Windows implementation lends no group and opens by path.
int OpenForUse(const std::string& path, FileUse use);

}  // namespace platform
