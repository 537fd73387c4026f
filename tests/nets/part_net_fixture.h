// A small model for the part-net tests: solids written as prisms into their slots, registered in
// the solid list under a name, and placed as parts.
#pragma once

#include <QString>

#include "nets/net_fixtures.h"

namespace partfix {

// A prism of the outline in `slot`, named in the solid list, placed as part `part`.
void AddPart(int part, int slot, const netfix::Outline &outline, int depth, const QString &name);
// Joins `child` to the part of solid `parentSlot` on its face `parentFace` by the child's own face
// `ownFace`, with the joint offsets and angle.
void Join(int child, int parentSlot, int parentFace, int ownFace, int dx, int dy, int angle);
// Puts the model, the net state, the settings the nets read and the net window back to their start,
// with a blank page of 264 x 383 pixels as the net page.
void ResetAll();

} // namespace partfix
