#include "nets/part_net.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <vector>

#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "geometry/geometry_state.h"
#include "geometry/point_lists.h"
#include "geometry/solid_build.h"
#include "nets/flatten.h"
#include "nets/joint_marks.h"
#include "nets/net_captions.h"
#include "nets/net_page.h"
#include "nets/net_pictures.h"
#include "nets/net_state.h"
#include "nets/net_surface.h"
#include "nets/unfold.h"
#include "platform/basic.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/picture.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "ui/window_calls.h"

int16_t NetPlacement = 0;
NetPlacementXYType NetPlacementXY;
int32_t NetCaptionBand = 0;
PartNetExtentsType PartNetExtents;
PartCaptionSpotType PartCaptionSpot;
double CommonNetScale = 1;
int16_t UnfoldFailed = 0;
int16_t BatchLastFace = 0;
uint8_t BatchKeepBusy = 0;
int16_t NetSheetNumber = 0;
int16_t NetPageNumber = 0, NetPageCount = 0;
int16_t NetViewPart = 0;

namespace {

// Right-most coordinate the best trial starts from, and the countdown of the search.
constexpr int kNoBestYet = 9999;
constexpr int kSearchCountdown = 9999;
// The back cap's vertex list is mirrored over at most this many values.
constexpr int kMirrorValues = 2000;

long long Nearest(double v) { return platform::RoundHalfEven(v); }
int16_t Net16(double v) { return platform::ToInt16Checked(v); }

QString SolidName(int slot) {
  const int i = FindSolidListIndex(slot);
  return i >= 0 ? SolidList().List(i) : QString();
}

void StylePage() {
  NetSurface &picture = NetPicture();
  picture.SetFillSolid(true);
  picture.SetFillColor(platform::RGB(190, 205, 205));
  picture.SetLineDotted(false);
  picture.SetForeColor(platform::RGB(0, 0, 55));
}

void UnfoldPart(int faces, int mode, int slot, int part) {
  UnfoldSolidNet(static_cast<int16_t>(faces - 1), static_cast<int16_t>(mode),
                 static_cast<int16_t>(slot), static_cast<int16_t>(part));
}

void PrintCaptions(int part, int slot, double captionX, platform::Surface &page) {
  CaptionFacts facts;
  facts.name = SolidName(slot);
  const int parent = PartsTable(part, kPartParent);
  facts.hasParent = parent > 0;
  if (facts.hasParent)
    facts.parentName = SolidName(parent);
  facts.paperSavingOff = PaperSavingOff != 0;
  facts.placement = NetPlacement;
  facts.viewPart = NetViewPart;
  facts.sheet = NetSheetNumber;
  facts.page = NetPageNumber;
  facts.pageCount = NetPageCount;
  facts.scale = NetScale;
  const double h = platform::Int(page.ScaleHeight() / 32.0);
  const double y = h / 3 * NetScale + NetBounds.MaxY;
  PrintNetCaption(page, ComposeNetCaption(facts), captionX, y);
}

// Fits the net of the trial just made to the page and draws it, or records its extents in batch
// measuring. False when the drawing found an overlap.
bool FitAndDraw(int part, int slot, int faces, platform::Surface &page) {
  NetBounds.MinX = Net16(NetBounds.MinX - 1.0);
  NetBounds.MinY = Net16(NetBounds.MinY - 1.0);
  NetBounds.MaxX = Net16(NetBounds.MaxX + 1.0);
  NetBounds.MaxY = Net16(NetBounds.MaxY + 1.0);
  // h is the caption's text height in pixels and a margin in net units.
  const int h = static_cast<int>(platform::Int(page.ScaleHeight() / 32.0));
  page.SetFontSize(std::min<int>(CaptionFontSize(static_cast<int16_t>(h - 1)), 11));
  NetBounds.MaxX = Net16(NetBounds.MaxX + static_cast<double>(h));
  NetBounds.MaxY = Net16(NetBounds.MaxY + 6.0 * h);
  NetCaptionBand = 4 * h;
  if (NetBatchMode == 1) {
    PartNetExtents.MinX[part] = NetBounds.MinX;
    PartNetExtents.MinY[part] = NetBounds.MinY;
    PartNetExtents.MaxX[part] = NetBounds.MaxX;
    PartNetExtents.MaxY[part] = NetBounds.MaxY;
    BatchLastFace = static_cast<int16_t>(faces - 1);
    return true;
  }
  const float byWidth =
      static_cast<float>(page.ScaleWidth() / static_cast<double>(NetBounds.MaxX - NetBounds.MinX));
  const float byHeight =
      static_cast<float>(page.ScaleHeight() / static_cast<double>(NetBounds.MaxY - NetBounds.MinY));
  NetScale = byWidth < byHeight ? byWidth : byHeight;
  if (NetBatchMode == 2)
    NetScale = static_cast<float>(CommonNetScale);
  const float s = NetScale;
  NetOrigin.X = Net16(static_cast<double>(
      Nearest(h / 4.0 * s - static_cast<double>(static_cast<float>(NetBounds.MinX * s)))));
  NetOrigin.Y = Net16(static_cast<double>(
      Nearest(h / 4.0 * s - static_cast<double>(static_cast<float>(NetBounds.MinY * s)))));
  const double captionX = ApplyNetPlacement(NetPlacement, page.ScaleWidth(), page.ScaleHeight());

  if (JobRunning != 1 && NetDxfExport != 1)
    ShowNetWindow();
  if (NetPlacement == 0)
    page.Cls();
  StylePage();
  TabPass = 1;
  PrintPassA = PrintPassB = 0;
  UnfoldPart(faces, 2, slot, part);
  TabPass = 0;
  long long a = 0, b = 0;
  if (PartCaptionSpot.X[part] != 0 && NetPlacement == 30000) {
    a = Nearest(PartCaptionSpot.X[part] * static_cast<double>(s));
    b = Nearest(PartCaptionSpot.Y[part] * static_cast<double>(s));
  }
  if (JobRunning == 1 && SmoothNets != 0) {
    PrintPassB = 1;
    UnfoldPart(faces, 2, slot, part);
    PrintPassB = 0;
    if (NetOverlap != 0)
      return false;
    platform::DoEvents();
    SmoothPicture(page, NetBounds.MinX, NetBounds.MinY, NetBounds.MaxX, NetBounds.MaxY,
                  static_cast<int>(NetBounds.MinX + a), static_cast<int>(NetBounds.MinY + b));
    EndMainWindowProgress();
    PrintPassA = 1;
    UnfoldPart(faces, 2, slot, part);
    PrintPassA = 0;
  } else {
    UnfoldPart(faces, 2, slot, part);
  }
  if (NetOverlap != 0)
    return false;
  page.SetPixel(0, 0, platform::kWhite);
  if (JobRunning == 1 && NetGuideTextOff == 0)
    PrintCaptions(part, slot, captionX, page);
  return true;
}

// A trial unfolding's result is decided by the flattened faces in their order and by the
// settings the glue tabs and the overlap test read; nothing of an earlier trial, of the page or
// of the faces' looks. A print measures every part's net and then lays it out again from the
// same faces: the second search takes the first one's results instead of unfolding again.
struct TrialInputs {
  std::vector<int16_t> faces;   // FlatFaces up to its end mark
  std::vector<int16_t> sources; // FlatFaceSource of each of them
  int faceCount = 0;
  uint8_t glueTabsOff = 0;
  int16_t tabPass = 0;
  bool operator==(const TrialInputs &) const = default;
};

struct TrialInputsHash {
  size_t operator()(const TrialInputs &t) const {
    size_t h = std::hash<int>()(t.faceCount * 1000 + t.glueTabsOff * 10 + t.tabPass);
    for (const std::vector<int16_t> *v : {&t.faces, &t.sources})
      for (int16_t x : *v)
        h = h * 1000003u ^ static_cast<uint16_t>(x);
    return h;
  }
};

struct TrialResult {
  bool clean;
  int16_t maxX;
};

// The results kept since the nets were last measured: enough for the largest model's parts,
// forgotten all at once beyond that.
constexpr size_t kMostTrialsKept = 20000;
std::unordered_map<TrialInputs, TrialResult, TrialInputsHash> g_trialResults;

// The first pass's trial of root `root`, as TryRootFace makes it, from the results kept when the
// same faces were unfolded before. `unfolded` tells whether it was unfolded now, so that the
// trial's state (NetCoords, NetBounds and the rest) is there.
RootTrial SearchTrial(int root, int faceCount, int16_t slot, bool &unfolded) {
  unfolded = true;
  if (!FlattenRootFaces(root, faceCount))
    return {root, false, NetBounds.MaxX};
  TrialInputs in;
  in.faces.assign(FlatFaces.Vector().begin(), FlatFaces.Vector().begin() + FlatFacesPos + 1);
  in.sources.reserve(static_cast<size_t>(faceCount));
  for (int k = 1; k <= faceCount; ++k)
    in.sources.push_back(FlatFaceSource.Get(k));
  in.faceCount = faceCount;
  in.glueTabsOff = GlueTabsOff;
  in.tabPass = TabPass;
  if (const auto kept = g_trialResults.find(in); kept != g_trialResults.end()) {
    unfolded = false;
    return {root, kept->second.clean, kept->second.maxX};
  }
  UnfoldFlattenedRoot(faceCount, slot);
  const RootTrial trial{root, NetOverlap == 0, NetBounds.MaxX};
  if (g_trialResults.size() >= kMostTrialsKept)
    g_trialResults.clear();
  g_trialResults.emplace(std::move(in), TrialResult{trial.clean, trial.maxX});
  return trial;
}

// The root search of a part's net. True when a root was drawn (or measured).
bool LayOutPartNet(int part, platform::Surface &page) {
  const int slot = PartsTable(part, kPartSolid);
  if (slot <= 0 || !SolidCanUnfold(slot))
    return false;
  CurrentSolid = static_cast<int16_t>(slot);
  PatternSolid = static_cast<int16_t>(slot);
  const int faces = SolidTable(slot, kRowFaceCount);
  for (int f = 0; f < faces; ++f)
    BuildChildJointOutline(static_cast<int16_t>(slot), static_cast<int16_t>(f));
  BuildParentJointOutline(static_cast<int16_t>(part));
  PrepareNetWorkSlot(slot);

  const bool forced = ForcedRootFace != 0;
  int countdown = forced ? ForcedRootFace : kSearchCountdown;
  std::vector<RootTrial> trials;
  int best = -1;
  bool lastUnfolded = true;
  for (int pass = 0; pass < (forced ? 1 : 2); ++pass) {
    if (pass == 1) {
      best = ChooseRootFace(trials.data(), static_cast<int>(trials.size()));
      // With no root to draw the search ends with the last trial's state, unfolded for real.
      if (best < 0 && !lastUnfolded) {
        PrepareNetWorkSlot(slot);
        TryRootFace(faces - 2, faces, static_cast<int16_t>(slot));
      }
    }
    for (int i = 1; i <= faces - 2; ++i) {
      // The second pass unfolds the chosen root alone: a trial starts from the prepared work slot
      // and reads nothing an earlier trial left, so the others would only repeat the first
      // pass's results, and none of them is drawn.
      if (pass == 1 && i != best)
        continue;
      PrepareNetWorkSlot(slot);
      bool clean;
      if (pass == 0 && !forced && CaptionSpotPass == 0) {
        // No trial of the first pass is drawn (a trial draws its faces only for the caption
        // spot's search): its result is all the search needs.
        const RootTrial trial = SearchTrial(i, faces, static_cast<int16_t>(slot), lastUnfolded);
        trials.push_back(trial);
        clean = trial.clean;
      } else {
        const bool listed = TryRootFace(i, faces, static_cast<int16_t>(slot));
        clean = listed && NetOverlap == 0;
        if (pass == 0)
          trials.push_back({i, clean, NetBounds.MaxX});
      }
      --countdown;
      if (!clean)
        continue;
      // A forced root is drawn from the n-th trial on; otherwise the best one in the second pass.
      const bool draw = pass == 0 ? countdown < 1 : i == best;
      if (draw && FitAndDraw(part, slot, faces, page))
        return true;
    }
  }
  return false;
}

} // namespace

