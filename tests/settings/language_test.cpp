#include "settings/language.h"

#include "settings/language_file.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "settings/settings_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace vodash;

namespace {

const QString kRussian = QStringLiteral("[LNG]\n"
                                        "Yes=Да\n"
                                        "No = Нет\n"
                                        "settings=Настройки\n"
                                        "MSG_Connect_Failed=\n"
                                        "DIM_RPM=об/мин\n");

QByteArray utf16(const QString& text, bool bigEndian, bool bom = true) {
    QByteArray out;
    if (bom)
        out = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (QChar c : text) {
        const char low = char(c.unicode() & 0xFF);
        const char high = char(c.unicode() >> 8);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

QByteArray utf16leWithBom(const QString& text) {
    return utf16(text, false);
}

// Lines of random bytes that hold no line break and no "[" (which could open a section).
QByteArray junkLines(int lines, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray out;
    for (int i = 0; i < lines; ++i) {
        for (int n = 0; n < 40; ++n) {
            const char c = char(byte(rng));
            out += c == '\n' || c == '[' ? 'x' : c;
        }
        out += '\n';
    }
    return out;
}

// A Language folder of its own and a system language code the test chooses.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_tmp.isValid());
        m_paths.languageFolder = m_tmp.filePath("Language");
        ASSERT_TRUE(QDir().mkpath(m_paths.languageFolder));
    }

    void writeLng(const QString& fileName, const QByteArray& bytes) {
        QFile f(m_paths.languageFolder + "/" + fileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    Language make() {
        return Language(settings, m_paths, [this] { return m_systemCode; });
    }

    QTemporaryDir m_tmp;
    Paths m_paths;
    SettingsStore settings;
    const STS_Record& sts = settings.sts();
    QString m_systemCode = QStringLiteral("en");
};

} // namespace

TEST(LanguageTables, BuiltInTableRunsFromSettingsToGasLevelIn) {
    const auto table = Lang_DefaultTable();
    // The 225 rows of the table, then the program's own hundred and seventy-one.
    ASSERT_EQ(table.size(), 225u + 171u);
    EXPECT_STREQ(table.front().key, "Settings");
    EXPECT_STREQ(table.front().text, "");
    EXPECT_STREQ(table[224].key, "CFG_PHL_Show_Dim");
    EXPECT_STREQ(table[224].text, "Gas level in");
    EXPECT_STREQ(table.back().key, "ALM_Not_Number");
    // A repeated key (in any case) would hide the later row from every lookup.
    QSet<QString> keys;
    for (const LangDefaultRow& r : table) {
        const QString key = QString::fromUtf8(r.key).toLower();
        EXPECT_FALSE(keys.contains(key)) << r.key;
        keys.insert(key);
        // The English texts are plain ASCII: a look-alike letter of another script (a Cyrillic
        // "м" in "L(m3)/100km") reads right on screen and is wrong everywhere else.
        for (const char* p = r.text; *p; ++p)
            EXPECT_TRUE(*p >= 0x20 && *p < 0x7F) << r.key;
    }

    const auto languages = Lang_Languages();
    ASSERT_EQ(languages.size(), 37u);
    EXPECT_STREQ(languages.front().Name, "English");
    EXPECT_STREQ(languages.back().Name, "Vietnamese");
    EXPECT_EQ(languages.back().ID, 1066);
}

TEST_F(LanguageTest, FirstRunChoosesTheLanguageOfTheSystem) {
    struct Case {
        const char* code;
        bool russianFile;
        const char* language;
        QString yes;
    };
    const std::vector<Case> cases{
        {"ru", true, "Russian", QStringLiteral("Да")},
        {"RU", true, "Russian", QStringLiteral("Да")},
        {"ru", false, "English", "Yes"},
        {"cs", true, "English", "Yes"}, // the list knows Czech as "cz"
        {"", true, "English", "Yes"},
        {"en", true, "English", "Yes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.russianFile ? " with file" : " without file"));
        QFile::remove(m_paths.languageFolder + "/Russian.lng");
        if (c.russianFile)
            writeLng("Russian.lng", kRussian.toUtf8());
        settings.edit().sts() = STS_Record{};
        m_systemCode = c.code;
        Language lang = make();
        lang.Lang_Load();
        EXPECT_TRUE(sts.Run_App);
        EXPECT_EQ(sts.Language, c.language);
        EXPECT_EQ(lang.Lang_Text("Yes"), c.yes);
        lang.Lang_Free();
    }
}

TEST_F(LanguageTest, OnlyTheFirstLoadOfARunChoosesTheLanguage) {
    writeLng("Russian.lng", kRussian.toUtf8());
    m_systemCode = "ru";
    Language lang = make();
    lang.Lang_Load();
    ASSERT_EQ(sts.Language, "Russian");
    lang.Lang_Free();

    m_systemCode = "en";
    lang.Lang_Load();
    EXPECT_EQ(sts.Language, "Russian");
    EXPECT_EQ(lang.Lang_Text("No"), QStringLiteral("Нет"));
    lang.Lang_Free();
}

TEST_F(LanguageTest, SystemCodePicksTheListEntry) {
    struct Case {
        const char* code;
        const char* name;
        int num;
        int id;
    };
    const std::vector<Case> cases{
        {"ru", "Russian", 2, 1049}, {"cz", "Czech", 9, 1029}, {"vi", "Vietnamese", 37, 1066},
        {"En", "English", 1, 1033}, {"uk", "", 0, 0}, // Ukrainian is listed as "ua"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        m_systemCode = c.code;
        Language lang = make();
        EXPECT_EQ(lang.Lang_SystemDefault(), c.name);
        EXPECT_EQ(lang.currentRecord().Num, c.num);
        EXPECT_EQ(lang.currentRecord().ID, c.id);
    }
}

TEST_F(LanguageTest, ALanguageWithoutItsFileFallsBackToEnglish) {
    writeLng("Russian.lng", kRussian.toUtf8());
    settings.edit()->Run_App = true;
    for (const char* name : {"english", "Deutsch", "russian.lng", ""}) {
        SCOPED_TRACE(name);
        settings.edit()->Language = name;
        Language lang = make();
        EXPECT_EQ(lang.Lang_Text("Yes"), "Yes");
        EXPECT_EQ(sts.Language, "English");
    }
}

TEST_F(LanguageTest, LookupsFallBackToEnglishThenToTheKey) {
    writeLng("Russian.lng", kRussian.toUtf8());
    settings.edit()->Run_App = true;
    settings.edit()->Language = "Russian";
    Language lang = make();
    lang.Lang_Load();
    struct Case {
        const char* key;
        QString text;
    };
    const std::vector<Case> cases{
        {"Settings", QStringLiteral("Настройки")}, // the file's key differs in case
        {"SETTINGS", QStringLiteral("Настройки")},
        {"no", QStringLiteral("Нет")},
        {"MSG_Connect_Failed", "MSG_Connect_Failed"}, // present but empty
        {"Connection", "Connection"},                 // not translated, English is the key
        {"Connect_Type", "Connect type"},             // not translated, English text
        {"DIM_L_m3_100km", "L(m3)/100km"},
        {"Work_Gas", "Work_Gas"}, // in no table
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(lang.Lang_Text(c.key), c.text);
    }
    EXPECT_TRUE(lang.isLoaded());
    lang.Lang_Free();
    EXPECT_FALSE(lang.isLoaded());

    // Outside a bracket a lookup loads and frees by itself, reading the file afresh.
    writeLng("Russian.lng", "[LNG]\nYes=Конечно\n");
    EXPECT_EQ(lang.Lang_Text("Yes"), QStringLiteral("Конечно"));
    EXPECT_FALSE(lang.isLoaded());

    settings.edit()->Language = "English";
    EXPECT_EQ(lang.Lang_Text("MSG_Connect_Failed"), "Failed to connect to device");
}

// Texts are looked up one by one all over the program: the file is read once for each change of
// language or of the file itself, not for every look-up.
TEST_F(LanguageTest, TheLanguageFileIsReadOncePerChangeNotPerLookup) {
    const QString path = m_paths.languageFolder + "/Russian.lng";
    writeLng("Russian.lng", "[LNG]\nYes=Da-1\n");
    const QDateTime stamp = QDateTime::currentDateTime().addSecs(-60);
    auto setStamp = [&](const QDateTime& t) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
    };
    setStamp(stamp);
    settings.edit()->Run_App = true;
    settings.edit()->Language = "Russian";
    Language lang = make();
    EXPECT_EQ(lang.Lang_Text("Yes"), "Da-1");

    // The same size and time: the same file as far as anyone can tell, so it is not read again.
    writeLng("Russian.lng", "[LNG]\nYes=Da-2\n");
    setStamp(stamp);
    EXPECT_EQ(lang.Lang_Text("Yes"), "Da-1");
    lang.Lang_Load();
    EXPECT_EQ(lang.Lang_Text("Yes"), "Da-1");
    lang.Lang_Free();

    // Changed on disk: read again.
    setStamp(stamp.addSecs(30));
    EXPECT_EQ(lang.Lang_Text("Yes"), "Da-2");
    // Another language and back: each is read as it is now.
    writeLng("Deutsch.lng", "[LNG]\nYes=Ja\n");
    settings.edit()->Language = "Deutsch";
    EXPECT_EQ(lang.Lang_Text("Yes"), "Ja");
    settings.edit()->Language = "Russian";
    EXPECT_EQ(lang.Lang_Text("Yes"), "Da-2");
    // Gone: English, as without a file.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(lang.Lang_Text("Yes"), "Yes");
    EXPECT_EQ(sts.Language, "English");
}

TEST_F(LanguageTest, ReadsAUtf16LanguageFileWithBom) {
    QString crlf = kRussian;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    writeLng("Russian.lng", utf16leWithBom(crlf));
    settings.edit()->Run_App = true;
    settings.edit()->Language = "Russian";
    Language lang = make();
    EXPECT_EQ(lang.Lang_Text("Yes"), QStringLiteral("Да"));
    EXPECT_EQ(lang.Lang_Text("DIM_RPM"), QStringLiteral("об/мин"));
    EXPECT_EQ(sts.Language, "Russian");
}

// Whatever arrives as a language file: what it holds in a readable form is shown, the rest is
// English, and the language stays chosen.
TEST_F(LanguageTest, AnyFileGivesItsReadableTextsAndEnglishForTheRest) {
    QByteArray manyLines = "[LNG]\n";
    for (int i = 0; i < 100000; ++i)
        manyLines += "Unknown_" + QByteArray::number(i) + "=Text " + QByteArray::number(i) + '\n';
    manyLines += "Yes=Ja\nNo=Nein\n";

    struct Case {
        const char* name;
        QByteArray bytes;
        QString yes;
        QString no;
    };
    const QString ruLf = QStringLiteral("[LNG]\nYes=Да\nNo=Нет\n");
    QString ruCrLf = ruLf;
    ruCrLf.replace(u'\n', QStringLiteral("\r\n"));
    static constexpr char kControls[] = "[LNG]\nYes=J\0a\nNo=Ne\x07in\n";
    const QString loneSurrogate = QStringLiteral("[LNG]\nYes=Д") + QChar(0xD800) + "\nNo=Нет\n";
    const std::vector<Case> cases{
        {"some keys only", "[LNG]\nYes=Ja\n", "Ja", "No"},
        {"unknown and misspelt keys", "[LNG]\nYse=Ja\nWork_Gas=Gas\nNo=Nein\n", "Yes", "Nein"},
        {"section name in another case", "[lng]\nYes=Ja\n", "Ja", "No"},
        {"no LNG section", "[Other]\nYes=Ja\n", "Yes", "No"},
        {"empty file", "", "Yes", "No"},
        {"utf-8 with bom", "\xEF\xBB\xBF" + ruCrLf.toUtf8(), QStringLiteral("Да"),
         QStringLiteral("Нет")},
        {"utf-16 big-endian with bom", utf16(ruCrLf, true), QStringLiteral("Да"),
         QStringLiteral("Нет")},
        {"utf-16 with a broken surrogate pair", utf16(loneSurrogate, false), "Yes",
         QStringLiteral("Нет")},
        // Without a mark UTF-16 is not told from junk: English, and nothing worse.
        {"utf-16 without bom", utf16(ruLf, false, false), "Yes", "No"},
        // A Windows-1251 (Cyrillic) file is not UTF-8: its Cyrillic texts are not shown garbled.
        {"windows-1251 text", "[LNG]\nYes=\xC4\xE0\nNo=Nein\n", "Yes", "Nein"},
        {"utf-8 cut inside a letter", "[LNG]\nNo=Nein\nYes=\xD0\x94\xD0", "Yes", "Nein"},
        {"control characters in a text", QByteArray(kControls, sizeof kControls - 1), "Yes", "No"},
        {"binary junk around the texts",
         junkLines(50, 7) + "\n[LNG]\nYes=Ja\n" + junkLines(50, 8) + "No=Nein\n" + junkLines(5, 9),
         "Ja", "Nein"},
        {"100,000 lines", manyLines, "Ja", "Nein"},
    };
    settings.edit()->Run_App = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeLng("Deutsch.lng", c.bytes);
        settings.edit()->Language = "Deutsch";
        Language lang = make();
        lang.Lang_Load();
        EXPECT_EQ(lang.Lang_Text("Yes"), c.yes);
        EXPECT_EQ(lang.Lang_Text("No"), c.no);
        EXPECT_EQ(lang.Lang_Text("Connect_Type"), "Connect type");
        EXPECT_EQ(sts.Language, "Deutsch");
        lang.Lang_Free();
    }
}

// A file larger than the reader takes is read up to its last whole line: the line cut in two
// would otherwise show a shortened text.
TEST_F(LanguageTest, AnOversizedFileIsReadUpToItsLastWholeLine) {
    constexpr qint64 limit = 4096;
    const auto row = [](const char* key) {
        for (qsizetype i = 0; i < qsizetype(Lang_DefaultTable().size()); ++i)
            if (QByteArray(Lang_DefaultTable()[size_t(i)].key) == key)
                return i;
        return qsizetype(-1);
    };
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "utf-16" : "utf-8");
        const auto encode = [&](const QString& t) { return wide ? utf16leWithBom(t) : t.toUtf8(); };
        // "No=Нет" straddles the limit, which falls right after its "Н": a reader that kept the
        // cut line would show "Н". "Yes=Да" lies wholly inside the limit.
        QString text = QStringLiteral("[LNG]\nYes=Да\n");
        const qsizetype cutLine = encode(QStringLiteral("No=Н")).size() - (wide ? 2 : 0);
        const qsizetype fill =
            (limit - cutLine - encode(text + "Filler=\n").size()) / (wide ? 2 : 1);
        text += "Filler=" + QString(fill, u'x') + '\n';
        ASSERT_EQ(encode(text).size(), limit - cutLine);
        text += QStringLiteral("No=Нет\nCancel=Abbruch\n");
        ASSERT_GT(encode(text).size(), limit);
        writeLng("Big.lng", encode(text));
        const auto texts = Lang_ReadFile(m_paths.languageFolder + "/Big.lng", limit);
        ASSERT_TRUE(texts.has_value());
        EXPECT_EQ(texts->at(row("Yes")), QStringLiteral("Да"));
        EXPECT_EQ(texts->at(row("No")), "No");
        EXPECT_EQ(texts->at(row("Cancel")), "Cancel");

