// What a printed page shows, against reference pictures: the page pictures a print job hands to
// the printer for a small model with patterned and coloured faces (packed sheets, one net a
// page, and the 2 x 2 and 4 x 4 enlargements), the PNG pages made from them, and every PDF page
// rendered back with pdftoppm at the page picture's own resolution.
//
// The reference pictures are made by the program itself; after a deliberate change to how nets
// look, write them again with
//   KIREVO_WRITE_REFERENCES=1 build-test/test_nets --gtest_filter='*PrintedPages*'
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <map>

#include "core/app_state.h"
#include "core/model_store.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "nets/ten1.h"
#include "nets/tmenu.h"
#include "patterns/pattern_list.h"
#include "platform/dialogs.h"
#include "print_fixture.h"
#include "support/grab.h"
#include "support/kept_outputs.h"
#include "view/model_window.h"

namespace {

const QString kReferences = QStringLiteral(KIREVO_SOURCE_DIR "/tests/nets/reference");
constexpr double kTwipsPerMm = 1440.0 / 25.4;
constexpr double kMarginTwips = 5.0 * kTwipsPerMm; // every printer's page starts there

bool Writing() { return qEnvironmentVariableIsSet("KIREVO_WRITE_REFERENCES"); }

// A cube with bricks on its sides and windows on a blue cap, a coloured hexagonal prism and a
// long box.
void PatternedModel() {
  for (int s = 0; s < kPatternEntries; ++s)
    PatternList[s].clear();
  PatternList[0] = QStringLiteral("0,renga.bmp,レンガ");
  PatternList[6] = QStringLiteral("6,mado.bmp,窓");
  PatternListFolder.clear();
  NetPatternsOff = 0;
  partfix::AddPart(0, 1, printfix::kCube, 40, QStringLiteral("れんが"));
  for (int f = 1; f < 6; ++f)
    SolidTable(1, FindFaceRecord(1, f) + FaceAttrOffset(4, 3)) = 1;
  const int cap = FindFaceRecord(1, 0);
  SolidTable(1, cap + FaceAttrOffset(4, 3)) = 7;
  SolidTable(1, cap + FaceAttrOffset(4, 6)) = 1;
  SolidTable(1, cap + FaceAttrOffset(4, 1)) = static_cast<int16_t>(90 + 256 * 200);
  SolidTable(1, cap + FaceAttrOffset(4, 2)) = 60;
  partfix::AddPart(1, 2, netfix::RegularOutline(6, 40), 30, QStringLiteral("六角"));
  const int side = FindFaceRecord(2, 2);
  SolidTable(2, side + FaceAttrOffset(SolidTable(2, side), 1)) =
      static_cast<int16_t>(200 + 256 * 90);
  SolidTable(2, side + FaceAttrOffset(SolidTable(2, side), 2)) = 60;
  partfix::AddPart(2, 3, printfix::kLongBox, 30, QStringLiteral("はこ"));
}

struct JobCase {
  const char *name;
  int savingOff; // 0: the paper-saving job
  int factor;    // 0, 4 (2 x 2) or 16 (4 x 4)
  int parts;     // how many of the model's parts take part
};

const JobCase kJobs[] = {
    {"Packed", 0, 0, 3},
    {"OnePerPage", 1, 0, 3},
    {"TwoByTwo", 1, 4, 1},
    {"FourByFour", 1, 16, 1},
};
void PrintTo(const JobCase &c, std::ostream *os) { *os << c.name; }

class PrintedPages : public testing::TestWithParam<JobCase> {
protected:
  void SetUp() override {
    printfix::Reset();
    keepApp_ = AppPath;
    AppPath = QCoreApplication::applicationDirPath();
    dir_ = testsupport::TestScratch();
  }
  void TearDown() override {
    for (int s = 0; s < kPatternEntries; ++s)
      PatternList[s].clear();
    AppPath = keepApp_;
    if (platform::IsLoaded<Model>())
      UnloadModelWindow();
    printfix::TearDown();
  }