void ForgetTrialResults() { g_trialResults.clear(); }

void PrepareNetWorkSlot(int slot) {
  CurrentSolid = static_cast<int16_t>(slot);
  RotAngleX = SolidTable(slot, kRowTwistX);
  RotAngleY = SolidTable(slot, kRowTwistY);
  PrepareSolidGeometry();
  CurrentSolid = 0;
}

int16_t CaptionFontSize(int16_t px) {
  const long long points = platform::Int(px * static_cast<double>(TwipsPerPixelY) / 20.0);
  return static_cast<int16_t>(std::max<long long>(points - 4, 8));
}

int ChooseRootFace(const RootTrial *trials, int count) {
  int best = -1;
  int bestMaxX = kNoBestYet;
  for (int i = 0; i < count; ++i) {
    if (trials[i].clean && trials[i].maxX < bestMaxX) {
      best = trials[i].face;
      bestMaxX = trials[i].maxX;
    }
  }
  return best;
}

bool TryRootFace(int root, int faceCount, int16_t solidSlot) {
  if (!FlattenRootFaces(root, faceCount))
    return false;
  UnfoldFlattenedRoot(faceCount, solidSlot);
  return true;
}

bool FlattenRootFaces(int root, int faceCount) {
  NetOverlap = 0;
  PointListPos = 0;
  FlatFacesPos = 0;
  std::vector<int> order{root};
  for (int f = 1; f <= faceCount - 2; ++f)
    if (f != root)
      order.push_back(f);
  order.push_back(0);
  order.push_back(faceCount - 1);
  for (size_t k = 0; k < order.size(); ++k) {
    const int face = order[k];
    PointListPos = 0;
    if (!GetFaceVertexList(face)) {
      NetOverlap = 255;
      return false;
    }
    // The back cap is seen from behind: its list is mirrored in y before it is laid flat.
    if (face == faceCount - 1)
      for (int i = 0; i + 1 < kMirrorValues && VertexList[i] != kListEnd; i += 4)
        VertexList[i + 1] = static_cast<int16_t>(-VertexList[i + 1]);
    PointListPos = 0;
    FlattenFace();
    FlatFaceSource[static_cast<int>(k) + 1] = static_cast<int16_t>(face);
  }
  FlatFaces[FlatFacesPos] = kListEnd;
  return true;
}

