// Joint marks: the outlines of joined faces, their turn and move with the face, the face raster,
// the mark's exact colours on the net page, the label and its cell, the DXF entities.
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <vector>

#include "core/model_store.h"
#include "nets/dxf_writer.h"
#include "nets/joint_marks.h"
#include "nets/net_page.h"
#include "nets/net_state.h"
#include "nets/net_surface.h"
#include "part_net_fixture.h"
#include "platform/forms.h"
#include "platform/picture.h"

namespace {

const netfix::Outline kCube{{-20, -20}, {20, -20}, {20, 20}, {-20, 20}};
constexpr int32_t kFaceColour = platform::RGB(190, 205, 205);
constexpr int32_t kWhite = platform::RGB(255, 255, 255);
constexpr int32_t kRed = platform::RGB(255, 0, 0);

std::vector<int> Column(int c) {
  std::vector<int> v;
  for (int r = 0; r < kJointRows && JointOutlines(c, r) != kCornerListEnd; ++r)
    v.push_back(JointOutlines(c, r));
  return v;
}

void SetColumn(int c, const std::vector<int> &pairs) {
  for (size_t i = 0; i < pairs.size(); ++i)
    JointOutlines(c, static_cast<int>(i)) = static_cast<int16_t>(pairs[i]);
  JointOutlines(c, static_cast<int>(pairs.size())) = kCornerListEnd;
}

class JointMarks : public testing::Test {
protected:
  void SetUp() override { partfix::ResetAll(); }
  void TearDown() override {
    SetDxfOutput(nullptr);
    partfix::ResetAll();
    SetNetPage(nullptr);
  }
};

// Two cubes of side 40: part 1 (solid 1) and part 2 (solid 2).
void TwoCubes() {
  partfix::AddPart(1, 1, kCube, 20, QStringLiteral("おや"));
  partfix::AddPart(2, 2, kCube, 20, QStringLiteral("こ"));
}

TEST_F(JointMarks, ChildOutlineLiesOnTheParentsFaceTurnedMovedAndMirrored) {
  // Side face 1 of the cube lies flat as (0, 0) (40, 0) (40, -40) (0, -40).
  struct Case {
    const char *what;
    int parentFace, ownFace, angle;
    std::vector<int> column; // all rows, or only the x rows when xOnly
    bool xOnly;
  };
  const Case cases[] = {
      {"plain", 1, 1, 0, {57, -53, 97, -53, 97, -13, 57, -13, 57, -53}, false},
      {"turned a quarter", 1, 1, 90, {57, -53, 57, -13, 17, -13, 17, -53, 57, -53}, false},
      {"on the parent's back cap", 5, 1, 0, {-57, 53, -97, 53, -97, 13, -57, 13, -57, 53}, false},
      {"by the child's back cap", 1, 5, 0, {57, 17, 17, 57, 57}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    partfix::ResetAll();
    TwoCubes();
    JointLabelsOff = 1; // the outlines are built all the same
    partfix::Join(2, 1, c.parentFace, c.ownFace, 7, -3, c.angle);
    BuildChildJointOutline(1, static_cast<int16_t>(c.parentFace));
    EXPECT_EQ(ProcResult, 2);
    std::vector<int> got = Column(2);
    if (c.xOnly) {
      std::vector<int> xs;
      for (size_t i = 0; i < got.size(); i += 2)
        xs.push_back(got[i]);
      got = xs;
    }
    EXPECT_EQ(got, c.column);
  }
  BuildChildJointOutline(1, 3);
  EXPECT_EQ(ProcResult, -1) << "no part is glued on face 3";
}

TEST_F(JointMarks, ParentOutlineLiesOnTheChildsJoinedFace) {
  struct Case {
    int ownFace;
    std::vector<int> column;
  };
  // The offset (-50 - 7, -3 - 50) is added to the parent's face 1.
  for (const Case &c : {Case{1, {-57, -53, -17, -53, -17, -13, -57, -13, -57, -53}},
                        Case{5, {57, 53, 17, 53, 17, 13, 57, 13, 57, 53}}}) {
    SCOPED_TRACE(c.ownFace);
    partfix::ResetAll();
    TwoCubes();
    partfix::Join(2, 1, 1, c.ownFace, 7, -3, 0);
    BuildParentJointOutline(2);
    EXPECT_EQ(Column(kParentJointColumn), c.column);
  }
  SetColumn(kParentJointColumn, {1, 2});
  BuildParentJointOutline(1); // no parent: the column is left alone
  EXPECT_EQ(Column(kParentJointColumn), (std::vector<int>{1, 2}));
}

TEST_F(JointMarks, OutlinesTurnInFixedPointAndMoveUnlessThePassSkipsThem) {
  SetColumn(7, {10, 0, 3, 5, 10, 0});
  EdgeAngle = 90;
  RotateJointOutline(7, 2);
  EXPECT_EQ(Column(7), (std::vector<int>{0, 10, -5, 3, 0, 10}));
  EdgeAngle = 45;
  SetColumn(7, {10, 0, -7, 3});
  RotateJointOutline(7, 2);
  EXPECT_EQ(Column(7), (std::vector<int>{7, 7, -7, -3}));
  ShiftJointOutline(7, 100, -20, 2);
  EXPECT_EQ(Column(7), (std::vector<int>{107, -13, 93, -23}));

  struct Skip {
    const char *what;
    int tabPass, passB, mode;
  };
  for (const Skip &s :
       {Skip{"glue-tab pass", 1, 0, 2}, Skip{"fills pass", 0, 1, 2}, Skip{"measuring", 0, 0, 0}}) {
    SCOPED_TRACE(s.what);
    TabPass = static_cast<int16_t>(s.tabPass);
    PrintPassB = static_cast<int16_t>(s.passB);
    SetColumn(7, {10, 0});
    RotateJointOutline(7, static_cast<int16_t>(s.mode));
    ShiftJointOutline(7, 5, 5, static_cast<int16_t>(s.mode));
    EXPECT_EQ(Column(7), (std::vector<int>{10, 0}));
  }
}

// A 40 x 40 face at (10, 10)-(50, 50) of a 64 x 64 page and the mark of column 5, the square (20,
// 20)-(40, 40), labelled face 3, part 5.
struct SmallPage {
  platform::Bitmap page{64, 64, kFaceColour};
  SmallPage() {
    SetNetPage(&page);
    NetScale = 1;
    NetOrigin = {0, 0};
    const int face[] = {0, 10, 10, 1, 50, 10, 2, 50, 50, 3, 10, 50, 0, 10, 10, kCornerListEnd};
    for (int i = 0; i < 16; ++i)
      NetCoords[i] = static_cast<int16_t>(face[i]);
    SetColumn(5, {20, 20, 40, 20, 40, 40, 20, 40, 20, 20});
    // The unfolding prepares the scratch picture at its start.
    ClearJointScratch();
  }
  void Draw(int mode = 2) {
    RasterNetFace(static_cast<int16_t>(mode), 0);
    DrawJointMark(5, static_cast<int16_t>(mode), 5, 3);
  }
  int Count(int32_t colour, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        n += page.GetPixel(x, y) == colour;
    return n;
  }
};

TEST_F(JointMarks, MarkIsWhiteWithARedEdgeAndRedLabelClippedToTheMark) {
  SmallPage p;
  p.Draw();
  EXPECT_EQ(FaceRasterOrigin.X, 10);
  EXPECT_EQ(FaceRasterOrigin.Y, 10);
  EXPECT_EQ(FaceRasterBox.MinX, 0);
  EXPECT_EQ(FaceRasterBox.MaxX, 40);
  EXPECT_EQ(FaceRasterBox.MaxY, 40);
  const platform::Surface &scratch = JointScratch();
  EXPECT_EQ(scratch.GetPixel(5, 5), platform::RGB(0, 0, 0)) << "the face, outside the mark";
  EXPECT_EQ(scratch.GetPixel(20, 28), platform::RGB(0, 0, 255)) << "inside the mark";
  EXPECT_EQ(scratch.GetPixel(10, 28), platform::RGB(0, 255, 255)) << "the mark's edge";
  EXPECT_EQ(scratch.GetPixel(45, 45), kWhite) << "outside the face";

  for (int x = 20; x <= 40; x += 5) {
    SCOPED_TRACE(x);
    EXPECT_EQ(p.page.GetPixel(x, 20), kRed);
    EXPECT_EQ(p.page.GetPixel(x, 40), kRed);
    EXPECT_EQ(p.page.GetPixel(20, x), kRed);
    EXPECT_EQ(p.page.GetPixel(40, x), kRed);
  }
  EXPECT_EQ(p.page.GetPixel(35, 37), kWhite) << "inside, below the label row";
  EXPECT_GT(p.Count(kRed, 21, 21, 39, 32), 10) << "the label";
  EXPECT_GT(p.Count(kWhite, 21, 21, 39, 32), 100);
  // Nothing else changes: the face around the mark, the face's edge and the page outside.
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const bool inMark = x >= 20 && x <= 40 && y >= 20 && y <= 40;
      const int c = p.page.GetPixel(x, y);
      if (inMark)
        EXPECT_TRUE(c == kWhite || c == kRed) << x << "," << y;
      else
        EXPECT_EQ(c, kFaceColour) << x << "," << y;
    }
  }
}

