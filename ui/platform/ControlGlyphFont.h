#pragma once

#include <QString>

// The program's own font of the control pictures (U+2401 to U+241F, U+2421), which the windows show for the
// control bytes of an entry: each is the byte's two hex digits in a box. The desktop's fonts have no glyph
// for them, and Qt then draws an empty box; once this font is loaded, Qt's font fallback draws them from it
// in the list, the edit box, the tooltip, the reference box and the menus, whatever font the user chose.
// Loads the font on the first call, after the QGuiApplication exists, and returns its family; an empty
// string if it cannot be loaded.
QString loadControlGlyphFont();
