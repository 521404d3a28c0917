/*
 * Names, writes and reads back the recorder's files: INI texts that list vehicles and data files,
 * and binary data files made of a header followed by samples of one fixed size. No state stays in
 * memory between calls, so the vehicle file carries it from one run to the next:
 * LOG_WriteVehicleFile lists a data file there, and LOG_Continue later reads the list to decide
 * whether the last one goes on. A data file needs its header from LOG_BeginDataFile before
 * LOG_AppendSample adds to it. Failures come back as text for the caller to report.
 */
#include "recording/log_files.h"

#include "core/file_writes.h"
#include "data/channels.h"
#include "features/config_record.h"
#include "oscilloscope/osc_file_name.h"
#include "oscilloscope/osc_header.h"
#include "settings/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace vodash {

namespace {

const QString kLog = QStringLiteral("LOG");
const QString kFile = QStringLiteral("FILE");
// The writers and listCount() share this exact spelling. Lists already on disk would read as empty
// under another one, because a missing key counts as 0.
const QString kCountner = QStringLiteral("Countner");

QString failed(const QString& what, const QString& path, const QString& why) {
    return what + QLatin1Char(' ') + QDir::toNativeSeparators(path) +
           (why.isEmpty() ? QString() : QStringLiteral(": ") + why);
}

// Text from the controller as an INI value: one line, no control characters.
QString clean(const QString& text) {
    QString out;
    // A control character becomes a space instead of vanishing, so words on two lines stay apart;
    // the trim then takes those at the ends.
    for (const QChar c : text)
        out += c.category() == QChar::Other_Control ? QLatin1Char(' ') : c;
    return out.trimmed();
}

// A file name listed in a vehicle file stands for a file in the month's folder only.
bool plainFileName(const QString& name) {
    // LOG_Continue joins the name to a folder path, so a separator, a dot name or a drive colon
    // would lead out of that folder. An empty name would give the folder itself.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && name != QLatin1String(".") &&
           name != QLatin1String("..") && !name.contains(QLatin1Char(':'));
}

// How many entries a list ("Countner" with "Name_1" ...) of a recorder file holds. A count no
// recorder wrote (below 0, or beyond the most it keeps) is damage: then the names present are
// counted, so that a hostile count costs no more than the file itself.
int listCount(const IniFile& ini, const QString& section) {
    const int n = ini.readInteger(section, kCountner, 0);
    if (n >= 0 && n <= kLogMostListed)
        return n;
    // Counting stops at the first gap: with Name_1, Name_2 and Name_4 present the result is 2.
    int present = 0;
    while (present < kLogMostListed &&
           ini.hasKey(section, QStringLiteral("Name_%1").arg(present + 1)))
        ++present;
    return present;
}

// Whether `name` is among "Name_1" ... "Name_" + Countner of a section.
bool listed(const IniFile& ini, const QString& section, const QString& name) {
    const int n = listCount(ini, section);
    for (int k = 1; k <= n; ++k)
        if (ini.readString(section, QStringLiteral("Name_%1").arg(k), QString()) == name)
            return true;
    return false;
}

// Adds `name` at the end of a section's list; a full list lets its oldest entry go.
void appendListed(IniFile& ini, const QString& section, const QString& name) {
    int n = listCount(ini, section);
    // Each name moves down one number: with 10000 entries Name_2 goes to Name_1, and so on up to
    // Name_10000 to Name_9999. The new name then lands on Name_10000 and the count stays at 10000.
    if (n >= kLogMostListed) {
        for (int k = 1; k < n; ++k)
            ini.writeString(section, QStringLiteral("Name_%1").arg(k),
                            ini.readString(section, QStringLiteral("Name_%1").arg(k + 1), {}));
        n = kLogMostListed - 1;
    }
    ini.writeInteger(section, kCountner, n + 1);
    ini.writeString(section, QStringLiteral("Name_%1").arg(n + 1), name);
}

QString saveIni(IniFile& ini, const QString& path, const char* what) {
    if (ini.save(path))
        return {};
    return failed(QString::fromLatin1(what), path, ini.errorString());
}

} // namespace

QString LOG_VehicleName(const QString& carNumber) {
    QString name = oscSafeVehicleName(carNumber);
    // Nor may it break the INI files it names a section and keys in.
    for (QChar& c : name)
        if (c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('=') ||
            c == QLatin1Char(';'))
            c = QLatin1Char('_');
    return name;
}

// A base name "Base" with version "2.11" gives "Base v2.11.cfg"; the catalogue differs only in its
// ending.
QString LogPaths::descriptor() const {
    return folder + QLatin1Char('/') + baseName + QStringLiteral(" v") +
           QLatin1String(kLogVersion) + QStringLiteral(".cfg");
}

