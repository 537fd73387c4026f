// The notification a window shows now: what a screen reader was last told in it.
#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>
#include <QWidget>
#include <vector>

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

// The texts the window told after the notification `before` (null: all it still keeps), in order.
inline std::vector<QString> NotificationsSince(QWidget *window, QObject *before) {
  std::vector<QString> told;
  QAccessibleInterface *w = window ? QAccessible::queryAccessibleInterface(window) : nullptr;
  bool after = before == nullptr;
  for (int i = 0; w && i < w->childCount(); ++i) {
    QAccessibleInterface *c = w->child(i);
    if (!c || c->role() != QAccessible::Notification)
      continue;
    if (after)
      told.push_back(c->text(QAccessible::Name));
    after = after || c->object() == before;
  }
  return told;
}

} // namespace testsupport
