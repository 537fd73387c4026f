// Face templates: a face laid flat in its true shape and drawn as a white polygon with a black
// outline on black into a picture buffer, over which its pattern is tiled. The flatteners also
// publish which template corners correspond to which corners of the face as shown, so the
// mappers can carry the pattern onto the net or the model view.
#pragma once

#include <QPoint>
#include <cstdint>
#include <vector>

namespace platform {
class Surface;
}

// Which picture receives the template and its tiles.
inline constexpr int16_t kTargetPreviewWindow = 0; // the pattern position window ttest
inline constexpr int16_t kTargetScratch = 1;       // the model window's hidden Model.Bpic
inline constexpr int16_t kTargetTablet = 9876;     // the painting tool's Tablet.P2

// The template's first corner, two of its edge vectors and the corner that ends the second.
struct FaceMapType {
  int16_t OriginX = 0, OriginY = 0;
  int32_t Axis1X = 0, Axis1Y = 0, Axis2X = 0, Axis2Y = 0;
  int16_t Mode = 0;
};
struct ModelFaceMapType {
  int16_t OriginX = 0, OriginY = 0;
  double Axis1X = 0, Axis1Y = 0, Axis2X = 0, Axis2Y = 0;
  int16_t Mode = 0;
};
extern FaceMapType FaceMap;           // for the nets and the pattern tools
extern ModelFaceMapType ModelFaceMap; // for the model view

// The template's box (the face spans 0..W, 0..H) and its first corner in template pixels.
extern int16_t FlatFaceBoxW, FlatFaceBoxH;
extern int16_t TileStartX, TileStartY;
struct TemplatePointType {
  int16_t X = 0, Y = 0;
};
extern TemplatePointType TemplateMax, TemplateMin; // the flat face before its move to 0
extern TemplatePointType TabletPatternOrigin;      // minus TemplateMin, for the painting tool
extern int32_t TabletFaceColour;                   // fill of a painting template; -1 white

// The model view's screen polygon for a template of its own (count 100 + corners), and what it
// tells the flattener about the face being drawn.
inline constexpr int kLastFacePolygonSize = 49;
extern QPoint LastFacePolygon[kLastFacePolygonSize];
extern int16_t LastFacePolygonCount;
extern int16_t FaceWithoutPattern;

// The template corners of a face laid flat, closing copy of the first corner included.
using TemplateCorners = std::vector<QPoint>;
// The corner the nets' map takes for its second axis: the first of corners 2.. whose
// parallelogram with the first edge is large enough, else the largest.
FaceMapType MakeFaceMap(const TemplateCorners &corners);
// The same for the model view's map (first axis to corner 2, second from corner 1).
ModelFaceMapType MakeModelFaceMap(const TemplateCorners &corners);

// The picture behind a pattern target (the preview window's and the painting tool's templates
// are kept here until those windows show them).
platform::Surface &PatternTargetSurface(int16_t target);
// The scratch picture Model.Bpic and the mask picture Model.Bpic2.
platform::Surface &PatternScratch();
platform::Surface &PatternMask();

// Lays face PreviewSelectedFace of PatternSolid (or of the solid selected in the main window's
// list) flat, draws its template into the picture of PatternTarget, and sets the tiler's values,
// TemplateMax/Min, TabletPatternOrigin and FaceMap. CurrentSolid is left at 0.
void PrepareFaceForPattern();
// Lays face PreviewSelectedFace of CurrentSolid flat (or takes the model view's screen polygon),
// draws it into Model.Bpic, sets the tiler's values and ModelFaceMap, PatternTarget := 1.
void FlattenFaceForModelPattern();
// Whether the last FlattenFaceForModelPattern drew a template (a face it cannot lay flat has none).
extern bool ModelTemplateMade;