QString LogPaths::catalogue() const {
    return folder + QLatin1Char('/') + baseName + QStringLiteral(" v") +
           QLatin1String(kLogVersion) + QStringLiteral(".log");
}

QString LogPaths::vehicleFile(const QString& vehicle) const {
    return folder + QLatin1Char('/') + vehicle + QStringLiteral(".log");
}

QString LogPaths::monthFolder(const QString& vehicle, const QDateTime& at) const {
    return folder + QLatin1Char('/') + vehicle + QLatin1Char('/') +
           at.toString(QStringLiteral("yyyy.MM"));
}

// The name goes down to the minute, so two recordings begun in the same minute get the same path.
// The recorder passes it through freshPath() for that reason.
QString LogPaths::dataFile(const QString& vehicle, const QDateTime& at) const {
    return monthFolder(vehicle, at) + QLatin1Char('/') + vehicle + QLatin1Char(' ') +
           at.toString(QStringLiteral("yyyy.MM.dd hh_mm")) + QStringLiteral(".osc");
}

QString LOG_DateTimeText(const QDateTime& t) {
    return t.toString(QStringLiteral("yyyy.MM.dd hh_mm_ss"));
}

// The pattern has to match LOG_DateTimeText, or LOG_Continue could not read the stored time. Empty
// or damaged text gives nullopt, which LOG_Continue treats like a time out of range.
std::optional<QDateTime> LOG_ParseDateTime(const QString& text) {
    const QDateTime t =
        QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy.MM.dd hh_mm_ss"));
    if (!t.isValid())
        return std::nullopt;
    return t;
}

QString LOG_WriteDescriptor(const QString& path, const ChannelTextContext& ctx) {
    IniFile ini;
    ini.writeString(kLog, QStringLiteral("Type"), QStringLiteral("SmallInt"));
    ini.writeString(kLog, QStringLiteral("Range_Min"), QStringLiteral("-32767"));
    ini.writeString(kLog, QStringLiteral("Range_Max"), QStringLiteral("32767"));
    ini.writeString(kLog, QStringLiteral("Quantity_Byte"), QStringLiteral("2"));
    // The number of channels is written out here, while the loop below runs to kChannelCount, so
    // the two have to change together.
    ini.writeString(kLog, QStringLiteral("Quantity_GEN"), QStringLiteral("24"));
    const QString cap = QStringLiteral("CAP");
    const std::pair<const char*, int> widths[] = {
        {"Length", kOscHeaderSize}, {"Frequency", 3}, {"File_Date", 10},  {"File_Time", 5},
        {"ECU_Name", 16},           {"ECU_Date", 10}, {"ECU_Version", 4},
    };
    for (const auto& [key, width] : widths)
        ini.writeInteger(cap, QString::fromLatin1(key), width);
    const QString gen = QStringLiteral("GEN");
    for (int n = 1; n <= kChannelCount; ++n) {
        ini.writeString(gen, QStringLiteral("%1_Name").arg(n), GEN_LongName(n, ctx));
        ini.writeString(gen, QStringLiteral("%1_Dim").arg(n), GEN_UnitText(n, ctx));
        ini.writeInteger(gen, QStringLiteral("%1_Prec").arg(n),
                         n == 23 || n == 24 ? 0 : GEN_Decimals(n));
    }
    return saveIni(ini, path, "The recorder's descriptor could not be written:");
}

QString LOG_UpdateCatalogue(const QString& path, const QString& vehicle, const QString& fileName) {
    IniFile ini;
    // A catalogue that exists but can't be loaded ends the call. Going on with an empty ini would
    // overwrite it with this one vehicle.
    if (QFileInfo::exists(path) && !ini.load(path))
        return failed(QStringLiteral("The recorder's catalogue could not be read:"), path,
                      ini.errorString());
    const QString cfg = QStringLiteral("CFG");
    if (!ini.hasSection(vehicle)) {
        appendListed(ini, cfg, vehicle);
        ini.writeInteger(vehicle, kCountner, 0);
    }
    if (!listed(ini, vehicle, fileName))
        appendListed(ini, vehicle, fileName);
    return saveIni(ini, path, "The recorder's catalogue could not be written:");
}

