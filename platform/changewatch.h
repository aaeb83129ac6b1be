#pragma once

// Windows builds only: the Linux window keeps Qt's own watcher.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/status.h"

namespace platform {

// A path given to ChangeWatch::Watch that is not watched, and why: kMissing with ENOENT
// when the folder (a file's folder, for a file) is not there, EACCES when it may not be
// read, and so on.
struct UnwatchedPath {
  std::string path;
  Status status;

  bool operator==(const UnwatchedPath&) const = default;
};

// Watches folders for files created, removed or renamed in them, and files for being
// written in place, and tells that something may have changed; what did is for the
// caller to look at. A thread of its own waits for the system's notices.
//
// `changed` runs on that thread, once per batch of notices: a burst of changes calls it
// many times, and the caller settles them (a window posts itself a message and starts
// a timer). It is never called once the destructor has returned. It must neither call
// Watch() nor destroy the watch, nor wait for the thread that does (PostMessage, not
// SendMessage).
class ChangeWatch {
 public:
  explicit ChangeWatch(std::function<void()> changed);
  ~ChangeWatch();
  ChangeWatch(const ChangeWatch&) = delete;
  ChangeWatch& operator=(const ChangeWatch&) = delete;

  // Watches `folders` and `files`, absolute paths in the system's code page, instead of
  // what the previous call listed, and returns those it cannot watch; the others are
  // watched all the same. A file is watched by its name in its folder: one replaced by a
  // rename, or missing now and made later, tells too. Each call opens its watches anew,
  // so a folder removed and made again is watched again; a watch that the system ends
  // (its folder removed) tells once and then waits for the next call. Returns once the
  // watches are set; one caller thread at a time.
  std::vector<UnwatchedPath> Watch(const std::vector<std::string>& folders,
                                   const std::vector<std::string>& files);

 private:
  class Thread;
  std::unique_ptr<Thread> thread_;
};

}  // namespace platform
