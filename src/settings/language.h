#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>

namespace vodash {

class SettingsStore;
struct Paths;

struct LNG_Type_record {
    qint32 Num; // 1-based position, filled in when the entry is chosen
    qint32 ID;  // the Windows locale identifier
    const char* Name;
    const char* Teg; // compared with the system's language code
};

struct LangDefaultRow {
    const char* key;
    const char* text; // empty: the key is its own English text
};

std::span<const LNG_Type_record> Lang_Languages();
std::span<const LangDefaultRow> Lang_DefaultTable();
// Keys of the texts kept ready for frequent use, in their order.
std::span<const char* const> Lang_CachedKeys();

// The language texts: the built-in English table, overridden by the chosen language file.
class Language {
public:
    // systemLanguageCode gives the platform's current language code ("en"), or "" when unknown.
    // The loader writes the language it settles on (and the first-run mark) into settings.
    Language(SettingsStore& settings, const Paths& paths,
             std::function<QString()> systemLanguageCode);

    void Lang_Load();
    // The loader is at work: a language it settles on is part of this load.
    bool loading() const { return m_loading; }
    void Lang_Free();
    bool isLoaded() const { return m_loaded; }
    QString Lang_Text(const QString& key);
    QString Lang_SystemDefault();
    // Reloads the cached texts. The caller re-applies the texts of what is on screen.
    void Lang_CacheTexts();
    // A cached text; the key itself for keys not cached.
    QString cached(const QString& key) const;
    // "English" followed by the base names of the language files, as the folder lists them.
    QStringList Lang_Choices() const;
    // The chosen entry of the language list after a first-run choice (Num 0: none).
    LNG_Type_record currentRecord() const { return m_current; }

    static QString defaultSystemLanguageCode();

private:
    SettingsStore& m_settings;
    bool m_loading = false;
    const Paths& m_paths;
    std::function<QString()> m_systemCode;
    bool m_loaded = false;
    QStringList m_texts;              // parallel to Lang_DefaultTable()
    QHash<QString, int> m_index;      // lower-case key -> row
    QHash<QString, QString> m_cached; // lower-case key -> text
    LNG_Type_record m_current{0, 0, "", ""};

    // The texts of the language file last read, with what identified that file then: a bracket
    // reads the file again only when the language or the file has changed since.
    struct FileTexts {
        QString path;
        QDateTime modified;
        qint64 size = -1;
        QStringList texts; // parallel to Lang_DefaultTable()
    };
    const QStringList* fileTexts(const QString& path);
    FileTexts m_file;
    // The built-in English texts, made once: a bracket for one text copies the list, it does
    // not convert every row again.
    QStringList m_english;
};

} // namespace vodash
