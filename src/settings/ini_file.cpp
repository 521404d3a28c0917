/*
 * Holds a sectioned key=value file in memory, from decoding its bytes to writing it back. Sections
 * and their entries sit in vectors, which keep the file order, and beside each vector a hash maps
 * the case-folded name to a position. Whatever adds or removes an element must keep the hash in
 * step, or look-ups return the wrong element. The typed readers all go through value() and the
 * typed writers through writeString(). Changes stay in memory until save() is called.
 */
#include "settings/ini_file.h"

#include "core/file_writes.h"

#include <QFile>
#include <QStringDecoder>

#include <limits>

namespace vodash {

namespace {

// Names are compared without regard to case: the folded form is the look-up key.
QString fold(const QString& name) {
    // Every insert into an index and every look-up must use this same form, or a name that is
    // present would not be found.
    return name.toCaseFolded();
}

// Bytes that do not decode become replacement characters. The whole file is decoded in one go
// (stateless), so a file that ends inside a character shows that as well instead of silently
// dropping the character's first bytes.
QString decode(const QByteArray& bytes) {
    // The byte order mark is the only sign of UTF-16; without one the bytes are read as UTF-8. The
    // mark is cut off so that it cannot become part of the first line.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        auto encoding =
            bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
        return decoder(bytes.mid(2));
    }
    QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    return decoder(body);
}

#ifdef Q_OS_WIN
constexpr const char* kLineEnd = "\r\n";
#else
constexpr const char* kLineEnd = "\n";
#endif

} // namespace

bool IniFile::load(const QString& path) {
    clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        m_error = f.errorString();
        return false;
    }
    parse(f.readAll());
    return true;
}

void IniFile::clear() {
    m_sections.clear();
    m_sectionIndex.clear();
}

void IniFile::parse(const QByteArray& bytes, bool sectionsOnly,
                    const std::function<bool(QStringView)>& wanted) {
    clear();
    const QString text = decode(bytes);
    // Points into m_sections, which may move its elements when a section is added. That does no
    // harm because each accepted or refused header sets the pointer anew before another key is
    // stored.
    Section* current = nullptr;
    for (QStringView raw : QStringView(text).split(u'\n')) {
        // Trimming also removes the carriage return that splitting a CRLF file at the line feed
        // leaves behind.
        QStringView line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // A header without its closing bracket is skipped, so the keys after it still go to
            // the section before.
            if (close < 0)
                continue;
            const QStringView name = line.mid(1, close - 1).trimmed();
            // A header that repeats an earlier name, in whatever case, continues that section
            // instead of starting a second one. Under a refused header the pointer is null, which
            // makes the keys below it fall away.
            current = !wanted || wanted(name) ? &sectionFor(name.toString()) : nullptr;
            continue;
        }
        if (sectionsOnly)
            continue;
        // Only the first "=" divides the line: "a=b=c" is the key "a" with the value "b=c".
        const qsizetype eq = line.indexOf(u'=');
        if (!current || eq <= 0)
            continue; // keys outside any section and lines without a key are not data
        const QString key = line.left(eq).trimmed().toString();
        if (key.isEmpty())
            continue;
        // The first occurrence of a key is the one that counts.
        const QString folded = fold(key);
        if (!current->index.contains(folded)) {
            current->index.insert(folded, int(current->entries.size()));
            current->entries.push_back({key, line.mid(eq + 1).trimmed().toString()});
        }
    }
}

// Writes only what the sections hold, so ";" lines and repeated keys that parse() skipped do not
// return. A section without keys still gets its header.
QByteArray IniFile::serialize() const {
    QByteArray out;
    bool first = true;
    for (const Section& s : m_sections) {
        if (!first)
            out += kLineEnd;
        first = false;
        out += '[' + s.name.toUtf8() + ']' + kLineEnd;
        for (const Entry& e : s.entries)
            out += e.key.toUtf8() + '=' + e.value.toUtf8() + kLineEnd;
    }
    return out;
}

bool IniFile::save(const QString& path) {
    // Every write and the flush are checked before the commit: a full disk keeps the old file.
    QString error;
    if (!saveWholeFile(path, serialize(), &error)) {
        m_error = error;
        return false;
    }
    m_error.clear();
    return true;
}

// The pointer is good only until a section is added or erased, since either can move the elements.
IniFile::Section* IniFile::findSection(const QString& name) {
    const auto it = m_sectionIndex.constFind(fold(name));
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections[size_t(*it)];
}

const IniFile::Section* IniFile::findSection(const QString& name) const {
    const auto it = m_sectionIndex.constFind(fold(name));
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections[size_t(*it)];
}

IniFile::Section& IniFile::sectionFor(const QString& name) {
    if (Section* s = findSection(name))
        return *s;
    // The size before the push is the position the new section gets: with three sections present
    // it is stored as 3.
    m_sectionIndex.insert(fold(name), int(m_sections.size()));
    m_sections.push_back({name, {}, {}});
    return m_sections.back();
}

