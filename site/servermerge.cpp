#include "site/servermerge.h"

std::vector<TrackedServer> TrackedAsLoaded(const std::vector<TConfServer>&) { return {}; }

ServerMerge MergeServers(const std::vector<TConfServer>&, const std::vector<TrackedServer>&,
                         const std::vector<TConfServer>&) {
  return {};
}
