// Printing from the print menu: one net per page into a PDF a user can print, the sheets question
// and the questions between pages, the print-size dialog's text entry and its close box, and the
// browse loop of the net window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMainWindow>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <set>
#include <string>

#include "core/app_state.h"
#include "core/model_file_image.h"
#include "core/model_store.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "nets/net_state.h"
#include "nets/part_net.h"
#include "nets/pr_size.h"
#include "nets/ten1.h"
#include "nets/tmenu.h"
#include "platform/basic.h"
#include "platform/dialogs.h"
#include "print_fixture.h"
#include "support/grab.h"
#include "view/model_window.h"
#include "view/section_window.h"

namespace {

class PrintRun : public testing::Test {
protected:
  void SetUp() override { printfix::Reset(); }
  void TearDown() override { printfix::TearDown(); }
};

TEST_F(PrintRun, OneNetPerPageGivesAPdfOfTwoA4PagesWithTheNets) {
  const QString dir = testsupport::ScratchDir(QStringLiteral("print_run_pdf"));
  const QString pdf = dir + QStringLiteral("/nets.pdf");
  QFile::remove(pdf);
  printfix::UsePrinter(platform::PrinterKind::Pdf, pdf);
  partfix::AddPart(0, 1, printfix::kCube, 20, QStringLiteral("さいころ"));
  partfix::AddPart(1, 2, printfix::kLongBox, 30, QStringLiteral("はこ"));
  PaperSavingOff = 1;
  NetSheetNumber = 7; // left over from an earlier job
  printfix::AnswerPrintSizeWithOk();
  platform::DialogSeam::ScriptReply(platform::kOk); // " 2枚印刷します。"
  PrintAllNets();
  EXPECT_EQ(printfix::Prompts(), (std::vector<QString>{" 2枚印刷します。"}));
  EXPECT_EQ(NetSheetNumber, 2) << "each page's caption has its own sheet number";
  EXPECT_EQ(NetPageNumber, 2);
  EXPECT_EQ(NetPageCount, 2);
  EXPECT_EQ(JobRunning, 0);

  const QString info = printfix::Run("pdfinfo", {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\b"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595 x 842 pts")))
      << info.toStdString();
  printfix::Run("pdftoppm", {"-png", "-r", "50", pdf, dir + "/page"});
  for (const char *name : {"/page-1.png", "/page-2.png"}) {
    SCOPED_TRACE(name);
    const QImage page(dir + name);
    ASSERT_FALSE(page.isNull());
    // The faces' fill and the dark fold lines are on the page; its lower right corner is paper.
    EXPECT_GT(printfix::CountNear(page, qRgb(190, 205, 205)), 100);
    EXPECT_EQ(page.pixel(page.width() - 2, page.height() - 2), qRgb(255, 255, 255));
  }
}

// The PDF of a print run carries the model's name as its title: its title, else the name it was
// saved under, or the program's name alone.
TEST_F(PrintRun, ThePdfIsTitledAfterTheModel) {
  struct Case {
    const char *title, *name, *expected;
  } cases[] = {
      {"赤い車", "akai", "KIREVO - 赤い車"}, {"", "akai", "KIREVO - akai"}, {"", "", "KIREVO"}};
  const QString dir = testsupport::TestScratch();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.expected);
    printfix::Reset();
    platform::DialogSeam::Reset();
    const QString pdf = dir + QStringLiteral("/titled.pdf");
    QFile::remove(pdf);
    printfix::UsePrinter(platform::PrinterKind::Pdf, pdf);
    partfix::AddPart(0, 1, printfix::kCube, 20, QStringLiteral("さいころ"));
    ModelText1 = QString::fromUtf8(c.title);
    ModelName = QString::fromUtf8(c.name);
    PaperSavingOff = 1;
    printfix::AnswerPrintSizeWithOk();
    platform::DialogSeam::ScriptReply(platform::kOk); // " 1枚印刷します。"
    PrintAllNets();
    ModelText1.clear();
    ModelName.clear();
    const QString info = printfix::Run("pdfinfo", {pdf});
    EXPECT_EQ(printfix::PdfTitle(info), QString::fromUtf8(c.expected)) << info.toStdString();
  }
}

