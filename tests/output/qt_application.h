#pragma once
// The one QApplication of a GUI test program, made on first use and kept to the end.

#include <QApplication>

namespace vertikon::testing {

inline void EnsureApplication() {
  if (QApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "vertikon-test";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

}  // namespace vertikon::testing
