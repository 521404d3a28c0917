#include "settings/contrast.h"

#include <algorithm>
#include <cmath>

namespace vodash {

namespace {

double channel(int c) {
    const double s = c / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

double luminance(Argb c) {
    return 0.2126 * channel(int((c >> 16) & 0xFF)) + 0.7152 * channel(int((c >> 8) & 0xFF)) +
           0.0722 * channel(int(c & 0xFF));
}

Argb mix(Argb c, Argb target, double t) {
    auto part = [&](int shift) {
        const double a = (c >> shift) & 0xFF;
        const double b = (target >> shift) & 0xFF;
        return Argb(std::lround(a + (b - a) * t)) << shift;
    };
    return 0xFF000000u | part(16) | part(8) | part(0);
}

} // namespace

double contrastRatio(Argb a, Argb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Argb readableOn(Argb color, Argb background) {
    // A little above the least contrast: panels of a style differ slightly from its background.
    constexpr double wanted = kReadableContrast + 0.6;
    const Argb opaque = 0xFF000000u | color;
    if (contrastRatio(opaque, background) >= wanted)
        return opaque;
    // Towards whichever end of the scale lies further from the background.
    const Argb target = luminance(background) > 0.18 ? 0xFF000000u : 0xFFFFFFFFu;
    for (int step = 1; step <= 20; ++step) {
        const Argb moved = mix(opaque, target, step / 20.0);
        if (contrastRatio(moved, background) >= wanted)
            return moved;
    }
    return target;
}

Argb Style_Background(const QString& style) {
    if (style == u"Light")
        return 0xFFF4F6F8;
    if (style == u"Classic")
        return 0xFFEFEFEF; // the system's own window colour
    if (style == u"Dark")
        return 0xFF101010;
    return 0xFF1B1F24; // Transparent and every other dark style
}

Argb Style_Muted(const QString& style) {
    if (style == u"Light" || style == u"Classic")
        return 0xFFA8B0B8;
    if (style == u"Dark")
        return 0xFF5A5A5A;
    return 0xFF56646E;
}

} // namespace vodash
