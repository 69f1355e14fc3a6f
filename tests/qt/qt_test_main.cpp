// The widget tests' main: a Qt application offscreen with the desktop look.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "adapters/qt/look.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no display.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  quilo::qt::ApplyDesktopLook(app);
  QApplication::setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}
