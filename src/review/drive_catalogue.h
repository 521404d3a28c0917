#pragma once

#include "review/drive_summary.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vodash {

// Every drive on disk for the drives browser: the recorder's vehicles, their months and their
// data files (from the folders in the Log folder and from the recorder's catalogue), and the
// oscilloscope's recordings. Each drive comes with its summary, from the folder's summary
// cache where the file has not changed since, else read from the file (and kept in the cache).
// A damaged or foreign file is listed as such; nothing stops the listing, and nothing in the
// folders is changed but the cache files.

enum class DriveStatus {
    Fine,       // read, every figure trusted
    Marked,     // read, some figures unknown or untrusted (see the summary's problems)
    Unreadable, // not a recording, or too damaged to read: the summary's error says why
    Missing,    // listed in the recorder's catalogue, not on disk
};

struct DriveItem {
    QString path;
    QString name; // the file's name
    DriveStatus status = DriveStatus::Fine;
    bool catalogued = false; // listed in the recorder's catalogue
    Summary summary;
};

struct MonthItem {
    QString name; // "yyyy.MM", or the folder's own name
    std::vector<DriveItem> drives;
    SummaryTotals totals;
};

struct VehicleItem {
    QString name;
    std::vector<MonthItem> months;
    SummaryTotals totals;
    bool catalogued = false;
};

struct CatalogueSources {
    QString logFolder;
    QString oscilloscopeFolder;
    QString baseName; // the program's, for the recorder's catalogue file
    // When set, only this vehicle (and, with `onlyMonth` "yyyy.MM", only that month of it) is
    // listed, without the oscilloscope's recordings: what a monthly report reads.
    QString onlyVehicle{};
    QString onlyMonth{};
};

struct DriveCatalogue {
    std::vector<VehicleItem> vehicles;
    std::vector<DriveItem> recordings; // the Oscilloscope folder's
    QStringList problems;              // what could not be kept (a cache file not written)
    int drives = 0;                    // data files and recordings listed
    int fromCache = 0;                 // of them, summaries taken from a cache
};

// Reads the folders; `options` carries the optimal ranges (the unit of consumption is each
// vehicle's). `progress` is told the files done and the files found; false stops the listing
// where it is, with what was listed so far.
DriveCatalogue listDrives(const CatalogueSources& sources, const SummaryOptions& options,
                          const std::function<bool(int done, int total)>& progress = {});

} // namespace vodash
