// Printing the model view, the sheet of eyes and the joint sheet from the model window's menu, on
// the recording printer and into a PDF file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <set>
#include <sstream>
#include <vector>

#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/shared_state.h"
#include "nets/part_net.h"
#include "nets/pr_size.h"
#include "platform/dialogs.h"
#include "platform/picture.h"
#include "platform/printer.h"
#include "support/kept_outputs.h"
#include "ui/messages.h"
#include "view/join_window.h"
#include "view/model_view.h"
#include "view/view_printing.h"
#include "view_fixtures.h"

namespace {
using viewtest::ViewTest;

constexpr QRgb kAfterPrint = 0x281E1E; // RGB(40, 30, 30)

enum class Page { View, Eyes, Joint };

const char *PageName(Page p) {
  switch (p) {
  case Page::View:
    return "View";
  case Page::Eyes:
    return "Eyes";
  case Page::Joint:
    return "Joint";
  }
  return "?";
}

class ViewPrinting : public ViewTest {
protected:
  void SetUp() override {
    ViewTest::SetUp();
    platform::DialogSeam::Reset();
    UsePrinter(platform::PrinterKind::Recording);
    viewtest::MakeCube(1, 60);
    viewtest::PlacePart(0, 1, 0, 0, 0);
    keepAppPath_ = AppPath;
    AppPath = QStringLiteral(KIREVO_SOURCE_DIR "/install");
    CommonNetScale = 1;
    PrSizeResult = 0;
    JobRunning = 0;
    TheModel().Move(0, 0, kModelFirstWidth, kModelFirstHeight);
  }
  void TearDown() override {
    if (platform::IsLoaded<Pr_Size>())
      ThePr_Size().Unload();
    AppPath = keepAppPath_;
    platform::SetPrintersForTest({});
    platform::DialogSeam::Reset();
    ViewTest::TearDown();
  }
  static void UsePrinter(platform::PrinterKind kind, const QString &location = QString()) {
    platform::SetPrintersForTest({{QStringLiteral("Test printer"), QStringLiteral("test"),
                                   QStringLiteral("TEST:"), kind, location}});
  }
  // The print-size dialog's next showing is answered with OK at `percent`.
  static void AnswerPrintSize(int percent) {
    platform::DialogSeam::ScriptModal([percent](platform::Form &) {
      ThePr_Size().Pbar.SetValue(percent);
      ThePr_Size().Command1.PerformClick();
    });
  }
  static void CancelPrintSize(bool closeBox) {
    platform::DialogSeam::ScriptModal([closeBox](platform::Form &) {
      if (closeBox)
        ThePr_Size().Unload(platform::kCloseBox);
      else
        ThePr_Size().Command2.PerformClick();
    });
  }
  // Runs a print command, answering its questions with `replies` in order and the print-size
  // dialog with OK at `percent`.
  static void Run(Page page, std::vector<int> replies, int percent) {
    for (int r : replies)
      platform::DialogSeam::ScriptReply(r);
    AnswerPrintSize(percent);
    Click(page);
  }
  static void Click(Page page) {
    Model &m = TheModel();
    switch (page) {
    case Page::View:
      m.hardcopy.PerformClick();
      break;
    case Page::Eyes:
      m.EYE_PRINT.PerformClick();
      break;
    case Page::Joint:
      m.join_pr.PerformClick();
      break;
    }
  }
  static std::vector<int> YesAnswers(Page page) {
    return page == Page::View   ? std::vector<int>{platform::kYes, platform::kYes}
           : page == Page::Eyes ? std::vector<int>{platform::kYes}
                                : std::vector<int>{};
  }
  static std::vector<platform::PrintPage> Pages() {
    std::vector<platform::PrintPage> pages;
    for (const auto &doc : platform::RecordedPrinting().documents)
      pages.insert(pages.end(), doc.begin(), doc.end());
    return pages;
  }
  static std::vector<QString> Prompts() {
    std::vector<QString> out;
    for (const platform::ShownBox &b : platform::DialogSeam::Shown())
      out.push_back(b.prompt);
    return out;
  }
  static bool Shown(const QString &prompt) {
    for (const QString &p : Prompts())
      if (p == prompt)
        return true;
    return false;
  }
  // The colours of the view picture, as a set.
  static std::set<QRgb> ViewColours() {
    const QImage &image = TheModel().medit.Image();
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        colours.insert(image.pixel(x, y) & 0xFFFFFF);
    return colours;
  }

private:
  QString keepAppPath_;
};

// Where each page lands: at the top-left corner, as large as fits the printable area times the
// page's factor and the chosen percentage, keeping the picture's proportions; the source is
// the whole picture (for the joint sheet, the window's inside).
struct LayoutCase {
  Page page;
  int orientation;
  int percent;
};
void PrintTo(const LayoutCase &c, std::ostream *os) {
  *os << PageName(c.page) << (c.orientation == platform::kPortrait ? "Portrait" : "Landscape")
      << c.percent;
}
class PageLayout : public ViewPrinting, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PageLayout, TargetRectangleForEachSize) {
  const LayoutCase &c = GetParam();
  platform::Printer().SetOrientation(c.orientation);
  const int pageW = platform::Printer().ScaleWidth(), pageH = platform::Printer().ScaleHeight();
  Run(c.page, YesAnswers(c.page), c.percent);

