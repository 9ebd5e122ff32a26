// The window's fonts. Every caption holds CJK characters, so every font is a
// face with CJK glyphs: WenQuanYi Micro Hei (Debian's fonts-wqy-microhei),
// else whatever the system substitutes for a sans-serif face.
#pragma once

#include "form_layout.hpp"

#include <QFont>
#include <QStringList>

namespace psr::ui {

// Sizes are character heights in pixels, the em height without the internal
// leading, which is what QFont::setPixelSize sets: heading 21 bold, buttons
// 11 bold (14 bold for the verification button), rows 11, panels 16.
QFont FontFor(FontRole role);

}  // namespace psr::ui
