// A new user's first session with the real windows: start the program, draw a
// square on the canvas, make it a solid and name it, look at the model and its
// net, save the model as a package and open it again. Screenshots of each stage
// go to build-test/screenshots.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <set>
#include <vector>

#include "app/choose_and_read.h"
#include "app/genre_dialog.h"
#include "app/open_by_type.h"
#include "app/package_open.h"
#include "app/package_save.h"
#include "app/quit.h"
#include "app/startup.h"
#include "core/app_state.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/name_dialog.h"
#include "nets/ten1.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/program_end.h"
#include "platform/registry.h"
#include "scratch_installation.h"
#include "support/file_bytes.h"
#include "support/grab.h"
#include "ui/guide_line.h"
#include "ui/window_calls.h"
#include "view/model_window.h"

using platform::DialogSeam;

namespace {

class MainRoadTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A folder (and so an instance lock) of each test's own: ctest runs the tests side by side.
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    install.Make(QStringLiteral("MainRoad_") + QString::fromLatin1(info->name()),
                 {"moyou", "temp", "original", "model", "newmodel"}, 1280, 1024);
    app = install.app;
    platform::ProgramEndHandler() = [](int) {};
    // A first session: no model left behind by other tests in this program.
    ModelName.clear();
    EditState = 0;
    DrawStep = 0;
    JobRunning = 0;
  }
  void TearDown() override {
    if (platform::IsLoaded<MOJIIN>())
      TheMOJIIN().Unload();
    if (platform::IsLoaded<Genre>())
      TheGenre().Unload();
    if (LoadedModelWindow())
      UnloadModelWindow();
    if (platform::IsLoaded<ten1>())
      Theten1().Hide();
    install.Restore();
  }

  static void ClickCanvas(int x, int y) {
    TheForm1().Picture4.DeliverMouse(0, platform::kLeftButton, 0, x, y);
    TheForm1().Picture4.DeliverMouse(2, platform::kLeftButton, 0, x, y);
  }
  static void MoveOnCanvas(int x, int y) { TheForm1().Picture4.DeliverMouse(1, 0, 0, x, y); }
  // A new shape of these corners, closed on its first one, made a solid and given `name`.
  static void MakeSolid(const std::vector<std::pair<int, int>> &corners, const QString &name) {
    TheForm1().Command1.PerformClick();
    for (const auto &[x, y] : corners)
      ClickCanvas(x, y);
    DialogSeam::ScriptReply(platform::kYes);
    DialogSeam::ScriptModal([name](platform::Form &) {
      MOJIIN &d = TheMOJIIN();
      d.Text1.SetText(name);
      d.Command1.PerformClick();
    });
    ClickCanvas(corners[0].first, corners[0].second);
  }

  // The save command, with the genre 乗り物 and the name "hako" in the library folder; the
  // archive's path.
  QString SaveAsHako() const {
    DialogSeam::Reset();
    DialogSeam::ScriptModal([](platform::Form &) {
      Genre &g = TheGenre();
      g.Combo1.SetListIndex(1); // 乗り物
      g.Command1.PerformClick();
    });
    DialogSeam::ScriptText(app + QStringLiteral("/original/hako.jpg"));
    SaveModelCommand();
    return app + QStringLiteral("/original/hako+2.lzh");
  }

  // Number of distinct colours in a picture (a blank one has one or two).
  static int Colours(const QImage &image) {
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
      for (int x = 0; x < image.width(); x += 2)
        seen.insert(image.pixel(x, y));
    return static_cast<int>(seen.size());
  }
  // Pixels that differ from the picture's corner colour.
  static int Inked(const QImage &image) {
    const QRgb back = image.pixel(1, 1);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != back)
          ++n;
    return n;
  }

  apptest::ScratchInstallation install;
  QString app;
};

// The square's corners on the canvas (the grid's points lie at 16 k + 2).
const std::vector<std::pair<int, int>> kSquare = {{50, 50}, {50, 178}, {178, 178}, {178, 50}};

