/*
 * Turns a typed name into a file path directly inside a folder, or returns the first rule the name
 * breaks.
 */
#include "display/named_layouts.h"

#include <QDir>
#include <QFile>

namespace vodash {

LayoutNameProblem Layout_NamedPath(const QString& folder, const QString& name, QString* path,
                                   const QString& extension) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return LayoutNameProblem::Empty;
    if (trimmed.contains(u'/') || trimmed.contains(u'\\') || trimmed.contains(u':'))
        return LayoutNameProblem::Separator;
    // Tested before the leading-dot rule, which would otherwise report both as Hidden.
    if (trimmed == QLatin1String(".") || trimmed == QLatin1String(".."))
        return LayoutNameProblem::Dots;
    for (const QChar c : trimmed)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return LayoutNameProblem::Control;
    // A file whose name starts with a dot is hidden: saved, it would never be listed.
    if (trimmed.startsWith(u'.'))
        return LayoutNameProblem::Hidden;
    QString file = trimmed;
    // An extension already typed, in either case, is not doubled: "a.LOC" stays, "a" becomes
    // "a.loc".
    if (!file.endsWith(extension, Qt::CaseInsensitive))
        file += extension;
    // Neither limit covers the other: 100 three-byte characters pass the first, yet with ".loc"
    // make 304 bytes in UTF-8.
    if (trimmed.size() > kMaxLayoutNameLength || QFile::encodeName(file).size() > 255)
        return LayoutNameProblem::TooLong;
    // A null path asks for the check alone; a refused name leaves *path untouched.
    if (path) {
        QString base = folder;
        if (!base.isEmpty() && !base.endsWith(u'/'))
            base += u'/';
        *path = base + file;
    }
    return LayoutNameProblem::None;
}

} // namespace vodash
