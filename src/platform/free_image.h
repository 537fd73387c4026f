// FreeImage, loaded when the program first makes a GIF. Linked in, it would be loaded at every
// start with the twenty libraries it brings (camera raw, OpenEXR, JPEG 2000, TIFF and more),
// which costs the start several milliseconds for a feature most sessions never use. The
// functions the program uses keep the library's names without its prefix and its types.
#pragma once

#include <FreeImage.h>

namespace platform::freeimage {

// Loads the library (once); false when it cannot be loaded or lacks a function the program
// uses. No other function here may be called before it has returned true.
bool Load();

void Initialise(BOOL loadLocalPluginsOnly);
void DeInitialise();
FITAG *CreateTag();
void DeleteTag(FITAG *tag);
BOOL SetTagKey(FITAG *tag, const char *key);
BOOL SetTagType(FITAG *tag, FREE_IMAGE_MDTYPE type);
BOOL SetTagCount(FITAG *tag, DWORD count);
BOOL SetTagLength(FITAG *tag, DWORD length);
BOOL SetTagValue(FITAG *tag, const void *value);
BOOL SetMetadata(FREE_IMAGE_MDMODEL model, FIBITMAP *dib, const char *key, FITAG *tag);
FIBITMAP *Load(FREE_IMAGE_FORMAT format, const char *fileName, int flags);
unsigned GetBPP(FIBITMAP *dib);
FIBITMAP *ConvertTo24Bits(FIBITMAP *dib);
FIBITMAP *ColorQuantize(FIBITMAP *dib, FREE_IMAGE_QUANTIZE quantize);
void Unload(FIBITMAP *dib);
FIMULTIBITMAP *OpenMultiBitmap(FREE_IMAGE_FORMAT format, const char *fileName, BOOL create,
                               BOOL readOnly, BOOL keepCacheInMemory, int flags);
void AppendPage(FIMULTIBITMAP *bitmap, FIBITMAP *data);
BOOL CloseMultiBitmap(FIMULTIBITMAP *bitmap, int flags);

} // namespace platform::freeimage