  const auto pages = Pages();
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].size(), 1u);
  const platform::PrintStep &step = pages[0][0];
  ASSERT_EQ(step.kind, platform::PrintStep::Picture);
  int srcW = 0, srcH = 0;
  if (c.page == Page::Joint) {
    srcW = kJoinInsideWidth;
    srcH = kJoinInsideHeight;
    EXPECT_EQ(step.picture.size(), QSize(kJointSheetWidth, kJointSheetHeight));
  } else {
    srcW = step.picture.width();
    srcH = step.picture.height();
  }
  EXPECT_EQ(step.source, QRectF(0, 0, srcW * 15.0, srcH * 15.0));
  const double factor = c.page == Page::Joint ? 0.93 : 0.5;
  // The side that limits the fit takes the printable length times factor and percentage.
  const bool byWidth = double(pageW) / srcW < double(pageH) / srcH;
  const double limit = (byWidth ? pageW : pageH) * factor * c.percent / 100.0;
  EXPECT_EQ(step.dest.topLeft(), QPointF(0, 0));
  EXPECT_NEAR(byWidth ? step.dest.width() : step.dest.height(), limit, 1e-6);
  EXPECT_NEAR(step.dest.width() / step.dest.height(), double(srcW) / srcH, 1e-9);
  EXPECT_DOUBLE_EQ(CommonNetScale, c.percent / 100.0);
  EXPECT_EQ(PrSizeResult, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PageLayout,
                         ::testing::Values(LayoutCase{Page::View, platform::kPortrait, 50},
                                           LayoutCase{Page::View, platform::kPortrait, 100},
                                           LayoutCase{Page::View, platform::kPortrait, 150},
                                           LayoutCase{Page::View, platform::kLandscape, 100},
                                           LayoutCase{Page::Eyes, platform::kPortrait, 40},
                                           LayoutCase{Page::Eyes, platform::kPortrait, 80},
                                           LayoutCase{Page::Eyes, platform::kLandscape, 120},
                                           LayoutCase{Page::Joint, platform::kPortrait, 40},
                                           LayoutCase{Page::Joint, platform::kPortrait, 100},
                                           LayoutCase{Page::Joint, platform::kLandscape, 120}),
                         [](const ::testing::TestParamInfo<LayoutCase> &info) {
                           std::ostringstream os;
                           PrintTo(info.param, &os);
                           return os.str();
                         });

// A printable area exactly twice the picture's size: at 100 % the view is printed as large as
// its own twips, at 150 % one and a half times that.
TEST_F(ViewPrinting, PageTwiceThePictureGivesThePictureItsOwnSize) {
  for (int percent : {100, 150}) {
    platform::RecordedPrinting() = platform::PrintRecord();
    const QImage picture(200, 280, QImage::Format_RGB32);
    platform::PrinterObject &printer = platform::Printer();
    ASSERT_TRUE(printer.SetPaperSize(platform::kPaperUser));
    // Paper whose printable area is 2 x 200 by 2 x 280 pixels at 15 twips a pixel.
    const double margin = (printer.Width() - printer.ScaleWidth()) / 2.0;
    ASSERT_TRUE(printer.SetPaperMillimetres((6000 + 2 * margin) / 1440 * 25.4,
                                            (8400 + 2 * margin) / 1440 * 25.4));
    ASSERT_NEAR(printer.ScaleWidth(), 6000, 1);
    CommonNetScale = percent / 100.0;
    ASSERT_TRUE(PrintPicturePage(picture, 200, 280, kViewPageFactor));
    const auto pages = Pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0][0].dest.width(), 3000 * percent / 100.0, 1) << percent;
    EXPECT_NEAR(pages[0][0].dest.height(), 4200 * percent / 100.0, 2) << percent;
  }
}

