#pragma once

#include <QColor>
#include <QIcon>

namespace vodash {

// The header buttons' pictures, drawn as simple strokes so they match any style.
enum class HeaderIcon { Refresh, Details, ArrowDown, Add, DeleteItem, Stop };
QIcon headerIcon(HeaderIcon which, const QColor& color);

} // namespace vodash
