// The net of one part of the model on the net page: the root face it is unfolded from, the fit to
// the page, its place on the page, the drawing passes (glue tabs, faces, fold lines, joint marks,
// patterns, optional smoothing) and, during print runs, the captions under it. In batch measuring
// it stops after the fit and records the part's extents.
#pragma once

#include <cstdint>

#include "core/model_store.h"

// Where the next net goes on the page (set by the paper-saving print job; 0 otherwise).
extern int16_t NetPlacement;
struct NetPlacementXYType {
  int16_t X = 0, Y = 0;
};
extern NetPlacementXYType NetPlacementXY; // page offset of placements 30000 and 32000
extern int32_t NetCaptionBand;            // net units reserved under the net for the captions

// Per part (0..198): the fitted bounds recorded by batch measuring (sizes after the batch), and the
// free caption spot at the net's top-left corner ((0, 0) = none).
struct PartNetExtentsType {
  CheckedArray<int16_t, kModelParts> MinX, MinY, MaxX, MaxY;
};
extern PartNetExtentsType PartNetExtents;
struct PartCaptionSpotType {
  CheckedArray<int16_t, kModelParts> X, Y;
};
extern PartCaptionSpotType PartCaptionSpot;
// The batch's common scale, or the print-size dialog's value / 100.
extern double CommonNetScale;

extern int16_t UnfoldFailed;   // 1 when the last batch measuring failed to unfold its part
extern int16_t BatchLastFace;  // face count less one of the part measured last
extern uint8_t BatchKeepBusy;  // not 0: the next batch measuring leaves the busy state on
extern int16_t NetSheetNumber; // sheet number of the caption
extern int16_t NetPageNumber, NetPageCount; // the caption's page line
extern int16_t NetViewPart; // part shown in the net window; + 100 when printing from there

// The caption font size in points for a height of px pixels: the height's points less 4, at least
// 8.
int16_t CaptionFontSize(int16_t px);

// The net of part `part` (its row 0 holds a solid slot) on the net page, or its extents in batch
// measuring.
void MakePartNet(int16_t part);

// The result of the root search: the candidate side faces tried, in order, with what each trial
// gave, for the layout's own use and for tests.
struct RootTrial {
  int face;
  bool clean;
  int16_t maxX;
};
// The root face chosen among the trials as the part net chooses it without a forced root: the clean
// trial with the smallest right-most coordinate, the earlier one on a tie; -1 none.
int ChooseRootFace(const RootTrial *trials, int count);

// The root search keeps each trial's result for a later search of the same faces with the same
// settings (a print measures the nets and then lays them out): this forgets them, so that a
// new measuring unfolds every trial again.
void ForgetTrialResults();

// Slot 0 := the solid of `slot`, twisted and scaled; CurrentSolid is left at 0.
void PrepareNetWorkSlot(int slot);

// Flattens the faces of slot 0 for root side face `root` (root, the other side faces, the front
// cap, the back cap mirrored in y), ends FlatFaces and lays the net out at scale 1 from the origin
// without drawing. Returns false when a face cannot be listed; NetOverlap and NetBounds hold the
// trial's result otherwise.
bool TryRootFace(int root, int faceCount, int16_t solidSlot);
// TryRootFace's two halves: the faces flattened in the root's order (false when a face cannot
// be listed, with NetOverlap 255), and the net laid out from them.
bool FlattenRootFaces(int root, int faceCount);
void UnfoldFlattenedRoot(int faceCount, int16_t solidSlot);

// Places the fitted origin on the page for placement p; returns the captions' x base.
double ApplyNetPlacement(int p, int pageWidth, int pageHeight);
