// The notification a window shows now: what a screen reader was last told in it.
#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>
#include <QWidget>

namespace testsupport {

struct Notification {
  QObject *object = nullptr; // the object that tells it, new for every text told
  QString text;
};

// The window's shown notification (the last one told), or none.
inline Notification ShownNotification(QWidget *window) {
  Notification shown;
  QAccessibleInterface *w = window ? QAccessible::queryAccessibleInterface(window) : nullptr;
  for (int i = 0; w && i < w->childCount(); ++i) {
    QAccessibleInterface *c = w->child(i);
    if (c && c->role() == QAccessible::Notification && !c->state().invisible)
      shown = {c->object(), c->text(QAccessible::Name)};
  }
  return shown;
}

} // namespace testsupport