        const auto whole = Lang_ReadFile(m_paths.languageFolder + "/Big.lng");
        ASSERT_TRUE(whole.has_value());
        EXPECT_EQ(whole->at(row("No")), QStringLiteral("Нет"));
    }
    EXPECT_FALSE(Lang_ReadFile(m_paths.languageFolder + "/Missing.lng").has_value());
}

TEST_F(LanguageTest, CachedTextsFollowTheLanguage) {
    writeLng("Russian.lng", kRussian.toUtf8());
    settings.edit()->Run_App = true;
    settings.edit()->Language = "Russian";
    Language lang = make();
    lang.Lang_CacheTexts();
    EXPECT_FALSE(lang.isLoaded());
    EXPECT_EQ(lang.cached("Yes"), QStringLiteral("Да"));
    EXPECT_EQ(lang.cached("dim_rpm"), QStringLiteral("об/мин"));
    EXPECT_EQ(lang.cached("Cancel"), "Cancel");
    EXPECT_EQ(lang.cached("Work_Gas"), "Work_Gas");
    EXPECT_EQ(lang.cached("Access_Allowed"), "Access is allowed");

    settings.edit()->Language = "English";
    lang.Lang_CacheTexts();
    EXPECT_EQ(lang.cached("Yes"), "Yes");
    EXPECT_EQ(lang.cached("DIM_RPM"), "rpm");
}

TEST_F(LanguageTest, ChoicesAreEnglishAndTheLanguageFilesByBaseName) {
    writeLng("Russian.old.lng", kRussian.toUtf8());
    writeLng("Deutsch.lng", "[LNG]\nYes=Ja\n");
    writeLng("notes.txt", "not a language");
    ASSERT_TRUE(QDir().mkpath(m_paths.languageFolder + "/Folder.lng"));
    Language lang = make();
    QStringList choices = lang.Lang_Choices();
    ASSERT_FALSE(choices.isEmpty());
    EXPECT_EQ(choices.takeFirst(), "English");
    choices.sort();
    EXPECT_EQ(choices, QStringList({"Deutsch", "Russian"}));

    QDir(m_paths.languageFolder).removeRecursively();
    EXPECT_EQ(lang.Lang_Choices(), QStringList({"English"}));
}
