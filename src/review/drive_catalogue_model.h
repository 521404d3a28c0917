#pragma once

#include "review/drive_catalogue.h"

#include <QAbstractItemModel>
#include <QHash>

#include <functional>
#include <vector>

namespace vodash {

// The drives catalogue as a tree for the drives browser: vehicles, their months and drives,
// then the oscilloscope's recordings under a node of their own. Each row shows its date,
// start time, duration, distance and share on gas (a month and a vehicle their totals) and its
// status; a figure that cannot be trusted ends in "?", one the file does not give is empty.
class DriveCatalogueModel final : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { Name, Date, Start, Duration, Distance, ShareOnGas, Status, ColumnCount };
    enum Role {
        PathRole = Qt::UserRole + 1, // a drive's file
        DriveStatusRole,             // a drive's DriveStatus, as an int
        TrustedRole,                 // whether the row's figures are all to be trusted
    };

    explicit DriveCatalogueModel(QObject* parent = nullptr);

    // The language keys of the column titles and the status texts.
    static QStringList textKeys();
    // The texts of those keys (a language's Lang_Text); until set, the built-in English ones.
    void setTexts(const std::function<QString(const QString& key)>& text);

    void setCatalogue(DriveCatalogue catalogue);
    const DriveCatalogue& catalogue() const { return m_catalogue; }
    // The drive a row stands for, or null for a vehicle, a month or the recordings' node.
    const DriveItem* drive(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The texts of the figures, as the rows show them.
    static QString durationText(std::optional<double> seconds);
    static QString distanceText(std::optional<double> km);
    static QString shareText(std::optional<double> share);

private:
    enum class Kind { Vehicle, Month, Drive, Recordings, Recording };
    struct Node {
        Kind kind = Kind::Vehicle;
        int parent = -1; // index in m_nodes, -1 at the top
        int row = 0;     // within its parent
        int vehicle = -1, month = -1, drive = -1;
        std::vector<int> children;
    };
    void build();
    const Node* node(const QModelIndex& index) const;
    const DriveItem* driveOf(const Node& n) const;
    QVariant display(const Node& n, int column) const;
    QString text(const char* key) const;
    QString statusText(DriveStatus s, const Summary& summary) const;

    DriveCatalogue m_catalogue;
    std::vector<Node> m_nodes;
    std::vector<int> m_top;
    QHash<QString, QString> m_texts;
};

} // namespace vodash
