#include "display/named_layouts.h"

#include <QDir>

namespace vodash {

LayoutNameProblem Layout_NamedPath(const QString& folder, const QString& name, QString* path,
                                   const QString& extension) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return LayoutNameProblem::Empty;
    if (trimmed.contains(u'/') || trimmed.contains(u'\\') || trimmed.contains(u':'))
        return LayoutNameProblem::Separator;
    if (trimmed == QLatin1String(".") || trimmed == QLatin1String(".."))
        return LayoutNameProblem::Dots;
    for (const QChar c : trimmed)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return LayoutNameProblem::Control;
    if (path) {
        QString base = folder;
        if (!base.isEmpty() && !base.endsWith(u'/'))
            base += u'/';
        QString file = trimmed;
        if (!file.endsWith(extension, Qt::CaseInsensitive))
            file += extension;
        *path = base + file;
    }
    return LayoutNameProblem::None;
}

} // namespace vodash
