#pragma once

// How well a text reads in a picture of it: the contrast of its strongest pixel against the
// picture's most common colour, taken as the ground.

#include "settings/contrast.h"

#include <QHash>
#include <QImage>

#include <algorithm>

namespace vodash::test {

inline double textContrast(const QImage& picture) {
    const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ++counts[img.pixel(x, y) | 0xFF000000u];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrastRatio(it.key(), background));
    return best;
}

} // namespace vodash::test
