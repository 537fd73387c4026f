// The model library browser: paging, genre filter, folders, opening and deleting by the thumbnail
// clicked.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include "app/library.h"
#include "app/package_save.h"
#include "editor/form1.h"
#include "platform/lha.h"
#include "test_package_support.h"
#include "ui/window_calls.h"
#include "view/model_window.h"

namespace {

class LibraryTest : public pkgtest::PackageTest {
protected:
  void SetUp() override {
    PackageTest::SetUp();
    LibraryFolderKey.clear();
    LibraryPage = 0;
    LibraryDeleteMode = 0;
    ModalShown = 0;
    jpeg = pkgtest::PictureBytes("JPEG");
  }
  void TearDown() override {
    if (platform::IsLoaded<VIEW>())
      TheVIEW().Unload();
    // Opening from the library hides the model window, which stays loaded: later tests start
    // without it, as a fresh program does.
    if (LoadedModelWindow())
      UnloadModelWindow();
    PackageTest::TearDown();
  }
  void Thumbnails(const QString &folder, int n, const char *genre = "3") {
    for (int i = 0; i < n; ++i)
      Write(QStringLiteral("inst/%1/m%2+%3.jpg")
                .arg(folder)
                .arg(i, 4, 10, QLatin1Char('0'))
                .arg(genre),
            jpeg);
  }
  // Thumbnail boxes showing a picture (a cleared box shows its back colour).
  int BoxesDrawn() {
    int n = 0;
    for (auto &box : TheVIEW().pr)
      if (box->GetPixel(10, 10) != box->BackColor())
        ++n;
    return n;
  }
  // A model and its package in the supplied folder, as the save side writes them.
  void SupplyPackage(const QString &stem) {
    MakeModel(QStringLiteral("Lib"));
    QByteArray image;
    BuildModelImage(true, image);
    ResetModelStore();
    Write(QStringLiteral("pkgsrc/") + stem + QStringLiteral(".tmo"), image);
    ASSERT_TRUE(platform::LhaPack(Inst(QStringLiteral("model/") + stem + QStringLiteral("+3.lzh")),
                                  {Path(QStringLiteral("pkgsrc/") + stem + QStringLiteral(".tmo"))})
                    .ok());
    Write(QStringLiteral("inst/model/") + stem + QStringLiteral("+3.jpg"), jpeg);
  }
  QByteArray jpeg;
};

TEST_F(LibraryTest, PagesOfEighteen) {
  const struct {
    int thumbnails;
    int16_t scan;
    int lastPage;
    bool paging;
    int page;
    int drawn;
    const char *label1;
    const char *label4;
  } cases[] = {
      {0, -1, 0, false, 0, 0, "モデルはありません", ""},
      {18, 0, 0, false, 0, 18, "現在1ページ目を表示", "全部で1ページあります"},
      {19, 0, 1, true, 1, 1, "現在2ページ目を表示", "全部で2ページあります"},
      {1100, 0, 61, true, 56, 18, "現在57ページ目を表示", "全部で62ページあります"},
      {1100, 0, 61, true, 61, 2, "現在62ページ目を表示", "全部で62ページあります"},
      {1100, 0, 61, true, 62, 0, "モデルはありません", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.thumbnails << " thumbnails, page " << c.page);
    QDir(Inst(QStringLiteral("model"))).removeRecursively();
    QDir().mkpath(Inst(QStringLiteral("model")));
    Thumbnails(QStringLiteral("model"), c.thumbnails);
    VIEW &v = TheVIEW();
    EXPECT_EQ(ScanModelLibrary(QString(), QString()), c.scan);
    EXPECT_EQ(LibraryLastPage, c.lastPage);
    EXPECT_EQ(v.Command1.Visible(), c.paging);
    EXPECT_EQ(v.Command2.Visible(), c.paging);
    EXPECT_EQ(v.HScroll1.Visible(), c.paging);
    EXPECT_EQ(ShowLibraryPage(static_cast<int16_t>(c.page)), c.drawn > 0 ? 0 : -1);
    EXPECT_EQ(BoxesDrawn(), c.drawn);
    EXPECT_EQ(v.Label1.Caption().toStdString(), c.label1);
    EXPECT_EQ(v.Label4.Caption().toStdString(), c.label4);
    EXPECT_EQ(LibraryPageDrawing, 0);
  }
  EXPECT_EQ(LibraryFolder, Inst(QStringLiteral("model")));
}

TEST_F(LibraryTest, PagingButtonsAndScrollBarMoveTheSamePage) {
  Thumbnails(QStringLiteral("model"), 40);
  VIEW &v = TheVIEW();
  ScanModelLibrary(QString(), QString());
  ShowLibraryPage(0);
  v.Command2.PerformClick();
  v.Command2.PerformClick();
  v.Command2.PerformClick(); // not beyond the last page
  EXPECT_EQ(LibraryPage, 2);
  EXPECT_EQ(v.Label1.Caption(), QStringLiteral("現在3ページ目を表示"));
  EXPECT_EQ(BoxesDrawn(), 4);
  v.HScroll1.UserSetValue(0);
  EXPECT_EQ(LibraryPage, 0);
  EXPECT_EQ(BoxesDrawn(), 18);
  v.Command1.PerformClick();
  EXPECT_EQ(LibraryPage, 0);
}

TEST_F(LibraryTest, GenresAndFolders) {
  Thumbnails(QStringLiteral("model"), 2, "8");
  Thumbnails(QStringLiteral("model"), 3, "3");
  Write(QStringLiteral("inst/model/other+8.jpg.bak"), jpeg);
  VIEW &v = TheVIEW();
  v.Combo3.SetListIndex(7); // 建物
  EXPECT_EQ(v.Combo3.ItemData(7), 8);
  EXPECT_EQ(ModelLibraryFiles, (QStringList{"m0000+8.jpg", "m0001+8.jpg"}));
  v.Combo3.SetListIndex(0); // すべて表示
  EXPECT_EQ(ModelLibraryFiles.size(), 5);
  EXPECT_TRUE(v.Command4.Visible());

  // The user's folder reveals the delete button; the year and month lists list the new models.
  Thumbnails(QStringLiteral("original"), 1);
  EXPECT_FALSE(v.Command7.Visible());
  v.Command6.PerformClick();
  EXPECT_EQ(LibraryFolderKey, QStringLiteral("original"));
  EXPECT_TRUE(v.Command7.Visible());
  EXPECT_EQ(ModelLibraryFiles.size(), 1);
  Thumbnails(QStringLiteral("newmodel"), 20);
  v.Combo1.SetListIndex(3); // 2005
  EXPECT_EQ(LibraryFolder, Inst(QStringLiteral("newmodel")));
  EXPECT_EQ(ModelLibraryFiles.size(), 20);
  QDir(Inst(QStringLiteral("newmodel"))).removeRecursively();
  EXPECT_EQ(ScanModelLibrary(QStringLiteral("2005"), QStringLiteral("03")), -1);
  EXPECT_EQ(v.Label1.Caption(), QStringLiteral("モデルはありません"));
  v.Command4.PerformClick();
  EXPECT_EQ(LibraryFolder, Inst(QStringLiteral("model")));
}

TEST_F(LibraryTest, DeletesTheClickedModelByItsStemOnlyOnYes) {
  for (const char *ext : {".jpg", ".lzh", ".tmo"})
    Write(QStringLiteral("inst/original/my.robo+3") + ext, "x");
  Write(QStringLiteral("inst/original/my+3.jpg"), jpeg);
  Write(QStringLiteral("inst/original/my.robo+3.jpg"), jpeg);
  MakeModel();
  ModelName = QStringLiteral("loaded");
  ModelText1 = QStringLiteral("title");
  LibraryFolderKey = QStringLiteral("original");
  VIEW &v = TheVIEW();
  ScanModelLibrary(LibraryFolderKey, QString());
  ASSERT_EQ(ModelLibraryFiles, (QStringList{"my+3.jpg", "my.robo+3.jpg"}));

  // The working folder has moved on since the listing: the stem is found in the listed folder.
  for (int reply : {platform::kNo, platform::kYes}) {
    platform::SetWorkingFolder(Path(QString()));
    v.Command7.PerformClick();
    EXPECT_EQ(LibraryDeleteMode, -123);
    platform::DialogSeam::ScriptReply(reply);
    v.pr_Click(1);
    EXPECT_EQ(LibraryDeleteMode, 0);
    if (reply == platform::kNo) {
      EXPECT_TRUE(GuideShows(12));
    }
  }
  EXPECT_EQ(QDir(Inst(QStringLiteral("original"))).entryList(QDir::Files), QStringList{"my+3.jpg"});
  EXPECT_EQ(platform::DialogSeam::Shown().back().prompt,
            QStringLiteral("モデルを完全に消していいですか？"));
  EXPECT_TRUE(ModelName.isEmpty());
  EXPECT_TRUE(ModelText1.isEmpty());
  EXPECT_EQ(PartsTable(0, kPartSolid), 1); // the loaded model keeps its parts
}

TEST_F(LibraryTest, LibraryButtonOpensTheClickedPackageOrModelFile) {
  SupplyPackage(QStringLiteral("robo"));
  // A plain model file beside its thumbnail.
  MakeModel(QStringLiteral("Plain"));
  QByteArray image;
  BuildModelImage(true, image);
  ResetModelStore();
  Write(QStringLiteral("inst/model/zplain+3.tmo"), image);
  Write(QStringLiteral("inst/model/zplain+3.jpg"), jpeg);
  bool shownModallyDuringLoad = false;

  const struct {
    int box;
    const char *name;
    const char *solid;
  } cases[] = {{0, "robo", "Lib"}, {1, "zplain+3", "Plain"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ResetModelStore();
    ModelName.clear();
    HideModelWindow();
    platform::DialogSeam::ScriptModal([&](platform::Form &) {
      platform::SetWorkingFolder(Path(QString()));
      TheVIEW().pr_Click(c.box);
      shownModallyDuringLoad = shownModallyDuringLoad || ModelWindowShown();
    });
    ShowModelLibrary();
    EXPECT_EQ(ModelName.toStdString(), c.name);
    ASSERT_EQ(SolidList().ListCount(), 1);
    EXPECT_EQ(SolidList().List(0).toStdString(), c.solid);
    EXPECT_EQ(ModalShown, 0);
    EXPECT_EQ(JobRunning, 0);
  }
  EXPECT_FALSE(shownModallyDuringLoad);
}

// A model opened from the library while the model window is hidden, as 新規モデル作成 leaves it:
// the window comes back showing the opened model, not the picture the earlier model left in it.
TEST_F(LibraryTest, AModelOpenedIntoTheHiddenModelWindowIsWhatItShows) {
  SupplyPackage(QStringLiteral("robo"));
  MakeModel(QStringLiteral("Earlier"));
  PartsTable(0, kPartX) = -200; // away from where the package's part stands
  ShowModelWindow();
  DrawModelView();
  const QImage earlier = TheModel().medit.ImageCopy();
  HideModelWindow();
  ResetModelStore();
  platform::DialogSeam::ScriptModal([&](platform::Form &) {
    platform::SetWorkingFolder(Path(QString()));
    TheVIEW().pr_Click(0);
  });
  ShowModelLibrary();
  ASSERT_EQ(ModelName, QStringLiteral("robo"));
  ASSERT_TRUE(ModelWindowShown());
  const QImage shown = TheModel().medit.ImageCopy();
  EXPECT_FALSE(shown == earlier) << "the earlier model's picture";
  DrawModelView();
  EXPECT_TRUE(TheModel().medit.ImageCopy() == shown) << "the window shows the model as drawn";
}

TEST_F(LibraryTest, CancelKeepsTheModelAndTheDisplayMode) {
  Thumbnails(QStringLiteral("model"), 3);
  MakeModel();
  DisplayMode = 2;
  const mftest::StoreCopy before = mftest::StoreCopy::Take();
  platform::DialogSeam::ScriptModal([](platform::Form &) { TheVIEW().Command3.PerformClick(); });
  ShowModelLibrary();
  EXPECT_TRUE(GuideShows(12));
  EXPECT_EQ(LibraryCancelled, 0);
  EXPECT_EQ(ModalShown, 0);
  EXPECT_EQ(DisplayMode, 2);
  EXPECT_TRUE(mftest::StoreCopy::Take() == before);
  EXPECT_TRUE(HasUndoSnapshot());
}

TEST_F(LibraryTest, OpensOverTheMainWindowWithItsListsAndLabelsBelowTheGrid) {
  Thumbnails(QStringLiteral("model"), 3);
  VIEW *shown = nullptr;
  int genreClicks = 0;
  platform::DialogSeam::ScriptModal([&](platform::Form &) {
    shown = &TheVIEW();
    genreClicks = shown->Combo3.ListIndex();
    shown->Command3.PerformClick();
  });
  ShowModelLibrary();
  ASSERT_NE(shown, nullptr);
  VIEW &v = *shown;
  EXPECT_EQ(genreClicks, -1) << "no genre is chosen while the window is built";
  EXPECT_EQ(v.Combo3.PlaceholderText(), QStringLiteral("ジャンルを選択"));
  // Centred over the main window, kept on the screen.
  const Form1 &main = TheForm1();
  EXPECT_EQ(v.Left(), std::max(0, main.Left() + (main.Width() - v.Width()) / 2));
  EXPECT_EQ(v.Top(), std::max(0, main.Top() + (main.Height() - v.Height()) / 2));
  // The grid's third row ends at 5655; the year and month lists, the page labels and the paging
  // controls lie below it, each inside the window, none over another.
  const int gridEnd = v.pr[12]->Top() + v.pr[12]->Height();
  EXPECT_EQ(gridEnd, 5655);
  std::vector<const platform::Control *> band = {&v.Combo1,   &v.Label2,   &v.Combo2,
                                                 &v.Label3,   &v.Label1,   &v.Label4,
                                                 &v.Command1, &v.HScroll1, &v.Command2};
  for (size_t i = 0; i < band.size(); ++i) {
    const platform::Control &c = *band[i];
    EXPECT_GE(c.Top(), gridEnd) << "control " << i;
    EXPECT_LE(c.Top() + c.Height(), v.ScaleHeight()) << "control " << i;
    EXPECT_LE(c.Left() + c.Width(), v.ScaleWidth()) << "control " << i;
    for (size_t j = i + 1; j < band.size(); ++j) {
      const QRect a(band[i]->Left(), band[i]->Top(), band[i]->Width(), band[i]->Height());
      const QRect b(band[j]->Left(), band[j]->Top(), band[j]->Width(), band[j]->Height());
      EXPECT_FALSE(a.intersects(b)) << "controls " << i << " and " << j;
    }
  }
}

} // namespace

// The thumbnails from the keyboard: Tab comes to the first thumbnail, the arrow keys move the
// focus mark over the boxes that hold one, in reading order, and Enter is the box's click, which
// does nothing while a page is drawn. Moving the mark, and the focus leaving the month list,
// change nothing.
TEST_F(LibraryTest, TheArrowKeysMarkAThumbnailAndEnterOpensItAsAClickDoes) {
  Thumbnails(QStringLiteral("model"), 4);
  auto marked = [] {
    VIEW &v = TheVIEW();
    for (int i = 0; i < kLibraryPageSize; ++i)
      if (QApplication::focusWidget() == v.pr[i]->Widget())
        return i;
    return -1;
  };
  auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
  std::vector<int> clicks;
  std::vector<int> walk;
  bool visibleWhileDrawing = false, hiddenByEnter = false;
  QString label;
  int shown = 0;
  platform::DialogSeam::ScriptModal([&](platform::Form &form) {
    VIEW &v = static_cast<VIEW &>(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(v.Window()));
    for (int i = 0; i < kLibraryPageSize; ++i) {
      auto click = v.pr[i]->Click;
      v.pr[i]->Click = [&clicks, click, i] {
        clicks.push_back(i);
        click();
      };
    }
    // The month list left by Tab: the page stays.
    qobject_cast<QComboBox *>(v.Combo2.Widget())->lineEdit()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    label = v.Label1.Caption();
    shown = v.thumbnailsShown;
    for (int i = 0; i < 30 && marked() < 0; ++i)
      press(Qt::Key_Tab);
    walk.push_back(marked());
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
                      Qt::Key_Left, Qt::Key_Up}) {
      press(k);
      walk.push_back(marked());
    }
    LibraryPageDrawing = 1;
    press(Qt::Key_Return);
    press(Qt::Key_Space);
    visibleWhileDrawing = v.Visible();
    LibraryPageDrawing = 0;
    press(Qt::Key_Return);
    hiddenByEnter = !v.Visible();
  });
  ShowModelLibrary();
  EXPECT_EQ(label, QStringLiteral("現在1ページ目を表示")) << "leaving the month list";
  EXPECT_EQ(shown, 4);
  EXPECT_EQ(walk, (std::vector<int>{0, 1, 1, 2, 3, 3, 2, 2}));
  EXPECT_TRUE(visibleWhileDrawing);
  EXPECT_TRUE(hiddenByEnter);
  EXPECT_EQ(clicks, (std::vector<int>{2, 2, 2})) << "Enter and Space are the box's click";
}
