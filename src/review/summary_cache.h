#pragma once

#include "review/drive_summary.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

namespace vodash {

// The summaries of a folder's recordings kept beside them in a file of their own, so that a
// folder listed again need not read its recordings again. An entry counts only for the file
// at the size and modification time it was made from, and with the same options (optimal
// ranges, unit of consumption, the rules' version); anything else, and a cache file that is
// damaged or of another version, is read from the recording afresh. The recordings are never
// touched.
class SummaryCache {
public:
    explicit SummaryCache(QString folder);

    // The cache file's name in each folder.
    static QString fileName();
    const QString& folder() const { return m_folder; }

    // Reads the folder's cache file; a missing or damaged one leaves the cache empty.
    void load();
    // The summary kept for the recording as it is now, if any. Marks the file as still there.
    std::optional<Summary> find(const QFileInfo& recording, const QString& optionsKey);
    void put(const QFileInfo& recording, const QString& optionsKey, const Summary& summary);
    // Writes the cache file whole when anything changed, without the entries of files no longer
    // asked for; false with the reason when it could not be written (the listing goes on).
    bool save(QString* error = nullptr);

    int hits() const { return m_hits; }

private:
    struct Entry {
        qint64 size = 0;
        qint64 modified = 0;
        QString options;
        Summary summary;
    };
    QString m_folder;
    QHash<QString, Entry> m_entries;
    QSet<QString> m_asked;
    bool m_changed = false;
    int m_hits = 0;
};

// What the figures of a summary depend on besides the recording itself.
QString summaryOptionsKey(const SummaryOptions& options);

} // namespace vodash
