#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vodash {

// The sectioned key=value files of the program (settings, layouts, languages, recorder files).
// Sections and keys are matched without regard to case and keep the order of their first
// appearance; values are stored unquoted. Reading accepts UTF-8 (with or without BOM) and
// UTF-16 with a BOM, CRLF or LF; saving writes UTF-8 with the platform's line ending and
// replaces the file whole, so an interrupted save leaves the previous file intact.
class IniFile {
public:
    IniFile() = default;

    // Reads a file; a missing or unreadable file gives an empty IniFile and false.
    bool load(const QString& path);
    // sectionsOnly: only the sections are taken, without their keys (a quick look at what a
    // large file holds). wanted: when given, only the sections it accepts are kept, so that a
    // file full of others costs no memory.
    void parse(const QByteArray& bytes, bool sectionsOnly = false,
               const std::function<bool(QStringView)>& wanted = {});
    QByteArray serialize() const;
    // Whole-file replacement; false (with errorString()) when the file could not be written.
    bool save(const QString& path);
    QString errorString() const { return m_error; }

    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;
    // A section's keys with their values, in file order.
    std::vector<std::pair<QString, QString>> entries(const QString& section) const;

    std::optional<QString> value(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& def) const;
    // Decimal, or hexadecimal after "$" or "0x"; anything else (or out of 32-bit range) is def.
    qint32 readInteger(const QString& section, const QString& key, qint32 def) const;
    // An integer; any value other than 0 is true; a value that is not a number is def.
    bool readBool(const QString& section, const QString& key, bool def) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, qint64 value);
    void writeBool(const QString& section, const QString& key, bool value);

    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);
    void clear();

    static std::optional<qint32> parseInteger(const QString& text);

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
        QHash<QString, int> index; // folded key -> entry, so large files stay linear
    };
    void reindexSections();
    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;
    Section& sectionFor(const QString& name);

    std::vector<Section> m_sections;
    QHash<QString, int> m_sectionIndex; // folded name -> section, so look-ups do not scan
    QString m_error;
};

} // namespace vodash
