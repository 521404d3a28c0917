/*
 * Exercises an INI store held in memory: parsing or loading fills it, reads and writes address it
 * by section and key, and serializing or saving puts it out again. Most tests feed bytes in and
 * query the result; those that save successfully load the file into a second object, so that
 * values still in memory cannot stand in for what reached the disk. Reads do not report errors but
 * return the caller's default, while a failed save returns false and sets an error text. Each test
 * builds its own objects and, where needed, its own temporary folder.
 */
#include "settings/ini_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <random>

using vodash::IniFile;

namespace {

// Opening for writing empties an existing file, and a short write counts as failure. The
// destructor closes the file, so the bytes are flushed before the caller goes on.
bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Puts out the byte order mark, then each code unit with its low byte first: "Д", U+0414, becomes
// 14 04.
QByteArray utf16le(const QString& text) {
    QByteArray out("\xFF\xFE", 2);
    for (QChar c : text) {
        out += char(c.unicode() & 0xFF);
        out += char(c.unicode() >> 8);
    }
    return out;
}

} // namespace

TEST(IniFile, SectionsAndKeysIgnoreCaseAndKeepOrder) {
    IniFile ini;
    // Line endings and spacing are mixed on purpose: the serialized text below has plain line
    // feeds, no spaces around "=" and one blank line between sections.
    ini.parse("[Set]\r\nb=2\r\nA = one \r\n[con]\nPort=COM3\n");
    EXPECT_EQ(ini.readString("SET", "a", "x"), "one");
    EXPECT_EQ(ini.readInteger("set", "B", 0), 2);
    EXPECT_EQ(ini.sections(), QStringList({"Set", "con"}));
    // Writing under another spelling replaces the value in place. The names keep the case they
    // were first read with, so "con" and "Port" come out unchanged.
    ini.writeString("CON", "port", "COM4");
    ini.writeString("New", "k", "v");
    EXPECT_EQ(ini.serialize(), QByteArray("[Set]\nb=2\nA=one\n\n[con]\nPort=COM4\n\n[New]\nk=v\n"));
}

TEST(IniFile, FirstOccurrenceOfAKeyWinsAndRepeatedSectionsMerge) {
    IniFile ini;
    // The third header differs from the first only in case, so its lines join that section:
    // "style=Air" is dropped as a repeat, and "Language" is added after "Style".
    ini.parse(
        "[SET]\nStyle=Dark\nSTYLE=Light\n[CON]\nPort=COM2\n[set]\nstyle=Air\nLanguage=Russian\n");
    EXPECT_EQ(ini.readString("Set", "Style", ""), "Dark");
    EXPECT_EQ(ini.readString("SET", "Language", ""), "Russian");
    EXPECT_EQ(ini.sections(), QStringList({"SET", "CON"}));
    EXPECT_EQ(ini.keys("SET"), QStringList({"Style", "Language"}));
}

