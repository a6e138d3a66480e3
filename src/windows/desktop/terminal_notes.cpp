// Qt's notes on the terminal.
#include "windows/desktop/terminal_notes.hpp"

#include <cstdio>

namespace plindle {

namespace {

TerminalNotes* g_installed = nullptr;  // Qt's handler is a plain function

void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (g_installed) g_installed->note(type, context.category, text);
}

bool about_sound(const char* category, const QString& text) {
  return QString::fromLatin1(category ? category : "").startsWith("qt.multimedia") ||
         text.contains("audio device", Qt::CaseInsensitive) || text.contains("PulseAudio") ||
         text.contains("pa_context");
}

// Notes about the machine the program runs on, none of them a fault of the game.
bool about_the_desktop(const QString& text) {
  return text.contains("XDG_RUNTIME_DIR") || text.contains("runtime directory") ||
         text.startsWith("This plugin does not support");
}

}  // namespace

TerminalNotes::TerminalNotes(bool verbose, std::function<void(const QString&)> print)
    : verbose_(verbose), print_(std::move(print)) {
  if (!print_)
    print_ = [](const QString& line) {
      std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
      std::fflush(stderr);
    };
}

void TerminalNotes::install() {
  g_installed = this;
  qInstallMessageHandler(handle);
}

void TerminalNotes::note(QtMsgType type, const char* category, const QString& text) {
  if (verbose_) {
    print_(text);
    return;
  }
  // Real errors always print.
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    print_(text);
    return;
  }
  if (type != QtWarningMsg) return;  // debug and info: only with --verbose
  if (about_sound(category, text)) {
    if (!told_no_sound_)
      print_(
          "plindle: no sound device answered; the machine plays silently (--verbose tells more)");
    told_no_sound_ = true;
    return;
  }
  if (about_the_desktop(text)) return;
  print_(text);
}

}  // namespace plindle