// Each face is rastered into a scratch picture that is white wherever it reads it, whatever the
// face before it left there (its face, its mark, a mark past its face, its label row): the next
// face's mark comes out on the page as it does on a scratch picture cleared for it alone.
TEST_F(JointMarks, EachFaceMeetsAWhiteScratchWhateverTheFaceBeforeLeft) {
  struct FaceAndMark {
    std::vector<QPoint> corners; // on the page
    std::vector<int> mark;       // the outline's pairs, on the page
  };
  // A triangle whose mark covers its whole box: what is left in the box outside the triangle
  // would come out on the page.
  const FaceAndMark big{{{130, 40}, {130, 110}, {60, 110}},
                        {60, 40, 130, 40, 130, 110, 60, 110, 60, 40}};
  const struct {
    const char *name;
    FaceAndMark before;
  } cases[] = {
      {"a small face and its mark",
       {{{5, 5}, {45, 5}, {45, 45}, {5, 45}}, {15, 15, 35, 15, 35, 35, 15, 35, 15, 15}}},
      {"a mark past its face",
       {{{5, 5}, {25, 5}, {25, 25}, {5, 25}}, {10, 10, 70, 10, 70, 70, 10, 70, 10, 10}}},
      {"a flat face, its label row inside the next face's box",
       {{{5, 5}, {75, 5}, {75, 12}, {5, 12}}, {5, 5, 75, 5, 75, 12, 5, 12, 5, 5}}},
  };
  const auto draw = [](const FaceAndMark &f) {
    int i = 0;
    for (size_t k = 0; k <= f.corners.size(); ++k) {
      const QPoint &c = f.corners[k % f.corners.size()];
      NetCoords[i++] = static_cast<int16_t>(k % f.corners.size());
      NetCoords[i++] = static_cast<int16_t>(c.x());
      NetCoords[i++] = static_cast<int16_t>(c.y());
    }
    NetCoords[i] = kCornerListEnd;
    SetColumn(5, f.mark);
    RasterNetFace(2, 0);
    DrawJointMark(5, 2, 5, 3);
  };
  // The big face alone, on a scratch picture cleared for it.
  platform::Bitmap alone(140, 140, kFaceColour);
  SetNetPage(&alone);
  NetScale = 1;
  NetOrigin = {0, 0};
  ClearJointScratch();
  draw(big);
  const QImage scratchAlone = JointScratch().Image().copy(0, 0, 100, 120);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    platform::Bitmap page(140, 140, kFaceColour);
    SetNetPage(&page);
    ClearJointScratch();
    draw(c.before);
    draw(big);
    EXPECT_EQ(JointScratch().Image().copy(0, 0, 100, 120), scratchAlone);
    for (int y = 40; y <= 110; ++y)
      for (int x = 60; x <= 130; ++x)
        ASSERT_EQ(page.GetPixel(x, y), alone.GetPixel(x, y)) << x << ", " << y;
  }
}

