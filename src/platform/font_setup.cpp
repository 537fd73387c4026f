#include "platform/font_setup.h"

#include <fontconfig/fontconfig.h>

namespace platform {

// The toolkit's font database asks fontconfig for its configuration when it is first used;
// fontconfig keeps the one loaded here as its current configuration, and is safe to use from
// several threads.
FontSetup::FontSetup() : reader_([] { FcInit(); }) {}

FontSetup::~FontSetup() { Wait(); }

void FontSetup::Wait() {
  if (reader_.joinable()) reader_.join();
}

}  // namespace platform
