// Saving the model view as a BMP file, copying it to the clipboard, and the turning-model GIF,
// read back with FreeImage and with ImageMagick's identify.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <cstdlib>

#include "core/app_state.h"
#include "platform/dialogs.h"
#include "platform/picture.h"
#include "platform/shell.h"
#include "support/disk_limit.h"
#include "support/file_bytes.h"
#include "support/grab.h"
#include "support/link_cases.h"
#include "ui/guide_line.h"
#include "view/model_view.h"
#include "view/turning_gif.h"
#include "view/view_saving.h"
#include "view_fixtures.h"

namespace {

using platform::DialogSeam;

// One frame of a GIF as FreeImage reads it back.
struct GifFrame {
  // Bits per pixel of the page as stored in the GIF, before ReadGif converts it to 24 bits.
  int bpp = 0;
  int frameTime = -1, disposal = -1, loop = -1; // -1: the tag is missing
  QImage picture;
};

// Reads an animation tag as a LONG without checking its type, so it suits only keys that FreeImage
// stores as LONG, such as FrameTime and Loop. A missing tag gives -1, which none of the expected
// values equals.
int LongTag(FIBITMAP *dib, const char *key) {
  FITAG *tag = nullptr;
  if (!FreeImage_GetMetadata(FIMD_ANIMATION, dib, key, &tag) || !tag)
    return -1;
  return static_cast<int>(*static_cast<const LONG *>(FreeImage_GetTagValue(tag)));
}

// Like LongTag for one-byte tags, but the type is checked before the value is read: -2 means the
// tag is there with another type, -1 that it is missing.
int ByteTag(FIBITMAP *dib, const char *key) {
  FITAG *tag = nullptr;
  if (!FreeImage_GetMetadata(FIMD_ANIMATION, dib, key, &tag) || !tag)
    return -1;
  if (FreeImage_GetTagType(tag) != FIDT_BYTE)
    return -2;
  return *static_cast<const BYTE *>(FreeImage_GetTagValue(tag));
}

// Gives one GifFrame per page, in file order. A file that cannot be opened gives an empty vector,
// so callers assert the size before they index a frame.
std::vector<GifFrame> ReadGif(const QString &path) {
  std::vector<GifFrame> frames;
  // The flags after the name mean: do not create the file, open it read-only, keep the page cache
  // in memory.
  FIMULTIBITMAP *gif =
      FreeImage_OpenMultiBitmap(FIF_GIF, QFile::encodeName(path).constData(), FALSE, TRUE, TRUE, 0);
  if (!gif)
    return frames;
  for (int i = 0; i < FreeImage_GetPageCount(gif); ++i) {
    FIBITMAP *dib = FreeImage_LockPage(gif, i);
    GifFrame f;
    // The depth and the tags are taken from the locked page itself; the converted copy below would
    // report 24 bits for every frame.
    f.bpp = static_cast<int>(FreeImage_GetBPP(dib));
    f.frameTime = LongTag(dib, "FrameTime");
    f.disposal = ByteTag(dib, "DisposalMethod");
    f.loop = LongTag(dib, "Loop");
    // The conversion resolves the palette into plain colours. It makes a second bitmap that has to
    // be unloaded on its own, while the page goes back through FreeImage_UnlockPage.
    FIBITMAP *rgb = FreeImage_ConvertTo24Bits(dib);
    const int w = static_cast<int>(FreeImage_GetWidth(rgb));
    const int h = static_cast<int>(FreeImage_GetHeight(rgb));
    f.picture = QImage(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        RGBQUAD c;
        FreeImage_GetPixelColor(rgb, x, h - 1 - y, &c); // FreeImage's rows are bottom-up
        f.picture.setPixel(x, y, qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue));
      }
    FreeImage_Unload(rgb);
    // FALSE says that the page was not changed. Each page is unlocked before the next is locked
    // and before the file is closed.
    FreeImage_UnlockPage(gif, dib, FALSE);
    frames.push_back(std::move(f));
  }
  FreeImage_CloseMultiBitmap(gif, 0);
  return frames;
}

