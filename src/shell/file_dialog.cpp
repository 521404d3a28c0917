/*
 * Lists a folder for a file dialog and shortens texts by a width function the caller supplies,
 * with no shared state.
 */
#include "shell/file_dialog.h"

#include <QDir>

namespace vodash {

QStringList DLG_Entries(const QString& folder, const QString& extension) {
    const QDir dir(folder);
    QStringList out;
    for (const QFileInfo& f :
         dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        out << f.absoluteFilePath();
    out << dir.entryList({QStringLiteral("*") + extension}, QDir::Files,
                         QDir::Name | QDir::IgnoreCase);
    return out;
}

QString DLG_Shorten(const QString& text, int room,
                    const std::function<int(const QString&)>& width) {
    auto fits = [&](const QString& t) { return width(t) + 50 <= room; };
    if (fits(text))
        return text;
    QString first = text.left(text.size() / 2);
    QString second = text.mid(text.size() / 2);
    QString joined = first + QStringLiteral(" .. ") + second;
    // "abcdef" is tried as "abc .. def", then "ab .. ef", then "a .. f". With an odd length the
    // second half is one longer, and chopping the empty first half does nothing. Testing both
    // halves ends the loop even when " .. " is too wide.
    while (!fits(joined) && (!first.isEmpty() || !second.isEmpty())) {
        first.chop(1);
        second.remove(0, 1);
        joined = first + QStringLiteral(" .. ") + second;
    }
    return joined;
}

} // namespace vodash
