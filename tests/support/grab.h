// Saves what a widget shows as a PNG, so a test (and a developer) can look at it.
#pragma once

#include <QString>

class QWidget;
class QImage;

namespace testsupport {
// Writes the widget's picture to build-test/screenshots/<name>.png and returns the path.
QString GrabToPng(QWidget *widget, const QString &name);
QString SaveImagePng(const QImage &image, const QString &name);
// A fresh, empty scratch folder for one test.
QString ScratchDir(const QString &name);
// A fresh scratch folder named after the running test (suite and test), so tests run side by
// side never share one.
QString TestScratch();
} // namespace testsupport