TEST_F(MainRoadTest, DrawASquareMakeASolidSeeItsNetSaveAndOpenIt) {
  // Touching the solid list before the main window exists, then ending the program with the
  // window still loaded, once crashed at exit; run alone (as ctest runs it) this guards that.
  ResetModelStore();
  ASSERT_TRUE(Main(QString()));
  Form1 &m = TheForm1();
  ASSERT_TRUE(m.Visible());
  ResetModelStore();
  EXPECT_EQ(m.olist.ListCount(), 0);

  // New shape, four corners and the rubber band towards the first one.
  m.Command1.PerformClick();
  EXPECT_EQ(EditState, 1);
  for (const auto &[x, y] : kSquare)
    ClickCanvas(x + 3, y + 5); // snapped to the grid
  ASSERT_EQ(DrawnOutlineLength, 8);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(DrawnOutline[2 * i], kSquare[i].first) << i;
    EXPECT_EQ(DrawnOutline[2 * i + 1], kSquare[i].second) << i;
  }
  MoveOnCanvas(180, 60); // the first move only anchors the rubber band
  MoveOnCanvas(100, 60);
  EXPECT_EQ(m.Picture4.GetPixel(130, 50), CanvasAxisColour) << "rubber band to the pointer";
  EXPECT_EQ(m.Picture4.GetPixel(50, 114), OutlinePenColour); // first edge drawn
  EXPECT_EQ(m.Picture4.GetPixel(114, 178), OutlinePenColour);
  testsupport::GrabToPng(m.Window(), QStringLiteral("road_1_drawing"));

  // Closing on the first point: "立体にしますか？" Yes, then the name.
  DialogSeam::ScriptReply(platform::kYes);
  DialogSeam::ScriptModal([](platform::Form &) {
    MOJIIN &d = TheMOJIIN();
    d.Text1.SetText(QStringLiteral("はこ"));
    d.Command1.PerformClick();
  });
  ClickCanvas(50, 50);
  ASSERT_GE(DialogSeam::Shown().size(), 1u);
  EXPECT_EQ(DialogSeam::Shown()[0].prompt, QStringLiteral("立体にしますか？"));
  ASSERT_EQ(m.olist.ListCount(), 1);
  EXPECT_EQ(m.olist.List(0), QStringLiteral("はこ"));
  const int slot = m.olist.ItemData(0);
  EXPECT_EQ(SolidTable(slot, kRowFaceCount), 6); // a prism of four sides
  EXPECT_EQ(EditState, 0);
  testsupport::GrabToPng(m.Window(), QStringLiteral("road_2_named"));
  const QImage preview = m.Picture4.ImageCopy();
  EXPECT_NE(m.Picture4.GetPixel(114, 114), BackColour) << "the preview shows the solid";
  EXPECT_GE(Colours(preview), 3);

  // The model window shows the solid.
  Model *model = LoadedModelWindow();
  ASSERT_NE(model, nullptr) << "the model window opens with the new solid";
  EXPECT_TRUE(model->Visible());
  QCoreApplication::processEvents();
  testsupport::GrabToPng(model->Window(), QStringLiteral("road_3_model"));
  const QImage view = model->medit.ImageCopy();
  EXPECT_GT(Inked(view), view.width() * view.height() / 100) << "the model is drawn";
  EXPECT_GT(Colours(view), 3);

  // The net of the selected solid.
  m.olist.SetListIndex(0);
  DialogSeam::Reset();
  m.obj_ten.PerformClick();
  EXPECT_TRUE(DialogSeam::Shown().empty());
  ten1 &net = Theten1();
  EXPECT_TRUE(net.Visible());
  QCoreApplication::processEvents();
  testsupport::GrabToPng(net.Window(), QStringLiteral("road_4_net"));
  const QImage page = net.TP1.ImageCopy();
  EXPECT_GT(Inked(page), 500) << "the net is drawn on the page";

  // Saving as a package: genre, then the file name in the library folder.
  std::vector<int16_t> savedRows;
  for (int r = 0; r <= kLastSolidRow; ++r)
    savedRows.push_back(SolidTable(slot, r));
  const QString archive = SaveAsHako();
  EXPECT_TRUE(QFile::exists(archive));
  EXPECT_TRUE(QFile::exists(app + QStringLiteral("/original/hako+2.jpg")));
  EXPECT_EQ(ModelName, QStringLiteral("hako"));
  EXPECT_EQ(ModelChanged, 0);

  // A fresh model, then the package again.
  ResetModelStore();
  while (m.olist.ListCount() > 0)
    m.olist.RemoveItem(0);
  ASSERT_EQ(m.olist.ListCount(), 0);
  DialogSeam::Reset();
  OpenModelPackage(archive);
  ASSERT_EQ(m.olist.ListCount(), 1);
  EXPECT_EQ(m.olist.List(0), QStringLiteral("はこ"));
  const int again = m.olist.ItemData(0);
  for (int r = 0; r <= kLastSolidRow; ++r)
    ASSERT_EQ(SolidTable(again, r), savedRows[r]) << "row " << r;
  testsupport::GrabToPng(m.Window(), QStringLiteral("road_5_opened"));

  // "モデルを見る" brings the closed model window back with the model drawn.
  UnloadModelWindow();
  m.mwin.PerformClick();
  Model *reopened = LoadedModelWindow();
  ASSERT_NE(reopened, nullptr);
  EXPECT_TRUE(reopened->Visible());
  EXPECT_EQ(Inked(reopened->medit.ImageCopy()), Inked(view)) << "the same model, drawn again";
}

