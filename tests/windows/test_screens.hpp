// The offscreen screens a window test is given (by the configfile of its
// QT_QPA_PLATFORM), found by name, and rectangles written out for messages.
#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QString>

namespace plindle {

inline QScreen* screen_named(const QString& name) {
  for (QScreen* s : QGuiApplication::screens())
    if (s->name() == name) return s;
  return nullptr;
}

inline QString text_of(const QRect& r) {
  return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace plindle