  // Runs the case's job on the printer of that kind, from a fresh model.
  void RunJob(platform::PrinterKind kind, const QString &location = QString()) {
    const JobCase &c = GetParam();
    printfix::Reset();
    printfix::UsePrinter(kind, location);
    // The net window at its first size, whatever an earlier test left it at: its page picture
    // takes its height from the width it is widened to.
    Theten1().Move(Theten1().Left(), Theten1().Top(), 3960, 5745);
    PatternedModel();
    for (int p = c.parts; p < 3; ++p)
      PartsTable(p, kPartSolid) = 0;
    ShowModelWindow();
    PaperSavingOff = static_cast<int16_t>(c.savingOff);
    GiantPrintFactor = static_cast<int16_t>(c.factor);
    printfix::AnswerPrintSizeWithOk();
    platform::DialogSeam::ScriptReply(c.savingOff ? platform::kOk : platform::kYes);
    PrintAllNets();
  }

  static int Differing(const QImage &a, const QImage &b, QPoint &first) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF) && !n++)
          first = QPoint(x, y);
    return n;
  }

  // Compares a picture with its reference file (or writes the file).
  void Matches(const QImage &picture, const QString &name) {
    SCOPED_TRACE(name.toStdString());
    const QImage drawn = picture.convertToFormat(QImage::Format_RGB32);
    testsupport::KeepPicture(drawn, name);
    const QString path = kReferences + "/" + name + ".png";
    if (Writing()) {
      QDir().mkpath(kReferences);
      ASSERT_TRUE(drawn.save(path));
      return;
    }
    const QImage want = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(want.isNull()) << path.toStdString();
    ASSERT_EQ(drawn.size(), want.size());
    QPoint first;
    const int n = Differing(drawn, want, first);
    if (n)
      testsupport::SaveImagePng(drawn, QStringLiteral("printed_%1_differs").arg(name));
    EXPECT_EQ(n, 0) << "first at (" << first.x() << ", " << first.y() << ")";
  }

  // Each pixel's channels as the means of the 3 x 3 pixels around it, red, green and
  // blue in turn.
  static std::vector<int> Smoothed(const QImage &image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width(), h = rgb.height();
    std::vector<int> out(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int sum[3] = {0, 0, 0};
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const QRgb c = rgb.pixel(std::clamp(x + dx, 0, w - 1), std::clamp(y + dy, 0, h - 1));
            sum[0] += qRed(c);
            sum[1] += qGreen(c);
            sum[2] += qBlue(c);
          }
        for (int k = 0; k < 3; ++k)
          out[(static_cast<size_t>(y) * w + x) * 3 + k] = sum[k] / 9;
      }
    return out;
  }

  QString keepApp_, dir_;
};

