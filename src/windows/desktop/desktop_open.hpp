// Handing a page or a link to the desktop: only when the desktop has a
// program to take it, so that a desktop without one is told in our own words
// (the help window's line), never by Qt on the terminal.
#pragma once

#include <QUrl>

namespace plindle {

// Whether the desktop has a program to open `url` with: a launcher
// (xdg-open and its kin) for anything, a browser for the web.
bool desktop_can_open(const QUrl& url);

// Opens `url` with the desktop's program; false, without a word on the
// terminal, when there is none or it cannot be started.
bool open_on_desktop(const QUrl& url);

}  // namespace plindle
