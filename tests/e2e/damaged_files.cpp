/*
 * Builds damaged input files in memory from a kind and a number. make() seeds one generator from
 * both, builds the undamaged file of that kind and lets the last digit of the number choose the
 * damage function that reworks the bytes. That generator is passed by reference through the
 * helpers, so the order of draws is part of the result: one draw more or less changes the rest of
 * the sample. Nothing is kept between calls except constant tables.
 */
#include "damaged_files.h"

#include "display/default_layout.h"
#include "settings/ini_file.h"
#include "settings/language.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <random>
#include <utility>

namespace damaged {

namespace {

using Rng = std::mt19937;

// Gives 0 to n-1 by remainder, so a draw of 4294967295 with n = 10 gives 5. With n of 0 or less
// the result is 0 and nothing is drawn from the generator.
int below(Rng& rng, int n) {
    return n <= 0 ? 0 : int(rng() % quint32(n));
}

QByteArray randomBytes(Rng& rng, int size) {
    QByteArray out(size, '\0');
    for (char& c : out)
        c = char(rng() & 0xFF);
    return out;
}

// Lets the program's own writer produce the file, so the sample follows its format, then reads it
// back. The temporary folder goes away on return, when the bytes are already in memory.
QByteArray settingsFile() {
    QTemporaryDir dir;
    vodash::Paths paths;
    paths.settingsFile = dir.filePath("vodash.ini");
    paths.locationFolder = QStringLiteral("/home/user/Documents/Vendor/vodash/Location");
    paths.oscilloscopeFolder = QStringLiteral("/home/user/Documents/Vendor/vodash/Oscilloscope");
    vodash::STS_Record sts;
    vodash::ColorTables col;
    vodash::Settings_AssignDefaults(sts, col, paths, QRect(0, 0, 1280, 800));
    // Set after the defaults, which could otherwise overwrite them.
    sts.Run_App = true;
    sts.Run_Loc[1] = true;
    vodash::Settings_Write(sts, col, paths, vodash::WindowPlace{});
    QFile f(paths.settingsFile);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

QByteArray layoutFile() {
    vodash::IniFile ini;
    vodash::Default_Write(ini);
    return ini.serialize();
}

QByteArray languageFile() {
    QByteArray out("[LNG]\n");
    // The Ü puts a character outside ASCII into each line, which gives the encoding damage
    // something to work on. A row with an empty text uses its key instead, so no value is blank.
    for (const vodash::LangDefaultRow& r : vodash::Lang_DefaultTable())
        out += QByteArray(r.key) + "=Ü " + QByteArray(*r.text ? r.text : r.key) + '\n';
    return out;
}

// Declared early because hostileValues calls it and its definition follows the table of numbers.
QByteArray hugeNumbers(Rng& rng, const QByteArray& whole);

QByteArray styleFile() {
    return "QWidget { background-color: #0a0a0a; color: #eeeeee; font-size: 12pt; }\n"
           "QFrame#Panel { background-color: #0a0a0a; border: 1px solid #3a3a3a; }\n"
           "QTabBar::tab { background: #1a1a1a; color: #aaaaaa; height: 25px; min-width: 40px; "
           "padding: 0 10px; }\n"
           "QPushButton { background-color: #333333; border: 1px solid #f69e2d; border-radius: "
           "4px; padding: 4px; }\n"
           "QLabel#Title { font: bold 20px \"Sans\"; color: rgba(255, 255, 255, 255); }\n";
}

// Values chosen to cost as much memory and time as a reader lets them: counts and sizes at
// their largest, a picture box full of large pictures, 100,000 boxes, a style of megabytes.
// Returns the variant's name with the file.
std::pair<QString, QByteArray> hostileValues(Rng& rng, Kind kind, const QByteArray& whole) {
    switch (kind) {
    case Kind::Layout: {
        QByteArray out;
        switch (below(rng, 3)) {
        case 0: { // a picture box with as many large pictures as a box can hold
            const QByteArray count = below(rng, 2) ? "255" : "-1";
            out = "[GEN_1]\nTag=0\nPage=1\nWidth_1=8192\nHeight_1=8192\nObj=" + count + '\n';
            // All 255 pictures are written whichever count was drawn, so -1 stands before the same
            // entries as 255.
            for (int k = 1; k <= 255; ++k) {
                const QByteArray o = "Obj" + QByteArray::number(k) + '_';
                out += o + "Type=0\n" + o + "Width_1=2147483647\n" + o + "Height_1=2147483647\n";
            }
            return {QStringLiteral("huge-pictures"), out};
        }
        case 1: // every number at its largest
            // Text values are replaced as well: "Name=abc" becomes "Name=2147483647". Section
            // headers have no '=' and pass unchanged.
            for (const QByteArray& line : whole.split('\n')) {
                const int eq = line.indexOf('=');
                out += (eq > 0 ? line.left(eq + 1) + "2147483647" : line) + '\n';
            }
            return {QStringLiteral("all-maximum"), out};
        default: // 100,000 boxes
            // The longest box, number 100000, takes 46 bytes, so 48 for each covers the whole text
            // without growing the buffer.
            out.reserve(100000 * 48);
            for (int n = 1; n <= 100000; ++n)
                out += "[GEN_" + QByteArray::number(n) + "]\nTag=25\nObj=255\nExpand=2147483647\n";
            return {QStringLiteral("huge-counts"), out};
        }
    }
    case Kind::Style: {
        static const char* const kAbsurd[] = {
            "QLabel { font-size: 2147483647px; }\n",
            "QWidget { min-width: 100000000px; min-height: 1e8px; }\n",
            "QPushButton { padding: 99999999; border: 2147483647px solid red; }\n",
            "QTabBar::tab { height: 1e30em; }\n",
        };
        // One style sample in three. A rule is 27 bytes long, so the loop stops after 116,509 of
        // them, just past 3 MiB.
        if (below(rng, 3) == 0) { // megabytes of harmless rules
            QByteArray out;
            const QByteArray rule = "QLabel { color: #123456; }\n";
            while (out.size() < 3 * 1024 * 1024)
                out += rule;
            return {QStringLiteral("huge-file"), out};
        }
        return {QStringLiteral("absurd-sizes"),
                whole + kAbsurd[below(rng, int(std::size(kAbsurd)))]};
    }
    // Settings and language files get the same treatment as variant 2, under another name.
    default:
        return {QStringLiteral("all-huge-numbers"), hugeNumbers(rng, whole)};
    }
}

// Numbers no setting or box can use: past 32 and 64 bits, at their edges, in every notation
// the reader knows.
const char* const kHugeNumbers[] = {
    "2147483647",
    "-2147483648",
    "2147483648",
    "-2147483649",
    "9223372036854775807",
    "-9223372036854775808",
    "-9223372036854775809",
    "99999999999999999999999999",
    "$FFFFFFFF",
    "$7FFFFFFF",
    "0x80000000",
    "-0x8000000000000000",
    "-$80000000",
    "0xFFFFFFFFFFFFFFFF",
    "1e309",
    "-0",
    "+2147483647",
    "$",
    "0x",
};

// Replaces each value that reads as a decimal 64-bit number, and about one in four of the others.
// "Width_1=40" is always changed, "Language=Deutsch" only when the draw is 0. The draw is made
// just for values that are not numbers, because || stops at the first true side.
QByteArray hugeNumbers(Rng& rng, const QByteArray& whole) {
    QByteArray out;
    for (const QByteArray& line : whole.split('\n')) {
        const int eq = line.indexOf('=');
        bool number = false;
        if (eq > 0)
            line.mid(eq + 1).trimmed().toLongLong(&number);
        if (eq > 0 && (number || below(rng, 4) == 0))
            out += line.left(eq + 1) + kHugeNumbers[below(rng, int(std::size(kHugeNumbers)))];
        else
            out += line;
        out += '\n';
    }
    return out;
}

QByteArray manySections(Rng& rng, Kind kind, const QByteArray& whole) {
    // Between 2,000 and 19,999 sections, added behind the undamaged file.
    const int count = 2000 + below(rng, 18000);
    QByteArray out = whole;
    out.reserve(whole.size() + count * 40);
    for (int i = 0; i < count; ++i) {
        switch (below(rng, 3)) {
        case 0: // names the reader looks for, in another case
            out += kind == Kind::Layout ? "[gen_" + QByteArray::number(1 + below(rng, 60)) + "]\n"
                                        : QByteArray("[set]\n");
            break;
        case 1:
            // Can repeat a section that the file already has. Tags run from 0 to 25 and start
            // again, so i = 30 gives "[GEN_30]" with Tag=4.
            out += "[GEN_" + QByteArray::number(i) + "]\nTag=" + QByteArray::number(i % 26) +
                   "\nWidth_1=" + QByteArray::number(below(rng, 100000)) + '\n';
            break;
        default:
            out += "[Section " + QByteArray::number(i) + "]\nKey=" + QByteArray::number(i) + '\n';
            break;
        }
    }
    return out;
}

QByteArray longLines(Rng& rng, const QByteArray& whole) {
    QList<QByteArray> lines = whole.split('\n');
    const int at = below(rng, int(lines.size()));
    // Without '=' the index is -1 and left(0) is empty, so the whole line is replaced. With
    // "Run_App=1" it is 7, and "Run_App=" stays in front of one to four million x.
    const int eq = int(lines[at].indexOf('='));
    lines[at] = lines[at].left(eq + 1) + QByteArray(1000000 + below(rng, 3000000), 'x');
    lines.insert(below(rng, int(lines.size())), '[' + QByteArray(100000, 'S') + ']');
    QByteArray out = lines.join('\n');
    out += QByteArray(500000, '=') + QByteArray(500000, 'v'); // a last line without its end
    return out;
}

QByteArray brokenUtf8(Rng& rng, const QByteArray& whole) {
    // Lone continuation bytes, sequences cut short, bytes that UTF-8 never uses, an overlong
    // slash, a surrogate and a start beyond U+10FFFF. The entries are inserted as C strings, so
    // none may contain a zero byte.
    static const char* const kBroken[] = {"\x80",         "\xBF",    "\xC3", "\xE2\x82",
                                          "\xF0\x9F\x98", "\xFF",    "\xFE", "\xC0\xAF",
                                          "\xED\xA0\x80", "\xF4\x90"};
    QByteArray out = whole;
    for (int i = 0; i < 60; ++i)
        out.insert(below(rng, int(out.size())), kBroken[below(rng, int(std::size(kBroken)))]);
    return out;
}

QByteArray utf16(Rng& rng, const QByteArray& whole) {
    const QString text = QString::fromUtf8(whole);
    // Form 0 is little-endian with a byte order mark, 1 big-endian with one, 2 little-endian
    // without. Form 3 is form 0 with 1 to 3 bytes taken off the end; 1 or 3 leave half a 16-bit
    // unit there.
    const int form = below(rng, 4);
    QStringEncoder encoder(form == 1 ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                           form == 2 ? QStringConverter::Flag::Default
                                     : QStringConverter::Flag::WriteBom);
    QByteArray out = encoder(text);
    if (form == 3)
        out.chop(1 + below(rng, 3)); // cut in the middle of a character
    return out;
}

QByteArray bitFlips(Rng& rng, const QByteArray& whole) {
    QByteArray out = whole;
    // About one flip per hundred bytes and at least one: 1000 bytes get 11. The length stays the
    // same. Flipping bit 3 turns '1' (0x31) into '9' (0x39). A place can be drawn twice.
    for (int i = 0; i < out.size() / 100 + 1; ++i)
        out[below(rng, int(out.size()))] ^= char(1 << below(rng, 8));
    return out;
}

QByteArray brokenStructure(Rng& rng, const QByteArray& whole) {
    static const std::vector<QByteArray> kJunk{
        "[",
        "]",
        "[]",
        "=",
        "==",
        "[GEN_1",
        "=value",
        "[[x]]",
        "\r",
        "\r\r\n",
        "key",
        "\t=\t",
        "Obj=-2147483648",
        "Obj1_Type=-1",
        "[LNG]]",
        ";[SET]",
        " [ SET ] ",
        QByteArray("\0\0", 2),
    };
    QList<QByteArray> lines = whole.split('\n');
    for (int i = 0; i < 40; ++i)
        lines.insert(below(rng, int(lines.size())), kJunk[size_t(below(rng, int(kJunk.size())))]);
    // The split took out the '\n' characters, so with "\r" the lines are separated by carriage
    // returns alone.
    QByteArray out = lines.join(below(rng, 2) ? "\r\n" : "\r");
    out.insert(below(rng, int(out.size())), QByteArray(3, '\0'));
    return out;
}

} // namespace

QByteArray wholeFile(Kind kind) {
    // There is no default label, so a compiler can warn when a new kind has no case here.
    switch (kind) {
    case Kind::Settings:
        return settingsFile();
    case Kind::Layout:
        return layoutFile();
    case Kind::Language:
        return languageFile();
    case Kind::Style:
        return styleFile();
    }
    return {};
}

// The names become part of test names and file names, so they should stay plain letters.
QString kindName(Kind kind) {
    switch (kind) {
    case Kind::Settings:
        return QStringLiteral("settings");
    case Kind::Layout:
        return QStringLiteral("layout");
    case Kind::Language:
        return QStringLiteral("language");
    case Kind::Style:
        return QStringLiteral("style");
    }
    return {};
}

QString extension(Kind kind) {
    switch (kind) {
    case Kind::Settings:
        return QStringLiteral("ini");
    case Kind::Layout:
        return QStringLiteral("loc");
    case Kind::Language:
        return QStringLiteral("lng");
    case Kind::Style:
        return QStringLiteral("style");
    }
    return {};
}

Sample make(Kind kind, int n) {
    // Layout is 1 in the enum, so sample 29 of it has seed 29 * 3 + 1 + 1 = 89.
    Rng rng(quint32(n) * 3u + quint32(kind) + 1u);
    const QByteArray whole = wholeFile(kind);
    // Tests pick samples by fixed numbers, such as Layout 29 for variant 9, so reordering the
    // cases changes what they cover.
    switch (n % kVariantCount) {
    case 0:
        return {kind, QStringLiteral("random-bytes"), randomBytes(rng, 1 + below(rng, 65536))};
    case 1:
        // Keeps at least one byte and at most the whole file.
        return {kind, QStringLiteral("truncated"), whole.left(1 + below(rng, int(whole.size())))};
    case 2:
        return {kind, QStringLiteral("huge-numbers"), hugeNumbers(rng, whole)};
    case 3:
        return {kind, QStringLiteral("many-sections"), manySections(rng, kind, whole)};
    case 4:
        return {kind, QStringLiteral("long-lines"), longLines(rng, whole)};
    case 5:
        return {kind, QStringLiteral("broken-utf8"), brokenUtf8(rng, whole)};
    case 6:
        return {kind, QStringLiteral("utf16"), utf16(rng, whole)};
    case 7:
        return {kind, QStringLiteral("bit-flips"), bitFlips(rng, whole)};
    case 8:
        return {kind, QStringLiteral("broken-structure"), brokenStructure(rng, whole)};
    default: {
        // The "hostile-" prefix is also what the program test looks for when it expects a style
        // file to be refused.
        auto [variant, bytes] = hostileValues(rng, kind, whole);
        return {kind, QStringLiteral("hostile-") + variant, bytes};
    }
    }
}

} // namespace damaged
