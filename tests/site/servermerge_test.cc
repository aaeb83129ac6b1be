#include "site/servermerge.h"

#include <gtest/gtest.h>

namespace {

TEST(Servermerge, Placeholder) {}

}  // namespace