TEST_P(PrintedPages, PagePicturesPngPagesAndPdfPagesShowWhatTheyShowed) {
  const JobCase &c = GetParam();
  // The page pictures, as the job hands them to the printer.
  RunJob(platform::PrinterKind::Recording);
  const std::vector<platform::PrintPage> pages = printfix::RecordedPages();
  ASSERT_FALSE(pages.empty());
  std::map<qint64, QString> names; // one reference a picture, however many pages show it
  struct Shown {
    int page; // from 1
    QString picture;
    QRectF dest, source;
    std::shared_ptr<const platform::Drawing> drawing;
  };
  std::vector<Shown> shown;
  std::map<QString, QImage> pictures;
  for (const platform::PrintPage &page : pages) {
    int steps = 0;
    for (const platform::PrintStep &step : page) {
      if (step.kind != platform::PrintStep::Picture)
        continue;
      ++steps;
      auto [it, added] = names.emplace(step.picture.cacheKey(), QString());
      if (added) {
        it->second = QStringLiteral("%1-picture-%2").arg(c.name).arg(names.size());
        pictures[it->second] = step.picture;
        Matches(step.picture, it->second);
      }
      shown.push_back({static_cast<int>(&page - pages.data()) + 1, it->second, step.dest,
                       step.source, step.drawing});
    }
    // A blank last tile of the 4 x 4 enlargement leaves a page of its own with nothing on it.
    ASSERT_LE(steps, 1) << "each page shows one picture";
  }

  // The PNG pages made from them.
  const QString pngFolder = dir_ + "/png";
  RunJob(platform::PrinterKind::PngPages, pngFolder);
  const QStringList files = QDir(pngFolder).entryList({"page-*.png"}, QDir::Files, QDir::Name);
  ASSERT_EQ(files.size(), static_cast<int>(pages.size()));
  for (int i = 0; i < files.size(); ++i)
    Matches(QImage(pngFolder + "/" + files[i]),
            QStringLiteral("%1-page-%2").arg(c.name).arg(i + 1));
  if (Writing())
    GTEST_SKIP() << "wrote the reference pictures into " << kReferences.toStdString();

  // The PDF: the same page count, each page rendered at the resolution at which one pixel of
  // the picture is one pixel of the rendering. Rendering places the picture on its own pixel
  // grid and smooths it (a one-pixel line may come out as two of half the contrast), so the
  // tolerance: with both smoothed by a 3 x 3 box, each pixel of the picture is found within 40
  // levels in every channel at the same place of the rendering or one pixel beside it, except
  // at most one in a thousand. Where a pattern reaches past its face's cut line in the picture,
  // the page drawn from the picture's drawing clips it: those pixels, and the ones the box
  // smooths them into, are not compared.
  const QString pdf = dir_ + "/nets.pdf";
  RunJob(platform::PrinterKind::Pdf, pdf);
  const QString info = printfix::Run("pdfinfo", {pdf});
  ASSERT_TRUE(info.contains(
      QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(static_cast<int>(pages.size())))))
      << info.toStdString();
  for (size_t i = 0; i < shown.size(); ++i) {
    const Shown &s = shown[i];
    SCOPED_TRACE(s.page);
    const QImage &picture = pictures[s.picture];
    const QRect source(qRound(s.source.x() / 15), qRound(s.source.y() / 15),
                       qRound(s.source.width() / 15), qRound(s.source.height() / 15));
    const double dpi = source.width() / (s.dest.width() / 1440.0);
    const QString base = dir_ + QStringLiteral("/pdf-%1").arg(s.page);
    printfix::Run("pdftoppm",
                  {"-png", "-singlefile", "-f", QString::number(s.page), "-l",
                   QString::number(s.page), "-r", QString::number(dpi, 'f', 4), pdf, base});
    const QImage rendered = QImage(base + ".png").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(rendered.isNull());
    const int ox = qRound((kMarginTwips + s.dest.x()) / 1440.0 * dpi);
    const int oy = qRound((kMarginTwips + s.dest.y()) / 1440.0 * dpi);
    const QImage crop = rendered.copy(ox, oy, source.width(), source.height());
    const std::vector<int> want = Smoothed(picture.copy(source)), got = Smoothed(crop);
    const int w = source.width(), h = source.height();
    const QImage reach =
        s.drawing ? printfix::PatternReach(*s.drawing, picture.size()).copy(source) : QImage();
    const auto reached = [&](int x, int y) {
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (reach.valid(x + dx, y + dy) && qRed(reach.pixel(x + dx, y + dy)) != 0)
            return true;
      return false;
    };
    // Inside a patterned face the reader scales the template onto its own pixels, and the
    // edges of its pixels may fall a pixel otherwise than the picture's: two pixels beside.
    const QImage faces =
        s.drawing ? printfix::PatternedFaces(*s.drawing, picture.size()).copy(source) : QImage();
    auto near = [&](int x, int y, int rx, int ry) {
      if (rx < 0 || ry < 0 || rx >= w || ry >= h)
        return false;
      for (int k = 0; k < 3; ++k)
        if (std::abs(want[(y * w + x) * 3 + k] - got[(ry * w + rx) * 3 + k]) > 40)
          return false;
      return true;
    };
    int missing = 0;
    const int compared = w * h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (reached(x, y))
          continue;
        bool found = near(x, y, x, y);
        const int beside = faces.valid(x, y) && qRed(faces.pixel(x, y)) != 0 ? 2 : 1;
        for (int dy = -beside; dy <= beside && !found; ++dy)
          for (int dx = -beside; dx <= beside && !found; ++dx)
            found = near(x, y, x + dx, y + dy);
        missing += !found;
      }
    if (missing * 1000 > compared)
      testsupport::SaveImagePng(rendered,
                                QStringLiteral("printed_%1_pdf_%2").arg(c.name).arg(s.page));
    EXPECT_LE(missing * 1000, compared) << missing << " of " << compared << " pixels";
  }
}

INSTANTIATE_TEST_SUITE_P(Jobs, PrintedPages, testing::ValuesIn(kJobs),
                         [](const testing::TestParamInfo<JobCase> &info) {
                           return std::string(info.param.name);
                         });

} // namespace
