// The system pattern list that ships with the program, read by the program's own reader: every
// slot the pattern menu shows before the first user slot holds a usable entry with a picture, and
// the model window's palette swatches show their patterns' pictures and put them on faces.
#include <QCoreApplication>
#include <QImage>
#include <set>

#include "core/app_state.h"
#include "core/settings.h"
#include "patterns/model_pattern_commands.h"
#include "patterns/pattern_list.h"
#include "patterns/pattern_picture.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "support/grab.h"
#include "view/face_engine.h"
#include "view/model_view.h"
#include "view/model_view_input.h"
#include "view/view_fixtures.h"

namespace {

// Slots 0 to 69 are the system's; the pattern tools put the user's pictures from slot 70 on.
constexpr int kSystemSlots = 70;
// The palette swatches that stand for patterns, and the slots they name.
constexpr int kFirstPatternSwatch = 5;
constexpr int kSwatchSlots[] = {17, 45, 25, 36};

int Colours(const QImage &image, const QRect &area) {
  std::set<QRgb> seen;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      seen.insert(image.pixel(x, y) & 0xFFFFFF);
  return static_cast<int>(seen.size());
}

class ShippedPatterns : public viewtest::ViewTest {
protected:
  void SetUp() override {
    keepApp_ = AppPath;
    keepPath_ = PatternListPath;
    AppPath = QCoreApplication::applicationDirPath(); // the build lays the installation here
    PatternListFolder.clear();
    PatternListPath = AppPath + QStringLiteral("/moyou/System.ttx");
    MissingPatternFlag = 0;
    ASSERT_TRUE(LoadPatternList());
    NetPatternsOff = 0;
    ViewTest::SetUp(); // the model window paints its palette from the list loaded now
  }
  void TearDown() override {
    ViewTest::TearDown();
    for (int s = 0; s < kPatternEntries; ++s)
      PatternList[s].clear();
    MissingPatternFlag = 0;
    AppPath = keepApp_;
    PatternListPath = keepPath_;
    DisplayMode = 1;
  }
  QString keepApp_, keepPath_;
};

TEST_F(ShippedPatterns, EverySystemSlotParsesAndItsPictureLoads) {
  std::set<QString> pictures, names;
  for (int slot = 0; slot < kSystemSlots; ++slot) {
    SCOPED_TRACE(slot);
    int16_t s = static_cast<int16_t>(slot);
    ASSERT_EQ(ParsePatternEntry(s), 0) << PatternList[slot].toStdString();
    EXPECT_EQ(PatternFields[0].trimmed().toInt(), slot);
    EXPECT_FALSE(PatternFields[2].isEmpty());
    EXPECT_TRUE(names.insert(PatternFields[2]).second) << "a name of its own";
    EXPECT_TRUE(pictures.insert(PatternFields[1].toLower()).second) << "a picture of its own";
    // A bitmap of at most 24 bits, as the cut-out and painting tools expect of a pattern.
    QString path = PatternFields[1];
    EXPECT_GT(CheckPatternBitmap(path), 0);
    const QImage picture = platform::LoadPicture(platform::RealPath(PatternFields[1]));
    ASSERT_FALSE(picture.isNull());
    EXPECT_GE(std::min(picture.width(), picture.height()), 16);
    EXPECT_LE(std::max(picture.width(), picture.height()), 300);
    // Pure black is what the mapping leaves unpainted: a pattern never uses it.
    int black = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        black += (picture.pixel(x, y) & 0xFFFFFF) == 0;
    EXPECT_EQ(black, 0);
    EXPECT_GT(Colours(picture, picture.rect()), 1) << "a picture, not a plain colour";
  }
  EXPECT_EQ(MissingPatternFlag, 0);
  for (int slot = kSystemSlots; slot < kPatternEntries; ++slot)
    EXPECT_TRUE(PatternList[slot].isEmpty()) << slot << ": left for the user's pictures";
}

TEST_F(ShippedPatterns, EveryPageOfThePatternMenuShowsTenPictures) {
  for (int page = 0; page < kSystemSlots / kThumbsPerPage; ++page) {
    PatternPage = static_cast<int16_t>(page);
    SelectedThumb = 0;
    ShowPatternPage();
    EXPECT_NE(PatternPageInfo, QStringLiteral("（未登録）")) << page;
  }
  PatternPage = 0;
}

// Each pattern swatch shows its pattern's picture, and clicking it puts that picture on the
// faces: the cube's faces then show the picture's colours rather than plain white.
TEST_F(ShippedPatterns, PaletteSwatchesShowTheirPicturesAndPaintThemOnFaces) {
  Model &window = TheModel();
  std::set<QRgb> middles;
  viewtest::MakeCube(1, 40);
  SolidList().Clear();
  SolidList().AddItem(QStringLiteral("箱"));
  SolidList().SetItemData(0, 1);
  SlotListIndex[1] = 1;
  viewtest::PlacePart(0, 1, 0, 0, 0);
  ViewAzimuth = 30;
  ViewElevation = 20;
  DrawModelView();
  const QImage plain = View().Image();
  const QRect centre(plain.width() / 2 - 20, plain.height() / 2 - 20, 40, 40);
  for (int k = 0; k < 4; ++k) {
    const int swatch = kFirstPatternSwatch + k;
    SCOPED_TRACE(swatch);
    const QImage shown = window.tex[swatch].ImageCopy();
    EXPECT_GT(Colours(shown, shown.rect().adjusted(2, 2, -3, -3)), 4) << "a picture, not blank";
    middles.insert(shown.pixel(shown.width() / 2, shown.height() / 2));
    testsupport::SaveImagePng(shown, QStringLiteral("palette_swatch_%1").arg(swatch));

    PickedFace = -1;
    PickCode = 0;
    SelectedPart = 0;
    window.tex_Click(swatch);
    EXPECT_EQ(SolidTable(1, FindFaceRecord(1, 0) + FaceAttrOffset(4, 3)), kSwatchSlots[k] + 1)
        << "the swatch's pattern number";
    DisplayMode = 2;
    DrawModelView();
    const QImage painted = View().Image();
    EXPECT_GT(Colours(painted, centre), Colours(plain, centre) + 8);
    testsupport::SaveImagePng(painted, QStringLiteral("palette_swatch_%1_cube").arg(swatch));
  }
  EXPECT_EQ(middles.size(), 4u) << "four different pictures";
}

} // namespace