// Needed after an erase, because every later section moves down: when position 1 goes, the section
// at 2 becomes 1.
void IniFile::reindexSections() {
    m_sectionIndex.clear();
    for (int i = 0; i < int(m_sections.size()); ++i)
        m_sectionIndex.insert(fold(m_sections[size_t(i)].name), i);
}

bool IniFile::hasSection(const QString& section) const {
    return findSection(section) != nullptr;
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
    return value(section, key).has_value();
}

QStringList IniFile::sections() const {
    QStringList out;
    for (const Section& s : m_sections)
        out << s.name;
    return out;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList out;
    if (const Section* s = findSection(section))
        for (const Entry& e : s->entries)
            out << e.key;
    return out;
}

std::vector<std::pair<QString, QString>> IniFile::entries(const QString& section) const {
    std::vector<std::pair<QString, QString>> out;
    if (const Section* s = findSection(section))
        for (const Entry& e : s->entries)
            out.emplace_back(e.key, e.value);
    return out;
}

// Keeps an absent key apart from an empty one: "Key=" gives an empty string, not nullopt. So
// hasKey() is true for it and readString() returns the empty text, not the default.
std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    if (const Section* s = findSection(section)) {
        const auto it = s->index.constFind(fold(key));
        if (it != s->index.constEnd())
            return s->entries[size_t(*it)].value;
    }
    return std::nullopt;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    return value(section, key).value_or(def);
}

std::optional<qint32> IniFile::parseInteger(const QString& raw) {
    QStringView text = QStringView(raw).trimmed();
    bool negative = false;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.startsWith(u'-');
        text = text.mid(1);
    }
    int base = 10;
    if (text.startsWith(u'$')) {
        base = 16;
        text = text.mid(1);
    } else if (text.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        text = text.mid(2);
    }
    if (text.isEmpty())
        return std::nullopt;
    // Checking each character keeps out what the conversion below might accept, such as a second
    // sign or inner spaces. isDigit() is also true for digits of other scripts, hence the ASCII
    // limit.
    for (QChar c : text) {
        const bool ok = base == 10 ? c.isDigit() && c.unicode() < 128
                                   : QStringView(u"0123456789abcdefABCDEF").contains(c);
        if (!ok)
            return std::nullopt;
    }
    bool ok = false;
    const qulonglong magnitude = text.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    // Hexadecimal is a bit pattern: $FFFFFFFF is -1, as a 32-bit word would hold it.
    if (base == 16 && !negative) {
        if (magnitude > 0xFFFFFFFFull)
            return std::nullopt;
        return qint32(quint32(magnitude));
    }
    // The magnitude is checked before it is negated: -9223372036854775808 must not overflow.
    if (magnitude > 0x80000000ull)
        return std::nullopt;
    // The magnitude 2147483648 passes the test above because it is valid when negative; with a
    // plus or no sign the range check below refuses it.
    const qint64 v = negative ? -qint64(magnitude) : qint64(magnitude);
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(v);
}

qint32 IniFile::readInteger(const QString& section, const QString& key, qint32 def) const {
    const auto v = value(section, key);
    if (!v)
        return def;
    return parseInteger(*v).value_or(def);
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    const auto v = value(section, key);
    if (!v)
        return def;
    const auto n = parseInteger(*v);
    // "-1" and "$1" are true and "$0" is false, while a word such as "true" gives the default.
    return n ? *n != 0 : def;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    // A value is one line of the file: a line break would turn the rest into keys of its own.
    QString clean = value;
    // Each of the two characters becomes a space, so a CRLF pair leaves two.
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    Section& s = sectionFor(section);
    const QString folded = fold(key);
    const auto it = s.index.constFind(folded);
    if (it != s.index.constEnd()) {
        // An existing key keeps its place and its first spelling; only the value changes.
        s.entries[size_t(*it)].value = clean;
        return;
    }
    s.index.insert(folded, int(s.entries.size()));
    s.entries.push_back({key, clean});
}

void IniFile::writeInteger(const QString& section, const QString& key, qint64 value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::eraseSection(const QString& section) {
    const QString folded = fold(section);
    if (!m_sectionIndex.contains(folded))
        return;
    std::erase_if(m_sections, [&](const Section& s) { return fold(s.name) == folded; });
    reindexSections();
}

void IniFile::deleteKey(const QString& section, const QString& key) {
    if (Section* s = findSection(section)) {
        const QString folded = fold(key);
        std::erase_if(s->entries, [&](const Entry& e) { return fold(e.key) == folded; });
        // The entries after the deleted one have moved down, so their positions are all assigned
        // again.
        s->index.clear();
        for (int i = 0; i < int(s->entries.size()); ++i)
            s->index.insert(fold(s->entries[size_t(i)].key), i);
    }
}

} // namespace vodash