TEST_F(PrintRun, QuestionsBetweenPagesStopTheJob) {
  partfix::AddPart(0, 1, printfix::kCube, 20, QStringLiteral("a"));
  partfix::AddPart(1, 2, printfix::kCube, 25, QStringLiteral("b"));
  partfix::AddPart(2, 3, printfix::kCube, 30, QStringLiteral("c"));
  PaperSavingOff = 1;
  ContinuousPrint = 0;
  printfix::AnswerPrintSizeWithOk();
  for (int reply :
       {platform::kOk, platform::kNo, platform::kNo, platform::kYes, platform::kNo, platform::kYes})
    platform::DialogSeam::ScriptReply(reply);
  PrintAllNets();
  EXPECT_EQ(printfix::Prompts(),
            (std::vector<QString>{" 3枚印刷します。", "次を印刷しますか？\r 2/ 3",
                                  "印刷を中止しますか？", "次を印刷しますか？\r 2/ 3",
                                  "次を印刷しますか？\r 3/ 3", "印刷を中止しますか？"}));
  // One document a page, and the stop after the second.
  EXPECT_EQ(platform::RecordedPrinting().documents.size(), 2u);
}

TEST_F(PrintRun, CancellingTheSheetsQuestionPrintsNothing) {
  partfix::AddPart(0, 1, printfix::kCube, 20, QStringLiteral("a"));
  PaperSavingOff = 1;
  GiantPrintFactor = 4;
  printfix::AnswerPrintSizeWithOk();
  platform::DialogSeam::ScriptReply(platform::kCancel);
  PrintAllNets();
  EXPECT_EQ(printfix::Prompts(), (std::vector<QString>{" 4枚印刷します。"}));
  EXPECT_TRUE(platform::RecordedPrinting().documents.empty());
  EXPECT_EQ(JobRunning, 0);
}

TEST_F(PrintRun, TheCloseBoxCancelsThePrintSizeDialog) {
  partfix::AddPart(0, 1, printfix::kCube, 20, QStringLiteral("a"));
  PaperSavingOff = 1;
  printfix::AnswerPrintSizeWithCloseBox();
  PrintAllNets();
  EXPECT_TRUE(printfix::Prompts().empty());
  EXPECT_TRUE(platform::RecordedPrinting().documents.empty());
  EXPECT_EQ(PrintSizeCancelled, 1);
  EXPECT_EQ(JobRunning, 0);

  // A caller that only wants a scale learns of the cancel too.
  PrSizeResult = 1;
  printfix::AnswerPrintSizeWithCloseBox();
  ThePr_Size().Show(1);
  EXPECT_EQ(PrSizeResult, 99);
}

TEST(PrintSizeText, TypedScalesAreHeldInsideTheBar) {
  struct Case {
    const char *text;
    int min, max, expected;
  };
  const Case cases[] = {
      {"１２０", 60, 150, 120}, {"120", 60, 110, 110},  {"12345", 60, 150, 100},
      {"30", 20, 150, 100},     {"9e99", 60, 150, 150}, {"7E1", 60, 150, 70},
      {"abc", 60, 150, 100},    {" ", 60, 150, 100},    {"60", 70, 150, 70},
      {"75.5", 60, 150, 76},    {"-5", 60, 150, 100},   {"&H64", 60, 150, 100},
      {"&H50", 60, 150, 80},    {"&o77", 60, 150, 63},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TypedPrintScale(QString::fromUtf8(c.text), c.min, c.max), c.expected);
  }
}

TEST_F(PrintRun, EnterInTheTextSetsTheBarAndTheOutline) {
  CommonNetScale = 1.37;
  PresetPrintSize();
  Pr_Size &d = ThePr_Size();
  EXPECT_EQ(d.Pbar.Min(), 68);
  EXPECT_EQ(d.Pbar.Max(), 136);
  EXPECT_EQ(d.Pbar.Value(), 136);
  EXPECT_EQ(d.Text1.Text(), " 136");
  d.Text1.SetText(QStringLiteral("１００"));
  int key = platform::kKeyReturn;
  d.Text1.KeyPress(key);
  EXPECT_EQ(d.Pbar.Value(), 100);
  EXPECT_EQ(d.Text1.Text(), " 100");
  // The outline is drawn for 100 of 136: red at its right edge, white beyond it.
  const int w =
      static_cast<int>(platform::RoundHalfEven((d.Picture1.ScaleWidth() - 2) * 100 / 136.0));
  EXPECT_EQ(d.Picture1.GetPixel(w - 1, 5), platform::RGB(255, 0, 0));
  EXPECT_EQ(d.Picture1.GetPixel(w + 1, 5), platform::RGB(255, 255, 255));
}

