/*
 * Defines program-wide state with its values before start-up, which assigns several again:
 * LoadMainWindow turns DisplayMode from 0 to 1.
 */
#include "app/shared_state.h"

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

int16_t PreviewSelectedFace = -1;

QString ModelName;
QString AppPath;
QString TempFolder;
