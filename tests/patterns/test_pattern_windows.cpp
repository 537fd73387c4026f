// The pattern windows: the pattern menu's questions, adding and deleting pictures, the position
// window's moves, the painting tool's strokes, fills and storing, the model window's restyling
// and the picture cut-out.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "editor/form1.h"
#include "nets/net_state.h"
#include "pattern_fixture.h"
#include "patterns/face_colours.h"
#include "patterns/face_template.h"
#include "patterns/face_tools.h"
#include "patterns/model_pattern_commands.h"
#include "patterns/pattern_list.h"
#include "patterns/pattern_picture.h"
#include "patterns/picz.h"
#include "patterns/tablet.h"
#include "patterns/texwin.h"
#include "patterns/ttest.h"
#include "patterns/user_pictures.h"
#include "platform/basic.h"
#include "platform/colour.h"
#include "platform/dialogs.h"
#include "support/notifications.h"
#include "ui/guide_line.h"
#include "view/model_view_input.h"
#include "view/view_fixtures.h"
#include "view/view_state.h"

namespace {

using platform::DialogSeam;

// Two cubes in the solid list (slots 1 and 2), the first selected, face 2 chosen, and the
// scratch installation of the pattern tests with a few system patterns.
class PatternWindowTest : public pattest::PatternTest {
protected:
  void SetUp() override {
    PatternTest::SetUp();
    ResetModelStore();
    GuideEnabled = 1;
    TheForm1();
    SolidList().Clear();
    for (int slot : {1, 2}) {
      viewtest::MakeCube(slot, 20);
      SolidList().AddItem(QStringLiteral("箱%1").arg(slot));
      SolidList().SetItemData(slot - 1, slot);
      SlotListIndex[slot] = static_cast<int16_t>(slot);
    }
    SolidList().SetListIndex(0);
    PreviewSelectedFace = 2;
    QFile::copy(QStringLiteral(KIREVO_SOURCE_DIR "/install/blank300.bmp"),
                AppPath + QStringLiteral("/blank300.bmp"));
    for (int s : {0, 17, 25, 36, 45}) {
      const QString name = QStringLiteral("p%1.bmp").arg(s);
      Pic(Moyou(name), pattest::Picture(8, 8, qRgb(10 * (s % 20), 100, 200)));
      PatternList[s] = QStringLiteral("%1,%2,模様%1").arg(s).arg(name);
    }
    PatternPickMode = 0;
    PatternPage = 0;
    SelectedThumb = 0;
    CurrentPatternSlot = 0;
    PreviewPatternNo = 0;
    PatternTarget = kTargetPreviewWindow;
    ModelChanged = 0;
    DialogSeam::Reset();
  }
  void TearDown() override {
    HideAll();
    SolidList().Clear();
    ResetModelStore();
    PreviewSelectedFace = -1;
    GuideEnabled = 0;
    PatternTest::TearDown();
  }
  static void HideAll() {
    for (platform::Form *f : std::initializer_list<platform::Form *>{
             platform::Holder<TexWin>().Peek(), platform::Holder<ttest>().Peek(),
             platform::Holder<Tablet>().Peek(), platform::Holder<Picz>().Peek()})
      if (f && f->Loaded())
        f->Hide();
  }
  static int16_t Attr(int solid, int face, int attr) {
    CurrentSolid = static_cast<int16_t>(solid);
    return GetFaceAttr(face, attr);
  }
  static void SetAttr(int solid, int face, int attr, int value) {
    CurrentSolid = static_cast<int16_t>(solid);
    SetFaceAttr(face, attr, static_cast<int16_t>(value));
  }
  // Gives every face of both cubes pattern `no` with offsets and the single-picture flag.
  static void PatternEverything(int no) {
    for (int s : {1, 2})
      for (int f = 0; f < 6; ++f) {
        SetAttr(s, f, kAttrPattern, no);
        SetAttr(s, f, kAttrPatternDX, 3);
        SetAttr(s, f, kAttrPatternDY, 4);
        SetAttr(s, f, kAttrSinglePicture, 1);
      }
  }
  static bool BoxShown(const QString &prompt) {
    for (const platform::ShownBox &b : DialogSeam::Shown())
      if (b.prompt == prompt)
        return true;
    return false;
  }
  static QString MessageBox(int code) { return QString::fromUtf8(FindCatalogueRow(code)->box); }
};

TEST_F(PatternWindowTest, RemovingPatternsFollowsTheAnswers) {
  enum Scope { kNone, kFace, kSolid, kModel };
  const struct {
    const char *name;
    std::vector<int> replies;
    Scope scope;
  } cases[] = {
      {"cancelled at once", {platform::kCancel}, kNone},
      {"every face of the solid", {platform::kYes}, kSolid},
      {"the whole model", {platform::kNo, platform::kYes}, kModel},
      {"the whole model question cancelled", {platform::kNo, platform::kCancel}, kNone},
      {"only this face", {platform::kNo, platform::kNo, platform::kYes}, kFace},
      {"not even this face", {platform::kNo, platform::kNo, platform::kNo}, kNone},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PatternEverything(18);
    SetAttr(1, 2, kAttrRed, 77);
    PreviewPatternNo = 18;
    CurrentPatternSlot = 17;
    DialogSeam::Reset();
    for (int r : c.replies)
      DialogSeam::ScriptReply(r);
    TheTexWin().Command5_Click();
    EXPECT_EQ(DialogSeam::Unanswered(), 0);
    for (int s : {1, 2})
      for (int f = 0; f < 6; ++f) {
        const bool cleared = c.scope == kModel || (c.scope == kSolid && s == 1) ||
                             (c.scope == kFace && s == 1 && f == 2);
        for (int a = kAttrPattern; a <= kAttrSinglePicture; ++a)
          EXPECT_EQ(Attr(s, f, a) == 0, cleared) << "solid " << s << " face " << f << " attr " << a;
      }
    EXPECT_EQ(Attr(1, 2, kAttrRed), 77) << "colours stay";
    if (c.scope != kNone) {
      EXPECT_EQ(CurrentPatternSlot, -1);
      EXPECT_EQ(PreviewPatternNo, 0);
    }
    EXPECT_EQ(ModelChanged, 0);
  }
}

TEST_F(PatternWindowTest, PuttingAPatternOnAllFacesFollowsTheAnswers) {
  const struct {
    const char *name;
    int16_t preview, slot;
    std::vector<int> replies;
    int16_t solid1, solid2; // the pattern each cube's faces get (-1 unchanged)
  } cases[] = {
      {"nothing chosen", 0, 0, {}, -1, -1},
      {"cancelled", 26, 25, {platform::kCancel}, -1, -1},
      {"the selected solid", 26, 25, {platform::kYes}, 26, -1},
      {"the whole model", 26, 25, {platform::kNo, platform::kYes}, 26, 26},
      {"neither", 26, 25, {platform::kNo, platform::kNo}, -1, -1},
      {"after the remove command", 26, -1, {platform::kYes}, 0, -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PatternEverything(5);
    for (int s : {1, 2})
      for (int f = 0; f < 6; ++f)
        SetAttr(s, f, kAttrRed, 9);
    PreviewPatternNo = c.preview;
    CurrentPatternSlot = c.slot;
    DialogSeam::Reset();
    for (int r : c.replies)
      DialogSeam::ScriptReply(r);
    TheTexWin().Command6_Click();
    EXPECT_EQ(DialogSeam::Unanswered(), 0);
    if (c.preview == 0) {
      EXPECT_TRUE(BoxShown(MessageBox(kMsgChooseAPattern)));
    }
    for (int s : {1, 2}) {
      const int16_t want = s == 1 ? c.solid1 : c.solid2;
      for (int f = 0; f < 6; ++f) {
        EXPECT_EQ(Attr(s, f, kAttrPattern), want < 0 ? 5 : want) << s << "/" << f;
        EXPECT_EQ(Attr(s, f, kAttrPatternDX), want < 0 ? 3 : 0);
        EXPECT_EQ(Attr(s, f, kAttrSinglePicture), want < 0 ? 1 : 0);
        EXPECT_EQ(Attr(s, f, kAttrRed), want < 0 ? 9 : 0) << "the colour goes with it";
      }
    }
    EXPECT_EQ(ModelChanged, 0);
  }
}

TEST_F(PatternWindowTest, AddedPicturesAreScaledAndNamedBySlot) {
  const struct {
    const char *name;
    int page, thumb;
    int w, h;
    const char *file;
    int shownW, shownH; // the picture's part of the stored one
    int storedW, storedH;
  } cases[] = {
      {"wide picture scaled into the blank canvas", 1, 0, 600, 200, "_textureCA.bmp", 300, 100, 300,
       300},
      {"a 300 square is kept", 7, 5, 300, 300, "_textureC4B.bmp", 300, 300, 300, 300},
      {"small pictures are kept", 0, 3, 40, 20, "_textureC3.bmp", 40, 20, 40, 20},
      {"a system entry is replaced", 1, 7, 700, 1400, "_textureC11.bmp", 150, 300, 300, 300},
  };
  PatternList[17] = QStringLiteral("17,p17.bmp,模様17");
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TexWin &w = TheTexWin();
    PatternPage = static_cast<int16_t>(c.page);
    SelectedThumb = static_cast<int16_t>(c.thumb);
    w.selebox();
    platform::ClipboardSetPicture(pattest::Picture(c.w, c.h, qRgb(250, 0, 0)));
    DialogSeam::Reset();
    w.clipbord_p(1);
    const int slot = c.page * 10 + c.thumb;
    const QString path = TempFolder + QString::fromLatin1(c.file);
    EXPECT_EQ(PatternList[slot],
              QStringLiteral(" %1,").arg(slot) + path + QStringLiteral(",新規登録"));
    EXPECT_EQ(PreviewPatternNo, slot + 1);
    const QImage stored = platform::LoadPicture(path);
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(stored.width(), c.storedW);
    EXPECT_EQ(stored.height(), c.storedH);
    EXPECT_EQ(qRed(stored.pixel(c.shownW - 1, c.shownH - 1)), 250);
    if (c.shownW < c.storedW) {
      EXPECT_NE(stored.pixel(c.shownW, 0), stored.pixel(0, 0));
    }
    if (c.shownH < c.storedH) {
      EXPECT_NE(stored.pixel(0, c.shownH), stored.pixel(0, 0));
    }
  }
}

TEST_F(PatternWindowTest, AddingNeedsAFramedSlotAndAPicture) {
  TexWin &w = TheTexWin();
  SlotChosen = 0;
  w.clipbord_p(1);
  EXPECT_TRUE(BoxShown(MessageBox(kMsgChooseASlotFirst)));
  w.selebox();
  platform::ClipboardClear();
  DialogSeam::Reset();
  w.clipbord_p(1);
  EXPECT_TRUE(BoxShown(MessageBox(kMsgClipboardNotAPicture)));
  DialogSeam::Reset();
  DialogSeam::ScriptText(QString()); // the file dialog cancelled
  w.clipbord_p(0);
  EXPECT_EQ(DialogSeam::Shown().size(), 1u);
  EXPECT_EQ(PatternList[0], QStringLiteral("0,p0.bmp,模様0"));
  const QString notPicture = root + QStringLiteral("/user/x.bmp");
  pattest::WriteFile(notPicture, "not a picture");
  DialogSeam::ScriptText(notPicture);
  w.clipbord_p(0);
  EXPECT_EQ(PatternList[0], QStringLiteral("0,p0.bmp,模様0"));
}

TEST_F(PatternWindowTest, DeletingRemovesOnlyUserPicturesFromTheTemporaryFolder) {
  const QString other = root + QStringLiteral("/user/b.bmp");
  Pic(other);
  Pic(TempFolder + QStringLiteral("b.bmp"));
  Pic(TempFolder + QStringLiteral("b.jpg"));
  PatternList[75] = QStringLiteral("75,") + other + QStringLiteral(",mine");
  PatternPage = 7;
  SelectedThumb = 5;
  DialogSeam::ScriptReply(platform::kYes);
  TheTexWin().Command2_Click();
  EXPECT_TRUE(PatternList[75].isEmpty());
  EXPECT_FALSE(QFile::exists(TempFolder + QStringLiteral("b.bmp")));
  EXPECT_FALSE(QFile::exists(TempFolder + QStringLiteral("b.jpg")));
  EXPECT_TRUE(QFile::exists(other)) << "only the temporary folder's copies go";

  PatternPage = 1;
  SelectedThumb = 7;
  DialogSeam::Reset();
  DialogSeam::ScriptReply(platform::kYes);
  DialogSeam::ScriptReply(platform::kOk);
  TheTexWin().Command2_Click();
  EXPECT_TRUE(BoxShown(QStringLiteral("システムの模様です")));
  EXPECT_EQ(PatternList[17], QStringLiteral("17,p17.bmp,模様17"));
}

TEST_F(PatternWindowTest, RenamingKeepsTheEntryOrItsName) {
  TexWin &w = TheTexWin();
  PatternPage = 1;
  SelectedThumb = 7;
  int enter = 13;
  w.info.SetText(QStringLiteral("新しい名前"));
  w.info_KeyPress(enter);
  EXPECT_EQ(PatternList[17], QStringLiteral("17,") + Moyou(QStringLiteral("p17.bmp")) +
                                 QStringLiteral(",新しい名前"));
  w.info_GotFocus();
  enter = 13;
  w.info_KeyPress(enter);
  EXPECT_EQ(w.info.Text(), QStringLiteral("新しい名前")) << "an emptied box shows the name again";
  SelectedThumb = 8;
  enter = 13;
  w.info.SetText(QStringLiteral("名前"));
  w.info_KeyPress(enter);
  EXPECT_TRUE(PatternList[18].isEmpty());
}

TEST_F(PatternWindowTest, ThumbnailClicksMarkFacesThatOkPatterns) {
  TexWin &w = TheTexWin();
  PatternPage = 1;
  PreviewSelectedFace = 2;
  w.tex_Click(7);
  PreviewSelectedFace = 3;
  PatternPage = 2;
  w.tex_Click(5);
  EXPECT_EQ(Attr(1, 2, kAttrPattern), 0) << "a click only previews";
  w.Command3_Click();
  EXPECT_EQ(Attr(1, 2, kAttrPattern), 18);
  EXPECT_EQ(Attr(1, 3, kAttrPattern), 26);
  EXPECT_EQ(ModelChanged, 1);
  EXPECT_EQ(MarkedFaces[2], 0);

  SetAttr(1, 2, kAttrPattern, 26);
  PatternPageSynced = 0;
  PreviewSelectedFace = 2;
  PatternPage = 0;
  w.Form_Activate();
  EXPECT_EQ(PatternPage, 2);
  EXPECT_EQ(SelectedThumb, 5);
  EXPECT_EQ(SlotChosen, 1);
}

TEST_F(PatternWindowTest, ThePositionWindowMovesThePreviewedPattern) {
  ttest &t = Thettest();
  PreviewPatternNo = 0;
  int left = platform::kKeyLeft;
  t.Form_KeyDown(left, 0);
  t.Picture1_MouseDown(platform::kLeftButton, 0, 5, 5);
  t.Picture1_MouseMove(platform::kLeftButton, 0, 9, 9);
  EXPECT_EQ(Attr(1, 2, kAttrPatternDX), 0);
  EXPECT_EQ(Attr(1, 2, kAttrPatternDY), 0);
  t.Picture1_DblClick();
  EXPECT_EQ(Attr(1, 2, kAttrSinglePicture), 1) << "switched also without a preview";

  PreviewPatternNo = 18;
  t.Form_KeyDown(left, 0);
  t.Form_KeyDown(left, 0);
  EXPECT_EQ(Attr(1, 2, kAttrPatternDX), -2);
  const int width = PatternTargetSurface(kTargetPreviewWindow).ScaleWidth();
  EXPECT_EQ(PatternOffsetX, platform::RoundHalfEven(width / 2.0 - 2));
  EXPECT_TRUE(GuideLabel().contains(QStringLiteral("もようの位置調整 (")));
  EXPECT_EQ(Attr(1, 2, kAttrPattern), 0) << "the pattern number changes only at OK";

  t.Picture1_MouseDown(platform::kLeftButton, 0, 10, 10);
  t.Picture1_MouseMove(platform::kLeftButton, 0, 5000, 10); // outside: ignored
  t.Picture1_MouseMove(platform::kLeftButton, 0, 13, 15);
  EXPECT_EQ(Attr(1, 2, kAttrPatternDX), 1);
  EXPECT_EQ(Attr(1, 2, kAttrPatternDY), 5);
}

TEST_F(PatternWindowTest, ThePositionWindowIsWideEnoughForItsTitleHoweverNarrowTheTemplate) {
  ttest &t = Thettest();
  RedrawFacePreview();
  const int templateWidth = PatternTargetSurface(kTargetPreviewWindow).Image().width();
  ASSERT_LT(platform::PixelsToTwips(templateWidth), t.TitleWidth()) << "a narrow template";
  EXPECT_EQ(t.Width(), t.TitleWidth());
  EXPECT_EQ(t.Picture1.Width(), platform::PixelsToTwips(templateWidth)) << "the picture as drawn";
  // The title at the window's font, with room for the title bar's buttons.
  const int title = QFontMetrics(QApplication::font()).horizontalAdvance(t.Caption());
  EXPECT_GE(t.TitleWidth(), platform::PixelsToTwips(title + 90));
}

// The painting tool opened on face 2 of the first cube.
class PaintingTest : public PatternWindowTest {
protected:
  void SetUp() override {
    PatternWindowTest::SetUp();
    TabletPenWidth = 1;
    TabletFillMode = 0;
    TabletDrawColour = -1;
  }
  Tablet &Open() {
    OpenPaintingForFace();
    return TheTablet();
  }
  QRgb Px(int x, int y) { return TheTablet().P2.Image().pixel(x, y) & 0xFFFFFF; }
};

TEST_F(PaintingTest, StrokesAreChainsOfPenSquares) {
  Tablet &t = Open();
  t.Pen_Click(4);
  EXPECT_EQ(TabletPenWidth, 8);
  t.P2.Image().fill(Qt::white);
  t.P2_MouseDown(platform::kLeftButton, 0, 10, 20);
  EXPECT_EQ(PenLastX, 10);
  EXPECT_EQ(PenLastY, 20);
  EXPECT_EQ(Px(10, 20), 0x200000u) << "the system colour paints RGB(32, 0, 0)";
  EXPECT_EQ(Px(17, 27), 0x200000u);
  EXPECT_EQ(Px(18, 20), 0xFFFFFFu);
  t.P2_MouseMove(platform::kLeftButton, 0, 30, 20);
  EXPECT_EQ(Px(37, 27), 0x200000u);
  EXPECT_EQ(Px(38, 27), 0xFFFFFFu);
  t.P2_MouseUp(platform::kLeftButton, 0, 30, 20);
  t.P2_MouseMove(0, 0, 60, 60);
  EXPECT_EQ(Px(60, 60), 0xFFFFFFu) << "no stroke after the release";
}

TEST_F(PaintingTest, AFloodFillStaysInsideAStroke) {
  Tablet &t = Open();
  t.P2.Image().fill(Qt::white);
  t.COL_Click(6); // blue
  t.Pen_Click(1);
  const QPoint ring[] = {{20, 20}, {60, 20}, {60, 60}, {20, 60}, {20, 20}};
  t.P2_MouseDown(platform::kLeftButton, 0, ring[0].x(), ring[0].y());
  // Walk the edges in small steps so the ring is closed.
  for (int i = 0; i + 1 < 5; ++i)
    for (int k = 0; k <= 40; ++k)
      t.P2_MouseMove(platform::kLeftButton, 0,
                     ring[i].x() + (ring[i + 1].x() - ring[i].x()) * k / 40,
                     ring[i].y() + (ring[i + 1].y() - ring[i].y()) * k / 40);
  t.P2_MouseUp(platform::kLeftButton, 0, 20, 20);
  t.COL_Click(1); // red
  t.Command2_Click();
  EXPECT_EQ(TabletFillMode, 1);
  t.P2_MouseDown(platform::kLeftButton, 0, 40, 40);
  EXPECT_EQ(TabletFillMode, 0);
  EXPECT_EQ(PenDown, 0) << "a fill starts no stroke";
  EXPECT_EQ(Px(40, 40), 0xFF0000u) << "red inside";
  EXPECT_EQ(Px(21, 40), 0x0000FFu) << "the blue stroke stays";
  EXPECT_EQ(Px(10, 10), 0xFFFFFFu) << "outside is untouched";
  EXPECT_EQ(Px(70, 40), 0xFFFFFFu);
}

TEST_F(PaintingTest, PaintingsTakeSlotsFromSeventyAndReuseTheirOwn) {
  Tablet &t = Open();
  t.StorePainting();
  const QString bmp0 = TempFolder + QStringLiteral("__textture0.bmp");
  EXPECT_TRUE(QFile::exists(bmp0));
  // Bitmaps are written at the screen's depth; deeper ones than 24 bits are named by their JPEG.
  const QString jpeg0 = TempFolder + QStringLiteral("__textture0.jpg");
  const QString expect0 = platform::kPictureBitsPerPixel > 24 ? jpeg0 : bmp0;
  EXPECT_EQ(QFile::exists(jpeg0), platform::kPictureBitsPerPixel > 24);
  EXPECT_EQ(PatternList[70], QStringLiteral(" 70,") + expect0 + QStringLiteral(",新規登録"));
  EXPECT_EQ(Attr(1, 2, kAttrPattern), 71);
  EXPECT_EQ(Attr(1, 2, kAttrRed), 0);
  EXPECT_EQ(Attr(1, 2, kAttrSinglePicture), 0);
  EXPECT_EQ(Attr(1, 2, kAttrPatternDX), -TabletOriginX);
  EXPECT_EQ(ModelChanged, 1);
  EXPECT_FALSE(t.Visible());

  PreviewSelectedFace = 3;
  Open().StorePainting();
  EXPECT_EQ(Attr(1, 3, kAttrPattern), 72) << "another face takes the next slot";
  EXPECT_TRUE(QFile::exists(TempFolder + QStringLiteral("__textture1.bmp")));

  // A painting in slot 74 is painted over in place.
  PatternList[73] =
      QStringLiteral(" 73,") + TempFolder + QStringLiteral("__textture4.bmp,新規登録");
  Pic(TempFolder + QStringLiteral("__textture4.bmp"));
  SetAttr(1, 4, kAttrPattern, 74);
  PreviewSelectedFace = 4;
  Open().StorePainting();
  EXPECT_EQ(Attr(1, 4, kAttrPattern), 74);
  EXPECT_EQ(PatternList[73].left(4), QStringLiteral(" 73,"));

  // A face whose pattern is an added picture gets a new slot.
  PatternList[79] =
      QStringLiteral(" 79,") + TempFolder + QStringLiteral("_textureC4F.bmp,新規登録");
  Pic(TempFolder + QStringLiteral("_textureC4F.bmp"));
  SetAttr(1, 5, kAttrPattern, 80);
  PreviewSelectedFace = 5;
  Open().StorePainting();
  EXPECT_EQ(Attr(1, 5, kAttrPattern), 73) << "slot 72 is the first free one";
}

TEST_F(PaintingTest, ThePaintingGoesOnTheFaceItWasOpenedFor) {
  Tablet &t = Open();
  const int16_t origin = TabletOriginX;
  SolidList().SetListIndex(1);
  PreviewSelectedFace = 4;
  t.StorePainting();
  EXPECT_EQ(Attr(1, 2, kAttrPattern), 71);
  EXPECT_EQ(Attr(1, 2, kAttrPatternDX), -origin);
  EXPECT_EQ(Attr(2, 4, kAttrPattern), 0);

  Tablet &again = Open(); // face 4 of the second cube
  SolidList().RemoveItem(1);
  SlotListIndex[2] = 0;
  again.StorePainting();
  EXPECT_TRUE(GuideLabel().contains(QStringLiteral("中止しました。")));
  EXPECT_TRUE(PatternList[71].isEmpty());
}

TEST_F(PaintingTest, NoFreeSlotKeepsThePainting) {
  for (int s = 70; s <= 500; ++s)
    PatternList[s] = QStringLiteral("%1,p0.bmp,x").arg(s);
  Tablet &t = Open();
  DialogSeam::ScriptReply(platform::kOk);
  t.StorePainting();
  EXPECT_TRUE(BoxShown(QStringLiteral("これ以上は登録できません")));
  EXPECT_TRUE(t.Visible());
  EXPECT_EQ(Attr(1, 2, kAttrPattern), 0);
}

TEST_F(PatternWindowTest, RestylingFindsTheMostCommonLookFirstMetOnTies) {
  const FaceColourAttrs red = EncodeFaceColour(255, 0, 0), green = EncodeFaceColour(0, 255, 0);
  // Cube 1: 3 red, 3 plain; cube 2: 3 green, 3 plain -> plain wins with 6.
  for (int f = 0; f < 3; ++f) {
    SetAttr(1, f, kAttrGreenBlue, red.attr1);
    SetAttr(1, f, kAttrRed, red.attr2);
    SetAttr(2, f, kAttrGreenBlue, green.attr1);
    SetAttr(2, f, kAttrRed, green.attr2);
  }
  EXPECT_EQ(MostCommonFaceLook(), FaceLookType{});
  // Make it a tie of red and green (3 each, plain 2 + 2 + ... spread by patterns).
  for (int f = 3; f < 6; ++f) {
    SetAttr(1, f, kAttrPattern, f);
    SetAttr(2, f, kAttrPattern, f + 10);
  }
  const FaceLookType redLook{red.attr1, red.attr2, 0};
  EXPECT_EQ(MostCommonFaceLook(), redLook) << "the look met first wins a tie";
  SetAttr(1, 0, kAttrPatternDX, 40);
  EXPECT_EQ(RestyleFaces(redLook, PaletteReplacement(6)), 3) << "offsets play no part";
  EXPECT_EQ(Attr(1, 0, kAttrPattern), 46);
  EXPECT_EQ(Attr(1, 0, kAttrRed), 0);
  EXPECT_EQ(Attr(1, 0, kAttrPatternDX), 40);
  RestyleType black;
  black.colour = true;
  black.colourAttrs = EncodeFaceColour(0, 0, 0);
  RestyleFaces({0, 0, 46}, black);
  EXPECT_EQ(Attr(1, 1, kAttrRed), 8);
  EXPECT_EQ(Attr(1, 1, kAttrPattern), 0);
}

TEST_F(PatternWindowTest, ThePaletteRestylesThePickedLook) {
  Model &m = TheModel();
  for (int s : {1, 2})
    for (int f = 0; f < 6; ++f) {
      SetAttr(s, f, kAttrGreenBlue, f % 2 ? -256 : 0);
      SetAttr(s, f, kAttrPattern, f % 2 ? 3 : 0);
    }
  PickCode = 2 * 256 + 1;
  PickedFace = 1;
  SelectedPart = 1;
  m.tex_Click(1);
  for (int s : {1, 2})
    for (int f = 0; f < 6; ++f) {
      EXPECT_EQ(Attr(s, f, kAttrGreenBlue), f % 2 ? -32640 : 0);
      EXPECT_EQ(Attr(s, f, kAttrRed), f % 2 ? 255 : 0);
      EXPECT_EQ(Attr(s, f, kAttrPattern), 0);
    }
  EXPECT_EQ(SelectedPart, -1);
  EXPECT_EQ(DisplayMode, 1);
}

TEST_F(PatternWindowTest, TheRestyleButtonAsksForAPatternOrAColour) {
  Model &m = TheModel();
  const struct {
    const char *name;
    std::vector<int> replies;
    int colour;      // the colour dialog's answer (-1 cancels)
    int pickThumb;   // the thumbnail clicked in the pattern menu (-1 none), page 1
    int ok;          // 1 OK, 0 Cancel, -1 the close box
    int16_t pattern; // what the plain faces get (-1 unchanged)
    int16_t red;
  } cases[] = {
      {"cancelled", {platform::kCancel}, -1, -1, false, -1, -1},
      {"neither pattern nor colour", {platform::kNo, platform::kNo}, -1, -1, false, -1, -1},
      {"colour dialog cancelled", {platform::kNo, platform::kYes}, -1, -1, false, -1, -1},
      {"a colour", {platform::kNo, platform::kYes}, platform::RGB(9, 0, 0), -1, false, 0, 9},
      {"a pattern", {platform::kYes}, -1, 7, true, 18, 0},
      {"a pattern pick cancelled", {platform::kYes}, -1, 7, false, -1, -1},
      {"nothing clicked", {platform::kYes}, -1, -1, true, -1, -1},
      {"the close box after a click is Cancel", {platform::kYes}, -1, 7, -1, -1, -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    for (int s : {1, 2})
      for (int f = 0; f < 6; ++f) {
        SetAttr(s, f, kAttrRed, f == 0 ? 5 : 0);
        SetAttr(s, f, kAttrPattern, 0);
      }
    PickCode = 0;
    PickedFace = -1;
    SelectedPart = 0;
    DialogSeam::Reset();
    for (int r : c.replies)
      DialogSeam::ScriptReply(r);
    DialogSeam::ScriptColour(c.colour);
    const int thumb = c.pickThumb;
    const int ok = c.ok;
    DialogSeam::ScriptModal([thumb, ok](platform::Form &) {
      TexWin &w = TheTexWin();
      PatternPage = 1;
      if (thumb >= 0)
        w.tex_Click(thumb);
      if (ok < 0)
        w.Unload(platform::kCloseBox);
      else
        ok ? w.Command3_Click() : w.Command4_Click();
    });
    m.M_BTN5_Click();
    for (int f = 1; f < 6; ++f) {
      EXPECT_EQ(Attr(2, f, kAttrPattern), c.pattern < 0 ? 0 : c.pattern) << f;
      EXPECT_EQ(Attr(2, f, kAttrRed), c.red < 0 ? 0 : c.red) << f;
    }
    EXPECT_EQ(Attr(1, 0, kAttrRed), 5) << "a face of another look stays";
    EXPECT_EQ(PatternPickMode, 0);
    EXPECT_TRUE(TheTexWin().Command5.Visible());
  }
  DialogSeam::Reset();
}

// The cut-out window with a picture and a lasso of `points` points around (x0, y0)-(x1, y1).
class CutOutTest : public PatternWindowTest {
protected:
  void Lasso(int points, int x0, int y0, int x1, int y1) {
    Picz &p = ThePicz();
    p.Show();
    p.P2.Image().fill(qRgb(0, 200, 0));
    p.P2_MouseDown(platform::kLeftButton, 0, x0, y0);
    for (int i = 0; i < points; ++i) {
      const bool second = i >= points / 2;
      p.P2_MouseMove(platform::kLeftButton, 0, second ? x1 : x0 + i % 3, second ? y1 : y0);
    }
    p.P2_MouseUp(platform::kLeftButton, 0, x1, y1);
  }
  void SetUp() override {
    PatternWindowTest::SetUp();
    PickCode = 1 * 256 + 2;
    PickedFace = 2;
    SelectedPart = 1;
  }
};

TEST_F(CutOutTest, ShortOrOutsideLassosStoreNothing) {
  const struct {
    const char *name;
    int points, x0, y0, x1, y1;
    bool stored;
  } cases[] = {
      {"39 points", 39, 10, 10, 200, 200, false},
      {"40 points", 40, 10, 10, 200, 200, true},
      {"touching x = 300", 60, 10, 10, 300, 200, false},
      {"touching y = 300", 60, 10, 10, 200, 300, false},
      {"inside up to 299", 60, 0, 0, 299, 299, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PatternList[70].clear();
    SetAttr(1, 2, kAttrPattern, 0);
    Lasso(c.points, c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(PatternList[70].isEmpty(), !c.stored);
    EXPECT_EQ(Attr(1, 2, kAttrPattern), c.stored ? 71 : 0);
    EXPECT_FALSE(ThePicz().Visible());
    EXPECT_EQ(LassoActive, 0);
  }
}

TEST_F(CutOutTest, ThePieceIsFittedToTheFaceAndItsSlotReused) {
  PatternTarget = kTargetTablet;
  Lasso(50, 10, 10, 100, 100);
  EXPECT_EQ(PatternTarget, kTargetTablet) << "an open painting is never drawn over";
  EXPECT_TRUE(QFile::exists(TempFolder + QStringLiteral("__textPure0.bmp")));
  EXPECT_EQ(PatternList[70], QStringLiteral(" 70,") + TempFolder + QStringLiteral("__textPure0") +
                                 (platform::kPictureBitsPerPixel > 24 ? QStringLiteral(".jpg")
                                                                      : QStringLiteral(".bmp")) +
                                 QStringLiteral(",新規登録"));
  EXPECT_EQ(Attr(1, 2, kAttrPattern), 71);
  EXPECT_EQ(Attr(1, 2, kAttrPatternDX), TemplateMin.X);
  EXPECT_EQ(Attr(1, 2, kAttrPatternDY), TemplateMin.Y);
  const int tw = TemplateMax.X - TemplateMin.X, th = TemplateMax.Y - TemplateMin.Y;
  const QImage &piece = ThePicz().P1.Image();
  EXPECT_EQ(piece.pixel(tw - 1, th - 1) & 0xFFFFFF, 0x00C800u);
  EXPECT_EQ(piece.pixel(tw + 1, 0) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(ModelChanged, 1);

  Lasso(50, 10, 10, 100, 100);
  EXPECT_EQ(Attr(1, 2, kAttrPattern), 71) << "a second cut-out reuses the face's slot";
  EXPECT_TRUE(PatternList[71].isEmpty());

  SetAttr(1, 2, kAttrPattern, 18); // a pattern of the list
  Lasso(50, 10, 10, 100, 100);
  EXPECT_EQ(Attr(1, 2, kAttrPattern), 72);
  EXPECT_TRUE(QFile::exists(TempFolder + QStringLiteral("__textPure1.bmp")));
}

TEST_F(CutOutTest, APickOfAnUnlistedSolidIsRefused) {
  SolidList().SetListIndex(1);
  PickCode = 5 * 256 + 2; // slot 5 is in no list entry
  Lasso(50, 10, 10, 100, 100);
  EXPECT_TRUE(BoxShown(MessageBox(kMsgClickAFaceFirst)));
  EXPECT_TRUE(PatternList[70].isEmpty());
  EXPECT_EQ(SolidList().ListIndex(), 1) << "the list is not moved to its first entry";
  EXPECT_EQ(Attr(1, 2, kAttrPattern), 0);
  EXPECT_FALSE(ThePicz().Visible());
}

TEST_F(CutOutTest, TheFreePictureCommandFitsThePicture) {
  Model &m = TheModel();
  const struct {
    const char *name;
    int w, h, shownW, shownH;
  } cases[] = {{"large", 1024, 768, 300, 225}, {"small", 200, 150, 200, 150}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = user + QStringLiteral("photo.bmp");
    Pic(file, pattest::Picture(c.w, c.h, qRgb(0, 0, 250)));
    DialogSeam::Reset();
    DialogSeam::ScriptText(file);
    m.Command12_Click();
    const QImage &shown = ThePicz().P2.Image();
    EXPECT_TRUE(ThePicz().Visible());
    EXPECT_EQ(shown.pixel(c.shownW - 1, c.shownH - 1) & 0xFFFFFF, 0x0000FAu);
    EXPECT_NE(shown.pixel(c.shownW, 0), shown.pixel(0, 0));
  }
  SelectedPart = 0;
  DialogSeam::Reset();
  m.Command12_Click();
  EXPECT_TRUE(BoxShown(MessageBox(kMsgClickAFaceFirst)));
}

} // namespace

namespace {

// The pattern menu with the keyboard alone, through its real widgets: the thumbnails are one stop
// whose mark the arrow keys move over every box, an empty one too, Enter or Space chooses the
// marked slot as a click does; the page bar goes the way its arrows point; Escape is キャンセル in
// both modes.
class PatternKeysTest : public PatternWindowTest {
protected:
  static int Marked() {
    TexWin &w = TheTexWin();
    for (int i = 0; i < w.tex.Count(); ++i)
      if (QApplication::focusWidget() == w.tex[i].Widget())
        return i;
    return -1;
  }
  static void Press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
  TexWin &Shown() {
    TexWin &w = TheTexWin();
    w.Show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.Window()));
    return w;
  }
};

TEST_F(PatternKeysTest, TheArrowKeysMarkAThumbnailAndEnterOrSpaceChoosesItsSlot) {
  TexWin &w = Shown();
  w.info.SetFocus();
  for (int i = 0; i < 30 && Marked() < 0; ++i)
    Press(Qt::Key_Tab);
  ASSERT_EQ(Marked(), 0) << "Tab comes to the thumbnails";
  const struct Case {
    std::vector<Qt::Key> keys;
    int marked;
    int chosen; // SelectedThumb after the keys; -1: no choice made
  } cases[] = {
      {{Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}, 7, -1},
      {{Qt::Key_Return}, 7, 7},
      {{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}, 9, -1}, // the last box stays marked
      {{Qt::Key_Space}, 9, 9},                                // an empty slot
      {{Qt::Key_Up, Qt::Key_Left}, 3, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.marked));
    ThumbnailClicked = 0;
    SelectedThumb = 0;
    for (Qt::Key k : c.keys)
      Press(k);
    EXPECT_EQ(Marked(), c.marked);
    EXPECT_EQ(ThumbnailClicked, c.chosen >= 0 ? 1 : 0);
    EXPECT_EQ(SelectedThumb, c.chosen >= 0 ? c.chosen : 0);
  }
  EXPECT_EQ(SlotChosen, 1) << "the empty slot is framed, ready for 新規";
}

// The position window is reached from the pattern menu by Tab from its last control or by F6, and
// back the same way; its picture has a name, and each arrow there moves the pattern one step and
// has guide 2525 heard once, with the new place. Before, no key left the menu for it and its
// picture had no name, so that nobody could place a pattern by keys.
TEST_F(PatternKeysTest, TabOrF6ReachThePositionWindowWhoseArrowsMoveThePattern) {
  TheForm1().Show();
  ttest &t = Thettest();
  t.Show();
  RedrawFacePreview();
  TexWin &w = Shown();
  const auto inPositionWindow = [&t] { return QApplication::focusWidget() == t.Picture1.Widget(); };
  const struct {
    const char *what;
    std::vector<Qt::Key> keys; // pressed until the position window has the focus
    Qt::Key back;
  } ways[] = {{"Tab", {Qt::Key_Tab}, Qt::Key_Tab}, {"F6", {Qt::Key_F6}, Qt::Key_F6}};
  for (const auto &way : ways) {
    SCOPED_TRACE(way.what);
    w.SetFocus();
    w.info.SetFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.Window()));
    for (int i = 0; i < 30 && !inPositionWindow(); ++i) {
      for (Qt::Key k : way.keys)
        Press(k);
      QApplication::processEvents(); // the window system's activation
    }
    ASSERT_TRUE(inPositionWindow());
    ASSERT_TRUE(QTest::qWaitForWindowActive(t.Window()));
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(t.Picture1.Widget());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("もようの位置調整"));
    Press(way.back);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.Window())) << "back to the menu";
  }
  // Tab from the position window goes on to the menu's first control, and Shift+Tab to its last,
  // so that Tab goes round the controls of both windows; F6 comes back to the control it left.
  // Before, Tab came back to the control it had left the menu from, its last, and the next Tab
  // went to the position window again: the thumbnails could not be reached by Tab any more.
  // The thumbnails are the menu's first stop (the marked one takes the focus: null below).
  QWidget *const last = w.Command6.Widget();
  const struct {
    const char *what;
    Qt::Key there, back;
    Qt::KeyboardModifiers modifiers;
    QWidget *lands;
  } rounds[] = {{"Tab", Qt::Key_Tab, Qt::Key_Tab, Qt::NoModifier, nullptr},
                {"Shift+Tab", Qt::Key_F6, Qt::Key_Backtab, Qt::ShiftModifier, last},
                {"F6", Qt::Key_F6, Qt::Key_F6, Qt::NoModifier, w.info.Widget()}};
  for (const auto &round : rounds) {
    SCOPED_TRACE(round.what);
    w.SetFocus();
    w.info.SetFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.Window()));
    if (round.there == Qt::Key_Tab)
      last->setFocus(Qt::TabFocusReason);
    Press(round.there);
    ASSERT_TRUE(QTest::qWaitForWindowActive(t.Window()));
    ASSERT_TRUE(inPositionWindow());
    QTest::keyClick(QApplication::focusWidget(), round.back, round.modifiers);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.Window()));
    if (round.lands)
      EXPECT_EQ(QApplication::focusWidget(), round.lands);
    else
      EXPECT_GE(Marked(), 0) << "Tab goes on to the thumbnails";
  }
  // The arrows in the position window.
  PreviewPatternNo = 18;
  Press(Qt::Key_F6);
  ASSERT_TRUE(QTest::qWaitForWindowActive(t.Window()));
  ASSERT_TRUE(inPositionWindow());
  const struct {
    Qt::Key key;
    int dx, dy;
  } steps[] = {
      {Qt::Key_Right, 1, 0}, {Qt::Key_Down, 1, 1}, {Qt::Key_Left, 0, 1}, {Qt::Key_Up, 0, 0}};
  for (const auto &step : steps) {
    SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
    const int heard = GuideTextsHeardCount();
    Press(step.key);
    EXPECT_EQ(Attr(1, 2, kAttrPatternDX), step.dx);
    EXPECT_EQ(Attr(1, 2, kAttrPatternDY), step.dy);
    // The step's guide text is heard once events run again, as it then stands.
    EXPECT_TRUE(QTest::qWaitFor([] { return !GuideTextWaits(); }, 5000));
    EXPECT_EQ(GuideTextsHeardCount(), heard + 1) << "guide 2525 heard once for the step";
    const QString told = testsupport::ShownNotification(TheForm1().Window()).text;
    EXPECT_TRUE(
        told.startsWith(QStringLiteral("もようの位置調整 (")) &&
        told.contains(QStringLiteral(",") + platform::NumText(step.dy) + QStringLiteral(")")))
        << told.toStdString();
  }
  TheForm1().Hide();
}

