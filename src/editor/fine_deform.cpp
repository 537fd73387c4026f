/*
 * Lets the user drag the front cap's corners on the canvas and writes the result straight into the
 * solid table. ToggleFineDeform prepares the view and the undo snapshot; a press finds a corner
 * through PickOutlineVertex and stores it with its back twin in DraggedVertexPair; a move runs one
 * DragStep on that pair; EndVertexDrag clears it. A step writes the new place first and tests it
 * afterwards, so a failed test puts the old values back. The tests work in shared globals such as
 * VertexList, PointListPos, CurrentSolid and DrawnOutline, whose earlier contents are lost.
 */
#include "editor/fine_deform.h"

#include <cmath>
#include <cstdlib>

#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "editor/canvas.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/outline_tests.h"
#include "editor/tool_windows.h"
#include "geometry/geometry_state.h"
#include "geometry/point_lists.h"
#include "platform/basic.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "ui/window_calls.h"
#include "view/model_view.h"
#include "view/view_state.h"

namespace {

constexpr int kPreviewColumn = 3;
constexpr int kPolygonEnd = 5000;
constexpr int kMostPickPairs = 5000;
constexpr int kMarkReach = 9; // a corner within 8 pixels on both axes
constexpr int32_t kMarkColour = platform::RGB(255, 0, 0);
constexpr int kFineGrid = 4;

// Limits of one drag step, in model units.
constexpr int kLargestStep = 30;
// Compared with the stored coordinates, before the size factor; the window limits on the next line
// are compared after it.
constexpr int kFarthestStored = 450;
constexpr int kWindowLeft = -110, kWindowRight = 106, kWindowBottom = -105, kWindowTop = 110;
constexpr int kFlattestCorner = 500;
constexpr int kMostWindingCorners = 19;
constexpr int kFrontmostTwistedZ = -5;

int Floor(double v) { return static_cast<int>(std::floor(v)); }
int Cross(int ax, int ay, int bx, int by) { return ax * by - ay * bx; }

struct Vertex {
  int x = 0, y = 0, z = 0;
};

// Vertex numbers start at 1 and take three rows each, so vertex 2 begins three rows after
// kRowFirstVertex. The range tests come before the table read, which keeps a number of 0 or one
// past the last row from reaching SolidTable.
bool HoldsVertex(int slot, int number) {
  const int r = kRowFirstVertex + 3 * (number - 1);
  return number >= 1 && r + 2 <= kLastSolidRow && SolidTable(slot, r) != kListEnd;
}
Vertex ReadVertex(int slot, int number) {
  const int r = kRowFirstVertex + 3 * (number - 1);
  return {SolidTable(slot, r), SolidTable(slot, r + 1), SolidTable(slot, r + 2)};
}
void WriteVertex(int slot, int number, const Vertex &v) {
  const int r = kRowFirstVertex + 3 * (number - 1);
  SolidTable(slot, r) = platform::ToInt16Checked(v.x);
  SolidTable(slot, r + 1) = platform::ToInt16Checked(v.y);
  SolidTable(slot, r + 2) = platform::ToInt16Checked(v.z);
}

void RedrawBothViews() {
  RefreshEditCanvas(-1);
  DrawModelView();
}

const QString kCoordinateLabelStart = QStringLiteral("座標は(");
const QString kCoordinateLabelAdvice = QStringLiteral("取り消しは黒い undo ボタンをクリック");

// "座標は( x, y)" and the undo hint, the stored coordinates shifted by the canvas's grid offset.
QString CoordinateLabel(int x, int y) {
  return kCoordinateLabelStart + platform::NumText(CornerLabelX(x)) + QStringLiteral(",") +
         platform::NumText(CornerLabelY(y)) + QStringLiteral(")\r\n") + kCoordinateLabelAdvice;
}

// One drag step of one corner pair of one solid. The slot is held here, so that every read, write
// and take-back reaches that solid whatever the redraws in between leave in CurrentSolid.
class DragStep {
public:
  DragStep(int slot, int front, int back) : slot_(slot), front_(front), back_(back) {}