// Plays the user in the net window: at each shown net, records the part and page and sends the
// next command of the list.
class NetViewScript {
public:
  explicit NetViewScript(std::vector<uint8_t> commands) : commands_(std::move(commands)) {
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Step(); });
    timer_.start();
  }
  std::vector<std::pair<int, int>> shown; // part, page

private:
  void Step() {
    if (NetViewCommand != 0 || !Theten1().Visible())
      return;
    if (next_ >= commands_.size()) {
      NetViewCommand = 255;
      return;
    }
    shown.emplace_back(NetViewPart, NetPageNumber);
    NetViewCommand = commands_[next_++];
  }
  std::vector<uint8_t> commands_;
  size_t next_ = 0;
  QTimer timer_;
};

TEST_F(PrintRun, BrowsingWrapsAroundBothWays) {
  partfix::AddPart(0, 1, printfix::kCube, 20, QStringLiteral("a"));
  partfix::AddPart(2, 2, printfix::kCube, 25, QStringLiteral("b"));
  partfix::AddPart(3, 3, printfix::kCube, 30, QStringLiteral("c"));
  // next, next, next (back to the first), previous (to the last), start face changed, close.
  NetViewScript script({1, 1, 1, 2, 7, 255});
  BrowseNets();
  EXPECT_EQ(script.shown,
            (std::vector<std::pair<int, int>>{{0, 1}, {2, 2}, {3, 3}, {0, 1}, {3, 3}, {3, 3}}));
  EXPECT_EQ(Theten1().Caption(), "展開図");
  EXPECT_EQ(NetBatchMode, 0);
}

TEST_F(PrintRun, BrowsingStopsPastPart49) {
  partfix::AddPart(49, 1, printfix::kCube, 20, QStringLiteral("a"));
  partfix::AddPart(51, 2, printfix::kCube, 25, QStringLiteral("b"));
  platform::DialogSeam::ScriptReply(platform::kOk);
  NetViewScript script({1});
  BrowseNets();
  EXPECT_EQ(script.shown, (std::vector<std::pair<int, int>>{{49, 1}}));
  EXPECT_EQ(printfix::Prompts(),
            (std::vector<QString>{"！展開異常発生！強制終了してください。すいません"}));
}

TEST_F(PrintRun, PrintingTheShownNetPrintsItAloneAndSaysSo) {
  partfix::AddPart(0, 1, printfix::kCube, 20, QStringLiteral("a"));
  partfix::AddPart(1, 2, printfix::kCube, 25, QStringLiteral("b"));
  platform::DialogSeam::ScriptReply(platform::kYes); // "印刷しますか？"
  printfix::AnswerPrintSizeWithOk();
  platform::DialogSeam::ScriptReply(platform::kOk); // "印刷を開始しました..."
  NetViewScript script({2, 3});                     // previous (to part 1), print it
  BrowseNets();
  EXPECT_EQ(printfix::Prompts(), (std::vector<QString>{"印刷しますか？", "印刷を開始しました..."}));
  ASSERT_EQ(printfix::RecordedPages().size(), 1u);
  EXPECT_EQ(script.shown.back(), (std::pair<int, int>{1, 2}));
  EXPECT_EQ(PaperSavingOff, 0) << "paper saving is put back";
}

TEST_F(PrintRun, ACancelledPrintOfTheShownNetSaysNothingBegan) {
  partfix::AddPart(0, 1, printfix::kCube, 20, QStringLiteral("a"));
  platform::DialogSeam::ScriptReply(platform::kYes); // "印刷しますか？"
  printfix::AnswerPrintSizeWithCloseBox();
  NetViewScript script({3});
  BrowseNets();
  EXPECT_EQ(printfix::Prompts(), (std::vector<QString>{"印刷しますか？"}));
  EXPECT_TRUE(printfix::RecordedPages().empty());
}

} // namespace

