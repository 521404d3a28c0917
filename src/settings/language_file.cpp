#include "settings/language_file.h"

#include "settings/ini_file.h"
#include "settings/language.h"

#include <QFile>
#include <QHash>

#include <algorithm>

namespace vodash {

namespace {

// Cuts a file that was read only up to the size limit back to its last line break, so that the
// line cut in two is not read as a shorter text. UTF-16 is cut at a whole line-feed code unit.
QByteArray wholeLines(QByteArray bytes) {
    const bool le = bytes.startsWith("\xFF\xFE");
    const bool be = bytes.startsWith("\xFE\xFF");
    if (!le && !be) {
        bytes.truncate(bytes.lastIndexOf('\n') + 1);
        return bytes;
    }
    for (qsizetype i = (bytes.size() - 2) & ~qsizetype(1); i >= 2; i -= 2) {
        const char low = le ? bytes[i] : bytes[i + 1];
        const char high = le ? bytes[i + 1] : bytes[i];
        if (low == '\n' && high == 0) {
            bytes.truncate(i + 2);
            return bytes;
        }
    }
    bytes.truncate(2);
    return bytes;
}

// Bytes that did not decode arrive as replacement characters (or, from UTF-16, as lone
// surrogates); control characters come from binary junk. Neither is a text to show anyone.
bool showable(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c == QChar::ReplacementCharacter || c.isSurrogate())
            return false;
        if (c.category() == QChar::Other_Control && c != u'\t')
            return false;
    }
    return true;
}

} // namespace

std::optional<QStringList> Lang_ReadFile(const QString& path, qint64 maxBytes) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read what the file holds rather than the whole limit: one read of the limit would set
    // aside (and clear) 16 MB for every few-kilobyte language file. The size is only a hint (a
    // file may grow, a device reports none), so reading goes on until the end or past the limit.
    QByteArray bytes;
    while (bytes.size() <= maxBytes) {
        const qint64 left = maxBytes + 1 - bytes.size();
        const qint64 hint = f.size() > bytes.size() ? f.size() - bytes.size() + 1 : 4096;
        const QByteArray piece = f.read(std::min({left, hint, qint64(1) << 20}));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (bytes.size() > maxBytes) {
        bytes.truncate(maxBytes);
        bytes = wholeLines(std::move(bytes));
    }
    IniFile file;
    file.parse(bytes);

    // The built-in texts, and every key's row, are made once: a language file names a few
    // hundred keys, and looking each row up in the file would cost as many again.
    struct Table {
        QStringList defaults;
        QHash<QString, int> rowOf; // by the case-folded key
    };
    static const Table table = [] {
        Table t;
        int row = 0;
        for (const LangDefaultRow& r : Lang_DefaultTable()) {
            const QString key = QString::fromUtf8(r.key);
            t.defaults << (*r.text ? QString::fromUtf8(r.text) : key);
            t.rowOf.insert(key.toCaseFolded(), row++);
        }
        return t;
    }();
    QStringList texts = table.defaults;
    for (const auto& [key, text] : file.entries(QStringLiteral("LNG"))) {
        const auto row = table.rowOf.constFind(key.toCaseFolded());
        if (row != table.rowOf.constEnd() && showable(text))
            texts[*row] = text;
    }
    return texts;
}

} // namespace vodash