void UnfoldFlattenedRoot(int faceCount, int16_t solidSlot) {
  NetScale = 1.0f;
  NetOrigin = {0, 0};
  UnfoldSolidNet(static_cast<int16_t>(faceCount - 1), 0, solidSlot, 99);
}

double ApplyNetPlacement(int p, int w, int h) {
  double base = 5;
  auto addX = [](double v) { NetOrigin.X = Net16(static_cast<double>(Nearest(NetOrigin.X + v))); };
  auto addY = [](double v) { NetOrigin.Y = Net16(static_cast<double>(Nearest(NetOrigin.Y + v))); };
  if (p == 0) {
    base = 0;
  } else if (p == 1) {
    addX(w / 2.0);
    base = w / 2.0 + 5;
  } else if (p == 2) {
    addY(h / 2.0);
    base = 5;
  } else if (p == 3) {
    addX(w / 2.0);
    addY(h / 2.0);
    base = w / 2.0 + 5;
  } else if (p >= 4 && p <= 9999) {
    addX(p);
    base = p + 5;
  } else if (p >= 10000 && p <= 19999) {
    addX(p - 10000);
    addY(h / 2.0);
    base = p - 10000 + 5;
  } else if (p >= 20000 && p <= 29999) {
    addX(w / 2.0 - w / 8.0);
    addY(h / 2.0 - h / 6.0);
    base = (w / 2.0 - w / 8.0) + 5;
  } else if (p == 30000 || p == 32000) {
    addX(NetPlacementXY.X);
    addY(NetPlacementXY.Y);
    base = NetPlacementXY.X + 5;
  }
  return base;
}