QString LOG_WriteVehicleFile(const QString& path, const Config_Record& c, int frequency,
                             const QDateTime& now, const QString& fileName) {
    IniFile old;
    if (QFileInfo::exists(path) && !old.load(path))
        return failed(QStringLiteral("The recorder's vehicle file could not be read:"), path,
                      old.errorString());
    // Written whole, key by key in a fixed order; only the list of data files is carried over.
    IniFile ini;
    ini.writeInteger(kLog, QStringLiteral("Frequency"), frequency);
    ini.writeString(kLog, QStringLiteral("DateTime"), LOG_DateTimeText(now));
    const QString ecu = QStringLiteral("ECU");
    ini.writeString(ecu, QStringLiteral("Name"), clean(c.ECU_Name));
    ini.writeString(ecu, QStringLiteral("Version"), clean(c.ECU_Version));
    ini.writeString(ecu, QStringLiteral("Date"), clean(c.ECU_Date));
    // Carried over, as many as are kept; a full list lets its oldest file go for the new one.
    const int had = listCount(old, kFile);
    // A name already listed copies the entries as they are, and a new name on a shorter list is
    // added behind them. On a full list the copy starts at 2: of 10000 entries, old 2 to 10000
    // become 1 to 9999 and the new file is number 10000.
    const bool adding = !listed(old, kFile, fileName);
    const int from = adding && had >= kLogMostListed ? 2 : 1;
    int n = 0;
    ini.writeInteger(kFile, kCountner, 0);
    for (int k = from; k <= had; ++k) {
        ++n;
        ini.writeString(kFile, QStringLiteral("Frequency_%1").arg(n),
                        old.readString(kFile, QStringLiteral("Frequency_%1").arg(k), QString()));
        ini.writeString(kFile, QStringLiteral("Name_%1").arg(n),
                        old.readString(kFile, QStringLiteral("Name_%1").arg(k), QString()));
    }
    if (adding) {
        ++n;
        ini.writeInteger(kFile, QStringLiteral("Frequency_%1").arg(n), frequency);
        ini.writeString(kFile, QStringLiteral("Name_%1").arg(n), fileName);
    }
    ini.writeInteger(kFile, kCountner, n);
    const QString cfg = QStringLiteral("CFG");
    // True when all bits of `value` are set in `field`: Cut_Off_Flags of 48 (16 + 32) gives true
    // for 16 and 32, false for 128.
    auto bit = [](quint8 field, quint8 value) { return (field & value) == value; };
    ini.writeInteger(cfg, QStringLiteral("Pressure_1_Bar"), c.Pressure_1_Bar);
    const quint8 switches[4] = {c.Switch_byte_1, c.Switch_byte_2, c.Switch_byte_3, c.Switch_byte_4};
    for (int k = 0; k < 4; ++k)
        ini.writeInteger(cfg, QStringLiteral("Switch_byte_%1").arg(k + 1), switches[k]);
    ini.writeInteger(cfg, QStringLiteral("RPM_Source"), c.RPM_Source);
    ini.writeInteger(cfg, QStringLiteral("RPM_Div"), c.RPM_Div);
    ini.writeInteger(cfg, QStringLiteral("GI_Div"), c.GI_Div);
    ini.writeInteger(cfg, QStringLiteral("GLS_Type"), c.GLS_Type);
    ini.writeInteger(cfg, QStringLiteral("GLS_Options"), c.GLS_Options);
    ini.writeBool(cfg, QStringLiteral("GLS_Invert"), bit(c.GLS_Options, 1));
    ini.writeBool(cfg, QStringLiteral("CNP_Fuel_Calc"), c.CNP_Fuel_Calc);
    ini.writeInteger(cfg, QStringLiteral("SWL_Etalon"), c.SWL_Etalon);
    // The array is indexed from 1 like the key names; element 0 isn't written.
    for (int k = 1; k <= 5; ++k)
        ini.writeInteger(cfg, QStringLiteral("GLS_Pos_%1").arg(k), c.GLS_Position[size_t(k)]);
    ini.writeInteger(cfg, QStringLiteral("Cut_Off_Flags"), c.Cut_Off_Flags);
    ini.writeInteger(cfg, QStringLiteral("Gas_TPS_Factor"), c.Gas_TPS_Factor);
    ini.writeInteger(cfg, QStringLiteral("CNP_Diesel_R5_In"), c.CNP_Diesel_R5_In);
    ini.writeBool(cfg, QStringLiteral("CNP_Diesel_R5_On"), bit(c.Cut_Off_Flags, 16));
    ini.writeBool(cfg, QStringLiteral("CNP_Km_Hour_On"), bit(c.Cut_Off_Flags, 32));
    ini.writeBool(cfg, QStringLiteral("Gas_Speed_Factor"), bit(c.Cut_Off_Flags, 128));
    return saveIni(ini, path, "The recorder's vehicle file could not be written:");
}

QString LOG_BeginDataFile(const QString& path, const Config_Record& config, int frequency,
                          const QDateTime& now) {
    OSC_Header header = makeOscHeader(0, 1, now, config);
    // Padded on the left to three characters, so 5 gets two spaces in front. A longer number isn't
    // cut; the recorder keeps the period within 1 to 60.
    header.Frequency = QString::number(frequency).rightJustified(3, QLatin1Char(' '));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failed(QStringLiteral("The recorder's data file could not be created:"), path,
                      fileErrorText(f));
    QString why;
    // A file with half a header is removed rather than left to be continued.
    if (!writeAllFlushed(f, encodeOscHeader(header), &why)) {
        f.close();
        f.remove();
        return failed(QStringLiteral("The recorder's data file could not be written:"), path, why);
    }
    return {};
}