namespace {

TEST_F(PrintRun, PackedSheetsCarryThePictureOfTheFinishedModel) {
  const QString dir = testsupport::ScratchDir(QStringLiteral("print_run_finished"));
  printfix::UsePrinter(platform::PrinterKind::PngPages, dir);
  printfix::ThreeCubes();
  ShowModelWindow();
  PaperSavingOff = 0;
  printfix::AnswerPrintSizeWithOk();
  platform::DialogSeam::ScriptReply(platform::kYes);
  PrintAllNets();
  // The model is drawn with its faces over the light grey of the finished picture.
  const QImage finished = TheCT().Picture.ImageCopy();
  EXPECT_GT(printfix::CountNear(finished, qRgb(237, 237, 237)), 100);
  EXPECT_LT(printfix::CountNear(finished, qRgb(237, 237, 237)),
            finished.width() * finished.height() - 100);
  EXPECT_EQ(QDir(dir).entryList({"*.png"}).size(), 2);
  EXPECT_EQ(DisplayMode, 1) << "the model window shows faces after the job";
  UnloadModelWindow();
}

// The model window through a packed print: where the job asks (the size dialog, the question)
// the windows are enabled, as the idle state leaves them; the busy state disables the window
// itself, so that no control of it changes its enabled state but the angle buttons, which the
// drawing with patterns of the finished picture locks and its end gives back.
TEST_F(PrintRun, TheWindowsControlsChangeOnlyForTheirOwnLock) {
  printfix::ThreeCubes();
  ShowModelWindow();
  PaperSavingOff = 0;
  DisplayMode = 1;
  Model &model = *LoadedModelWindow();
  struct Change {
    QObject *widget;
    bool enabled;
    int displayMode;
    bool operator==(const Change &) const = default;
  };
  // The changes of the window's controls (a button's caption labels follow their button).
  class Recorder : public QObject {
  public:
    explicit Recorder(const Model &model) {
      for (const platform::Control *c : model.Controls())
        if (c->Widget())
          controls_.insert(c->Widget());
      qApp->installEventFilter(this);
    }
    ~Recorder() override { qApp->removeEventFilter(this); }
    std::vector<Change> changes;

  protected:
    bool eventFilter(QObject *o, QEvent *e) override {
      if (e->type() == QEvent::EnabledChange && controls_.count(o))
        changes.push_back({o, static_cast<QWidget *>(o)->isEnabled(), DisplayMode});
      return false;
    }

  private:
    std::set<QObject *> controls_;
  };
  Recorder recorder(model);
  // Where the job asks: the size dialog with the windows idle, the question in the busy state
  // of the finished picture's drawing.
  std::vector<bool> enabledWhereAsked;
  platform::DialogSeam::ScriptModal([&](platform::Form &) {
    enabledWhereAsked.push_back(model.Enabled());
    ThePr_Size().Command1.PerformClick();
  });
  platform::DialogSeam::SetObserver(
      [&](const platform::ShownBox &) { enabledWhereAsked.push_back(model.Enabled()); });
  platform::DialogSeam::ScriptReply(platform::kYes); // "最大で 2枚印刷します。"
  PrintAllNets();
  platform::DoEvents();
  platform::DialogSeam::SetObserver(nullptr);
  ASSERT_EQ(printfix::RecordedPages().size(), 2u);
  EXPECT_EQ(enabledWhereAsked, std::vector<bool>({true, false}));
  EXPECT_TRUE(model.Enabled());
  std::vector<Change> expected;
  for (bool enabled : {false, true})
    for (platform::CommandButton *b : {&model.a_up, &model.a_down, &model.a_left, &model.a_right})
      expected.push_back({b->Widget(), enabled, 2});
  auto sorted = [](std::vector<Change> v) {
    std::sort(v.begin(), v.end(), [](const Change &a, const Change &b) {
      return std::pair(a.enabled, a.widget) < std::pair(b.enabled, b.widget);
    });
    return v;
  };
  EXPECT_TRUE(sorted(recorder.changes) == sorted(expected)) << [&] {
    std::string seen;
    for (const Change &c : recorder.changes)
      seen += c.widget->metaObject()->className() + std::string(" ") +
              (c.enabled ? "enabled" : "disabled") + " display " + std::to_string(c.displayMode) +
              "\n";
    return seen;
  }();
  UnloadModelWindow();
}

} // namespace

