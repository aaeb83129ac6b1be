#include "site/pagemerge.h"

#include <gtest/gtest.h>

namespace {

TEST(Pagemerge, Placeholder) {}

}  // namespace