QString LOG_RenewIfHeadless(const QString& path, const Config_Record& config, int frequency,
                            const QDateTime& now) {
    // A missing file has size 0 and is created here as well. Samples behind a whole header are
    // kept, since that case returns first.
    if (QFileInfo(path).size() >= kOscHeaderSize)
        return {};
    return LOG_BeginDataFile(path, config, frequency, now);
}

QString LOG_AppendSample(const QString& path, const QByteArray& sample) {
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return failed(QStringLiteral("The recorder's data file could not be opened:"), path,
                      fileErrorText(f));
    // Whole samples only: a tail left by an earlier failure goes before the sample is added.
    const qint64 size = f.size();
    // The integer division rounds the part behind the header down: if a sample had 48 bytes, 100
    // bytes there would become 96. A file shorter than the header has no sample boundary to round
    // to and keeps its size.
    const qint64 whole =
        size < kOscHeaderSize
            ? size
            : kOscHeaderSize + (size - kOscHeaderSize) / kOscSampleSize * kOscSampleSize;
    QString why;
    // The steps stop at the first failure: cut the torn tail, go to the end, write. Only the write
    // fills in `why`, so for the other two the reason comes from the file.
    if ((whole != size && !f.resize(whole)) || !f.seek(whole) ||
        !writeAllFlushed(f, sample, &why)) {
        if (why.isEmpty())
            why = fileErrorText(f);
        // Takes back whatever part of the sample was written. The error text is fetched first, as
        // this call may change it.
        f.resize(whole);
        return failed(QStringLiteral("The recorder's data file could not be written:"), path, why);
    }
    return {};
}

QString LOG_StoreCheck(const QString& vehicleFile, const QDateTime& check) {
    IniFile ini;
    if (!QFileInfo::exists(vehicleFile))
        return {};
    if (!ini.load(vehicleFile))
        return failed(QStringLiteral("The recorder's vehicle file could not be read:"), vehicleFile,
                      ini.errorString());
    ini.writeString(kLog, QStringLiteral("DateTime"), LOG_DateTimeText(check));
    return saveIni(ini, vehicleFile, "The recorder's vehicle file could not be written:");
}

LogContinue LOG_Continue(const QString& vehicleFile, int frequency, int timerFrequency,
                         const QDateTime& now, int rangeSeconds, const QString& monthFolder,
                         const QDateTime& lastCheck) {
    // The early returns below rely on r starting as "new file, no problem". `frequency` is the
    // period wanted now and `timerFrequency` the one the recorder runs with, so a changed setting
    // asks for a new file before the vehicle file is touched.
    LogContinue r;
    if (!QFileInfo::exists(vehicleFile) || frequency != timerFrequency)
        return r;
    IniFile ini;
    if (!ini.load(vehicleFile)) {
        r.problem = failed(QStringLiteral("The recorder's vehicle file could not be read:"),
                           vehicleFile, ini.errorString());
        return r;
    }
    if (ini.readInteger(kLog, QStringLiteral("Frequency"), -1) != timerFrequency)
        return r;
    const auto previous =
        lastCheck.isValid()
            ? std::optional<QDateTime>(lastCheck)
            : LOG_ParseDateTime(ini.readString(kLog, QStringLiteral("DateTime"), QString()));
    ini.writeString(kLog, QStringLiteral("DateTime"), LOG_DateTimeText(now));
    // The limit is inclusive: with a range of 60, a gap of 60 seconds still continues and 61 does
    // not. A previous time later than now gives a negative gap and also passes.
    if (previous && previous->secsTo(now) <= rangeSeconds) {
        const int n = listCount(ini, kFile);
        // The last listed file is the one to continue. An empty list asks for Name_0, which the
        // recorder doesn't write, and plainFileName() refuses the empty result.
        const QString name = ini.readString(kFile, QStringLiteral("Name_%1").arg(n), QString());
        const QString candidate = monthFolder + QLatin1Char('/') + name;
        if (plainFileName(name) && QFileInfo(candidate).isFile()) {
            r.newFile = false;
            r.path = candidate;
        } else {
            // The listed file is not in this folder. A period of -1 matches none the recorder
            // uses, so later calls ask for a new file until LOG_WriteVehicleFile stores a real
            // one.
            ini.writeInteger(kLog, QStringLiteral("Frequency"), -1);
        }
    }
    // Saved in the out-of-range case too. A failed save sets `problem` even when newFile is false,
    // so callers look at `problem` first.
    r.problem = saveIni(ini, vehicleFile, "The recorder's vehicle file could not be written:");
    return r;
}

} // namespace vodash