void MakePartNet(int16_t part) {
  platform::Surface &page = NetPage();
  SetBusyState(11);
  bool laidOut = false;
  int slot = 0;
  try {
    slot = PartsTable(part, kPartSolid);
    laidOut = LayOutPartNet(part, page);
  } catch (const TableRangeError &) {
    // A damaged solid or part row counts as a net that cannot be made.
    laidOut = false;
  }
  TabPass = PrintPassA = PrintPassB = 0;
  if (NetBatchMode == 1) {
    UnfoldFailed = 0;
    if (!laidOut) {
      ShowMessage(kMsgSomeSolidHasNoNet);
      platform::MsgBox(SolidName(slot) + QStringLiteral("が展開できません"), platform::kExclamation,
                       QStringLiteral("紙凪エラー"));
      if (part >= 0 && part < kModelParts) {
        PartNetExtents.MinX[part] = PartNetExtents.MinY[part] = 0;
        PartNetExtents.MaxX[part] = PartNetExtents.MaxY[part] = 0;
      }
      UnfoldFailed = 1;
    }
    PatternSolid = 0;
    ApplyEditModePen();
    if (BatchKeepBusy != 0)
      BatchKeepBusy = 0;
    else
      SetBusyState(100);
    return;
  }
  if (!laidOut)
    ShowMessage(kMsgNoNetForSolid);
  PatternSolid = 0;
  ApplyEditModePen();
  SetBusyState(100);
}
