#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace vodash {

struct Config_Record;
struct ChannelTextContext;

// The recorder's files in the Log folder: the descriptor of the data format, the catalogue of
// vehicles and their data files, one vehicle file per vehicle, and the data files in a folder
// per vehicle and month. The data files are oscilloscope files, so any oscilloscope shows them.

inline constexpr char kLogVersion[] = "2.11";

// The most entries a list of the catalogue or of a vehicle file keeps (vehicles, data files):
// a data file a day for more than 27 years. Counts read from the files are held to it.
inline constexpr int kLogMostListed = 10000;

// How long the vehicle file's time of the last sample check may lag behind while recording:
// it is stored when it moved on this far, when anything else in the file changes and when the
// recorder stops, instead of at every sample.
inline constexpr int kLogCheckStoreSeconds = 30;

// The vehicle number as the recorder files it: safe as a folder, a file and an INI section
// name, the same every time for the same number, "Noname" when nothing is left.
QString LOG_VehicleName(const QString& carNumber);

struct LogPaths {
    QString folder;   // the Log folder
    QString baseName; // the program's base name
    QString descriptor() const;
    QString catalogue() const;
    QString vehicleFile(const QString& vehicle) const;
    // The month's folder of a vehicle, and the data file begun at `at` in it.
    QString monthFolder(const QString& vehicle, const QDateTime& at) const;
    QString dataFile(const QString& vehicle, const QDateTime& at) const;
};

// "yyyy.MM.dd hh_mm_ss", as the vehicle file keeps the time of the last sample check.
QString LOG_DateTimeText(const QDateTime& t);
std::optional<QDateTime> LOG_ParseDateTime(const QString& text);

// Each writer returns an empty string on success, otherwise what went wrong (with the file).
// The descriptor: the data format and every channel's name, unit and decimals.
QString LOG_WriteDescriptor(const QString& path, const ChannelTextContext& ctx);
// The catalogue lists the vehicle, and the data file under it, each once.
QString LOG_UpdateCatalogue(const QString& path, const QString& vehicle, const QString& fileName);
// The vehicle file: the recorder's rate, the time now, the controller's identity and
// configuration, and the data file among the vehicle's files (listed once).
QString LOG_WriteVehicleFile(const QString& path, const Config_Record& config, int frequency,
                             const QDateTime& now, const QString& fileName);
// A new data file: its header (period `frequency` seconds) and nothing else.
QString LOG_BeginDataFile(const QString& path, const Config_Record& config, int frequency,
                          const QDateTime& now);
// A data file to continue that holds no whole header (a crash while it was begun leaves one
// empty) is begun afresh with its header; one with a header is left as it is.
QString LOG_RenewIfHeadless(const QString& path, const Config_Record& config, int frequency,
                            const QDateTime& now);
// One sample of the live channels appended whole; a failed write leaves the file as it was.
QString LOG_AppendSample(const QString& path, const QByteArray& sample);

// Whether a data file can be continued rather than a new one begun. The vehicle file's time
// of the last check moves to now whenever it is read. `monthFolder`: where the data file to
// continue must lie.
struct LogContinue {
    bool newFile = true;
    QString path; // the data file to continue when newFile is false
    QString problem;
};
// Stores the time of the last sample check in an existing vehicle file.
QString LOG_StoreCheck(const QString& vehicleFile, const QDateTime& check);

// `lastCheck`: the running recorder's own time of the last check, which the file may hold up to
// kLogCheckStoreSeconds late; without it the file's time counts.
LogContinue LOG_Continue(const QString& vehicleFile, int frequency, int timerFrequency,
                         const QDateTime& now, int rangeSeconds, const QString& monthFolder,
                         const QDateTime& lastCheck = {});

} // namespace vodash