// The view print: the background question, the background colour while printing, and what is
// given back afterwards.
TEST_F(ViewPrinting, ViewPrintBackgroundAndRestore) {
  const struct {
    const char *name;
    int16_t displayMode;
    int whiteAnswer;
    bool skyPrinted;
    QRgb corner; // the printed picture's top-left pixel
  } cases[] = {
      {"faces, white background", 1, platform::kYes, false, qRgb(255, 255, 255)},
      {"wireframe, white background", 0, platform::kYes, false, qRgb(30, 30, 30)},
      {"faces, horizon kept", 1, platform::kNo, true, qRgb(230, 255, 255)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    platform::RecordedPrinting() = platform::PrintRecord();
    platform::DialogSeam::Reset();
    DisplayMode = c.displayMode;
    ShowHorizon = 1;
    ShowShadow = 1;
    ColourScheme = 0;
    FrameLinesOff = 0;
    Model &m = TheModel();
    m.Move(0, 0, 9000, 9300);
    const int viewW = m.medit.Width(), viewH = m.medit.Height();
    Run(Page::View, {platform::kYes, c.whiteAnswer}, 100);

    const auto pages = Pages();
    ASSERT_EQ(pages.size(), 1u);
    const QImage &printed = pages[0][0].picture;
    EXPECT_EQ(printed.pixel(0, 0), c.corner);
    // The print takes the smallest window's inside (459 x 437 pixels) less 47 x 53 pixels.
    EXPECT_EQ(printed.width(), 412);
    EXPECT_EQ(printed.height(), 384);
    // Somewhere the model is drawn (its faces are not the background).
    bool model = false;
    for (int x = 0; x < printed.width() && !model; ++x)
      model = printed.pixel(x, printed.height() / 2 - 20) != printed.pixel(0, 0);
    EXPECT_TRUE(model);
    EXPECT_EQ(Prompts(), (std::vector<QString>{QStringLiteral("画面を印刷しますか？"),
                                               QStringLiteral("背景を白くしますか？")}));

    EXPECT_EQ(ShowHorizon, 1);
    EXPECT_EQ(ShowShadow, 1);
    EXPECT_EQ(FrameLinesOff, 0);
    EXPECT_EQ(DisplayMode, c.displayMode);
    EXPECT_EQ(SuppressRedraw, 0);
    EXPECT_EQ(m.Width(), 9000);
    EXPECT_EQ(m.Height(), 9300);
    // The view fits the window as before and is drawn again on the after-print background.
    EXPECT_EQ(m.medit.Width(), viewW);
    EXPECT_EQ(m.medit.Height(), viewH);
    EXPECT_EQ(m.medit.BackColor(), platform::RGB(40, 30, 30));
  }
}

TEST_F(ViewPrinting, ViewPrintOnASmallestWindowLaysTheViewOutAgain) {
  Model &m = TheModel();
  m.Move(0, 0, 7000, 7300);
  const int viewW = m.medit.Width(), viewH = m.medit.Height();
  Run(Page::View, {platform::kYes, platform::kYes}, 100);
  ASSERT_EQ(Pages().size(), 1u);
  EXPECT_EQ(m.medit.Width(), viewW);
  EXPECT_EQ(m.medit.Height(), viewH);
}

// Every way of not printing: nothing reaches the printer, and the view and eyes prints give back
// what they changed.
TEST_F(ViewPrinting, DecliningOrCancellingPrintsNothing) {
  const struct {
    const char *name;
    Page page;
    std::vector<int> replies;
    int dialog; // 0 not reached, 1 Cancel button, 2 close box
  } cases[] = {
      {"view: no to the question", Page::View, {platform::kNo}, 0},
      {"view: Cancel", Page::View, {platform::kYes, platform::kNo}, 1},
      {"view: close box", Page::View, {platform::kYes, platform::kYes}, 2},
      {"eyes: no to the question", Page::Eyes, {platform::kNo}, 0},
      {"eyes: Cancel", Page::Eyes, {platform::kYes}, 1},
      {"eyes: close box", Page::Eyes, {platform::kYes}, 2},
      {"joint: Cancel", Page::Joint, {}, 1},
      {"joint: close box", Page::Joint, {}, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    platform::RecordedPrinting() = platform::PrintRecord();
    platform::DialogSeam::Reset();
    ShowHorizon = 1;
    ShowShadow = 1;
    FrameLinesOff = 0;
    CommonNetScale = 1;
    for (int r : c.replies)
      platform::DialogSeam::ScriptReply(r);
    if (c.dialog != 0)
      CancelPrintSize(c.dialog == 2);
    Click(c.page);
    EXPECT_TRUE(Pages().empty());
    EXPECT_EQ(platform::RecordedPrinting().cancelled, 0);
    EXPECT_EQ(PrSizeResult, 0);
    EXPECT_EQ(SuppressRedraw, 0);
    EXPECT_DOUBLE_EQ(CommonNetScale, 1);
    EXPECT_EQ(platform::DialogSeam::Unanswered(), 0);
    EXPECT_EQ(ShowHorizon, 1);
    EXPECT_EQ(ShowShadow, 1);
    EXPECT_EQ(FrameLinesOff, 0);
    if (c.page == Page::View && c.dialog == 0) {
      EXPECT_EQ(TheModel().medit.BackColor(), BackColour); // nothing was touched
    } else if (c.page != Page::Joint) {
      EXPECT_EQ(TheModel().medit.BackColor(), platform::RGB(40, 30, 30));
    }
    EXPECT_EQ(TheModel().Width(), kModelFirstWidth);
  }
}

TEST_F(ViewPrinting, EyesSheetIsTheEyesPictureOnWhiteAndTheViewIsLeftEmpty) {
  Run(Page::Eyes, {platform::kYes}, 80);
  const auto pages = Pages();
  ASSERT_EQ(pages.size(), 1u);
  const QImage &printed = pages[0][0].picture;
  const QImage eyes =
      platform::LoadPicture(QStringLiteral(KIREVO_SOURCE_DIR "/install/moyou/eyes.bmp"));
  ASSERT_FALSE(eyes.isNull());
  // The whole sheet fits the print's view picture.
  ASSERT_LE(eyes.width(), printed.width());
  ASSERT_LE(eyes.height(), printed.height());
  int differ = 0;
  for (int y = 0; y < eyes.height(); ++y)
    for (int x = 0; x < eyes.width(); ++x)
      differ += (printed.pixel(x, y) & 0xFFFFFF) != (eyes.pixel(x, y) & 0xFFFFFF);
  EXPECT_EQ(differ, 0);
  for (int y = eyes.height(); y < printed.height(); ++y)
    ASSERT_EQ(printed.pixel(0, y) & 0xFFFFFF, 0xFFFFFFu) << y;
  EXPECT_EQ(Prompts(), std::vector<QString>{QStringLiteral("目玉の絵を印刷しますか？")});
  // The background picture is gone and the view stays empty in the after-print colour.
  EXPECT_TRUE(TheModel().medit.Picture().isNull());
  EXPECT_EQ(ViewColours(), std::set<QRgb>{kAfterPrint});
}

TEST_F(ViewPrinting, EyesPictureMissingShowsMessage305AndPrintsNothing) {
  QTemporaryDir inst;
  ASSERT_TRUE(QDir(inst.path()).mkdir(QStringLiteral("moyou")));
  AppPath = inst.path();
  Click(Page::Eyes);
  EXPECT_TRUE(Pages().empty());
  EXPECT_EQ(Prompts(), std::vector<QString>{LookUpMessage(kMsgNoEyesPicture).boxText});
  EXPECT_EQ(ViewColours(), std::set<QRgb>{kAfterPrint});
  EXPECT_EQ(TheModel().Width(), kModelFirstWidth);
  EXPECT_EQ(SuppressRedraw, 0);

  // A file of that name that is no picture counts as missing too.
  platform::DialogSeam::Reset();
  QFile damaged(inst.path() + QStringLiteral("/moyou/eyes.bmp"));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("not a picture");
  damaged.close();
  Click(Page::Eyes);
  EXPECT_TRUE(Pages().empty());
  EXPECT_EQ(Prompts(), std::vector<QString>{LookUpMessage(kMsgNoEyesPicture).boxText});
}

TEST_F(ViewPrinting, JointPrintKeepsItsWindowHiddenAndLoaded) {
  Run(Page::Joint, {}, 100);
  ASSERT_TRUE(platform::IsLoaded<join>());
  join *first = &Thejoin();
  EXPECT_FALSE(first->Visible());
  EXPECT_EQ(first->ClientWidthPx(), kJoinInsideWidth);
  EXPECT_EQ(first->ClientHeightPx(), kJoinInsideHeight);
  Run(Page::Joint, {}, 60);
  EXPECT_EQ(&Thejoin(), first);
  EXPECT_FALSE(first->Visible());
  const auto pages = Pages();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0][0].picture, pages[1][0].picture);
  EXPECT_TRUE(Prompts().empty());
}

