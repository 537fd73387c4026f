// The Tab order of a window as the keyboard walks it, for the windows' key and accessibility tests.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/forms.h"

namespace apptest {

// The control whose widget is `w` or holds it most nearly.
inline platform::Control *ControlOf(platform::Form &f, QWidget *w) {
  for (QWidget *p = w; p; p = p->parentWidget())
    for (platform::Control *c : f.Controls())
      if (c->Widget() == p)
        return c;
  return nullptr;
}

// The controls Tab stops at, from the one that has the focus until it comes round again; null
// for a stop that is no control's (the window's inside).
inline std::vector<platform::Control *> TabStops(platform::Form &f) {
  std::vector<QWidget *> seen;
  std::vector<platform::Control *> stops;
  for (int i = 0; i < 80; ++i) {
    QWidget *at = QApplication::focusWidget();
    if (at && std::find(seen.begin(), seen.end(), at) != seen.end())
      break;
    if (at) {
      seen.push_back(at);
      stops.push_back(ControlOf(f, at));
    }
    QTest::keyClick(at ? at : f.Window(), Qt::Key_Tab);
  }
  return stops;
}

} // namespace apptest