// The same content in every encoding and line ending a settings or language file may arrive in.
TEST(IniFile, ReadsUtf8WithAndWithoutBomUtf16LeBomCrLfAndLf) {
    // The Cyrillic letters make a wrong decoding show up, which ASCII text could hide between
    // UTF-8 and other 8-bit encodings.
    const QString text = QStringLiteral("[LNG]\nYes=Да\nNo = Нет\n");
    QString crlf = text;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const std::vector<Case> cases{
        {"utf-8 lf", text.toUtf8()},
        {"utf-8 crlf", crlf.toUtf8()},
        {"utf-8 bom", "\xEF\xBB\xBF" + crlf.toUtf8()},
        {"utf-16le bom crlf", utf16le(crlf)},
        {"utf-16le bom lf", utf16le(text)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IniFile ini;
        ini.parse(c.bytes);
        EXPECT_EQ(ini.sections(), QStringList({"LNG"}));
        EXPECT_EQ(ini.readString("lng", "yes", ""), QStringLiteral("Да"));
        EXPECT_EQ(ini.readString("lng", "NO", ""), QStringLiteral("Нет"));
    }
}

TEST(IniFile, IntegersReadDecimalOrHexAndAnythingElseAsDefault) {
    // No valid row yields this number, so a fallback cannot be mistaken for a parsed value.
    constexpr qint32 def = -777;
    struct Case {
        const char* text;
        qint32 expected;
    };
    // Decimal text must fit the signed 32-bit range. Hexadecimal may fill all 32 bits and is then
    // taken as signed, so $FFFFFFFF gives -1, while $100000000 needs 33 bits and is refused. The
    // whole text must be a number: "12abc" does not read as 12.
    const std::vector<Case> cases{
        {"42", 42},
        {" 8 ", 8},
        {"-17", -17},
        {"$FF", 255},
        {"$ff", 255},
        {"0x1F", 31},
        {"0X1f", 31},
        {"$FFFFFFFF", -1}, // a 32-bit word written in hexadecimal
        {"2147483647", std::numeric_limits<qint32>::max()},
        {"-2147483648", std::numeric_limits<qint32>::min()},
        {"2147483648", def},
        {"-2147483649", def},
        {"$100000000", def},
        {"99999999999999999999999", def},
        // Magnitudes past 64 bits' signed range: refused before they are negated.
        {"-9223372036854775808", def},
        {"-9223372036854775809", def},
        {"-18446744073709551615", def},
        {"-0x8000000000000000", def},
        {"-$FFFFFFFFFFFFFFFF", def},
        {"12abc", def},
        {"abc", def},
        {"1.5", def},
        {"1e3", def},
        {"$", def},
        {"0x", def},
        {"-", def},
        {"", def},
        {"$0x10", def},
        {"\xD9\xA3", def}, // an Arabic-Indic digit is not a decimal digit of the file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        IniFile ini;
        ini.parse(QByteArray("[S]\nk=") + c.text + "\n");
        EXPECT_EQ(ini.readInteger("S", "k", def), c.expected);
    }
    // A missing section gives the default just as unreadable text does.
    IniFile empty;
    EXPECT_EQ(empty.readInteger("S", "k", def), def);
}

// Sections are found by name however many there are and whichever were erased before them.
TEST(IniFile, SectionsStayFoundAcrossManySectionsAndErasures) {
    IniFile ini;
    QByteArray text;
    for (int i = 0; i < 3000; ++i)
        text += "[S" + QByteArray::number(i) + "]\nk=" + QByteArray::number(i) + "\n";
    text += "[Ärger]\nk=folded\n";
    ini.parse(text);
    // Erasing a section near the front moves the later ones up, so a lookup that kept old
    // positions would return a neighbour: S11 would read 12 instead of 11.
    ini.eraseSection("s10");
    ini.eraseSection("S2999");
    EXPECT_FALSE(ini.hasSection("S10"));
    EXPECT_EQ(ini.readInteger("s11", "K", -1), 11);
    EXPECT_EQ(ini.readInteger("S2998", "k", -1), 2998);
    EXPECT_EQ(ini.readString("äRGER", "k", ""), "folded"); // not only ASCII letters fold
    ini.writeString("S10", "k", "again");
    // 3000 numbered sections and one more, less two erased, plus S10 written anew, make 3000. The
    // new S10 goes to the end, not back to its old place.
    EXPECT_EQ(ini.sections().size(), 3000);
    EXPECT_EQ(ini.sections().last(), "S10");
    EXPECT_EQ(ini.readString("s10", "k", ""), "again");
    ini.clear();
    EXPECT_FALSE(ini.hasSection("S11"));
    // This name existed before the clearing, so a leftover lookup entry would point at a section
    // that is gone.
    ini.writeString("S11", "k", "new");
    EXPECT_EQ(ini.serialize(), QByteArray("[S11]\nk=new\n"));
}

TEST(IniFile, BooleansAreIntegersWhereAnythingButZeroIsTrue) {
    struct Case {
        const char* text;
        bool withDefaultFalse;
        bool withDefaultTrue;
    };
    // Text that is no integer gives the caller's default, and that includes the word "true": it
    // reads as false when the default is false.
    const std::vector<Case> cases{
        {"1", true, true},    {"0", false, false},  {"7", true, true}, {"-1", true, true},
        {"$0", false, false}, {"abc", false, true}, {"", false, true}, {"true", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        IniFile ini;
        ini.parse(QByteArray("[S]\nk=") + c.text + "\n");
        EXPECT_EQ(ini.readBool("S", "k", false), c.withDefaultFalse);
        EXPECT_EQ(ini.readBool("S", "k", true), c.withDefaultTrue);
    }
}

TEST(IniFile, LinesThatAreNotDataAreSkipped) {
    IniFile ini;
    // The first line comes before any section, and "[A" lacks its closing bracket, so neither
    // yields data. A semicolon starts a comment even after a space. "k = a=b " is split at the
    // first "=" and trimmed, which leaves "a=b".
    ini.parse("orphan=1\n[A\nbroken=1\n[S]\n=nokey\n ; note=1\nnoequals\nk = a=b \n[]\nx=1\n");
    EXPECT_FALSE(ini.hasKey("S", "orphan"));
    EXPECT_FALSE(ini.hasSection("A"));
    EXPECT_EQ(ini.readString("S", "k", ""), "a=b");
    EXPECT_FALSE(ini.hasKey("S", "; note"));
    EXPECT_FALSE(ini.hasKey("S", "noequals"));
}

TEST(IniFile, BinaryJunkAndEmptyInputNeverCrash) {
    // The fixed seed gives the same junk on each run, so a failure can be repeated.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    // Inputs with zero bytes need an explicit length, because a QByteArray made from a plain
    // literal ends at the first zero.
    std::vector<QByteArray> inputs{QByteArray(),
                                   QByteArray("\0\0\0", 3),
                                   QByteArray("\xFF\xFE"),
                                   QByteArray("\xFE\xFF\x00", 3),
                                   QByteArray("\xEF\xBB\xBF"),
                                   QByteArray("\xFF\xFE[\0S\0]\0", 8)};
    for (int n = 0; n < 200; ++n) {
        QByteArray junk;
        // Sizes climb in steps of 7 and wrap at 600: n = 85 gives 595 and n = 86 gives 2. Odd
        // lengths occur too, which cut a 16-bit unit in half.
        const int size = n * 7 % 600;
        for (int i = 0; i < size; ++i)
            junk += char(byte(rng));
        inputs.push_back(junk);
    }
    for (const QByteArray& in : inputs) {
        IniFile ini;
        ini.parse(in);
        // Whatever survived parsing must be writable and read back the same.
        IniFile again;
        again.parse(ini.serialize());
        // The junk itself is not compared, since parsing may drop much of it; what must hold is
        // that writing and reading once more changes nothing.
        EXPECT_EQ(again.serialize(), ini.serialize());
        EXPECT_EQ(ini.readInteger("SET", "Run_App", 5), 5);
    }
}

TEST(IniFile, SaveReplacesTheFileWholeAndReadsBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("vodash.ini");
    // The old file has a section that the new content lacks, so a save that merged instead of
    // replacing would be noticed below.
    ASSERT_TRUE(writeAll(path, "[Old]\nStale=1\n"));

    IniFile ini;
    ini.writeString("SET", "Language", QStringLiteral("Русский"));
    ini.writeInteger("GEN", "Pos_X", -20);
    ini.writeBool("GEN", "Snap", true);
    // An empty value must still be written as a key; the check after loading tells it from a
    // missing one.
    ini.writeString("GEN", "Path", "");
    ASSERT_TRUE(ini.save(path)) << ini.errorString().toStdString();

    IniFile back;
    ASSERT_TRUE(back.load(path));
    EXPECT_FALSE(back.hasSection("Old"));
    EXPECT_EQ(back.readString("SET", "Language", ""), QStringLiteral("Русский"));
    EXPECT_EQ(back.readInteger("GEN", "Pos_X", 0), -20);
    EXPECT_TRUE(back.readBool("GEN", "Snap", false));
    EXPECT_TRUE(back.hasKey("GEN", "Path"));
    EXPECT_EQ(back.serialize(), ini.serialize());
    // No temporary file of the save is left beside the result.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"vodash.ini"}));
}

TEST(IniFile, ALineBreakInAValueCannotAddKeys) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("vodash.ini");
    IniFile ini;
    // Holds all three kinds of line break. Written as they stand, they would load as a second
    // section with keys of its own.
    ini.writeString("CON", "Name", "Car\r\n[SET]\r\nRun_App=0\nAddr=evil\rEnd");
    ASSERT_TRUE(ini.save(path));

    IniFile back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.sections(), QStringList({"CON"}));
    EXPECT_EQ(back.keys("CON"), QStringList({"Name"}));
    const QString name = back.readString("CON", "Name", "");
    // Only the start of the value and the absence of breaks are fixed here; what takes the place
    // of a break is left open.
    EXPECT_TRUE(name.startsWith("Car"));
    EXPECT_FALSE(name.contains(u'\n') || name.contains(u'\r'));
}

// A save that cannot complete must leave the previous file as it was. The failure is forced with
// a name that leaves no room for a temporary file beside it, which holds even for root.
TEST(IniFile, AFailedSaveKeepsThePreviousFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QString(251, u'x') + ".loc"); // 255 bytes, the longest name
    const QByteArray before = "[Box_1]\nLeft=10\n";
    ASSERT_TRUE(writeAll(path, before));

    IniFile ini;
    ini.writeString("Box_1", "Left", "20");
    EXPECT_FALSE(ini.save(path));
    EXPECT_FALSE(ini.errorString().isEmpty());
    // The file is read raw, so that even a change of spacing or line endings would count as
    // damage.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST(IniFile, SaveIntoAMissingFolderFailsAndLeavesNoFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("missing/vodash.ini");
    IniFile ini;
    ini.writeString("SET", "Style", "Dark");
    EXPECT_FALSE(ini.save(path));
    EXPECT_FALSE(ini.errorString().isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    // Folders are listed too, so this also shows that the save did not create the missing folder.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    IniFile missing;
    EXPECT_FALSE(missing.load(path));
    EXPECT_TRUE(missing.sections().isEmpty());
}
