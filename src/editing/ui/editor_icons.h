#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>

namespace vodash {

// The editor's button pictures. VoDash draws its own (installed beside the program as
// Pictures/<name>.png); a user may put other pictures there. Where a file is missing, the
// desktop theme's icon stands in, and where the theme has none, the drawing itself: a button
// is never blank.

// Every picture name the editor uses.
const QStringList& editorIconNames();
// VoDash's own drawing of a picture, size x size pixels on a clear ground; a null image for a
// name it does not know.
QImage editorIconImage(const QString& name, int size, const QColor& color);
// The picture a button shows: the file in the Pictures folder, the theme's icon, or the drawing.
QIcon editorIcon(const QString& picturesFolder, const QString& name, const QColor& color);

} // namespace vodash