  void Run(double x, double y);

private:
  // Restores both corners from the values Run read at its start. Calling it twice in one step does
  // no harm, as the same values are written again.
  void TakeBack() {
    WriteVertex(slot_, front_, oldFront_);
    WriteVertex(slot_, back_, oldBack_);
  }
  // Taken back before the shape was drawn again: the views are drawn once more, so that they
  // show the corner where it stays.
  void Refuse(int guide) {
    // A guide of 0 refuses the step without changing the guide line to a message.
    TakeBack();
    if (guide != 0)
      ShowGuide(guide);
    RedrawBothViews();
  }
  bool CornersTooFlat() const;
  bool WindsTheWrongWay() const;
  bool EdgeTooShort() const;
  bool FrontCornerBehindPlane(const Vertex &front) const;

  int slot_, front_, back_;
  double f_ = 1;
  Vertex oldFront_, oldBack_;
};

// The first and the closing corner of the front cap at the solid's size.
bool DragStep::CornersTooFlat() const {
  // GetFaceVertexList works on CurrentSolid and leaves its fill position in PointListPos, so both
  // are set here before the call; the redraws may have changed them. A corner takes four values,
  // so fewer than 12 means no triangle, which counts as too flat.
  PointListPos = 0;
  CurrentSolid = static_cast<int16_t>(slot_);
  if (!GetFaceVertexList(0) || PointListPos < 12)
    return true;
  const int last = PointListPos / 4 - 1;
  auto sx = [this](int c) { return platform::RoundToInt(f_ * VertexList[4 * c]); };
  auto sy = [this](int c) { return platform::RoundToInt(f_ * VertexList[4 * c + 1]); };
  // The cross product is twice the area of the triangle of three corners. At size factor 1,
  // corners (0,0), (40,0) and (20,12) give 40 * 12 = 480, below 500, and the step is refused; with
  // the third corner at (20,13) the result is 520 and passes.
  const int first = Cross(sx(1) - sx(0), sy(1) - sy(0), sx(2) - sx(0), sy(2) - sy(0));
  const int closing = Cross(sx(0) - sx(1), sy(0) - sy(1), sx(last) - sx(1), sy(last) - sy(1));
  return std::abs(first) < kFlattestCorner || std::abs(closing) < kFlattestCorner;
}

// The front cap at the solid's size, as the canvas would show it (y downwards), must run the way
// every solid's outline runs.
bool DragStep::WindsTheWrongWay() const {
  PointListPos = 0;
  CurrentSolid = static_cast<int16_t>(slot_);
  if (!GetFaceVertexList(0))
    return true;
  // Leaves room for the closing point: at most 18 corners are copied, and the loop runs once more
  // to repeat the first.
  const int corners = std::min<int>(PointListPos / 4, kMostWindingCorners - 1);
  int i = 0;
  for (int c = 0; c <= corners; ++c) {
    const int k = c < corners ? c : 0; // the closing copy of the first corner
    DrawnOutline[i++] = static_cast<int16_t>(platform::RoundToInt(f_ * VertexList[4 * k]));
    DrawnOutline[i++] = static_cast<int16_t>(-platform::RoundToInt(f_ * VertexList[4 * k + 1]));
  }
  DrawnOutline[i] = kListEnd;
  return CheckOutlineClockwise() == -1;
}

// The edge test takes the stored front cap and applies the solid's size itself.
bool DragStep::EdgeTooShort() const {
  PointListPos = 0;
  CurrentSolid = static_cast<int16_t>(slot_);
  if (!GetFaceVertexList(0))
    return true;
  // Appends a copy of the first corner and an end mark, so that the edge from the last corner back
  // to the first is tested too.
  const int32_t e = PointListPos;
  for (int k = 0; k < 4; ++k)
    VertexList[e + k] = VertexList[k];
  VertexList[e + 4] = kListEnd;
  // The verdict comes back through this shared flag, so it is cleared before the test and again
  // once it has been read.
  SizeCheckFlag = 0;
  CheckOutlineEdges(kPreparedOutline);
  const bool tooShort = SizeCheckFlag == -1;
  SizeCheckFlag = 0;
  return tooShort;
}

// The moved front corner, twisted by the solid's angles, must stay in front of the middle plane.
bool DragStep::FrontCornerBehindPlane(const Vertex &front) const {
  VertexList[0] = platform::ToInt16Checked(front.x);
  VertexList[1] = platform::ToInt16Checked(front.y);
  VertexList[2] = platform::ToInt16Checked(front.z);
  VertexList[3] = kListEnd;
  // The shift mode and carry index are set to 0 for this single point and restored afterwards, so
  // that whatever the model view had set there stays in force.
  const int16_t shiftMode = PartShiftMode;
  const int16_t carry = CarryVertexIndex;
  PartShiftMode = 0;
  CarryVertexIndex = 0;
  RotAngleX = SolidTable(slot_, kRowTwistX);
  RotAngleY = SolidTable(slot_, kRowTwistY);
  PointListPos = 0;
  RotatePointList();
  PartShiftMode = shiftMode;
  CarryVertexIndex = carry;
  // Smaller z lies further to the front: a turned z of -5 still passes, -4 is refused.
  return VertexList[kTurnedListOffset + 2] > kFrontmostTwistedZ;
}

void DragStep::Run(double x, double y) {
  SelectedPart = 0;
  CurrentSolid = static_cast<int16_t>(slot_);
  // The stored size is a percentage difference: 0 gives factor 1, 20 gives 1.2.
  f_ = (SolidTable(slot_, kRowSize) + 100) / 100.0;
  oldFront_ = ReadVertex(slot_, front_);
  oldBack_ = ReadVertex(slot_, back_);
  const int px = platform::RoundToInt(x), py = platform::RoundToInt(y);
  // Pointer movement is scaled by 2 - f_, which is close to 1 / f_ near full size, so the corner
  // roughly keeps up with the pointer. At size 20 a movement of 10 pixels becomes 0.8 * 10 = 8
  // stored units, shown as 9.6.
  const int dx = platform::RoundToInt((2 - f_) * (px - FineDragPos.X));
  const int dy = platform::RoundToInt((2 - f_) * (py - FineDragPos.Y));
  // Updated before any test, so the next step is measured from here even when this one is ignored
  // or taken back; a jump is not added to the following movement.
  FineDragPos = {static_cast<int16_t>(px), static_cast<int16_t>(py)};
  // Canvas y grows downwards and model y upwards, hence the minus sign. Front and back get the
  // same shift and keep their z, so the edge between them keeps its direction.
  const Vertex front{oldFront_.x + dx, oldFront_.y - dy, oldFront_.z};
  const Vertex back{oldBack_.x + dx, oldBack_.y - dy, oldBack_.z};
  // A jump, or a corner far outside: the step is ignored.
  if (std::abs(dx) > kLargestStep || std::abs(dy) > kLargestStep ||
      std::abs(back.x) > kFarthestStored || std::abs(back.y) > kFarthestStored)
    return;

  SetGuideLabel(CoordinateLabel(back.x, back.y));
  WriteVertex(slot_, front_, front);
  WriteVertex(slot_, back_, back);
  RedrawBothViews();
  platform::DoEvents();

  // The frame is tested at the solid's size: a stored x of 90 at size 20 becomes 108, beyond 106,
  // and is taken back, while at size 0 it is allowed.
  const int xs = platform::RoundToInt(back.x * f_), ys = platform::RoundToInt(back.y * f_);
  if (xs < kWindowLeft || xs > kWindowRight || ys < kWindowBottom || ys > kWindowTop) {
    TakeBack();
    platform::DoEvents();
    RedrawBothViews();
    return;
  }
  if (CornersTooFlat())
    return Refuse(kGuideStraightCorner);
  if (WindsTheWrongWay())
    return Refuse(0);
  if (EdgeTooShort())
    return Refuse(kGuideEdgeTooShort);
  // Unlike the refusals above, this test and the next do not return: the redraw after them shows
  // the restored corner. After a take-back here, the crossing test already sees the old shape.
  if (FrontCornerBehindPlane(front)) {
    TakeBack();
    ShowGuide(kGuideNoFurtherDeform);
  }
  if (FrontCapSelfCrosses(slot_) == -1) {
    TakeBack();
    ShowGuide(kGuideLinesCross);
  }
  RedrawBothViews();
  platform::DoEvents();
  if (OutOfFrame != 0) {
    TakeBack();
    ShowGuide(kGuideDeformOutOfFrame);
    RedrawBothViews();
  }
  if (FineMoveMode == 1)
    DrawEditGrid(kFineGrid);
}

} // namespace

