#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vodash {

// A language file is read up to this size: a real one is a few kilobytes, and a huge file put
// in the Language folder by mistake must not hold up every form that shows its texts.
inline constexpr qint64 kLanguageFileMaxBytes = 16 * 1024 * 1024;

// The texts of a language file, one for each row of the built-in table and in its order: the
// file's text where it has one that can be shown, the English text otherwise. The file is
// UTF-8 (a UTF-8 byte-order mark is skipped) or UTF-16 with a byte-order mark. A text with bytes
// that do not decode, or with control characters, is not shown: its English text is. A file
// larger than maxBytes is read up to its last whole line within that size. nullopt when the
// file cannot be opened.
std::optional<QStringList> Lang_ReadFile(const QString& path,
                                         qint64 maxBytes = kLanguageFileMaxBytes);

} // namespace vodash