// The largest difference of one colour channel between two pictures of the same size.
int LargestDifference(const QImage &a, const QImage &b) {
  // Two channels differ by 255 at most, so 256 for unequal sizes can never pass as a small
  // difference.
  if (a.size() != b.size())
    return 256;
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                        std::abs(qBlue(p) - qBlue(q))});
    }
  return worst;
}

// Gives each test a scratch folder with its own temp folder, and a drawn model whose sides differ
// in colour. The program's paths are globals, so they are saved here and put back after each test.
class ViewSaving : public viewtest::ViewTest {
protected:
  void SetUp() override {
    ViewTest::SetUp();
    GuideEnabled = 1;
    dir = testsupport::TestScratch();
    // Both paths must be saved before the lines below overwrite them, because TearDown restores
    // them from these copies.
    savedTemp = TempFolder;
    savedApp = AppPath;
    AppPath = dir;
    TempFolder = QDir(dir).filePath(QStringLiteral("temp"));
    // The temp folder lies inside dir, but the tests list dir with QDir::Files, so it does not
    // show up among the leftovers they look for.
    QDir(dir).mkpath(QStringLiteral("temp"));
    GifFrameFile = QStringLiteral("_tmp_frame_.bmp");
    // A box with two coloured sides, so that the turns look different.
    viewtest::MakeCube(1, 60);
    viewtest::ColourFace(1, 1, 200, 40, 40);
    viewtest::ColourFace(1, 3, 40, 40, 200);
    viewtest::PlacePart(0, 1, 0, 0, 0);
    ShowHorizon = 1;
    ShowShadow = 1;
    // The view is drawn once here so that a test can call Shown() first thing and get this model
    // with horizon and shadow.
    DrawModelView();
  }
  void TearDown() override {
    TempFolder = savedTemp;
    AppPath = savedApp;
    GuideEnabled = 0;
    ViewTest::TearDown();
  }
  QString Path(const char *name) const { return QDir(dir).filePath(QLatin1String(name)); }
  // What the view holds now, without redrawing: a test that changes the angle must call
  // DrawModelView first. The fixed format lets pictures be compared with ==, whatever format a
  // file or the clipboard gives back.
  QImage Shown() { return TheModel().medit.ImageCopy().convertToFormat(QImage::Format_RGB32); }

  QString dir, savedTemp, savedApp;
};

TEST_F(ViewSaving, TheGifHasSixLoopingFramesOfTheTurningModel) {
  // These settings stay the same to the end of the test, so the exported frames and the views
  // drawn later for comparison are made alike.
  ShowHorizon = 0;
  ShowShadow = 0;
  TheModel().medit.SetBackColor(platform::RGB(255, 255, 255));
  // Starting at 330 makes the very first step pass the full circle: 330 + 60 = 390, which has to
  // come out as 30.
  ViewAzimuth = 330;
  DrawModelView();
  ASSERT_TRUE(SaveTurningModelGif(Path("turn.gif")));
  EXPECT_EQ(ViewAzimuth, 330); // six turns of 60 degrees
  EXPECT_FALSE(QFile::exists(QDir(TempFolder).filePath(GifFrameFile)));
  // Hidden files are listed too, so a temporary file with a dot name beside the GIF would also be
  // noticed.
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"turn.gif"});

  const std::vector<GifFrame> frames = ReadGif(Path("turn.gif"));
  ASSERT_EQ(frames.size(), 6u);
  const int azimuths[] = {330, 30, 90, 150, 210, 270};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(frames[i].bpp, 8);
    EXPECT_EQ(frames[i].frameTime, 700);
    EXPECT_EQ(frames[i].disposal, 1);
    // The loop count is asked of the first frame only; 0 means that the animation repeats without
    // end.
    if (i == 0) {
      EXPECT_EQ(frames[i].loop, 0);
    }
    // Each frame is the view at its angle, as near as an 8-bit palette comes to it.
    ViewAzimuth = static_cast<int16_t>(azimuths[i]);
    DrawModelView();
    EXPECT_LE(LargestDifference(frames[i].picture, Shown()), 8);
    testsupport::SaveImagePng(frames[i].picture, QStringLiteral("turning_gif_frame_%1").arg(i));
  }
  // Guards the loop above: if the angle had no effect on the drawing, every frame would still
  // match its view, but the first two would then be equal.
  EXPECT_GT(LargestDifference(frames[0].picture, frames[1].picture), 100);

  // ImageMagick reads the same: six frames of 70 hundredths, left in place, repeated for ever.
  const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
  ASSERT_FALSE(identify.isEmpty()) << "ImageMagick's identify is needed (scripts/setup)";
  const auto run = [&](const QStringList &args) {
    QProcess p;
    // The arguments go to the program as a list with no shell between, so the bar, the percent
    // signs and the brackets arrive as written.
    p.start(identify, args);
    EXPECT_TRUE(p.waitForFinished(-1));
    return QString::fromUtf8(p.readAllStandardOutput());
  };
  // identify prints the format once per frame, and %n is the frame count each time, hence the same
  // text six times. Its 70 hundredths of a second are the 700 milliseconds FreeImage reports.
  EXPECT_EQ(run({QStringLiteral("-format"), QStringLiteral("%n %T %D|"), Path("turn.gif")}),
            QStringLiteral("6 70 None|").repeated(6));
  EXPECT_TRUE(run({QStringLiteral("-verbose"), Path("turn.gif") + QStringLiteral("[0]")})
                  .contains(QStringLiteral("Iterations: 0")));
}

