// Printing a drawn net page: the fit to the paper, the tiles of the 2 x 2 and 4 x 4 enlargements,
// the blank square for the finished-model picture, and a printer that fails.
#include <gtest/gtest.h>

#include "core/settings.h"
#include "nets/net_page.h"
#include "nets/print_page.h"
#include "platform/dialogs.h"
#include "platform/picture.h"
#include "print_fixture.h"
#include "view/section_window.h"

namespace {

constexpr int kBlack = platform::RGB(0, 0, 0);
constexpr int kWhite = platform::RGB(255, 255, 255);

class PrintPage : public testing::Test {
protected:
  void SetUp() override {
    printfix::Reset();
    SetNetPage(&page_);
    page_.Cls();
    PaperSavingOff = 1;
  }
  void TearDown() override {
    SetNetPage(nullptr);
    printfix::TearDown();
  }
  platform::Bitmap page_{200, 292};
};

struct TileCase {
  const char *name;
  int factor;
  QRect dark; // filled black on the page
  std::vector<QRectF> sources;
  size_t pages;
};

TEST_F(PrintPage, EnlargementsPrintTheirTilesOnePerPage) {
  const double tw = 750, th = 1095; // a quarter of the page's 3000 x 4380 twips
  std::vector<QRectF> upperTiles;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c)
      upperTiles.emplace_back(tw * c, th * r, tw, th);
  const TileCase cases[] = {
      {"one sheet", 0, QRect(10, 10, 5, 5), {QRectF(0, 0, 3000, 4380)}, 1},
      {"2 x 2",
       4,
       QRect(10, 10, 5, 5),
       {QRectF(0, 0, 1500, 2190), QRectF(1500, 0, 1500, 2190), QRectF(0, 2190, 1500, 2190),
        QRectF(1500, 2190, 1500, 2190)},
       4},
      // A blank lower half leaves out its eight tiles; the new page after the last printed tile
      // stays.
      {"4 x 4, lower half blank", 16, QRect(0, 0, 200, 146), upperTiles, 9},
      {"4 x 4, only the last tile drawn",
       16,
       QRect(180, 280, 1, 1),
       {QRectF(tw * 3, th * 3, tw, th)},
       1},
  };
  for (const TileCase &c : cases) {
    SCOPED_TRACE(c.name);
    platform::SetPrintersForTest({});
    printfix::UsePrinter(platform::PrinterKind::Recording);
    page_.Cls();
    page_.Line(c.dark.left(), c.dark.top(), c.dark.right(), c.dark.bottom(), kBlack,
               platform::LineKind::FilledBox);
    GiantPrintFactor = static_cast<int16_t>(c.factor);
    ASSERT_EQ(PrintNetPage(), 0);
    const platform::PrintRecord &rec = platform::RecordedPrinting();
    ASSERT_EQ(rec.documents.size(), 1u) << "one document a page when paper saving is off";
    const std::vector<platform::PrintPage> &pages = rec.documents[0];
    EXPECT_EQ(pages.size(), c.pages);
    std::vector<QRectF> sources;
    const platform::PrinterObject &printer = platform::Printer();
    const float f = std::min(static_cast<float>(printer.ScaleWidth() / 3000.0),
                             static_cast<float>(printer.ScaleHeight() / 4380.0)) *
                    0.95f;
    for (const platform::PrintPage &p : pages)
      for (const platform::PrintStep &step : p) {
        if (step.kind != platform::PrintStep::Picture)
          continue;
        sources.push_back(step.source);
        EXPECT_EQ(step.dest, QRectF(0, 0, 3000.0 * f, 4380.0 * f)) << "every tile fills the paper";
      }
    EXPECT_EQ(sources, c.sources);
  }
}

