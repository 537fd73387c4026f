// Pattern pictures: loading a face's pattern picture and tiling it over the face's template with
// a bitwise AND, so the pattern shows inside the face while the outline and the outside stay
// black; the step that ties both to the face's pattern entry; and a bitmap depth test.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>

// Face attributes of the pattern (face records, 1-based).
inline constexpr int kAttrPattern = 3;   // pattern entry + 1; 0 none
inline constexpr int kAttrPatternDX = 4; // the picture's offset in pixels
inline constexpr int kAttrPatternDY = 5;
inline constexpr int kAttrSinglePicture = 6; // 1: one picture instead of tiles
// Pattern numbers a face may hold (entry + 1).
inline constexpr int kFirstPatternNo = 1;
inline constexpr int kLastPatternNo = 511;

extern QImage PatternPicture;         // the picture loaded last
extern int16_t PatternPictureSize[2]; // its width and height in pixels
extern uint8_t PatternPictureLoaded;  // 1: the template is ready to be mapped
extern int32_t PatternLineColour;     // RGB(96, 96, 96), set on every load
// Fill of the cells around a single picture in Model.Bpic (0 = black); the model view sets it
// to the face's fill before each patterned face.
extern int32_t PatternLineColourCur;
extern int16_t PatternEdgeFlag;    // attribute 6 of the face tiled last
extern int16_t CurrentPatternSlot; // the slot being applied; -1 after patterns were removed
extern int16_t PreviewPatternNo;   // the pattern number (slot + 1) applied; 0 unusable
extern QString CurrentPatternFile; // the resolved picture of the pattern applied last
// Where ApplyFacePattern takes its solid from: the model view's override, else PatternSolid.
extern int16_t PatternSolidOverride, PatternSolidOverrideSlot;
extern int16_t NetPatternPass; // 1 while a net or view pass applies a face's pattern
extern int16_t TilePatternMode;

// Loads the picture (recognised by its content) as the source of the tiles; always 0. A file that
// is not a picture leaves an empty source of size 0 x 0.
int16_t LoadPatternPicture(QString &path);
// Tiles the loaded picture over the template in the picture of PatternTarget, from the face's
// first corner (startX, startY, rewritten to the grid's first column and row) in cells of w x h,
// shifted by the face's offsets; with the single-picture attribute only one cell is copied.
void TilePattern(int16_t &startX, int16_t &startY, int16_t &w, int16_t &h);
// Applies the pattern of face PreviewSelectedFace to the template prepared for it.
void ApplyFacePattern();
// The file's length when it is a bitmap of at most 24 bits a pixel, 0 when deeper, -1 when it
// cannot be read.
int32_t CheckPatternBitmap(QString &path);

// The grid start of TilePattern for one axis: from the start after the offset, the first
// column (x, ends in -w .. -1 from a start of 0 or more) or row (y, ends in 0 .. h - 1).
int32_t TileColumnStart(int32_t start, int32_t w);
int32_t TileRowStart(int32_t start, int32_t h);
