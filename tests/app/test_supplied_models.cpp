// The models that ship in the installation's model folder, as a new user meets them: each one
// listed in the library's supplied folder, opened by a click on its thumbnail, its patterns found
// in the system list, every net unfolding without overlap, and the nets printed to a PDF.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>
#include <functional>
#include <string>

#include "app/library.h"
#include "app/model_file.h"
#include "app/package_open.h"
#include "app/package_save.h"
#include "app/startup.h"
#include "core/app_state.h"
#include "core/model_store.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "nets/net_page.h"
#include "nets/part_net.h"
#include "nets/pr_size.h"
#include "nets/ten1.h"
#include "nets/tmenu.h"
#include "patterns/pattern_list.h"
#include "platform/dialogs.h"
#include "platform/picture.h"
#include "platform/print/printer.h"
#include "platform/program_end.h"
#include "scratch_installation.h"
#include "supplied_models.h"
#include "support/job_commands.h"
#include "support/kept_outputs.h"
#include "view/model_window.h"

using platform::DialogSeam;

namespace {

QString RunTool(const QString &program, const QStringList &args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(-1);
  return QString::fromUtf8(p.readAllStandardOutput());
}

class SuppliedModels : public ::testing::Test {
protected:
  void SetUp() override {
    // An installation of each test's own: the tests run side by side.
    install.Make(
        QStringLiteral("SuppliedModels_") +
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()),
        {"moyou", "temp", "original", "model", "newmodel"}, 1280, 1024);
    // The installation the build lays out: its pattern folder and its supplied models.
    const QString built = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    for (const char *folder : {"moyou", "model", "temp"})
      for (const QString &name : QDir(built + folder).entryList(QDir::Files)) {
        const QString to = install.app + QLatin1Char('/') + folder + QLatin1Char('/') + name;
        QFile::remove(to);
        ASSERT_TRUE(QFile::copy(built + folder + QLatin1Char('/') + name, to));
      }
    platform::ProgramEndHandler() = [](int) {};
    ModelName.clear();
    JobRunning = 0;
    LibraryFolderKey.clear();
    LibraryPage = 0;
  }
  void TearDown() override {
    for (auto unload : {+[] {
                          if (platform::IsLoaded<Pr_Size>())
                            ThePr_Size().Unload();
                        },
                        +[] {
                          if (platform::IsLoaded<TMENU>())
                            TheTMENU().Unload();
                        },
                        +[] {
                          if (platform::IsLoaded<ten1>())
                            Theten1().Unload();
                        },
                        +[] {
                          if (platform::IsLoaded<VIEW>())
                            TheVIEW().Unload();
                        }})
      unload();
    if (LoadedModelWindow())
      UnloadModelWindow();
    platform::SetPrintersForTest({});
    JobRunning = 0;
    // Printing the nets leaves the main window's caption cleared after the smoothing: the next
    // start-up meets a main window of its own.
    apptest::ScratchInstallation::UnloadMainWindow();
    install.Restore();
  }

  // Prints every net of the model, one net a page, into `pdf`.
  static void PrintNetsTo(const QString &pdf) {
    ResetStartSettings();
    PaperSavingOff = 1;
    ContinuousPrint = 1;
    SaveNetsToFile = 0;
    PrintSizeCancelled = 0;
    platform::SetPrintersForTest({{QStringLiteral("Test printer"), QStringLiteral("test"),
                                   QStringLiteral("TEST:"), platform::PrinterKind::Pdf, pdf}});
    DialogSeam::ScriptModal([](platform::Form &) { ThePr_Size().Command1.PerformClick(); });
    DialogSeam::ScriptReply(platform::kOk); // "… 枚印刷します。"
    PrintAllNets();
    testsupport::KeepOutput(pdf);
    // The net window's own picture as the print left it.
    if (platform::IsLoaded<ten1>())
      testsupport::KeepPicture(Theten1().TP1.Image(),
                               QFileInfo(pdf).completeBaseName() + QStringLiteral("-net-window"));
  }

