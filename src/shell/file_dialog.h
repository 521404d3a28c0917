#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace vodash {

// The file dialog's rules that need no window: what a folder lists, and how a long entry is
// shortened to its room.

// A folder's entries: its sub-folders (full paths, by name), then the names of its files that
// end in `extension` (without the folder, by name).
QStringList DLG_Entries(const QString& folder, const QString& extension);

// A text shown whole when `width(text)` plus 50 pixels fits `room`; otherwise cut in the
// middle and joined with " .. ", taking one more character from each side until it fits (at
// worst " .. " alone).
QString DLG_Shorten(const QString& text, int room, const std::function<int(const QString&)>& width);

} // namespace vodash
