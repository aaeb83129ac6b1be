#include "site/pagemerge.h"

std::string_view AppletFieldName(AppletField) { return {}; }

PageMerge MergePageApplets(const std::vector<PageApplet>&, const std::vector<PageApplet>&,
                           const std::vector<PageApplet>&) {
  return {};
}
