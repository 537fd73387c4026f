/*
 * Defines the shared globals with their values before start-up code assigns others.
 */
#include "core/shared_state.h"

int16_t EditState = 0;
int16_t DrawStep = 0;
int16_t DisplayMode = 0;
int16_t ViewAzimuth = 0;
int16_t ViewElevation = 0;
int16_t ModelChanged = 0;
int16_t JobRunning = 0;
int16_t OutOfFrame = 0;
int16_t SuppressRedraw = 0;
int16_t FrameLinesOff = 0;
int16_t ShowHorizon = 0;
int16_t PreviewTarget = 0;
int16_t FineDeformMode = 0;
int16_t PreviewAngleX = 0, PreviewAngleY = 0, PreviewAngleZ = 0;

// Faces are numbered from 0, so the start value has to be -1.
int16_t PickedFace = -1;
int16_t JoinFace = -1;
int16_t JoinState = 0;

int16_t BatchAbortCount = 0;
int32_t FaceFillColour = 0;

// Red sits in the lowest byte: 242, 255, 255 packs to 16777202.
int32_t BackColour = 242 | (255 << 8) | (255 << 16);
int32_t OutlinePenColour = 0 | (200 << 8);
int32_t AltFaceColour = 210 | (210 << 8) | (210 << 16);
int16_t PreviewSelectedFace = -1;
int16_t NetColoursOff = 0;
int16_t FullMemoryMode = 0;

QString ModelName;
QString AppPath;
QString TempFolder;