TEST_F(ViewSaving, AFailedGifLeavesAnOldFileAndNoTemporaryFiles) {
  // The old content is put at the target first, so that the test can tell an untouched file from
  // one that was emptied or replaced.
  testsupport::WriteBytes(Path("turn.gif"), "old gif");
  // The frame picture cannot be written: the export fails at its first frame.
  TempFolder = Path("no/such/folder");
  EXPECT_FALSE(SaveTurningModelGif(Path("turn.gif")));
  EXPECT_EQ(testsupport::ReadBytes(Path("turn.gif")), QByteArray("old gif"));
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"turn.gif"});
  // A folder that does not exist.
  EXPECT_FALSE(SaveTurningModelGif(Path("nowhere/turn.gif")));
}

// A GIF saved through a symbolic link is the file the links name; the links stay and nothing is
// left beside a link or beside its file.
TEST_F(ViewSaving, AGifSavedThroughALinkIsTheFileTheLinkNames) {
  using testsupport::EntriesOf;
  using testsupport::Listing;
  const QString links = Path("links"), shelf = Path("shelf");
  for (const testsupport::LinkCase &c : testsupport::kLinkCases) {
    SCOPED_TRACE(c.what);
    // Both folders are emptied before each case, so the entries compared below come from this case
    // alone.
    QDir(links).removeRecursively();
    QDir(shelf).removeRecursively();
    const testsupport::LaidLink gif(c, links + QStringLiteral("/turn.gif"), shelf, "old gif");
    // Listed after the link is laid and before the export, so the only entries allowed to be new
    // afterwards are those gif.Made() names.
    const QStringList before = EntriesOf({links, shelf});
    ASSERT_TRUE(SaveTurningModelGif(gif.link));
    gif.ExpectKept();
    EXPECT_EQ(ReadGif(gif.file).size(), 6u);
    EXPECT_EQ(Listing(EntriesOf({links, shelf})), Listing(before + gif.Made()));
  }
}

