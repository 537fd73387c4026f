/*
 * Handles the command that shows the net of the solid selected in the list. The click handler
 * prepares the net window, then tries side faces as the root until one unfolds without overlap,
 * fits that layout to the page and draws it. Pattern and tab state is shared with the unfolder
 * through globals, so the handler resets both however the drawing ends.
 */
#include "nets/part_net_solid.h"

#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "nets/joint_marks.h"
#include "nets/net_page.h"
#include "nets/net_state.h"
#include "nets/net_surface.h"
#include "nets/part_net.h"
#include "nets/unfold.h"
#include "patterns/pattern_windows.h"
#include "platform/basic.h"
#include "platform/forms.h"
#include "platform/input.h"
#include "platform/picture.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "ui/window_calls.h"

namespace {

int16_t Net16(double v) { return platform::ToInt16Checked(v); }

// Draws the net from the first side face that gives a clean net, fitted to the page with a margin.
// False when no side face does.
bool DrawSolidNet(int slot, platform::Surface &page) {
  if (slot <= 0 || !SolidCanUnfold(slot))
    return false;
  PatternSolid = static_cast<int16_t>(slot);
  const int faces = SolidTable(slot, kRowFaceCount);
  // The last two faces are the caps, so only side faces serve as root.
  for (int i = 1; i <= faces - 2; ++i) {
    PrepareNetWorkSlot(slot);
    if (!TryRootFace(i, faces, 0) || NetOverlap != 0)
      continue;
    // Margins are in net units: bounds 0..100 by 0..200 become 130 by 240, and a 264 by 383 page
    // gives min(2.03, 1.60) = 1.60.
    const int minX = NetBounds.MinX - 1, minY = NetBounds.MinY - 1;
    const int maxX = NetBounds.MaxX + 29, maxY = NetBounds.MaxY + 39;
    const float byWidth = static_cast<float>(page.ScaleWidth() / static_cast<double>(maxX - minX));
    const float byHeight =
        static_cast<float>(page.ScaleHeight() / static_cast<double>(maxY - minY));
    NetScale = byWidth < byHeight ? byWidth : byHeight;
    const float s = NetScale;
    // Subtracting the scaled minimum puts the padded left edge at 8 and the top at 3.
    NetOrigin.X = Net16(8.0 - static_cast<double>(static_cast<float>(minX * s)));
    NetOrigin.Y = Net16(3.0 - static_cast<double>(static_cast<float>(minY * s)));
    page.Cls();
    NetSurface &picture = NetPicture();
    picture.SetFillSolid(true);
    picture.SetFillColor(platform::RGB(190, 205, 205));
    picture.SetLineDotted(false);
    picture.SetForeColor(platform::RGB(0, 0, 55));
    // Tabs go first so that the faces drawn next cover them.
    TabPass = 1;
    UnfoldSolidNet(static_cast<int16_t>(faces - 1), 1, 0, 99);
    TabPass = 0;
    UnfoldSolidNet(static_cast<int16_t>(faces - 1), 1, 0, 99);
    ApplyEditModePen();
    if (NetOverlap == 0)
      return true;
  }
  return false;
}

} // namespace

void Form1_obj_ten_Click() {
  platform::ListEntries &list = SolidList();
  if (list.ListIndex() < 0) {
    ShowMessage(kMsgSelectASolid);
    return;
  }
  if (JobRunning == 1)
    return;
  platform::Surface &page = NetPage();
  SetBusyState(11);
  ResetNetWindowForSolid();
  HidePatternWindows();
  ShowNetWindow();
  bool drawn = false;
  try {
    drawn = DrawSolidNet(list.ItemData(list.ListIndex()), page);
  } catch (const TableRangeError &) {
    drawn = false;
  }
  // An exception can leave the tab pass on.
  TabPass = 0;
  PatternSolid = 0;
  if (!drawn) {
    HideNetWindow();
    RefreshEditCanvas(-1);
    ShowMessage(kMsgNoNetForSolid);
  }
  SetBusyState(100);
}
