#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "platform/font.h"

namespace platform {

// Replaces how fonts are opened, for tests that draw with a fake rasteriser; null restores the
// real one. Returns the opener that was in place (null for the real one).
using FontOpener = std::unique_ptr<Font> (*)(const char* face, int pixel_size);
FontOpener set_font_opener(FontOpener opener);

}  // namespace platform