// Runs the whole command twice on the same file name, first with success and then with a failure.
// The order matters: the second run checks that the GIF of the first is still there.
TEST_F(ViewSaving, TheGifCommandRestoresTheViewAndTheWindow) {
  struct Case {
    const char *what;
    bool fails;
    const char *guide;
  } cases[] = {{"written", false, "作成したアニメファイルを、SNS等に投稿して披露しませんか☆"},
               {"failed", true, "中止しました。"}};
  QByteArray written;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the record of the previous run, so that the count of two dialogs below holds for each
    // run by itself.
    DialogSeam::Reset();
    Model &m = TheModel();
    const int width = m.Width(), height = m.Height();
    ViewAzimuth = 40;
    // The view settings get known values before the command, and the same values are expected
    // after it, whether the export succeeded or not.
    DisplayMode = 1;
    FrameLinesOff = 0;
    BackColour = platform::RGB(242, 255, 255);
    TempFolder = c.fails ? Path("no/such/folder") : QDir(dir).filePath(QStringLiteral("temp"));
    // The answers follow the order of the dialogs: the file name for the save dialog, then OK for
    // the information box.
    DialogSeam::ScriptText(Path("model.gif"));
    DialogSeam::ScriptReply(platform::kOk);
    MakeTurningModelGif();
    ASSERT_EQ(DialogSeam::Shown().size(), 2u);
    EXPECT_EQ(DialogSeam::Shown()[0].prompt, QStringLiteral("アニメーションの保存"));
    EXPECT_EQ(DialogSeam::Shown()[0].folder, platform::DesktopFolder());
    EXPECT_EQ(DialogSeam::Shown()[0].filter,
              QStringLiteral("アニメーションGIFファイル (*.gif)|*.gif|"));
    EXPECT_EQ(DialogSeam::Shown()[1].title, QStringLiteral("情報"));
    EXPECT_EQ(ViewAzimuth, 40);
    EXPECT_EQ(DisplayMode, 1);
    EXPECT_EQ(ShowHorizon, 1);
    EXPECT_EQ(ShowShadow, 1);
    EXPECT_EQ(FrameLinesOff, 0);
    EXPECT_EQ(BackColour, platform::RGB(242, 255, 255));
    EXPECT_EQ(m.medit.BackColor(), platform::RGB(242, 255, 255));
    EXPECT_EQ(m.Width(), width);
    EXPECT_EQ(m.Height(), height);
    // A failed export leaves the GIF of the first run as it was.
    if (!c.fails)
      written = testsupport::ReadBytes(Path("model.gif"));
    // In the first run the comparison below sets the file against bytes just read from it, so this
    // check is the one that proves something was written.
    EXPECT_FALSE(written.isEmpty());
    EXPECT_EQ(testsupport::ReadBytes(Path("model.gif")), written);
    EXPECT_TRUE(GuideLabel().contains(QString::fromUtf8(c.guide))) << GuideLabel().toStdString();
  }
  // The frames were made at the window's smallest size.
  const std::vector<GifFrame> frames = ReadGif(Path("model.gif"));
  ASSERT_EQ(frames.size(), 6u);
  EXPECT_EQ(frames[0].picture.size(), QSize(349, 364));
}

TEST_F(ViewSaving, TheGifCommandNeedsAModelAndAName) {
  // Takes away the only part that SetUp placed, so the command finds no model and stops at a
  // message without asking for a name.
  PartsTable(0, kPartSolid) = 0;
  DialogSeam::ScriptReply(platform::kOk);
  MakeTurningModelGif();
  ASSERT_EQ(DialogSeam::Shown().size(), 1u);
  EXPECT_EQ(DialogSeam::Shown()[0].prompt, QStringLiteral("モデルを開いてください"));

  viewtest::PlacePart(0, 1, 0, 0, 0);
  // An empty name stands for a cancelled save dialog.
  DialogSeam::ScriptText(QString());
  MakeTurningModelGif();
  EXPECT_EQ(DialogSeam::Shown().size(), 2u); // no information box after a cancel
  EXPECT_TRUE(GuideLabel().contains(QStringLiteral("中止しました。")));
}

