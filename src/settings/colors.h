#pragma once

#include <QString>

#include <optional>
#include <span>

namespace vodash {

// 32-bit ARGB, alpha in the top byte, as every colour of the program is stored.
using Argb = quint32;

struct NamedColor {
    const char* name; // one capital, as written to files ("Lightskyblue")
    Argb value;
};

// The 147 colour keywords of CSS (the SVG colour keywords), alphabetically.
std::span<const NamedColor> colorKeywords();

// A keyword when the colour is one (alphabetically first of equal values: "Aqua", not "Cyan"),
// "Null" for fully transparent black, otherwise "#AARRGGBB" in upper case.
QString colorToText(Argb color);

// A keyword or "Null" in any case, also with the prefix "cla"; "#" or "x" and hexadecimal digits;
// a decimal number or one after "$". An empty text is 0. Anything else has no value.
std::optional<Argb> textToColor(const QString& text);

namespace colors {
constexpr Argb White = 0xFFFFFFFF;
constexpr Argb Black = 0xFF000000;
constexpr Argb Red = 0xFFFF0000;
constexpr Argb Lime = 0xFF00FF00;
constexpr Argb Yellow = 0xFFFFFF00;
constexpr Argb Gray = 0xFF808080;
constexpr Argb Blue = 0xFF0000FF;
constexpr Argb Null = 0x00000000;
} // namespace colors

} // namespace vodash