TEST_F(PrintPage, FitFollowsTheNarrowerRatioAndTheQuality) {
  platform::PrinterObject &printer = platform::Printer();
  printer.SetOrientation(platform::kLandscape); // wider than tall: the height decides
  PrintQualityWidth = 11000;
  ASSERT_EQ(PrintNetPage(), 0);
  const std::vector<platform::PrintPage> pages = printfix::RecordedPages();
  const platform::PrintStep &step = pages.at(0).at(1);
  const float f = static_cast<float>(printer.ScaleHeight() / 4380.0) * 0.93f;
  EXPECT_EQ(step.dest, QRectF(0, 0, 3000.0 * f, 4380.0 * f));
}

TEST(StampSquare, TheLargerBlankSquareAtTheBottomWinsTheLeftOneOnATie) {
  struct Case {
    const char *name;
    std::vector<QPoint> dark;
    StampSquare expected;
  };
  // A page of 400 x 300: the squares stand on row 292, at x 0 or at the middle, 200.
  const Case cases[] = {
      {"blank page", {}, {0, 200}},
      // The middle square reaches the page's right edge only up to side 190.
      {"left corner taken", {{0, 292}}, {200, 190}},
      {"left square only 90 high", {{10, 192}}, {200, 190}},
      {"both narrowed, the left larger", {{10, 192}, {210, 252}}, {0, 90}},
      {"odd columns are not read", {{1, 292}}, {0, 200}},
      {"nothing blank", {{0, 292}, {200, 292}}, {0, 0}},
      // A column 150 high at offset 180 stops the left squares from 180 up; the middle's column
      // at offset 190 is taken at the bottom.
      {"far columns narrow both sides", {{180, 142}, {390, 292}}, {200, 180}},
      {"far columns narrow both, the left less", {{180, 142}, {390, 292}, {300, 200}}, {0, 170}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    platform::Bitmap page(400, 300);
    for (const QPoint &p : c.dark)
      page.SetPixel(p.x(), p.y(), kBlack);
    const StampSquare got = FindStampSquare(page);
    EXPECT_EQ(got.x0, c.expected.x0);
    EXPECT_EQ(got.side, c.expected.side);
  }
}

TEST_F(PrintPage, FinishedPictureIsStampedOnlyOnPackedSheetsOfOnePage) {
  struct Case {
    const char *name;
    int savingOff, finished, factor;
    bool stamped;
  };
  const Case cases[] = {
      {"packed sheet", 0, 1, 0, true},
      {"one net a page", 1, 1, 0, false},
      {"finished picture off", 0, 0, 0, false},
      {"2 x 2 enlargement", 0, 1, 4, false},
  };
  TheCT().Picture.SetBackColor(platform::RGB(255, 0, 0));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    page_.Cls();
    PaperSavingOff = static_cast<int16_t>(c.savingOff);
    PrintFinishedPicture = static_cast<int16_t>(c.finished);
    GiantPrintFactor = static_cast<int16_t>(c.factor);
    ASSERT_EQ(PrintNetPage(), 0);
    platform::Printer().KillDoc();
    // The 200-pixel square stands on row 284 at the left edge.
    EXPECT_EQ(page_.GetPixel(100, 184), c.stamped ? platform::RGB(255, 0, 0) : kWhite);
  }
}

TEST_F(PrintPage, AFailedPageIsReportedAndItsDocumentCancelled) {
  printfix::UsePrinter(platform::PrinterKind::Pdf, QStringLiteral("/no/such/folder/nets.pdf"));
  platform::DialogSeam::ScriptReply(platform::kOk);
  EXPECT_EQ(PrintNetPage(), -1);
  EXPECT_FALSE(platform::Printer().DocumentOpen());
  ASSERT_EQ(printfix::Prompts().size(), 1u);
  EXPECT_EQ(printfix::Prompts()[0], "プリンタ関係の問題");

  // Paper saving leaves the document open for the job; a failure still cancels it.
  PaperSavingOff = 0;
  platform::Printer().Print(QString());
  printfix::UsePrinter(platform::PrinterKind::Recording);
  ASSERT_EQ(PrintNetPage(), 0);
  EXPECT_TRUE(platform::Printer().DocumentOpen());
  EXPECT_TRUE(platform::Printer().EndDoc());
  EXPECT_EQ(printfix::RecordedPages().size(), 1u);
}

} // namespace