// Both fixed ends are compared because the coordinates between them vary.
bool IsCoordinateLabel(const QString &guide) {
  return guide.startsWith(kCoordinateLabelStart) && guide.endsWith(kCoordinateLabelAdvice);
}

QString CoordinateLabelAdvice() { return kCoordinateLabelAdvice; }

// Collects corner pairs in WorkList until a (5000, face) pair closes the polygon, then looks at it
// only if the face is 0. For the column 10,20, 50,20, 50,60, 5000,0 and the pointer at (52,57),
// the third corner is 2 and 3 pixels away, so the result is 2. Marks are drawn along the way, so a
// hit leaves the later corners unmarked by this call.
int16_t PickOutlineVertex(int x, int y, int view) {
  if (view != kPreviewColumn)
    return -1;
  const std::vector<int16_t> &column = PreviewPickColumn();
  const int pairs = std::min<int>(kMostPickPairs, static_cast<int>(column.size()) / 2);
  int n = 0;
  for (int p = 0; p < pairs; ++p) {
    const int px = column[2 * p], py = column[2 * p + 1];
    if (px == kListEnd)
      break;
    if (px != kPolygonEnd) {
      // Keeps one place free for the end mark written below; corners beyond that are dropped while
      // the scan goes on.
      if (n + 2 < kWorkListSize) {
        WorkList[n++] = static_cast<int16_t>(px);
        WorkList[n++] = static_cast<int16_t>(py);
      }
      continue;
    }
    WorkList[n] = kListEnd;
    if (py == 0) {
      // The front cap: mark its corners in order up to the one under the pointer.
      for (int i = 0; i < n; i += 2) {
        const int cx = WorkList[i], cy = WorkList[i + 1];
        CanvasFilledBox(cx - 2, cy - 2, cx + 3, cy + 3, kMarkColour);
        if (std::abs(cx - x) < kMarkReach && std::abs(cy - y) < kMarkReach)
          return static_cast<int16_t>(i / 2);
      }
    }
    n = 0;
  }
  return -1;
}