namespace {

TEST_F(PrintRun, APartThatCannotBeUnfoldedStopsThePrintBeforeTheDialog) {
  partfix::AddPart(0, 1, printfix::kCube, 20, QStringLiteral("a"));
  partfix::AddPart(1, 2, printfix::kCube, 20, QStringLiteral("こわれ"));
  SolidTable(2, kRowFaceCount) = 3;                 // does not match its face records
  platform::DialogSeam::ScriptReply(platform::kOk); // "こわれが展開できません"
  platform::DialogSeam::ScriptReply(
      platform::kOk); // "本バージョンでは展開できない立体あり！中止します"
  PrintAllNets();
  const std::vector<QString> prompts = printfix::Prompts();
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_EQ(prompts[0], "こわれが展開できません");
  EXPECT_EQ(prompts[1], "本バージョンでは展開できない立体あり！中止します");
  EXPECT_TRUE(platform::DialogSeam::WindowsShown().empty()) << "no print-size dialog";
  EXPECT_TRUE(platform::RecordedPrinting().documents.empty());
  EXPECT_EQ(JobRunning, 0);
}

} // namespace

namespace {

// After every kind of run the model window's view is drawn again: faces over the working
// background, not the background alone.
TEST_F(PrintRun, TheModelViewIsDrawnAgainAfterTheRun) {
  struct Case {
    const char *name;
    int savingOff, toFiles;
    bool shownNet; // printed from the net window's browsing
  };
  const Case cases[] = {
      {"packed sheets", 0, 0, false},
      {"one net a page", 1, 0, false},
      {"one net a page to picture files", 1, 1, false},
      {"the net shown in the net window", 0, 0, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    printfix::Reset();
    const QString dir = testsupport::TestScratch();
    printfix::ThreeCubes();
    ShowModelWindow();
    PaperSavingOff = static_cast<int16_t>(c.savingOff);
    SaveNetsToFile = c.toFiles;
    if (c.toFiles)
      platform::DialogSeam::ScriptReply(platform::kOk); // "印刷はされずファイルとして保存されます"
    if (c.shownNet) {
      platform::DialogSeam::ScriptReply(platform::kYes); // "印刷しますか？"
      printfix::AnswerPrintSizeWithOk();
      platform::DialogSeam::ScriptReply(platform::kOk); // "印刷を開始しました..."
      NetViewScript script({3});
      BrowseNets();
    } else {
      printfix::AnswerPrintSizeWithOk();
      platform::DialogSeam::ScriptReply(c.savingOff ? platform::kOk : platform::kYes);
      if (c.toFiles)
        platform::DialogSeam::ScriptText(dir + "/net.bmp");
      PrintAllNets();
    }
    if (!c.toFiles) {
      EXPECT_FALSE(printfix::RecordedPages().empty()) << "something was printed";
    }
    const QImage view = LoadedModelWindow()->medit.ImageCopy();
    const int background = printfix::CountNear(view, qRgb(40, 30, 30));
    EXPECT_GT(view.width() * view.height() - background, 500) << "faces are drawn";
    UnloadModelWindow();
  }
}

} // namespace

namespace {

// A PDF that cannot be written is reported once, at the page that fails, and the run ends
// there; the end of the run has nothing more to report.
TEST_F(PrintRun, APdfThatCannotBeWrittenIsReportedOnce) {
  for (int savingOff : {0, 1}) {
    SCOPED_TRACE(savingOff ? "one net a page" : "packed sheets");
    printfix::Reset();
    platform::DialogSeam::Reset();
    printfix::UsePrinter(platform::PrinterKind::Pdf, QStringLiteral("/no/such/folder/nets.pdf"));
    printfix::ThreeCubes();
    PaperSavingOff = static_cast<int16_t>(savingOff);
    printfix::AnswerPrintSizeWithOk();
    platform::DialogSeam::ScriptReply(savingOff ? platform::kOk : platform::kYes);
    PrintAllNets();
    const std::vector<QString> prompts = printfix::Prompts();
    EXPECT_EQ(std::count(prompts.begin(), prompts.end(), QStringLiteral("プリンタ関係の問題")), 1);
    EXPECT_EQ(JobRunning, 0);
  }
}

} // namespace
