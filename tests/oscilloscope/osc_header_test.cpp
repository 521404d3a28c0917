/*
 * Checks the 48-byte header and the file name that an oscilloscope recording gets. Identity texts,
 * times and vehicle numbers go through the encoding functions, and the outcome is compared as
 * exact bytes or names. Period fields are also read back, which holds writer and reader to the
 * same meaning of the number.
 */
#include "features/config_record.h"
#include "oscilloscope/osc_file_name.h"
#include "oscilloscope/osc_header.h"
#include "test_support.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace vodash;

namespace {

struct HeaderCase {
    const char* what;
    QString name, date, version;
    QByteArray nameField, dateField, versionField;
};

// Whatever the controller reports, the header stays 48 bytes and every field keeps its place.
TEST(OscHeader, IsFortyEightBytesWhateverTheFieldsHold) {
    // Short texts are padded with spaces and long ones cut. A control character becomes one space
    // and a letter outside Latin-1 one question mark, so later fields do not shift. The literal
    // with the hex escape is split because the escape would otherwise take in the 2.
    const HeaderCase cases[] = {
        {"as delivered", "VoDash ECU", "2021.06.10", "2.11", "VoDash ECU      ", "2021.06.10",
         "2.11"},
        {"empty", "", "", "", QByteArray(16, ' '), QByteArray(10, ' '), "    "},
        {"too long", "A controller name past sixteen", "2021.06.10 extra", "12.345",
         "A controller nam", "2021.06.10", "12.3"},
        {"line breaks and tabs", "ECU\r\nX\t", "2021\n06.10",
         "1\x01"
         "2",
         "ECU  X          ", "2021 06.10", "1 2 "},
        {"outside Latin-1", QString::fromUtf8("Дизель"), "2021.06.10", "2.11", "??????          ",
         "2021.06.10", "2.11"},
    };
    const QDateTime now(QDate(2021, 6, 10), QTime(14, 5, 33));
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        Config_Record identity;
        identity.ECU_Name = c.name;
        identity.ECU_Date = c.date;
        identity.ECU_Version = c.version;
        // 20000 ms over 100 samples give the period 200. The fields start at bytes 0, 3, 13, 18,
        // 34 and 44, and the seconds of the clock are not stored.
        const QByteArray bytes = encodeOscHeader(makeOscHeader(20000, 100, now, identity));
        ASSERT_EQ(bytes.size(), kOscHeaderSize);
        EXPECT_EQ(bytes.left(18), QByteArray("2002021.06.1014_05"));
        EXPECT_EQ(bytes.mid(18, 16), c.nameField);
        EXPECT_EQ(bytes.mid(34, 10), c.dateField);
        EXPECT_EQ(bytes.mid(44, 4), c.versionField);
        EXPECT_EQ(decodeOscHeader(bytes).ECU_Name, QString::fromLatin1(c.nameField));
    }
}

// The period field is what a reader turns back into milliseconds per sample.
TEST(OscHeader, PeriodFieldReadsBackAsTheMeanTimePerSample) {
    struct Case {
        qint64 elapsedMs, samples;
        const char* field;
        int readMs;
    } cases[] = {
        {20000, 100, "200", 200},  // the first full block
        {3000, 30, "100", 100},    // a short recording: its own samples, not a full block
        {250000, 100, "999", 999}, // slower than the field can say: its largest value
        {1000, 100, " 61", 61},    // faster than 61 ms would read as a recorder's seconds
        {5000, 0, "999", 999},     // no samples at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The function returns the bare number; encoding pads it on the left to three bytes.
        EXPECT_EQ(oscPeriodField(c.elapsedMs, c.samples), QString::fromLatin1(c.field).trimmed());
        OSC_Header h;
        h.Frequency = oscPeriodField(c.elapsedMs, c.samples);
        const QByteArray bytes = encodeOscHeader(h);
        EXPECT_EQ(bytes.left(3), QByteArray(c.field));
        EXPECT_EQ(oscPeriodOf(bytes), c.readMs);
    }
}

TEST(OscHeader, PeriodFieldOfForeignAndRecorderFiles) {
    // Only the first three bytes count. Up to 60 the number is seconds, above that milliseconds:
    // 60 reads as 60000, 61 as 61. Spaces in front and a line break behind are accepted, while a
    // line break in front, a sign or a letter gives -1.
    struct Case {
        QByteArray head;
        int ms;
    } cases[] = {
        {"  5...", 5000},   {" 60", 60000}, {" 61", 61},  {"250", 250},
        {"1\r\nabc", 1000}, {"abc", -1},    {"", -1},     {"   ", -1},
        {"-5 ", -1},        {"12x", -1},    {"\n12", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head.toStdString());
        EXPECT_EQ(oscPeriodOf(c.head), c.ms);
    }
}

TEST(OscFileName, VehicleNumberIsMadeSafe) {
    // Dots are judged after the separators are gone: a backslash between two dots leaves only
    // dots, which ends as Noname. A run of dots inside a name shrinks to one, and 64 characters
    // are the limit.
    struct Case {
        QString car;
        QString name;
    } cases[] = {
        {"AB 123 C", "AB 123 C"},
        {"", "Noname"},
        {"   ", "Noname"},
        {"../../etc/passwd", "etcpasswd"},
        {"..", "Noname"},
        {"a..b", "a.b"},
        {".\\.", "Noname"},
        {"C:\\Windows", "CWindows"},
        {"x\ny\t\x01z", "xyz"},
        {"AB*?<>|\"1", "AB1"},
        {QString(100, 'X'), QString(64, 'X')},
        {QString::fromUtf8("Маз 77"), QString::fromUtf8("Маз 77")},
    };
    const QDateTime now(QDate(2021, 6, 10), QTime(14, 5, 33));
    const QString folder = QStringLiteral("/data/VoDash/Oscilloscope");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car.toStdString());
        EXPECT_EQ(oscSafeVehicleName(c.car), c.name);
        const QString path = OSC_FileName(folder, c.car, now);
        EXPECT_EQ(path, folder + "/" + c.name + " 2021.06.10 14_05_33.osc");
        // cleanPath resolves any parent step in the path, so a name that led out of the folder
        // would show here as a different parent.
        EXPECT_EQ(QFileInfo(QDir::cleanPath(path)).absolutePath(), folder);
    }
}

} // namespace