// Every arrow in the position window is heard: where the offset the guide shows rounds to the
// number it showed before (the inner width's half is rounded half to even, so an odd width moves
// it every second step), the guide is said again as it stands, its numbers as the window gives
// them. On the cube's side face, whose template has an odd inner width, and on the top face of a
// box one unit longer than it is deep, whose template has an even one.
TEST_F(PatternKeysTest, EveryArrowInThePositionWindowIsHeard) {
  const struct Case {
    const char *face;
    std::function<void()> make; // the solid in slot 1, its face chosen
    int widthParity;
  } cases[] = {
      {"the cube's side", [] { PreviewSelectedFace = 2; }, 1},
      {"the longer box's top",
       [] {
         viewtest::MakePrism(1, {{-20, -20}, {21, -20}, {21, 20}, {-20, 20}}, 20);
         PreviewSelectedFace = 0;
       },
       0},
  };
  TheForm1().Show();
  ttest &t = Thettest();
  t.Show();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.face);
    c.make();
    PreviewPatternNo = 18;
    RedrawFacePreview();
    const int width = PatternTargetSurface(kTargetPreviewWindow).ScaleWidth();
    ASSERT_EQ(width % 2, c.widthParity) << width;
    const int start = Attr(1, PreviewSelectedFace, kAttrPatternDX); // the face's offset
    t.SetFocus();
    t.Picture1.SetFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(t.Window()));
    ASSERT_TRUE(
        QTest::qWaitFor([&t] { return QApplication::focusWidget() == t.Picture1.Widget(); }));
    EXPECT_TRUE(QTest::qWaitFor([] { return !GuideTextWaits(); }, 5000));
    for (int step = 1; step <= 2; ++step) {
      SCOPED_TRACE(step);
      const int heard = GuideTextsHeardCount();
      const testsupport::Notification before = testsupport::ShownNotification(TheForm1().Window());
      Press(Qt::Key_Right);
      EXPECT_TRUE(QTest::qWaitFor([] { return !GuideTextWaits(); }, 5000));
      EXPECT_EQ(GuideTextsHeardCount(), heard + 1) << "each press heard once";
      const testsupport::Notification told = testsupport::ShownNotification(TheForm1().Window());
      EXPECT_NE(told.object, before.object);
      const int x = static_cast<int>(platform::RoundHalfEven(width / 2.0 + start + step));
      EXPECT_TRUE(told.text.startsWith(QStringLiteral("もようの位置調整 (") + platform::NumText(x) +
                                       QStringLiteral(", 0)")))
          << told.text.toStdString();
    }
  }
  t.Hide();
  TheForm1().Hide();
}

