#pragma once

#include <QColor>
#include <QIcon>

namespace vodash {

// The header buttons' pictures, drawn as simple strokes so they match any style: the desktop's
// usual window glyphs for minimise, maximise, restore and close, and the file dialog's arrow up
// to the parent folder. A disabled button shows its
// picture faded, so it cannot be taken for one that works.
enum class HeaderIcon { Refresh, Details, Minimise, Maximise, Restore, Close, Up };
QIcon headerIcon(HeaderIcon which, const QColor& color);

} // namespace vodash
