/*
 * Binds FreeImage at run time and forwards each wrapper to the library function of the same name.
 * Load opens the library, checks that every function the wrappers need is there, and only then
 * stores the handle that Resolve reads. From then on each wrapper looks its function up by name at
 * every call, casts it to the type declared in FreeImage's header and passes its arguments through
 * unchanged. The handle is kept for the rest of the process.
 */
#include "platform/free_image.h"

#include <dlfcn.h>

namespace platform::freeimage {

namespace {

// Null until Load has succeeded; a set handle therefore means that all the names in kUsed were
// found.
void *g_library = nullptr;

// Gives null while no library is held. The wrappers call the result without testing it, which is
// why Load has to come first.
void *Resolve(const char *name) { return g_library ? dlsym(g_library, name) : nullptr; }

// The library's own function of that name, typed by its declaration in the library's header
// (decltype does not reference the function, so nothing is linked against it).
#define KIREVO_FREEIMAGE(name)                                                                     \
  reinterpret_cast<decltype(&FreeImage_##name)>(Resolve("FreeImage_" #name))

} // namespace

// A failed attempt stores nothing, so a later call tries again from the beginning.
bool Load() {
  if (g_library)
    return true;
  // RTLD_NOW settles the library's own undefined symbols here, so a broken installation fails at
  // this call and not in the middle of making a picture. RTLD_LOCAL keeps its symbols from serving
  // libraries loaded later.
  void *library = dlopen("libfreeimage.so.3", RTLD_NOW | RTLD_LOCAL);
  if (!library)
    library = dlopen("libfreeimage.so", RTLD_NOW | RTLD_LOCAL);
  if (!library)
    return false;
  // Must name every function wrapped below: a wrapper added without its entry here would escape
  // the check.
  static const char *const kUsed[] = {
      "FreeImage_Initialise",      "FreeImage_DeInitialise",  "FreeImage_CreateTag",
      "FreeImage_DeleteTag",       "FreeImage_SetTagKey",     "FreeImage_SetTagType",
      "FreeImage_SetTagCount",     "FreeImage_SetTagLength",  "FreeImage_SetTagValue",
      "FreeImage_SetMetadata",     "FreeImage_Load",          "FreeImage_GetBPP",
      "FreeImage_ConvertTo24Bits", "FreeImage_ColorQuantize", "FreeImage_Unload",
      "FreeImage_OpenMultiBitmap", "FreeImage_AppendPage",    "FreeImage_CloseMultiBitmap"};
  for (const char *name : kUsed) {
    if (!dlsym(library, name)) {
      // Gives the handle back before failing, as g_library has not taken it over yet.
      dlclose(library);
      return false;
    }
  }
  g_library = library;
  return true;
}

// The macro pastes the prefix on, so Initialise is looked up as "FreeImage_Initialise" and typed
// from that declaration.
void Initialise(BOOL loadLocalPluginsOnly) { KIREVO_FREEIMAGE(Initialise)(loadLocalPluginsOnly); }
void DeInitialise() { KIREVO_FREEIMAGE(DeInitialise)(); }
FITAG *CreateTag() { return KIREVO_FREEIMAGE(CreateTag)(); }
void DeleteTag(FITAG *tag) { KIREVO_FREEIMAGE(DeleteTag)(tag); }
BOOL SetTagKey(FITAG *tag, const char *key) { return KIREVO_FREEIMAGE(SetTagKey)(tag, key); }
BOOL SetTagType(FITAG *tag, FREE_IMAGE_MDTYPE type) {
  return KIREVO_FREEIMAGE(SetTagType)(tag, type);
}
BOOL SetTagCount(FITAG *tag, DWORD count) { return KIREVO_FREEIMAGE(SetTagCount)(tag, count); }
BOOL SetTagLength(FITAG *tag, DWORD length) { return KIREVO_FREEIMAGE(SetTagLength)(tag, length); }
BOOL SetTagValue(FITAG *tag, const void *value) {
  return KIREVO_FREEIMAGE(SetTagValue)(tag, value);
}
BOOL SetMetadata(FREE_IMAGE_MDMODEL model, FIBITMAP *dib, const char *key, FITAG *tag) {
  return KIREVO_FREEIMAGE(SetMetadata)(model, dib, key, tag);
}
// An overload beside the Load without parameters. The macro resolves FreeImage_Load, so this does
// not call itself.
FIBITMAP *Load(FREE_IMAGE_FORMAT format, const char *fileName, int flags) {
  return KIREVO_FREEIMAGE(Load)(format, fileName, flags);
}
unsigned GetBPP(FIBITMAP *dib) { return KIREVO_FREEIMAGE(GetBPP)(dib); }
FIBITMAP *ConvertTo24Bits(FIBITMAP *dib) { return KIREVO_FREEIMAGE(ConvertTo24Bits)(dib); }
FIBITMAP *ColorQuantize(FIBITMAP *dib, FREE_IMAGE_QUANTIZE quantize) {
  return KIREVO_FREEIMAGE(ColorQuantize)(dib, quantize);
}
void Unload(FIBITMAP *dib) { KIREVO_FREEIMAGE(Unload)(dib); }
FIMULTIBITMAP *OpenMultiBitmap(FREE_IMAGE_FORMAT format, const char *fileName, BOOL create,
                               BOOL readOnly, BOOL keepCacheInMemory, int flags) {
  return KIREVO_FREEIMAGE(OpenMultiBitmap)(format, fileName, create, readOnly, keepCacheInMemory,
                                           flags);
}
void AppendPage(FIMULTIBITMAP *bitmap, FIBITMAP *data) {
  KIREVO_FREEIMAGE(AppendPage)(bitmap, data);
}
BOOL CloseMultiBitmap(FIMULTIBITMAP *bitmap, int flags) {
  return KIREVO_FREEIMAGE(CloseMultiBitmap)(bitmap, flags);
}

} // namespace platform::freeimage
