// The paper-saving print job: the dry pass's sheets and placement codes for a set of net sizes,
// the questions before and between sheets, and saving the sheets as pictures.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QTimer>

#include "core/app_state.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "nets/net_pictures.h"
#include "nets/net_state.h"
#include "nets/part_net.h"
#include "nets/print_nets.h"
#include "nets/tmenu.h"
#include "platform/dialogs.h"
#include "print_fixture.h"
#include "support/grab.h"
#include "ui/guide_line.h"
#include "view/section_window.h"

namespace {

// One size table and the plan expected from it. Each inner list is a sheet, its nets in the order
// they are placed, as part index and placement code. The first net of a sheet has code 0, and the
// index is a position in `sizes`, so it stays with the part even when a larger part is placed
// earlier.
struct PlanCase {
  const char *name;
  std::vector<std::pair<int, int>> sizes; // MaxX, MaxY of parts 0, 1, ...
  std::vector<std::vector<SheetNet>> sheets;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PlanCase. A failing case is then shown by its name, not as a dump of bytes.
void PrintTo(const PlanCase &c, std::ostream *os) { *os << c.name; }

class SheetPlan : public testing::TestWithParam<PlanCase> {};

TEST_P(SheetPlan, DryPassPlacesTheNetsBySize) {
  partfix::ResetAll();
  NetCaptionBand = 0;
  // PlanSheetsBySize is given no number of parts, so sizes left in the slots after the case's own
  // parts could come out as extra nets. Zero marks a slot as having no net, while even a 5 x 5 net
  // must be placed.
  for (int p = 0; p < kModelParts; ++p)
    PartNetExtents.MaxX[p] = PartNetExtents.MaxY[p] = 0;
  const PlanCase &c = GetParam();
  for (size_t p = 0; p < c.sizes.size(); ++p) {
    PartNetExtents.MaxX[static_cast<int>(p)] = static_cast<int16_t>(c.sizes[p].first);
    PartNetExtents.MaxY[static_cast<int>(p)] = static_cast<int16_t>(c.sizes[p].second);
  }
  // A page of 400 x 600 pixels: its halves are 200 and 300.
  EXPECT_EQ(PlanSheetsBySize(400, 600, 1.0), c.sheets);
  // The checks above are EXPECT and not ASSERT, so this line is reached after a mismatch too and
  // the sizes don't stay behind for the next test.
  partfix::ResetAll();
}

// Worked for the 400 x 600 page: four nets of 150 x 250 fit its quarters of 200 x 300 and get the
// codes 0, 2, 1 and 3. A first net 250 wide reaches past the half at 200, so the net beside it
// carries that width, 250, in place of code 1. Nets 500 high leave no room below them, so the
// second of them takes code 1, and the third net, though small, opens a sheet.
const PlanCase kPlans[] = {
    {"four_small_nets_share_a_sheet",
     {{150, 250}, {150, 250}, {150, 250}, {150, 250}},
     {{{0, 0}, {1, 2}, {2, 1}, {3, 3}}}},
    {"a_fifth_opens_the_next_sheet",
     {{150, 250}, {150, 250}, {150, 250}, {150, 250}, {150, 250}},
     {{{0, 0}, {1, 2}, {2, 1}, {3, 3}}, {{4, 0}}}},
    {"the_largest_opens_the_sheet", {{100, 100}, {150, 250}}, {{{1, 0}, {0, 2}}}},
    {"beside_a_wide_net",
     {{250, 250}, {100, 100}, {100, 100}, {100, 100}},
     {{{0, 0}, {1, 2}, {2, 250}, {3, 3}}}},
    {"a_tall_net_takes_the_right_half",
     {{150, 500}, {150, 500}, {100, 100}},
     {{{0, 0}, {1, 1}}, {{2, 0}}}},
    {"a_wide_and_tall_net_keeps_its_sheet", {{350, 500}, {100, 100}}, {{{0, 0}}, {{1, 0}}}},
    // A net too small to count opens no sheet while a larger one waits, but is never left out.
    {"a_net_of_no_area_goes_beside_another", {{100, 100}, {5, 5}}, {{{0, 0}, {1, 2}}}},
    {"a_net_of_no_area_opens_the_last_sheet",
     {{395, 500}, {5, 5}, {100, 100}},
     {{{0, 0}}, {{2, 0}, {1, 2}}}},
    {"a_net_of_no_area_alone_is_printed", {{5, 5}}, {{{0, 0}}}},
};

INSTANTIATE_TEST_SUITE_P(Sizes, SheetPlan, testing::ValuesIn(kPlans),
                         [](const testing::TestParamInfo<PlanCase> &info) {
                           // The name becomes part of the test's name, so it must be unique in the
                           // table and made of letters, digits and underscores only.
                           return std::string(info.param.name);
                         });

class PaperSaving : public testing::Test {
protected:
  void SetUp() override {
    printfix::Reset();
    // Zero selects the job that packs several nets on a sheet; with 1 PrintAllNets prints one net
    // a page.
    PaperSavingOff = 0;
  }
  void TearDown() override { printfix::TearDown(); }
};

TEST_F(PaperSaving, OnePartIsOneSheetWithoutQuestionsBetween) {
  partfix::AddPart(0, 1, printfix::kCube, 20, QStringLiteral("a"));
  // The answers are queued before the call because PrintAllNets asks its questions and returns
  // only when the job is over.
  printfix::AnswerPrintSizeWithOk();
  platform::DialogSeam::ScriptReply(platform::kYes);
  PrintAllNets();
  EXPECT_EQ(printfix::Prompts(), (std::vector<QString>{"最大で 1枚印刷します。"}));
  ASSERT_EQ(platform::RecordedPrinting().documents.size(), 1u);
  EXPECT_EQ(platform::RecordedPrinting().documents[0].size(), 1u);
  EXPECT_EQ(NetSheetNumber, 1);
  // The flags that mark a running job must be back at zero, or later code would take the job as
  // still going on.
  EXPECT_EQ(JobRunning, 0);
  EXPECT_EQ(NetBatchMode, 0);
}

TEST_F(PaperSaving, DrawnSheetsHoldMoreNetsAndTheSavedPaperIsReported) {
  printfix::ThreeCubes();
  printfix::AnswerPrintSizeWithOk();
  platform::DialogSeam::ScriptReply(platform::kYes);
  PrintAllNets();
  // The question gives the upper limit, one sheet for each net, so it says 3 although the packing
  // needs only 2.
  EXPECT_EQ(printfix::Prompts(), (std::vector<QString>{"最大で 3枚印刷します。"}));
  // Printing continuously: one document, a new page between the sheets.
  ASSERT_EQ(platform::RecordedPrinting().documents.size(), 1u);
  EXPECT_EQ(platform::RecordedPrinting().documents[0].size(), 2u);
  EXPECT_EQ(GuideLabel(), "　☆印刷に使う紙 3枚を 2枚に節約できました...");
}

TEST_F(PaperSaving, QuestionsBeforeAndBetweenSheets) {
  struct Case {
    const char *name;
    bool hexagons; // two sheets either way; otherwise three cubes on two sheets
    uint8_t continuous;
    // One reply for each entry of `prompts`, in the same order; the print size form is answered
    // apart from these.
    std::vector<int> replies;
    std::vector<QString> prompts;
    size_t pages;
    QString guide;
  };
  const QString count3 = "最大で 3枚印刷します。", count2 = "最大で 2枚印刷します。";
  // The texts are compared exactly: the skip question before the first sheet has no space before
  // its number, the one between sheets has one.
  const QString skipFirst = "１つとばして次の2枚目に進みますか？";
  const QString second = " 2枚目を印刷しますか？", stop = "印刷を中止しますか？";
  const QString stopped = "　中止しました。"; // the guide line's form of guide 12
  const QString saved = "　☆印刷に使う紙 3枚を 2枚に節約できました...";
  // The question about stopping depends on the counted maximum, not on the sheets really needed.
  // Three cubes count as 3, so No to sheet 2 still leads to it; two hexagons count as 2, so No to
  // sheet 2 ends the job without it.
  const Case cases[] = {
      {"skip a later sheet",
       false,
       0,
       {platform::kYes, platform::kNo, platform::kNo, platform::kYes},
       {count3, second, stop, "１つとばして次の 3枚目に進みますか？"},
       1,
       saved},
      {"cancel at the count", false, 0, {platform::kCancel}, {count3}, 0, stopped},
      {"no at the count, no skip",
       false,
       0,
       {platform::kNo, platform::kNo},
       {count3, skipFirst},
       0,
       stopped},
      // The skipped first sheet's nets count as done, and the second is asked for although
      // printing is continuous.
      {"skip the first sheet",
       false,
       1,
       {platform::kNo, platform::kYes, platform::kYes},
       {count3, skipFirst, second},
       1,
       saved},
      {"stop between sheets",
       false,
       0,
       {platform::kYes, platform::kNo, platform::kYes},
       {count3, second, stop},
       1,
       stopped},
      {"no for the last counted sheet stops at once",
       true,
       0,
       {platform::kYes, platform::kNo},
       {count2, second},
       1,
       stopped},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole test, so each case has to restore the starting state itself.
    printfix::Reset();
    PaperSavingOff = 0;
    ContinuousPrint = c.continuous;
    if (c.hexagons)
      printfix::TwoDeepHexagons();
    else
      printfix::ThreeCubes();
    platform::DialogSeam::Reset();
    printfix::AnswerPrintSizeWithOk();
    for (int reply : c.replies)
      platform::DialogSeam::ScriptReply(reply);
    PrintAllNets();
    EXPECT_EQ(printfix::Prompts(), c.prompts) << printfix::Prompts().back().toStdString();
    EXPECT_EQ(printfix::RecordedPages().size(), c.pages);
    EXPECT_EQ(GuideLabel().toStdString(), c.guide.toStdString());
    // The case that skips the first sheet is asked about the second in spite of a 1 here, and the
    // user's setting must survive that.
    EXPECT_EQ(ContinuousPrint, c.continuous) << "continuous printing has its old value";
  }
}

TEST_F(PaperSaving, SavingToFilesWritesNumberedPicturesAndAsksWithItsVerb) {
  const QString dir = testsupport::ScratchDir(QStringLiteral("net_pictures_job"));
  // The scratch folder may hold pictures of an earlier run, which would spoil the exact list of
  // files checked below.
  for (const QString &f : QDir(dir).entryList(QDir::Files))
    QFile::remove(dir + "/" + f);
  printfix::TwoDeepHexagons();
  SaveNetsToFile = 1;
  platform::DialogSeam::ScriptReply(platform::kOk); // "印刷はされずファイルとして保存されます"
  printfix::AnswerPrintSizeWithOk();
  platform::DialogSeam::ScriptReply(platform::kYes);
  // The sheet number goes in before the extension, so net.bmp gives net1.bmp and net2.bmp, each
  // with a JPEG of the same name.
  platform::DialogSeam::ScriptText(dir + "/net.bmp");
  PrintAllNets();
  EXPECT_EQ(printfix::Prompts(), (std::vector<QString>{"印刷はされずファイルとして保存されます",
                                                       "最大で 2枚保存します。"}));
  EXPECT_EQ(QDir(dir).entryList(QDir::Files),
            (QStringList{"net1.bmp", "net1.jpg", "net2.bmp", "net2.jpg"}));
  QFile bmp(dir + "/net1.bmp");
  ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
  // Byte 28 of a BMP file is the low byte of its bits per pixel; the 30 bytes read just cover that
  // field.
  EXPECT_EQ(static_cast<uint8_t>(bmp.read(30).at(28)), 32) << "the screen's depth";
  EXPECT_FALSE(QImage(dir + "/net2.jpg").isNull());
  EXPECT_TRUE(platform::RecordedPrinting().documents.empty());
}

} // namespace

namespace {

TEST_F(PaperSaving, EscapeDuringASheetAsksAndCancelsTheDocument) {
  printfix::ThreeCubes();
  TheCT().Show();
  bool sent = false;
  QTimer press;
  press.setInterval(0);
  // PrintAllNets doesn't return until the job ends, so the key has to come from a timer that fires
  // while the job handles events. With interval 0 it fires at each chance, and the conditions pick
  // the moment.
  QObject::connect(&press, &QTimer::timeout, [&] {
    // The printing pass has begun: Escape in one of the program's windows.
    if (sent || ProgressTotal == 0 || NetBatchMode != 2)
      return;
    // Set before the key is sent, because the question that Escape raises may let the timer fire
    // again, which would send a second Escape.
    sent = true;
    QTest::keyClick(TheCT().Window(), Qt::Key_Escape);
  });
  press.start();
  printfix::AnswerPrintSizeWithOk();
  platform::DialogSeam::ScriptReply(platform::kYes);
  // The first Yes accepts the count, this second one confirms stopping.
  platform::DialogSeam::ScriptReply(platform::kYes);
  PrintAllNets();
  EXPECT_TRUE(sent);
  EXPECT_EQ(printfix::Prompts(),
            (std::vector<QString>{"最大で 3枚印刷します。", "印刷を中止しますか？"}));
  // A cancelled document is counted in `cancelled` and doesn't appear among the finished ones.
  EXPECT_TRUE(platform::RecordedPrinting().documents.empty());
  EXPECT_EQ(platform::RecordedPrinting().cancelled, 1);
  EXPECT_EQ(GuideLabel(), "　中止しました。");
}

} // namespace

namespace {

TEST_F(PaperSaving, PrintingContinuouslyEndsADocumentAfterEveryThirdSheet) {
  // Each of these nets fills a sheet of its own, so four parts give four sheets, one more than a
  // document takes.
  for (int p = 0; p < 4; ++p)
    partfix::AddPart(p, p + 1, netfix::RegularOutline(6, 40), 60, QString(QChar(u'a' + p)));
  printfix::AnswerPrintSizeWithOk();
  platform::DialogSeam::ScriptReply(platform::kYes);
  PrintAllNets();
  EXPECT_EQ(printfix::Prompts(), (std::vector<QString>{"最大で 4枚印刷します。"}));
  std::vector<size_t> pages;
  for (const auto &doc : platform::RecordedPrinting().documents)
    pages.push_back(doc.size());
  // Four sheets split as 3 + 1: the third closes the first document and the fourth opens another.
  EXPECT_EQ(pages, (std::vector<size_t>{3, 1}));
}

TEST_F(PaperSaving, EnlargementMultipliesTheCountInTheQuestion) {
  printfix::ThreeCubes();
  // The count grows by the factor itself: 3 nets x 4 = 12. Cancelling at the question is enough
  // here, since only its text is checked.
  GiantPrintFactor = 4;
  printfix::AnswerPrintSizeWithOk();
  platform::DialogSeam::ScriptReply(platform::kCancel);
  PrintAllNets();
  EXPECT_EQ(printfix::Prompts(), (std::vector<QString>{"最大で 12枚印刷します。"}));
}

} // namespace