TEST_F(JointMarks, NoMarkWhenSwitchedOffInTheGlueTabAndFillPassesOrWhenMeasuring) {
  struct Case {
    const char *what;
    int labelsOff, tabPass, passB, mode;
    bool emptyColumn;
  };
  const Case cases[] = {{"joint numbers off", 1, 0, 0, 2, false},
                        {"glue-tab pass", 0, 1, 0, 2, false},
                        {"fills pass", 0, 0, 1, 2, false},
                        {"measuring", 0, 0, 0, 0, false},
                        {"empty column", 0, 0, 0, 2, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    partfix::ResetAll();
    SmallPage p;
    if (c.emptyColumn)
      JointOutlines(5, 0) = kCornerListEnd;
    JointLabelsOff = static_cast<uint8_t>(c.labelsOff);
    TabPass = static_cast<int16_t>(c.tabPass);
    PrintPassB = static_cast<int16_t>(c.passB);
    p.Draw(c.mode);
    EXPECT_EQ(p.Count(kFaceColour, 0, 0, 63, 63), 64 * 64);
  }
}

TEST_F(JointMarks, DxfOutputWritesTheOutlineAndTheLabelInsteadOfDrawing) {
  SmallPage p;
  DxfWriter dxf;
  SetDxfOutput(&dxf);
  NetDxfExport = 1;
  NetBatchMode = 2;
  p.Draw();
  EXPECT_EQ(p.Count(kFaceColour, 0, 0, 63, 63), 64 * 64) << "nothing drawn";
  const QString text = QString::fromLatin1(dxf.Text());
  EXPECT_EQ(text.count(QStringLiteral("CONNECT")), 4);
  EXPECT_TRUE(
      text.startsWith(QStringLiteral("0\r\nLINE\r\n8\r\nCONNECT\r\n6\r\nCENTER\r\n62\r\n3\r\n10\r\n"
                                     " 40\r\n20\r\n 20\r\n11\r\n 40\r\n"
                                     "21\r\n 40\r\n")));
  EXPECT_TRUE(text.endsWith(QStringLiteral(
      "0\r\nTEXT\r\n8\r\nINFO\r\n10\r\n 20\r\n20\r\n 20\r\n40\r\n14\r\n1\r\n<35>\r\n")));
}

TEST(JointLabel, FaceCharacterAndPartText) {
  struct Case {
    int face, part;
    const char *label;
  };
  for (const Case c : {Case{0, 0, "00"}, Case{10, 3, "A3"}, Case{1, 39, "1d"}, Case{2, 40, "228"},
                       Case{15, 198, "FC6"}, Case{9, 35, "9Z"}}) {
    EXPECT_EQ(JointLabel(c.face, c.part), QString::fromLatin1(c.label)) << c.face << "/" << c.part;
  }
}

TEST(JointLabel, CellSizeFollowsTheScreensTwipsPerPixel) {
  struct Case {
    int twips, width, height;
  };
  for (const Case c : {Case{15, 23, 12}, Case{12, 26, 13}, Case{10, 32, 16}, Case{14, 23, 12}}) {
    const LabelCell cell = JointLabelCell(c.twips);
    EXPECT_EQ(cell.width, c.width) << c.twips;
    EXPECT_EQ(cell.height, c.height) << c.twips;
  }
}

} // namespace