// The joint sheet keeps to the sixteen classic colours, on white, with something drawn in each
// of its six cells.
TEST_F(ViewPrinting, JointSheetIsSixSetsInSixteenColours) {
  platform::Bitmap sheet(kJointSheetWidth, kJointSheetHeight);
  DrawJointSheet(sheet);
  const std::set<QRgb> palette = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                  0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                  0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  const QImage &image = sheet.Image();
  int cellInk[3][2] = {};
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y) & 0xFFFFFF;
      ASSERT_TRUE(palette.count(c)) << x << "," << y;
      if (c != 0xFFFFFF && c != 0xC0C0C0)
        ++cellInk[std::min(y / 303, 2)][x / 369];
    }
  for (auto &row : cellInk) {
    EXPECT_GT(row[0], 0);
    // The smaller set takes less paper than the larger one.
    EXPECT_GT(row[0], row[1]);
    EXPECT_GT(row[1], 0);
  }
  EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(ViewPrinting, PrinterFailureShowsMessage4000AndRestores) {
  // A PDF file in a folder that does not exist cannot be written.
  UsePrinter(platform::PrinterKind::Pdf, QStringLiteral("/nonexistent-folder/x/view.pdf"));
  for (Page page : {Page::View, Page::Eyes, Page::Joint}) {
    SCOPED_TRACE(PageName(page));
    platform::DialogSeam::Reset();
    Run(page, YesAnswers(page), 100);
    const std::vector<QString> prompts = Prompts();
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.back(), LookUpMessage(kMsgPrinterProblem).boxText);
    EXPECT_FALSE(platform::Printer().DocumentOpen());
    EXPECT_EQ(SuppressRedraw, 0);
    EXPECT_EQ(TheModel().Width(), kModelFirstWidth);
  }
}