  apptest::ScratchInstallation install;
};

TEST_F(SuppliedModels, EachOpensFromTheLibraryUnfoldsWithoutOverlapAndPrints) {
  ASSERT_TRUE(Main(QString()));
  ASSERT_EQ(ScanModelLibrary(QString(), QString()), 0);
  QStringList listed = ModelLibraryFiles;
  listed.removeAll(QString());
  EXPECT_EQ(listed.size(), static_cast<int>(std::size(supplied::kSuppliedModels)));

  for (const supplied::SuppliedModel &m : supplied::kSuppliedModels) {
    SCOPED_TRACE(m.stem);
    const QString stem = QString::fromLatin1(m.stem);
    const QString thumbnail = PackageFileName(stem, m.genre, QStringLiteral(".jpg"));
    ASSERT_TRUE(QFile::exists(PackageFileName(install.app + QStringLiteral("/model/") + stem,
                                              m.genre, QStringLiteral(".lzh"))));
    EXPECT_FALSE(QImage(install.app + QStringLiteral("/model/") + thumbnail).isNull());

    // The library's supplied folder, its page, the click on the thumbnail.
    ResetModelStore();
    ModelName.clear();
    ScanModelLibrary(QString(), QString());
    const int index = static_cast<int>(ModelLibraryFiles.indexOf(thumbnail));
    ASSERT_GE(index, 0);
    LibraryPage = static_cast<int16_t>(index / kLibraryPageSize);
    DialogSeam::Reset();
    DialogSeam::ScriptModal(
        [index](platform::Form &) { TheVIEW().pr_Click(index % kLibraryPageSize); });
    ShowModelLibrary();
    EXPECT_EQ(ModelName, stem);
    EXPECT_FALSE(ModelText1.isEmpty()) << "a title for the guide line";
    ASSERT_EQ(SolidList().ListCount(), m.solids);
    int parts = 0, joined = 0, patterned = 0;
    for (int p = 0; p < kModelParts; ++p) {
      const int slot = PartsTable(p, kPartSolid);
      if (slot == 0)
        continue;
      ++parts;
      joined += PartsTable(p, kPartParent) != 0;
      // Every pattern a face names is usable in the list the package brought.
      for (int f = 0; f < SolidTable(slot, kRowFaceCount); ++f) {
        const int r = FindFaceRecord(slot, f);
        const int16_t pattern = SolidTable(slot, r + FaceAttrOffset(SolidTable(slot, r), 3));
        if (pattern <= 0)
          continue;
        ++patterned;
        int16_t entry = static_cast<int16_t>(pattern - 1);
        EXPECT_EQ(ParsePatternEntry(entry), 0) << "solid " << slot << " face " << f;
      }
    }
    EXPECT_EQ(parts, m.solids);
    EXPECT_EQ(joined, m.joined);
    for (const platform::ShownBox &box : DialogSeam::Shown())
      EXPECT_NE(box.kind, QStringLiteral("msgbox")) << box.prompt.toStdString();

    // The nets: all of them unfold without overlap, and print a page each.
    const QString pdf = install.app + QStringLiteral("/%1.pdf").arg(stem);
    DialogSeam::Reset();
    PrintNetsTo(pdf);
    EXPECT_EQ(UnfoldFailed, 0);
    EXPECT_EQ(JobRunning, 0);
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(parts))))
        << info.toStdString();
    std::vector<QString> prompts;
    for (const platform::ShownBox &box : DialogSeam::Shown())
      if (box.kind == QLatin1String("msgbox"))
        prompts.push_back(box.prompt);
    EXPECT_EQ(prompts, std::vector<QString>{
                           QStringLiteral("%1枚印刷します。").arg(parts, 2, 10, QLatin1Char(' '))});
  }
}

