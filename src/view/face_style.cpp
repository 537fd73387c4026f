/*
 * Builds the style of one face in layers, where later steps override earlier ones: wireframe
 * defaults, then selection, stored colours and pattern for a front face, then balance marks, then
 * the wireframe look. The order matters, since the last step recognises an untouched outline by
 * kPlainOutline. The finished style is put on both pictures, so the caller can draw the polygon
 * straight afterwards.
 */
#include "view/face_style.h"

#include "core/model_store.h"
#include "core/shared_state.h"
#include "platform/basic.h"
#include "view/draw_target.h"
#include "view/view_state.h"

namespace {
constexpr int32_t kGreen = platform::RGB(0, 255, 0);
constexpr int32_t kRed = platform::RGB(255, 0, 0);
constexpr int32_t kYellow = platform::RGB(255, 255, 0);
constexpr int32_t kCyan = platform::RGB(0, 255, 255);

// Switches CurrentSolid to the wanted slot for the call, then restores it and ProcResult, so
// styling a face leaves both as they were.
int16_t Attr(int slot, int face, int attr) {
  const int16_t keep = CurrentSolid;
  const int32_t keepResult = ProcResult;
  CurrentSolid = static_cast<int16_t>(slot);
  const int16_t v = GetFaceAttr(face, attr);
  CurrentSolid = keep;
  ProcResult = keepResult;
  return v;
}

// Takes part numbers counted from 1, so 0 means no part and gives -1; part 1 reads row 0 of the
// table.
int SolidOfPart(int partPlusOne) {
  const int part = partPlusOne - 1;
  if (part < 0 || part >= kPartSlots)
    return -1;
  return PartsTable(part, kPartSolid);
}

void Apply(DrawTarget *t, const FaceStyle &s) {
  if (!t)
    return;
  t->SetFillColor(s.fill);
  t->SetForeColor(s.outline);
  t->SetDrawWidth(s.width);
  t->SetDrawStyle(s.lineStyle);
}
} // namespace

FaceStyle StyleFace(int32_t faceId, bool back) {
  FaceStyle s;
  // Id 515 is face 3 of slot 2 (2 * 256 + 3); an id below 256 is a face of CurrentSolid.
  s.modelFace = faceId >= 256;
  s.slot = s.modelFace ? (faceId >> 8) : CurrentSolid;
  s.face = s.modelFace ? (faceId & 255) : faceId;
  if (s.slot < 0 || s.slot >= kSolidSlots)
    s.slot = 0;

  // 1-3: solid lines, no pattern; the wireframe colour by facing; width 2.
  s.lineStyle = kDrawSolid;
  int32_t wire = AltFaceColour;
  if (DisplayMode == 0 && back) {
    wire = kDefaultFaceColour;
    s.lineStyle = kDrawDot;
  }
  s.width = 2;
  s.fill = kDefaultFaceColour;

  // A back face skips colours and pattern and leaves FaceFillColour as the last front face set it.
  if (back) {
    s.culled = true;
    s.outline = kPlainOutline;
  } else {
    bool highlighted = false;
    if (!s.modelFace) {
      s.outline = kPlainOutline;
    } else {
      const int selected = SelectedPart > 0 ? SolidOfPart(SelectedPart) : -1;
      const bool selectedHasParent = SelectedPart > 0 && SelectedPart <= kPartSlots &&
                                     PartsTable(SelectedPart - 1, kPartParent) != 0;
      // The join target is tested first, so it stays white even when its solid is also the
      // selected one.
      if (JoinTargetSolid > 0 && JoinState > 0 && SolidOfPart(JoinTargetSolid) == s.slot &&
          JoinFace == s.face) {
        s.outline = platform::kWhite;
        highlighted = true;
      } else if (selected >= 0 && s.slot == selected) {
        s.outline = kGreen;
        if (selectedHasParent && JoinState != 1)
          s.outline = platform::kWhite;
        if (s.face == PickedFace) {
          s.outline = selectedHasParent ? kYellow : kRed;
          highlighted = true;
        }
      } else {
        s.outline = kPlainOutline;
      }
    }
    const int16_t a1 = Attr(s.slot, s.face, 1);
    const int16_t a2 = Attr(s.slot, s.face, 2);
    // Attribute 2 holds red; attribute 1 holds green in its low byte and blue in its high byte, so
    // 16416 gives green 32 and blue 64. Both zero means no stored colour and keeps the default.
    if (a1 != 0 || a2 != 0)
      s.fill = platform::RGB(a2 & 255, a1 & 255, platform::AsUnsigned16(a1) / 256);
    if (NetColoursOff == 1)
      s.fill = platform::kWhite;
    FaceFillColour = s.fill;
    s.width = highlighted ? 3 : 1;
    if (faceId == PreviewSelectedFace) {
      s.outline = kRed;
      s.width = 3;
    }
    if (DisplayMode == 2) {
      const int16_t a3 = Attr(s.slot, s.face, 3);
      const int16_t a7 = Attr(s.slot, s.face, 7);
      // In full memory mode even a face without pattern attributes takes the pattern path, marked
      // withoutPattern.
      if (a3 > 0 || a7 > 0 || FullMemoryMode == 1) {
        s.pattern = true;
        s.withoutPattern = a3 == 0 && a7 == 0;
      }
    }
  }

  // 6: balance marks of the model's parts.
  if (s.modelFace) {
    const uint8_t mark = PartGroundMarks[s.slot];
    if ((mark == 2 || mark == 3) && BalanceTest == 0)
      PartGroundMarks[s.slot] = 0;
    if (mark != 0 && BalanceTest == 1) {
      s.outline = mark == 3 ? kGreen : kCyan;
      s.width = 2;
    }
  }

  // 7: the wireframe look draws every face, hollow.
  if (DisplayMode == 0) {
    s.width = 2;
    s.culled = false;
    // Only a plain outline takes the wireframe colour; selection and balance colours survive, with
    // width 2 on front faces.
    if (s.outline == kPlainOutline) {
      s.outline = wire;
      s.width = 1;
    }
    if (back) {
      s.lineStyle = kDrawDot;
      s.width = 1;
    }
  }

  // Set only after the last width change, because PaintFaces uses it to redraw the outline over a
  // pattern.
  s.wide = s.width > 1;
  Apply(PreviewCanvasPicture(), s);
  Apply(ModelViewPicture(), s);
  return s;
}