// The pattern menu as a screen reader meets it. It opens with the keys on it at once (the position
// window beside it comes up without taking them: the two used to take them in turn,
// and Orca told of each window before it came to the menu's first focus, 2.3 s after the
// command). Each stop is heard by its role, name and value: the marked thumbnail by its pattern's
// name, the name box (emptied as it gets the focus) as a field, ＯＫ as a button. A thumbnail
// chosen by Enter keeps the focus, and the menu tells the chosen pattern's name: 「（未登録）」 for
// an empty slot, as the name box shows it.
TEST_F(PatternKeysTest, ThePatternMenuIsHeardAtOnceStopByStopAndTellsTheChosenPattern) {
  TheForm1().Show();
  TheForm1().SetFocus();
  ASSERT_TRUE(QTest::qWaitForWindowActive(TheForm1().Window()));
  // (The offscreen platform activates every window it shows: that the position window leaves
  // the keys to the menu is heard under Orca, in desktop_orca_menus.)
  OpenPatternToolsForFace();
  TexWin &w = TheTexWin();
  EXPECT_TRUE(Thettest().Visible());
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.Window()));
  w.tex[0].SetFocus(); // (where the menu's first focus falls is heard under Orca, as above)
  ASSERT_TRUE(QTest::qWaitFor([] { return !GuideTextWaits(); }, 5000)); // guide 56 heard
  using Role = QAccessible::Role;
  const auto heard = [](platform::Control &c) {
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(c.Widget());
    EXPECT_NE(a, nullptr);
    return a ? std::tuple{a->role(), a->text(QAccessible::Name).toStdString(),
                          a->text(QAccessible::Value).toStdString(), bool(a->state().focused)}
             : std::tuple{Role::NoRole, std::string(), std::string(), false};
  };
  EXPECT_EQ(heard(w.tex[0]), std::tuple(Role::ListItem, std::string("模様0"), std::string(), true));
  w.info.SetFocus();
  QApplication::processEvents(); // the name box emptied as the focus came
  EXPECT_EQ(heard(w.info),
            std::tuple(Role::EditableText, std::string("もようの名前"), std::string(), true));
  w.Command3.SetFocus();
  EXPECT_EQ(heard(w.Command3),
            std::tuple(Role::Button, std::string("ＯＫ(Y)"), std::string(), true));

  const struct {
    const char *what;
    int16_t pick;
    int thumb;
    const char *told;
  } choices[] = {{"a pattern", 0, 0, "模様0"},
                 {"an empty slot", 0, 3, "（未登録）"},
                 {"a pattern in pick mode", 1, 7, "模様17"}};
  for (const auto &c : choices) {
    SCOPED_TRACE(c.what);
    PatternPickMode = c.pick;
    PatternPage = static_cast<int16_t>(c.thumb == 7 ? 1 : 0);
    ShowPatternPage();
    w.tex[c.thumb].SetFocus();
    const testsupport::Notification before = testsupport::ShownNotification(w.Window());
    Press(Qt::Key_Return);
    const testsupport::Notification told = testsupport::ShownNotification(w.Window());
    EXPECT_NE(told.object, before.object);
    EXPECT_EQ(told.text.toStdString(), c.told);
    EXPECT_EQ(QApplication::focusWidget(), w.tex[c.thumb].Widget()) << "the thumbnail keeps it";
  }
  PatternPickMode = 0;
  TheForm1().Hide();
}

