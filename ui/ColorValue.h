#pragma once

#include <QColor>
#include <QPalette>
#include <QtGlobal>

// Colour values as the windows store them: a 32-bit value that is either an RGB colour (red in the low byte,
// then green, then blue) or, with the top bit set, the index of a system colour in the low bits.
namespace ColorValue {

// The top bit marks a system colour.
inline constexpr quint32 kSystemColorFlag = 0x80000000u;

// System colour indexes the windows use.
inline constexpr int k3DDarkShadow = 21;   // COLOR_3DDKSHADOW
inline constexpr int k3DLight = 22;        // COLOR_3DLIGHT
inline constexpr int kInfoText = 23;       // COLOR_INFOTEXT, the tooltip text
inline constexpr int kInfoBackground = 24; // COLOR_INFOBK, the tooltip background

constexpr quint32 system(int index)
{
    return kSystemColorFlag | quint32(index);
}

constexpr quint32 rgb(int red, int green, int blue)
{
    return quint32(red & 0xff) | (quint32(green & 0xff) << 8) | (quint32(blue & 0xff) << 16);
}

// The colour a value stands for; system colours are taken from the palette given. An unknown system
// colour index gives the palette's window colour.
QColor resolve(quint32 value, const QPalette& palette);

} // namespace ColorValue
