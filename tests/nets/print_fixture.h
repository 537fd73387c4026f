// A small model ready for printing: the part-net model with the net window's own page, the
// print settings at their start values, and a recording (or PDF / PNG) printer.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <vector>

#include "part_net_fixture.h"
#include "platform/picture.h"
#include "platform/print/printer.h"

namespace printfix {

extern const netfix::Outline kCube;    // 40 x 40
extern const netfix::Outline kLongBox; // 200 x 40
// At the largest scale two cubes share a sheet once the page is drawn, though their sizes alone
// ask for a sheet each; two deep hexagonal prisms need a sheet each either way.
void ThreeCubes();
void TwoDeepHexagons();

// Resets the model, the net state and the print settings; the printer list is one recording
// printer.
void Reset();
// Ends what a test left: windows unloaded, the printer list back to the system's.
void TearDown();
// Installs one printer of that kind as the only one (PDF file or PNG folder at `location`).
void UsePrinter(platform::PrinterKind kind, const QString &location = QString());
// Answers the print-size dialog's next showing with its OK (or with its close box).
void AnswerPrintSizeWithOk();
void AnswerPrintSizeWithCloseBox();
// The prompts of the message boxes shown so far.
std::vector<QString> Prompts();
// How many message boxes said "プリンタ関係の問題" so far.
int PrinterProblems();
// Every page of every recorded document, in order.
std::vector<platform::PrintPage> RecordedPages();
// Runs a program and returns its standard output.
QString Run(const QString &program, const QStringList &args);
// The title in what pdfinfo tells of a PDF (empty when it has none).
QString PdfTitle(const QString &pdfinfo);
// Pixels of that colour (within a few steps) in the image.
int CountNear(const QImage &image, QRgb colour);
// The page picture maps each pixel of a face onto its template by a map that takes only three
// corners exactly: near the others the template's face may reach two template pixels past the
// net face's outline, and the picture shows the pattern there, over and outside the cut line,
// where the page's drawing clips it to the inside of the cut line. A mask of the picture's size
// (white where set) of that reach outside each patterned face's outline in the drawing and of
// the two pixels inside it.
QImage PatternReach(const platform::Drawing &drawing, QSize size);
// A mask of the picture's size, white inside the patterned faces of the drawing.
QImage PatternedFaces(const platform::Drawing &drawing, QSize size);

// A test of print jobs with the installation's own folder (its patterns and pictures) and the
// model window, which is unloaded after each test.
class InstalledPrintTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

private:
  QString keepAppPath_;
};

} // namespace printfix
