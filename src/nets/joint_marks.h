// Joint marks: where two parts are glued face to face, the net of each carries the outline of the
// other part's face on the joined face, white with a red edge, with the joint's label tiled over
// its inside in red. The outlines are computed before a part is unfolded, follow their face while
// the net is laid out, and are drawn by rastering the face into a scratch picture, ORing the
// outline and the label onto it and copying the result onto the net page.
#pragma once

#include <QString>
#include <cstdint>

namespace platform {
class Surface;
}

inline constexpr int kJointColumns = 201; // columns 0..200
inline constexpr int kJointRows = 41;     // rows 0..40
inline constexpr int kParentJointColumn = 200;
inline constexpr int kMaxJointVertices = 18; // vertices read from a flattened face

// One outline per column as x, y pairs in net units, the first vertex repeated as the last, 9999 in
// the x row after it. Column k: the face of child part k as it lies on the face it is glued to;
// column 200: the parent's face on the part's own joined face.
class JointOutlineTable {
public:
  int16_t &operator()(int column, int row);
  int16_t operator()(int column, int row) const;
  void Clear();

private:
  int16_t data_[kJointColumns][kJointRows] = {};
};
extern JointOutlineTable JointOutlines;

struct FaceRasterPoint {
  int16_t X = 0, Y = 0;
};
struct FaceRasterBoxType {
  int16_t MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
};
// The page position of the top-left corner of the face rastered last, and its box relative to that
// corner.
extern FaceRasterPoint FaceRasterOrigin;
extern FaceRasterBoxType FaceRasterBox;

// Fills the column of every part whose parent is solid s and which is glued on face f. ProcResult =
// the last such part, -1 when there is none.
void BuildChildJointOutline(int16_t s, int16_t f);
// Fills column 200 when part p has a parent.
void BuildParentJointOutline(int16_t p);
// Turns column c by EdgeAngle, in 32-fold fixed point.
void RotateJointOutline(int16_t c, int16_t m);
// Moves column c by (dx, dy).
void ShiftJointOutline(int16_t c, int16_t dx, int16_t dy, int16_t m);
// Rasters the net face that starts at element faceStart of NetCoords into the scratch picture
// (black inside, white edge) and sets FaceRasterOrigin and FaceRasterBox.
void RasterNetFace(int16_t m, int faceStart);
// Draws the mark of column c, labelled with face f and part k, onto the net page.
void DrawJointMark(int16_t c, int16_t m, int16_t k, int16_t f);
// Adds the marks drawn on the net page since the last call to the page's drawing, as paths and
// text: the unfolding calls it when it has laid out a net, so that the marks follow the net's
// faces in the drawing whether the net is drawn in one pass or in two.
void RecordJointMarks();
// Called just before each mark; does nothing.
void JointMarkHook(int16_t any, int16_t mode);

// The label of a joint: the child's face character and its part text.
QString JointLabel(int face, int part);
// The label cell in pixels for the screen's twips per pixel.
struct LabelCell {
  int width, height;
};
LabelCell JointLabelCell(int twipsPerPixelY);

// Clears the scratch picture and gives it solid fill RGB(190,205,205) and solid lines
// RGB(0,0,55), as every unfolding and each patterned net face leaves it.
void ClearJointScratch();
// Sets the scratch picture's fill and pen for rastering faces, leaving its pixels alone.
void SetJointScratchPens();

// The scratch picture: the model window's hidden buffer Model.Bpic (the window is loaded on first
// use), or a picture put in its place. It grows to hold the largest face raster with its label
// row below.
platform::Surface &JointScratch();
void SetJointScratch(platform::Surface *picture); // nullptr = back to Model.Bpic