void ToggleFineDeform() {
  if (CanvasBusy() || EditState > 0)
    return;
  Form1 &w = TheForm1();
  // Leaving the mode also switches grid snapping back on and clears the menu tick.
  if (FineDeformMode != 0) {
    EndFineDeform();
    FineDeformMode = 0;
    RefreshEditCanvas(-1);
    StatusCode = 99;
    ShowGuide(kGuideFineDeformEnded);
    FineMoveMode = 0;
    w.mmodechange.SetChecked(false);
    return;
  }
  if (SelectedSolidSlot() < 1) {
    ShowMessage(kMsgChooseASolid);
    EndFineDeform();
    return;
  }
  ModelChanged = 1;
  HideToolWindows();
  PreviewSelectedFace = -1;
  PickedFace = -1;
  if (DisplayMode == 2) {
    DisplayMode = 1;
    ApplyEditModePen();
  }
  FineMoveMode = 1;
  w.mmodechange.SetChecked(true);
  FineDeformMode = 1;
  // Makes the first move of the coming drag set its own starting point.
  FineDragStarted = 0;
  CanvasRemovePicture();
  CanvasSetBackColour(kFineDeformBack);
  SaveUndoSnapshot(); // the whole deformation is undone in one step
  // With the angles at zero the front cap is seen straight on, which the drag step relies on when
  // it turns pixel movement directly into x and y.
  PreviewAngleX = PreviewAngleY = PreviewAngleZ = 0;
  RefreshEditCanvas(-1);
  StatusCode = 99;
  ShowGuide(kGuideFineDeformHowTo);
  // Called for its marks; the returned index is not used. It follows the redraw because it reads
  // the polygons recorded by the renderer.
  PickOutlineVertex(0, 0, kPreviewColumn);
  DrawEditGrid(kFineGrid);
}

void ToggleFineMoveMode() {
  if (FineMoveMode != 0) {
    FineMoveMode = 0;
    ShowGuide(kGuideGridMoveOn);
  } else {
    FineMoveMode = 1;
    ShowGuide(kGuideFineMoveOn);
  }
  RefreshEditCanvas(0);
}

void ShowFineMoveTick() { TheForm1().mmodechange.SetChecked(FineMoveMode != 0); }