TEST_F(ViewPrinting, PrintMenuEntryNeedsAPartAndNoRunningJob) {
  JobRunning = 1;
  TheModel().PR_MENU.PerformClick();
  EXPECT_TRUE(Prompts().empty());
  EXPECT_TRUE(platform::DialogSeam::WindowsShown().empty());
  JobRunning = 0;
  platform::DialogSeam::ScriptModal([](platform::Form &menu) { menu.Unload(platform::kCloseBox); });
  TheModel().PR_MENU.PerformClick();
  EXPECT_EQ(platform::DialogSeam::WindowsShown(),
            std::vector<QString>{QStringLiteral("form:印刷")});
  EXPECT_TRUE(Prompts().empty());

  platform::DialogSeam::Reset();
  PartsTable(0, kPartSolid) = 0;
  TheModel().PR_MENU.PerformClick();
  EXPECT_EQ(Prompts(), std::vector<QString>{LookUpMessage(kMsgNoSolid).boxText});
  EXPECT_TRUE(platform::DialogSeam::WindowsShown().empty());
}

// The view printed into a real PDF file: one A4 page, the view in its top-left quarter.
TEST_F(ViewPrinting, ViewIntoAPdfFile) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
    GTEST_SKIP() << "poppler-utils is not installed";
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("view.pdf"));
  UsePrinter(platform::PrinterKind::Pdf, pdf);
  DisplayMode = 1;
  Run(Page::View, {platform::kYes, platform::kYes}, 100);
  ASSERT_TRUE(QFile::exists(pdf));
  testsupport::KeepOutput(pdf);

  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {pdf});
  ASSERT_TRUE(info.waitForFinished(-1));
  const QString text = QString::fromUtf8(info.readAllStandardOutput());
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("(A4)"))) << text.toStdString();

  const QString png = dir.filePath(QStringLiteral("view"));
  QProcess render;
  render.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"),
                QStringLiteral("-singlefile"), pdf, png});
  ASSERT_TRUE(render.waitForFinished(-1));
  const QImage page(png + QStringLiteral(".png"));
  ASSERT_FALSE(page.isNull());
  if (!qEnvironmentVariableIsEmpty("KIREVO_KEEP_PRINTS"))
    page.save(qEnvironmentVariable("KIREVO_KEEP_PRINTS") + QStringLiteral("/view_print.png"));
  // The model's faces (not white) appear in the top-left quarter and nowhere right of the middle
  // or below it.
  int topLeft = 0, elsewhere = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QRgb c = page.pixel(x, y);
      if (qRed(c) > 235 && qGreen(c) > 235 && qBlue(c) > 235)
        continue;
      (x < page.width() / 2 && y < page.height() / 2 ? topLeft : elsewhere)++;
    }
  EXPECT_GT(topLeft, 100);
  EXPECT_EQ(elsewhere, 0);
}

} // namespace
