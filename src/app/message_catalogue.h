// The raw rows of the message catalogue.
#pragma once

#include <cstdint>

struct CatalogueRow {
  int16_t code;
  const char* line1;  // UTF-8
  const char* line2;
  const char* box;  // nullptr: no box
};

// The row of `code`, or nullptr when the catalogue does not hold it.
const CatalogueRow* FindCatalogueRow(int code);

// Codes of the animation window, the animation file, the turning-model GIF and the saving and
// copying of the model view.
inline constexpr int kGuideClear = -1;              // empties the guide line
inline constexpr int kGuideCancelled = 12;          // "中止しました。"
inline constexpr int kGuideSaveViewPicture = 70;    // the model's picture is saved to a file
inline constexpr int kGuideClearAnimation = 71;     // asks before the key poses are cleared
inline constexpr int kGuideSaveAnimation = 72;      // the key poses are saved
inline constexpr int kGuideOpenAnimation = 73;      // an animation file is read
inline constexpr int kGuideMakeGif = 4000;          // asks for the turning model's GIF name
inline constexpr int kGuideGifRunning = 4001;       // the GIF is being made
inline constexpr int kGuideGifDone = 4002;          // the GIF is written
inline constexpr int kMsgFileNotFound = 10;         // "ファイルが見つかりません。"
inline constexpr int kMsgKeyPosesFull = 106;        // a 51st key pose
inline constexpr int kMsgQuietEnd = 107;            // shows nothing, clears the guide line
inline constexpr int kMsgNotAnimationFile = 108;    // shows nothing, clears the guide line
inline constexpr int kMsgOpenModelFirst = 307;      // no part in the model