// ＯＫ of the pattern menu is heard with the pattern and how many faces took it, as a swatch of
// the model window is, without a new text in the guide line; nothing when no face took one.
TEST_F(PatternKeysTest, OkIsHeardWithThePatternAndTheFacesThatTookIt) {
  TheForm1().Show();
  const struct {
    const char *what;
    int thumb;
    int markedBefore; // a face given a pattern by an earlier choice (-1: none)
    std::vector<QString> heard;
  } cases[] = {
      {"the picked face", 0, -1, {QStringLiteral("もよう 模様0を面 1 個につけました")}},
      {"the picked face and one chosen before",
       0,
       4,
       {QStringLiteral("もよう 模様0を面 2 個につけました")}},
      {"an empty slot", 3, -1, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    OpenPatternToolsForFace();
    TexWin &w = TheTexWin();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.Window()));
    if (c.markedBefore >= 0)
      MarkedFaces[c.markedBefore] = 1;
    w.tex[c.thumb].SetFocus();
    Press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([] { return !GuideTextWaits(); }, 5000));
    const QObject *before = testsupport::ShownNotification(TheForm1().Window()).object;
    w.Command3.PerformClick();
    ASSERT_TRUE(QTest::qWaitFor([] { return !GuideTextWaits(); }, 5000));
    std::vector<QString> heard =
        testsupport::NotificationsSince(TheForm1().Window(), const_cast<QObject *>(before));
    // The waiting text of the drawing with patterns comes first.
    heard.erase(std::remove_if(heard.begin(), heard.end(),
                               [](const QString &h) { return h.contains("おまちください"); }),
                heard.end());
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(GuideLabel(), QString()) << "no text in the guide line";
  }
  TheForm1().Hide();
}

