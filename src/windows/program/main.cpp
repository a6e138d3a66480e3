// plindle: the machine in its window.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QSettings>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "windows/desktop/settings_guard.hpp"
#include "windows/desktop/terminal_notes.hpp"
#include "windows/program/program.hpp"

namespace {

// Whether Qt can open a window here. Without a display Qt's xcb platform
// aborts, so we say what is missing and leave with status 1 instead.
bool display_available() {
  QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
    return true;  // offscreen, minimal, vnc, ...
  if (platform.startsWith("wayland")) return !qgetenv("WAYLAND_DISPLAY").isEmpty();
  if (platform.startsWith("xcb")) return !qgetenv("DISPLAY").isEmpty();
  return !qgetenv("DISPLAY").isEmpty() || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

bool wants(int argc, char** argv, const char* option) {
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == option) return true;
  return false;
}

}  // namespace

#ifdef PLINDLE_SANITIZE
// The sanitised build: fontconfig keeps its caches, and D-Bus its connection
// to the session bus, to the end of the process. Only leaks inside the
// system's own libraries are let pass, by library name.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif

int main(int argc, char** argv) {
  // Pictures made to files need no screen: they are drawn offscreen when none is here.
  bool to_file = wants(argc, argv, "--shot") || wants(argc, argv, "--contact-sheet") ||
                 wants(argc, argv, "--write-icon") || wants(argc, argv, "--paths") ||
                 wants(argc, argv, "--chart");
  bool help = wants(argc, argv, "--help") || wants(argc, argv, "-h") ||
              wants(argc, argv, "--version") || wants(argc, argv, "-v");
  if (!display_available()) {
    if (to_file || help) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
      std::fprintf(stderr,
                   "plindle: no display to open the window on (neither DISPLAY nor "
                   "WAYLAND_DISPLAY is set); run it on a desktop, under a virtual X server "
                   "(xvfb-run plindle), or with QT_QPA_PLATFORM=offscreen.\n");
      return 1;
    }
  }
  // Qt's notes about the machine it runs on stay off the player's terminal.
  plindle::TerminalNotes notes(wants(argc, argv, "--verbose"));
  notes.install();
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Plindle");
  QApplication::setApplicationName("Plindle");
  QApplication::setApplicationVersion(PLINDLE_VERSION);
  // Before the first QSettings: a hostile settings file is left aside, not opened.
  plindle::SettingsGuard settings;
  return plindle::run_window_program(app);
}
