// saveloop: saves two versions of stream.ini or of a web page in turn, the new
// one first, until it is killed; the fault tests kill it at random moments.
//
//   saveloop configuration FOLDER  saves FOLDER/ini/stream.ini
//   saveloop page FILE             rewrites the applets of the page FILE
//
// It stops by itself after a bounded number of saves or seconds, so a test
// that dies before killing it leaves nothing running for long. Exit status: 0
// after the bound, 1 when a save fails, 2 on a bad command line.

#include <chrono>
#include <cstdio>
#include <string>

#include "savecases.h"

namespace {

constexpr int kMostSaves = 10000;
constexpr auto kMostTime = std::chrono::seconds(30);

bool Save(const std::string& what, const std::string& target, bool newVersion) {
  if (what == "configuration") {
    return SaveConfiguration(target, newVersion ? faults::NewServers() : faults::OldServers()).ok();
  }
  return WritePageApplets(target, newVersion ? faults::NewApplets() : faults::OldApplets()).ok();
}

}  // namespace

int main(int argumentCount, char** arguments) {
  if (argumentCount != 3) {
    std::fprintf(stderr, "usage: saveloop configuration FOLDER | page FILE\n");
    return 2;
  }
  const std::string what = arguments[1];
  const std::string target = arguments[2];
  if (what != "configuration" && what != "page") {
    std::fprintf(stderr, "saveloop: unknown kind of file: %s\n", what.c_str());
    return 2;
  }

  const auto deadline = std::chrono::steady_clock::now() + kMostTime;
  for (int save = 0; save < kMostSaves && std::chrono::steady_clock::now() < deadline; ++save) {
    if (!Save(what, target, save % 2 == 0)) {
      std::fprintf(stderr, "saveloop: save %d of %s failed\n", save, target.c_str());
      return 1;
    }
  }
  return 0;
}
