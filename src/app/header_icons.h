#pragma once

#include <QColor>
#include <QIcon>

namespace vodash {

// The header buttons' pictures, drawn as simple strokes so they match any style: the desktop's
// usual window glyphs for minimise, maximise, restore and close. A disabled button shows its
// picture faded, so it cannot be taken for one that works.
enum class HeaderIcon { Refresh, Details, Minimise, Maximise, Restore, Close };
QIcon headerIcon(HeaderIcon which, const QColor& color);

} // namespace vodash