void FineDeformMouseDown(int button, double x, double y) {
  if (button == platform::kRightButton) {
    DraggedVertexPair[0] = 0;
    EndFineDeform();
    RefreshEditCanvas(-1);
    FineDeformMode = 0;
    ShowGuide(kGuideFineDeformEnded);
    FineDeformEndedByPress = 1;
    return;
  }
  // A pair already being dragged is kept; a press then only renews the pointer position.
  if (DraggedVertexPair[0] == 0) {
    const int k = PickOutlineVertex(Floor(x), Floor(y), kPreviewColumn);
    const int slot = SelectedSolidSlot();
    if (slot < 1)
      return;
    // The face count less the two caps is the number of side faces, and so of corners per cap. A
    // solid with 6 faces has 4, so picking index 1 gives front vertex 2 and back vertex 6. A miss
    // (-1) stores 0 as the front number, which means no drag.
    const int n = SolidTable(slot, kRowFaceCount) - 2;
    DraggedVertexPair[0] = static_cast<int16_t>(k + 1);
    DraggedVertexPair[1] = static_cast<int16_t>(n + k + 1);
  }
  FineDragPos = {static_cast<int16_t>(platform::RoundToInt(x)),
                 static_cast<int16_t>(platform::RoundToInt(y))};
}

void FineDeformMouseMove(double x, double y) {
  PickOutlineVertex(Floor(x), Floor(y), kPreviewColumn);
  // The drag as it stands now: a release while the step lets events through does not change the
  // corner this step moves.
  const int front = DraggedVertexPair[0], back = DraggedVertexPair[1];
  const int slot = SelectedSolidSlot();
  if (front == 0 || slot < 1)
    return;
  // The selected solid may hold fewer vertices than the stored pair expects, so both are checked
  // before any row is read or written.
  if (!HoldsVertex(slot, front) || !HoldsVertex(slot, back))
    return;
  if (FineDragStarted == 0) {
    FineDragStarted = 1;
    FineDragPos = {static_cast<int16_t>(Floor(x)), static_cast<int16_t>(Floor(y))};
  }
  DragStep(slot, front, back).Run(x, y);
}

void EndVertexDrag() {
  // Zeroing the front number is enough to end the drag; the back number is left as it was.
  DraggedVertexPair[0] = 0;
  FineDragStarted = 0;
}

namespace {
// The pair as the last NoteDragStart found it (front 0: none).
struct DragStart {
  int slot = 0, front = 0, back = 0;
  Vertex frontAt, backAt;
} dragStart;

// The slot is tested before HoldsVertex, which reads the solid table with it.
bool DragRuns(int slot, int front, int back) {
  return FineDeformMode == 1 && front != 0 && slot >= 1 && HoldsVertex(slot, front) &&
         HoldsVertex(slot, back);
}
} // namespace

DraggedCorner DraggedCornerNow() {
  const int slot = SelectedSolidSlot();
  const int front = DraggedVertexPair[0], back = DraggedVertexPair[1];
  if (!DragRuns(slot, front, back))
    return {};
  const Vertex v = ReadVertex(slot, back);
  return {front, v.x, v.y};
}

void NoteDragStart() {
  const int slot = SelectedSolidSlot();
  const int front = DraggedVertexPair[0], back = DraggedVertexPair[1];
  // Cleared first, so that a call without a running drag leaves no older place to return to.
  dragStart = {};
  if (!DragRuns(slot, front, back))
    return;
  dragStart = {slot, front, back, ReadVertex(slot, front), ReadVertex(slot, back)};
}

bool PutDraggedPairBack() {
  const DragStart s = dragStart;
  // The place is used only if the same solid and the same pair are still being dragged; otherwise
  // old coordinates could be written into another solid or corner.
  if (s.front == 0 || s.slot != SelectedSolidSlot() || DraggedVertexPair[0] != s.front ||
      DraggedVertexPair[1] != s.back || !DragRuns(s.slot, s.front, s.back))
    return false;
  WriteVertex(s.slot, s.front, s.frontAt);
  WriteVertex(s.slot, s.back, s.backAt);
  EndVertexDrag();
  dragStart = {};
  RedrawBothViews();
  PickOutlineVertex(0, 0, kPreviewColumn); // every mark, as switching the mode on draws them
  if (FineMoveMode == 1)
    DrawEditGrid(kFineGrid);
  return true;
}
