// The language files that ship beside the program, read where they are kept.

#include "settings/ini_file.h"
#include "settings/language.h"
#include "settings/language_file.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringDecoder>

#include <gtest/gtest.h>

using namespace vodash;

// Each shipped file gives a text for every key of the built-in table, each text survives the
// reader as written, and the file holds no key the table does not know: a misspelt key would
// leave its text in English without anyone noticing, and a repeated one would hide the second.
// A file is named as the language list names its language, or the first run never picks it.
TEST(ShippedLanguageFiles, TranslateEveryKeyOnceAndNoOther) {
    const QDir dir(QStringLiteral(VODASH_LANGUAGE_DIR));
    const QStringList files = dir.entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name);
    for (const char* expected : {"Deutsch.lng", "Russian.lng"})
        EXPECT_TRUE(files.contains(expected)) << expected;

    QSet<QString> listed;
    for (const LNG_Type_record& l : Lang_Languages())
        listed.insert(QString::fromUtf8(l.Name));
    QSet<QString> tableKeys;
    for (const LangDefaultRow& r : Lang_DefaultTable())
        tableKeys.insert(QString::fromUtf8(r.key));

    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(listed.contains(name.section(u'.', 0, 0)));
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString text = utf8(bytes);
        EXPECT_FALSE(utf8.hasError()) << "not UTF-8";

        IniFile ini;
        ini.parse(bytes);
        EXPECT_EQ(ini.sections(), QStringList({"LNG"}));
        QStringList keys;
        for (QStringView line : QStringView(text).split(u'\n')) {
            line = line.trimmed();
            if (!line.isEmpty() && !line.startsWith(u';') && !line.startsWith(u'['))
                keys << line.left(line.indexOf(u'=')).trimmed().toString();
        }
        for (const QString& key : keys)
            EXPECT_TRUE(tableKeys.contains(key)) << "unknown key " << key.toStdString();
        EXPECT_EQ(keys.size(), QSet<QString>(keys.begin(), keys.end()).size()) << "a key twice";

        const auto read = Lang_ReadFile(dir.filePath(name));
        ASSERT_TRUE(read.has_value());
        for (size_t i = 0; i < Lang_DefaultTable().size(); ++i) {
            const char* key = Lang_DefaultTable()[i].key;
            const std::optional<QString> value = ini.value("LNG", key);
            ASSERT_TRUE(value.has_value()) << "missing " << key;
            EXPECT_FALSE(value->isEmpty()) << "empty " << key;
            EXPECT_EQ(read->at(qsizetype(i)), *value) << "not shown as written: " << key;
        }
    }
}
