// Editor, view and job state shared by every subsystem. Owned by the application core;
// start values are set at start-up.
#pragma once

#include <QString>
#include <cstdint>

extern int16_t EditState;   // editor state of the canvas (0 idle, 3 naming a closed outline, ...)
extern int16_t DrawStep;    // points clicked so far in the outline editor
extern int16_t DisplayMode; // display mode of the views (lines, faces, patterns)
extern int16_t ViewAzimuth; // model view angles, whole degrees 0..359
extern int16_t ViewElevation;
extern int16_t ModelChanged;   // 1 = the model changed since it was saved or opened
extern int16_t JobRunning;     // set while a print run or the name dialog runs
extern int16_t OutOfFrame;     // the model view's report: a rotated vertex left +-760
extern int16_t SuppressRedraw; // 1 = the model view skips redraws
extern int16_t FrameLinesOff;
extern int16_t ShowHorizon;
extern int16_t PreviewTarget;  // 1 = the renderer draws into the quick-preview window
extern int16_t FineDeformMode; // 1 while the vertices of the selected solid are moved one by one
extern int16_t PreviewAngleX, PreviewAngleY, PreviewAngleZ; // the canvas preview's angles

// Selection and joining state of the model view.
extern int16_t PickedFace;
extern int16_t JoinFace;
extern int16_t JoinState;

// Results of the painting pass.
extern int16_t BatchAbortCount;
extern int32_t FaceFillColour;

// Colours are red + 256 * green + 65536 * blue.
extern int32_t BackColour;          // background of the canvas and the model view
extern int32_t OutlinePenColour;    // outline being drawn and the wireframe pen, RGB(0,200,0)
extern int32_t AltFaceColour;       // wireframe outline of a front face, RGB(210,210,210)
extern int16_t PreviewSelectedFace; // face picked on the main window's preview; -1 none
extern int16_t NetColoursOff;       // 1 = faces are drawn white
extern int16_t FullMemoryMode;      // 1 = patterned drawing through the depth buffer

extern QString ModelName;  // name of the open model
extern QString AppPath;    // the installation folder (absolute, no trailing separator)
extern QString TempFolder; // the program's temporary folder (absolute, ending in "/"; TempFolderOf)