// A save stopped half-way left its files beside the library's: the start finishes the
// replacement one of them had begun, so the archive keeps its own thumbnail, and removes the
// files, but not what only looks like them.
TEST_F(MainRoadTest, TheStartPutsRightWhatAStoppedSaveLeftBesideTheLibraryFiles) {
  using testsupport::ReadBytes;
  using testsupport::WriteBytes;
  const QString library = app + QStringLiteral("/original/");
  // Stopped between its two renames: the new archive in place, the new thumbnail not yet.
  WriteBytes(library + QStringLiteral("robo+3.lzh"), "new archive");
  WriteBytes(library + QStringLiteral("robo+3.jpg"), "old thumbnail");
  WriteBytes(library + QStringLiteral(".robo+3.jpg.part"), "new thumbnail");
  WriteBytes(library + QStringLiteral(".robo+3.jpg.part.old"), "old thumbnail");
  WriteBytes(library + QStringLiteral(".robo+3.lzh.part.old"), "old archive");
  // The marker tells what the replacement puts in place: each new file's size and SHA-256.
  const auto told = [](const QByteArray &bytes) {
    return QByteArray::number(bytes.size()) + ' ' +
           QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + '\n';
  };
  WriteBytes(library + QStringLiteral(".robo+3.lzh.part.pair"),
             "archive " + told("new archive") + "thumbnail " + told("new thumbnail"));
  // Stopped before it began replacing.
  WriteBytes(library + QStringLiteral("..kame+8.lzh.part.Ab12Cd"), "left");
  WriteBytes(library + QStringLiteral(".kame+8.jpg.part"), "left");
  WriteBytes(library + QStringLiteral(".kame+8.jpg.part.bak"), "look-alike");
  ASSERT_TRUE(Main(QString()));
  EXPECT_EQ(QDir(library)
                .entryList(QDir::Files | QDir::Hidden, QDir::Name)
                .join(QLatin1Char(' '))
                .toStdString(),
            ".kame+8.jpg.part.bak robo+3.jpg robo+3.lzh");
  EXPECT_EQ(ReadBytes(library + QStringLiteral("robo+3.jpg")), QByteArray("new thumbnail"));
  EXPECT_EQ(ReadBytes(library + QStringLiteral("robo+3.lzh")), QByteArray("new archive"));
}

// The files of the temporary folder that a user other than the owner could read: the file grants
// its group or everyone reading, and every folder above it lets them through.
QStringList ReadableByOthers(const QString &folder) {
  QStringList open;
  for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    const QString path = folder + QLatin1Char('/') + name;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || (st.st_mode & 044) == 0)
      continue;
    bool reached = true;
    for (QDir up(folder); reached; up.cdUp()) {
      struct stat dir {};
      reached = ::stat(QFile::encodeName(up.absolutePath()).constData(), &dir) == 0 &&
                (dir.st_mode & 011) != 0;
      if (up.isRoot())
        break;
    }
    if (reached)
      open << name;
  }
  return open;
}

// The temporary folder holds the user's model, its pattern list and pictures, and every package
// opened: from the start on, through a save and an open, no other user can read a file of it,
// whatever mode the folder came with. The owner keeps its own access.
TEST_F(MainRoadTest, NoOtherUserReadsTheTemporaryFolderAfterTheStartASaveAndAnOpen) {
  const QString temp = app + QStringLiteral("/temp");
  ASSERT_EQ(::chmod(QFile::encodeName(temp).constData(), 0755), 0);
  ResetModelStore();
  ASSERT_TRUE(Main(QString()));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(temp).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);

  MakeSolid(kSquare, QStringLiteral("はこ"));
  ASSERT_EQ(TheForm1().olist.ListCount(), 1);
  const QString archive = SaveAsHako();
  ASSERT_TRUE(QFile::exists(archive));
  EXPECT_TRUE(QFile::exists(temp + QStringLiteral("/hako.tmo")));
  EXPECT_EQ(ReadableByOthers(temp).join(QLatin1Char(' ')).toStdString(), "") << "after the save";

  DialogSeam::Reset();
  OpenModelPackage(archive);
  EXPECT_TRUE(QFile::exists(temp + QStringLiteral("/kaitou.lzh")));
  EXPECT_EQ(ReadableByOthers(temp).join(QLatin1Char(' ')).toStdString(), "") << "after the open";
}

// 新規モデル作成 hides the model window with the earlier model still in its picture; the next
// solid made brings the window back showing that solid, not the earlier model.
TEST_F(MainRoadTest, ASolidMadeAfterANewModelIsWhatTheModelWindowShows) {
  ResetModelStore();
  ASSERT_TRUE(Main(QString()));
  Form1 &m = TheForm1();
  MakeSolid({{50, 50}, {50, 82}, {82, 82}, {82, 50}}, QStringLiteral("こばこ"));
  Model *model = LoadedModelWindow();
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(model->Visible());
  const QImage earlier = model->medit.ImageCopy();

  DialogSeam::Reset();
  DialogSeam::ScriptReply(platform::kYes); // "画面のモデルを消しますか？"
  m.DATA_CLR2.PerformClick();
  ASSERT_EQ(m.olist.ListCount(), 0);
  ASSERT_EQ(LoadedModelWindow(), model);
  EXPECT_FALSE(model->Visible());

  MakeSolid(kSquare, QStringLiteral("はこ"));
  ASSERT_EQ(m.olist.ListCount(), 1);
  ASSERT_EQ(LoadedModelWindow(), model);
  EXPECT_TRUE(model->Visible());
  const QImage shown = model->medit.ImageCopy();
  EXPECT_FALSE(shown == earlier) << "the earlier model's picture";
  DrawModelView();
  EXPECT_TRUE(model->medit.ImageCopy() == shown) << "the window shows the model as it is drawn";
}

} // namespace