// A model opened while the model window is shown gives the window the opened model's caption,
// whichever window has the keyboard when it comes: the file manager a package is dragged from, or
// the model window itself (a drag that leaves it the active window runs no activation of it), and
// after a print as without one. Each way a user opens the house after the car: a drop on the model
// view or on the main window's canvas, 開く and the library.
TEST_F(SuppliedModels, EachWayOfOpeningAModelGivesTheModelWindowItsCaptionWhoeverHasTheKeys) {
  ASSERT_TRUE(Main(QString()));
  const auto package = [&](const char *stem, int genre) {
    return PackageFileName(install.app + QStringLiteral("/model/") + QLatin1String(stem), genre,
                           QStringLiteral(".lzh"));
  };
  const QString car = package("car", supplied::kGenreVehicle);
  const QString house = package("house", supplied::kGenreBuilding);
  const auto caption = [] { return TheModel().Caption().toStdString(); };
  const auto ruled = [] { return ("モデル「" + ModelText1 + "」").toStdString(); };

  const auto fromTheLibrary = [](const QString &path) {
    const QString thumbnail = QFileInfo(path).completeBaseName() + QStringLiteral(".jpg");
    ScanModelLibrary(QString(), QString());
    const int index = static_cast<int>(ModelLibraryFiles.indexOf(thumbnail));
    ASSERT_GE(index, 0);
    LibraryPage = static_cast<int16_t>(index / kLibraryPageSize);
    DialogSeam::ScriptModal(
        [index](platform::Form &) { TheVIEW().pr_Click(index % kLibraryPageSize); });
    ShowModelLibrary();
  };
  const struct {
    const char *name;
    bool print;
    std::function<void(const QString &)> open;
  } cases[] = {
      {"a drop on the view", false, [](const QString &p) { jobtest::DropOn(TheModel().medit, p); }},
      {"a drop on the view after a print", true,
       [](const QString &p) { jobtest::DropOn(TheModel().medit, p); }},
      {"a drop on the canvas", false,
       [](const QString &p) { jobtest::DropOn(TheForm1().Picture4, p); }},
      {"a drop on the canvas after a print", true,
       [](const QString &p) { jobtest::DropOn(TheForm1().Picture4, p); }},
      {"開く", false,
       [](const QString &p) {
         DialogSeam::ScriptText(p);
         TheForm1().model_load.PerformClick();
       }},
      {"the library", false, fromTheLibrary},
  };
  // The file manager the packages are dragged from.
  QWidget fileManager;
  fileManager.setWindowTitle(QStringLiteral("files"));
  const auto keysTo = [](QWidget *window) {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  };
  const struct {
    const char *name;
    std::function<QWidget *()> window;
  } keyHolders[] = {
      {"the file manager has the keys", [&] { return &fileManager; }},
      {"the model window has the keys", [] { return TheModel().Window(); }},
  };
  for (const auto &holder : keyHolders)
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + holder.name);
      DialogSeam::Reset();
      keysTo(&fileManager);
      jobtest::DropOn(TheForm1().Picture4, car);
      ASSERT_FALSE(ModelText1.isEmpty());
      const std::string carCaption = ruled();
      ASSERT_EQ(caption(), carCaption);
      if (c.print) {
        DialogSeam::Reset();
        PrintNetsTo(install.app + QStringLiteral("/car.pdf"));
        ASSERT_EQ(JobRunning, 0);
      }
      DialogSeam::Reset();
      keysTo(holder.window());
      c.open(house);
      EXPECT_EQ(ModelName, QStringLiteral("house"));
      EXPECT_NE(ruled(), carCaption);
      EXPECT_EQ(caption(), ruled());
    }
}

