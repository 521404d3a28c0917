#pragma once

#include "settings/colors.h"

#include <QString>

namespace vodash {

// Keeping every text readable whatever colours the user chose and whatever style is on: a
// colour too close to its background is darkened or lightened, keeping its hue, until it reads.

// The contrast ratio of two opaque colours (1 to 21), as accessibility guidelines define it.
double contrastRatio(Argb a, Argb b);
// The smallest contrast a text is given against its background.
inline constexpr double kReadableContrast = 4.5;
// color itself when it reads on background; otherwise the same hue moved towards black (on a
// light background) or white (on a dark one) just far enough. Always opaque.
Argb readableOn(Argb color, Argb background);

// The background the style paints behind pages, panels and messages.
Argb Style_Background(const QString& style);
// The style's colour for what is shown but not live (values without data flowing).
Argb Style_Muted(const QString& style);

} // namespace vodash
