// The glue tab on a cut edge of the net.
#pragma once

// Puts a tab on edge CurrentEdgeIndex of face CurrentNetFace (in NetCoords), outside that
// face: drawn (mode 1 or 2 in the tab pass) or written to the DXF file on layer "STEP"; the
// tab's outer corners widen NetBounds in every mode. Nothing at all with glue tabs off.
void DrawGlueTab(int mode);
