// The outputs the tests make, kept for comparison between two builds: with the variable
// KIREVO_TEST_OUTPUT_DIR naming a folder, every printed page, PDF file, print job, net picture,
// view picture and thumbnail a test hands to one of these is also written there, as
//   <folder>/<test program>/<suite>/<test>/<name>
// with names that stay the same from run to run, so that `diff -r` of two such folders shows
// what a change of the code changed in what the program makes. Without the variable nothing is
// written and nothing is read.
#pragma once

#include <QByteArray>
#include <QString>

class QImage;

namespace testsupport {

// Whether the outputs are kept (the variable is set).
bool KeepingOutputs();
// Keeps the file (a folder: every file below it, under its relative paths) as `name` (its own
// file name when empty).
void KeepOutput(const QString &path, const QString &name = QString());
// Keeps a picture as `name`.png.
void KeepPicture(const QImage &picture, const QString &name);
// Keeps bytes (a print job's document) as `name`.
void KeepBytes(const QByteArray &bytes, const QString &name);
// A folder whose pictures and PDF files are kept when the running test ends (the scratch
// folders), and the keeping of them; the test programs' main calls the second at each test's
// end.
void KeepOutputsOfAtTestEnd(const QString &folder);
void KeepOutputsOfEndedTest();

} // namespace testsupport