TEST_F(ViewSaving, SavesTheViewAsShownOrOnWhite) {
  // Copied before the command runs, so the saved file is compared with what was on screen at that
  // moment.
  const QImage asShown = Shown();
  DialogSeam::ScriptReply(platform::kNo);
  DialogSeam::ScriptText(Path("view.png")); // BMP whatever the extension says
  TheModel().GSAVE.PerformClick();
  EXPECT_EQ(DialogSeam::Shown()[0].prompt, QStringLiteral("背景を白くしますか？"));
  EXPECT_EQ(DialogSeam::Shown()[1].prompt, QStringLiteral("画面の保存"));
  EXPECT_TRUE(testsupport::ReadBytes(Path("view.png")).startsWith("BM"));
  // BMP keeps every pixel, so the match is exact, unlike the tolerance the GIF frames need for
  // their palette.
  EXPECT_EQ(platform::LoadPicture(Path("view.png")).convertToFormat(QImage::Format_RGB32), asShown);
  EXPECT_EQ(TheModel().medit.BackColor(), platform::RGB(40, 30, 30));
  EXPECT_EQ(ShowHorizon, 1);

  // On white: no horizon and no shadow in the picture, and both back afterwards.
  DialogSeam::ScriptReply(platform::kYes);
  DialogSeam::ScriptText(Path("white.bmp"));
  TheModel().GSAVE.PerformClick();
  const QImage white = platform::LoadPicture(Path("white.bmp"));
  ASSERT_FALSE(white.isNull());
  // Samples near the top and the bottom of the left edge, so that both the sky side and the ground
  // side are seen to be white. The mask drops the alpha byte.
  EXPECT_EQ(white.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(white.pixel(2, white.height() - 3) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(ShowHorizon, 1);
  EXPECT_EQ(ShowShadow, 1);
}

TEST_F(ViewSaving, AnExistingPictureIsReplacedOnlyWhenAllowed) {
  struct Case {
    int reply;
    bool replaced;
  } cases[] = {{platform::kNo, false}, {platform::kYes, true}};
  for (const Case &c : cases) {
    // Written afresh in each round, so that both replies meet the same old file.
    testsupport::WriteBytes(Path("old.bmp"), "old");
    DialogSeam::ScriptReply(platform::kNo); // background as it is
    DialogSeam::ScriptText(Path("old.bmp"));
    // The third answer goes to the question about overwriting, which comes after the name because
    // it depends on whether that file exists.
    DialogSeam::ScriptReply(c.reply);
    TheModel().GSAVE.PerformClick();
    EXPECT_EQ(DialogSeam::Shown().back().prompt, QStringLiteral("上書きしてよろしいですか？"));
    EXPECT_EQ(testsupport::ReadBytes(Path("old.bmp")) != "old", c.replaced) << c.reply;
  }
  // A cancelled dialog or a name that cannot be written: nothing written, the guide says so.
  for (const QString &name : {QString(), Path("no/such/folder/v.bmp")}) {
    // Only the background question and the name are scripted here: neither name leads to an
    // existing file, so no overwrite question is expected.
    DialogSeam::ScriptReply(platform::kNo);
    DialogSeam::ScriptText(name);
    TheModel().GSAVE.PerformClick();
    EXPECT_TRUE(GuideLabel().contains(QStringLiteral("中止しました。"))) << name.toStdString();
    EXPECT_EQ(TheModel().medit.BackColor(), platform::RGB(40, 30, 30));
  }
}

TEST_F(ViewSaving, AFailedPictureKeepsTheOldFileAndSaysItStopped) {
  const QString target = Path("out/v.bmp");
  const testsupport::FailingWriter writer{
      "view picture", target, 1000,
      [&] {
        // The dialog record and the guide text are cleared before each save, so the message
        // checked afterwards must come from that save and not from an earlier one.
        DialogSeam::Reset();
        SetGuideLabel(QString());
        DialogSeam::ScriptReply(platform::kNo); // background as it is
        DialogSeam::ScriptText(target);
        DialogSeam::ScriptReply(platform::kYes); // replace the old file
        TheModel().GSAVE.PerformClick();
      },
      [] { EXPECT_TRUE(GuideLabel().contains(QStringLiteral("中止しました。"))); }};
  testsupport::ExpectFailedWritesKeepTheOldFile(writer);
}

TEST_F(ViewSaving, CopiesTheViewToTheClipboard) {
  // Taken before the command, so the clipboard picture is compared with the view as it stood,
  // horizon and shadow included.
  const QImage asShown = Shown();
  DialogSeam::ScriptReply(platform::kOk);
  TheModel().PIC_CLIP_COPY.PerformClick();
  EXPECT_EQ(platform::ClipboardPicture().convertToFormat(QImage::Format_RGB32), asShown);
  ASSERT_EQ(DialogSeam::Shown().size(), 1u);
  EXPECT_EQ(DialogSeam::Shown()[0].prompt, QStringLiteral("画像をクリップボードにコピーしました"));
  EXPECT_EQ(DialogSeam::Shown()[0].style, platform::kOkOnly);
}

} // namespace
