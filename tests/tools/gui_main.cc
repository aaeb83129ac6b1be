// The tests of the picture tools paint with Qt, which needs a QGuiApplication; the
// offscreen platform serves, with or without a display.

#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  QGuiApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
