#include "review/drive_catalogue_model.h"

#include "settings/language.h"

#include <cmath>

namespace vodash {

namespace {

QString marked(const QString& text, bool untrusted) {
    return text.isEmpty() || !untrusted ? text : text + QStringLiteral(" ?");
}

const char* const kColumnKeys[DriveCatalogueModel::ColumnCount] = {
    "DRV_Col_Drive",    "DRV_Col_Date", "DRV_Col_Start", "DRV_Col_Duration",
    "DRV_Col_Distance", "DRV_Col_Gas",  "DRV_Col_Status"};
const char* const kStatusKeys[] = {"DRV_Recordings", "DRV_Marked", "DRV_Unreadable", "DRV_Missing",
                                   "DRV_Failed_Files"};

} // namespace

DriveCatalogueModel::DriveCatalogueModel(QObject* parent) : QAbstractItemModel(parent) {
    setTexts([](const QString& key) {
        for (const LangDefaultRow& row : Lang_DefaultTable())
            if (key == QLatin1String(row.key))
                return QString::fromUtf8(*row.text ? row.text : row.key);
        return key;
    });
}

QStringList DriveCatalogueModel::textKeys() {
    QStringList keys;
    for (const char* k : kColumnKeys)
        keys << QString::fromLatin1(k);
    for (const char* k : kStatusKeys)
        keys << QString::fromLatin1(k);
    return keys;
}

void DriveCatalogueModel::setTexts(const std::function<QString(const QString& key)>& text) {
    m_texts.clear();
    for (const QString& key : textKeys())
        m_texts.insert(key, text(key));
    if (!m_nodes.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

QString DriveCatalogueModel::text(const char* key) const {
    return m_texts.value(QString::fromLatin1(key), QString::fromLatin1(key));
}

QString DriveCatalogueModel::statusText(DriveStatus s, const Summary& summary) const {
    switch (s) {
    case DriveStatus::Fine:
        return {};
    case DriveStatus::Marked:
        return summary.problems.empty()
                   ? text("DRV_Marked")
                   : text("DRV_Marked") + QStringLiteral(": ") + summary.problems.front().text;
    case DriveStatus::Unreadable:
        return text("DRV_Unreadable") + QStringLiteral(": ") + summary.error;
    case DriveStatus::Missing:
        return text("DRV_Missing");
    }
    return {};
}

void DriveCatalogueModel::setCatalogue(DriveCatalogue catalogue) {
    beginResetModel();
    m_catalogue = std::move(catalogue);
    build();
    endResetModel();
}

void DriveCatalogueModel::build() {
    m_nodes.clear();
    m_top.clear();
    auto add = [this](Kind kind, int parent, int row, int v = -1, int m = -1, int d = -1) {
        Node n;
        n.kind = kind;
        n.parent = parent;
        n.row = row;
        n.vehicle = v;
        n.month = m;
        n.drive = d;
        m_nodes.push_back(std::move(n));
        const int at = int(m_nodes.size()) - 1;
        if (m_nodes[size_t(at)].parent < 0)
            m_top.push_back(at);
        else
            m_nodes[size_t(m_nodes[size_t(at)].parent)].children.push_back(at);
        return at;
    };
    for (int v = 0; v < int(m_catalogue.vehicles.size()); ++v) {
        const int vn = add(Kind::Vehicle, -1, int(m_top.size()), v);
        const VehicleItem& vehicle = m_catalogue.vehicles[size_t(v)];
        for (int m = 0; m < int(vehicle.months.size()); ++m) {
            const int mn = add(Kind::Month, vn, m, v, m);
            for (int d = 0; d < int(vehicle.months[size_t(m)].drives.size()); ++d)
                add(Kind::Drive, mn, d, v, m, d);
        }
    }
    if (!m_catalogue.recordings.empty()) {
        const int rn = add(Kind::Recordings, -1, int(m_top.size()));
        for (int d = 0; d < int(m_catalogue.recordings.size()); ++d)
            add(Kind::Recording, rn, d, -1, -1, d);
    }
}

const DriveCatalogueModel::Node* DriveCatalogueModel::node(const QModelIndex& index) const {
    if (!index.isValid() || index.internalId() == 0 || index.internalId() > m_nodes.size())
        return nullptr;
    return &m_nodes[size_t(index.internalId() - 1)];
}

const DriveItem* DriveCatalogueModel::driveOf(const Node& n) const {
    if (n.kind == Kind::Drive)
        return &m_catalogue.vehicles[size_t(n.vehicle)]
                    .months[size_t(n.month)]
                    .drives[size_t(n.drive)];
    if (n.kind == Kind::Recording)
        return &m_catalogue.recordings[size_t(n.drive)];
    return nullptr;
}

const DriveItem* DriveCatalogueModel::drive(const QModelIndex& index) const {
    const Node* n = node(index);
    return n ? driveOf(*n) : nullptr;
}

QModelIndex DriveCatalogueModel::index(int row, int column, const QModelIndex& parent) const {
    if (column < 0 || column >= ColumnCount || row < 0)
        return {};
    const std::vector<int>* rows = &m_top;
    if (parent.isValid()) {
        const Node* p = node(parent);
        if (!p)
            return {};
        rows = &p->children;
    }
    if (row >= int(rows->size()))
        return {};
    return createIndex(row, column, quintptr((*rows)[size_t(row)] + 1));
}

QModelIndex DriveCatalogueModel::parent(const QModelIndex& child) const {
    const Node* n = node(child);
    if (!n || n->parent < 0)
        return {};
    const Node& p = m_nodes[size_t(n->parent)];
    return createIndex(p.row, 0, quintptr(n->parent + 1));
}

int DriveCatalogueModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return int(m_top.size());
    if (parent.column() != 0)
        return 0;
    const Node* n = node(parent);
    return n ? int(n->children.size()) : 0;
}

int DriveCatalogueModel::columnCount(const QModelIndex&) const {
    return ColumnCount;
}

QString DriveCatalogueModel::durationText(std::optional<double> seconds) {
    if (!seconds)
        return {};
    const qint64 s = qint64(std::llround(*seconds));
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString DriveCatalogueModel::distanceText(std::optional<double> km) {
    return km ? QString::number(*km, 'f', 1) + QStringLiteral(" km") : QString();
}

QString DriveCatalogueModel::shareText(std::optional<double> share) {
    return share ? QString::number(*share * 100, 'f', 0) + QStringLiteral(" %") : QString();
}

QVariant DriveCatalogueModel::display(const Node& n, int column) const {
    auto figures = [&](auto value, const FigureSet& untrusted) -> QVariant {
        auto is = [&](Figure f) { return untrusted.test(size_t(f)); };
        switch (column) {
        case Duration:
            return marked(durationText(value(Figure::Duration)), is(Figure::Duration));
        case Distance:
            return marked(distanceText(value(Figure::Distance)), is(Figure::Distance));
        case ShareOnGas:
            return marked(shareText(value(Figure::ShareOnGas)), is(Figure::ShareOnGas));
        default:
            return {};
        }
    };
    switch (n.kind) {
    case Kind::Vehicle:
    case Kind::Month: {
        const VehicleItem& v = m_catalogue.vehicles[size_t(n.vehicle)];
        const SummaryTotals& t =
            n.kind == Kind::Vehicle ? v.totals : v.months[size_t(n.month)].totals;
        if (column == Name)
            return n.kind == Kind::Vehicle ? v.name : v.months[size_t(n.month)].name;
        if (column == Status)
            return t.failedFiles > 0 ? text("DRV_Failed_Files").arg(t.failedFiles).arg(t.files)
                                     : QString();
        return figures([&](Figure f) { return t.value(f); }, t.marked());
    }
    case Kind::Recordings:
        return column == Name ? QVariant(text("DRV_Recordings")) : QVariant();
    case Kind::Drive:
    case Kind::Recording: {
        const DriveItem& d = *driveOf(n);
        const Summary& s = d.summary;
        switch (column) {
        case Name:
            return d.name;
        case Date:
            return s.start.isValid() ? s.start.toString(QStringLiteral("yyyy.MM.dd")) : QString();
        case Start:
            return s.start.isValid()
                       ? s.start.toString(n.kind == Kind::Recording ? QStringLiteral("hh:mm:ss")
                                                                    : QStringLiteral("hh:mm"))
                       : QString();
        case Status:
            return statusText(d.status, s);
        default:
            return figures([&](Figure f) { return s.value(f); }, s.untrusted);
        }
    }
    }
    return {};
}

QVariant DriveCatalogueModel::data(const QModelIndex& index, int role) const {
    const Node* n = node(index);
    if (!n)
        return {};
    const DriveItem* d = drive(index);
    switch (role) {
    case Qt::DisplayRole:
        return display(*n, index.column());
    case PathRole:
        return d ? QVariant(d->path) : QVariant();
    case DriveStatusRole:
        return d ? QVariant(int(d->status)) : QVariant();
    case TrustedRole:
        if (d)
            return d->status == DriveStatus::Fine;
        if (n->kind == Kind::Vehicle || n->kind == Kind::Month) {
            const VehicleItem& v = m_catalogue.vehicles[size_t(n->vehicle)];
            const SummaryTotals& t =
                n->kind == Kind::Vehicle ? v.totals : v.months[size_t(n->month)].totals;
            return t.marked().none();
        }
        return true;
    case Qt::ToolTipRole: {
        if (!d)
            return {};
        QStringList lines;
        if (d->summary.failed())
            lines << d->summary.error;
        for (const SummaryProblem& p : d->summary.problems)
            lines << p.text;
        return lines.isEmpty() ? QVariant() : QVariant(lines.join(QLatin1Char('\n')));
    }
    default:
        return {};
    }
}

QVariant DriveCatalogueModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section >= 0 && section < ColumnCount ? QVariant(text(kColumnKeys[section]))
                                                 : QVariant();
}

} // namespace vodash
