// The updater's message boxes, behind a seam of its own: a test scripts the seam, and the
// boxes are then recorded instead of shown, so no test ever waits on one.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

namespace updater {

enum class BoxIcon { Information, Warning };

struct ShownBox {
  BoxIcon icon;
  QString caption;
  QStringList lines;
};

// Shows a box with the lines, one below the other, and an OK button.
void ShowBox(QWidget *parent, BoxIcon icon, const QString &caption, const QStringList &lines);

class BoxSeam {
public:
  // While scripted, boxes are recorded and not shown.
  static void SetScripted(bool scripted);
  static const std::vector<ShownBox> &Shown();
  static void Clear();
};

} // namespace updater