TEST_F(PatternKeysTest, ThePageBarGoesTheWayItsArrowsPoint) {
  TexWin &w = Shown();
  w.bar1.SetValue(0);
  ASSERT_EQ(PatternPage, 0);
  w.bar1.SetFocus();
  const struct Case {
    Qt::Key key;
    int page;
  } cases[] = {{Qt::Key_Down, 1},   {Qt::Key_PageDown, 2},           {Qt::Key_Up, 1},
               {Qt::Key_PageUp, 0}, {Qt::Key_End, kLastPatternPage}, {Qt::Key_Home, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.page);
    Press(c.key);
    EXPECT_EQ(PatternPage, c.page);
  }
}

TEST_F(PatternKeysTest, EscapeIsCancelInBothModes) {
  for (int16_t pick : {0, 1}) {
    SCOPED_TRACE(pick);
    PatternPickMode = pick;
    TexWin &w = Shown();
    ThumbnailClicked = 1;
    MarkedFaces[1] = 1;
    Press(Qt::Key_Escape);
    EXPECT_FALSE(w.Visible());
    EXPECT_EQ(ThumbnailClicked, 0);
    EXPECT_EQ(PatternPickMode, pick ? -1 : 0);
    EXPECT_EQ(MarkedFaces[1], pick ? 1 : 0);
  }
}

} // namespace