// The car's nets (glue tabs, strong folds, the glass's pattern mapped onto its slopes) drawn on the
// net window's own page, through the picture's own drawing calls, and on an off-screen page of
// its size, through the toolkit's painter: the two keep the same drawing step for step, and
// their pixels differ only along the outlines and lines, which the two pens draw their own ways
// (the dots of a strong fold, the steps of a slanted edge).
TEST_F(SuppliedModels, TheCarsNetsKeepOneDrawingOnTheNetWindowAndOffScreen) {
  ASSERT_TRUE(Main(QString()));
  OpenModelPackage(PackageFileName(install.app + QStringLiteral("/model/car"),
                                   supplied::kGenreVehicle, QStringLiteral(".lzh")));
  ASSERT_EQ(ModelName, QStringLiteral("car"));
  ResetStartSettings();
  StrongFolds = 1;
  // Where the drawing's pens reach, one pixel either side.
  const auto alongThePens = [](const platform::Drawing &drawing, QSize size) {
    QImage mask(size, QImage::Format_RGB32);
    mask.fill(Qt::black);
    QPainter p(&mask);
    p.setPen(QPen(Qt::white, 3));
    for (const platform::DrawnItem &item : drawing.items)
      if (item.kind == platform::DrawnItem::Polygon)
        p.drawPolygon(QPolygon(QList<QPoint>(item.points.begin(), item.points.end())));
      else if (item.kind == platform::DrawnItem::Line)
        p.drawLine(item.points[0], item.points[1]);
    return mask;
  };
  int nets = 0, patterned = 0;
  for (int part = 0; part < kModelParts; ++part) {
    if (PartsTable(part, kPartSolid) == 0)
      continue;
    SCOPED_TRACE(part);
    ++nets;
    // The window loaded afresh puts its page under the unfolder.
    SetNetPage(nullptr);
    if (platform::IsLoaded<ten1>())
      Theten1().Unload();
    ShowNetWindow();
    platform::PictureBox &shown = Theten1().TP1;
    ASSERT_EQ(&NetPage(), static_cast<platform::Surface *>(&shown));
    MakePartNet(static_cast<int16_t>(part));
    const QImage onWindow = shown.Image().copy();
    const std::shared_ptr<const platform::Drawing> windowDrawing = shown.CurrentDrawing();

    platform::Bitmap offScreen(shown.ScaleWidth(), shown.ScaleHeight());
    SetNetPage(&offScreen);
    MakePartNet(static_cast<int16_t>(part));
    const QImage onPage = offScreen.Image().copy();
    const std::shared_ptr<const platform::Drawing> pageDrawing = offScreen.CurrentDrawing();
    SetNetPage(nullptr);

    ASSERT_TRUE(windowDrawing);
    ASSERT_TRUE(pageDrawing);
    const auto &a = windowDrawing->items, &b = pageDrawing->items;
    ASSERT_EQ(a.size(), b.size());
    int mapped = 0;
    for (size_t k = 0; k < a.size(); ++k) {
      SCOPED_TRACE(k);
      mapped += b[k].kind == platform::DrawnItem::MappedPicture;
      EXPECT_EQ(a[k].kind, b[k].kind);
      EXPECT_EQ(a[k].points, b[k].points);
      EXPECT_EQ(a[k].fill, b[k].fill);
      EXPECT_EQ(a[k].pen, b[k].pen);
      EXPECT_EQ(a[k].penWidth, b[k].penWidth);
      EXPECT_EQ(a[k].dotted, b[k].dotted);
      EXPECT_EQ(a[k].rect, b[k].rect);
      EXPECT_EQ(a[k].text, b[k].text);
      EXPECT_EQ(a[k].picture, b[k].picture);
      EXPECT_EQ(a[k].placed, b[k].placed);
    }
    patterned += mapped > 0;
    ASSERT_EQ(onWindow.size(), onPage.size());
    const QImage pens = alongThePens(*pageDrawing, onPage.size());
    int apart = 0;
    for (int y = 0; y < onPage.height(); ++y)
      for (int x = 0; x < onPage.width(); ++x)
        apart += (onWindow.pixel(x, y) & 0xFFFFFF) != (onPage.pixel(x, y) & 0xFFFFFF) &&
                 (pens.pixel(x, y) & 0xFFFFFF) == 0;
    EXPECT_EQ(apart, 0) << "pixels that differ away from the pens";
  }
  EXPECT_EQ(nets, 5);
  EXPECT_GT(patterned, 0);
}

} // namespace
