#include "display/layout_file.h"

#include "core/file_reads.h"
#include "display/element_kinds.h"

#include "settings/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace vodash {

namespace {

// Section numbers start at 1; writers that hold a zero-based index add one first.
QString sectionName(int n) {
    return QStringLiteral("GEN_%1").arg(n);
}

// The order is shared with field() and with readGeometry, where indexes 0 and 1 are sizes and 2
// and 3 positions.
const char* const kGeometryKeys[] = {"Width_", "Height_", "Pos_X_", "Pos_Y_"};

// Returns a reference into g, so the same key loop can serve reading and writing.
int& field(Geometry& g, int i) {
    switch (i) {
    case 0:
        return g.width;
    case 1:
        return g.height;
    case 2:
        return g.x;
    default:
        return g.y;
    }
}

// One geometry set: a missing or "0" width or height is 30 % / 20 % of the reference size,
// a missing or "0" position is 4.
Geometry readGeometry(const IniFile& ini, const QString& section, const QString& prefix, int set,
                      QSize reference) {
    Geometry g;
    for (int i = 0; i < 4; ++i) {
        const QString key = prefix + QString::fromLatin1(kGeometryKeys[i]) + QString::number(set);
        const QString text = ini.readString(section, key, QStringLiteral("0")).trimmed();
        // Text that is not a number counts as 0 here, and a negative size is clamped to 0.
        int v = IniFile::parseInteger(text).value_or(0);
        v = i < 2 ? std::clamp(v, 0, kMaxLayoutExtent)
                  : std::clamp(v, -kMaxLayoutExtent, kMaxLayoutExtent);
        // The test looks at the text, not at v: a width of "-5" ends as 0 and gets no default.
        // With a reference of 1000 by 500, a missing width becomes 300 and a missing height 100.
        if (text == u"0" || text.isEmpty()) {
            switch (i) {
            case 0:
                v = reference.width() * 30 / 100;
                break;
            case 1:
                v = reference.height() * 20 / 100;
                break;
            default:
                v = 4;
                break;
            }
        }
        field(g, i) = v;
    }
    return g;
}

// A file larger than any the writers make is damage, and is not read into memory.
bool tooLarge(const QString& path) {
    // QFileInfo gives size 0 for a file that does not exist, so a missing file passes here and
    // fails at open instead.
    return QFileInfo(path).size() > kMaxLayoutFileBytes;
}

const QString kMadeForSection = QStringLiteral("Made_For");

// The sections a reader looks at, GEN_1 to GEN_50 in any case and the room they were made for:
// a file holding thousands of others keeps none of them in memory.
bool boxSection(QStringView name) {
    if (name.compare(kMadeForSection, Qt::CaseInsensitive) == 0)
        return true;
    if (!name.startsWith(u"GEN_", Qt::CaseInsensitive))
        return false;
    // The number must fill the rest of the name: a bare "GEN_" or "GEN_1a" fails the conversion,
    // and GEN_0 falls below the range.
    bool ok = false;
    const int n = name.mid(4).toInt(&ok);
    return ok && n >= 1 && n <= kMaxLayoutSections;
}

bool readBoxSections(const QString& path, IniFile& ini, bool sectionsOnly) {
    QFile f(path);
    if (tooLarge(path) || !f.open(QIODevice::ReadOnly))
        return false;
    ini.parse(readAtMost(f, kMaxLayoutFileBytes), sectionsOnly, boxSection);
    return true;
}

void writeGeometry(IniFile& ini, const QString& section, const QString& prefix,
                   const std::array<Geometry, 3>& sets, int lastSet = 2) {
    for (int set = 1; set <= lastSet; ++set)
        for (int i = 0; i < 4; ++i) {
            // Works on a copy because field() needs a Geometry it could change, and the sets are
            // const.
            Geometry g = sets[size_t(set)];
            ini.writeInteger(section,
                             prefix + QString::fromLatin1(kGeometryKeys[i]) + QString::number(set),
                             field(g, i));
        }
}

} // namespace

// Pages 0 to 5 pass through; any other number, such as -1 or 9, lands on page 2.
int containerPage(int page) {
    return page >= 0 && page <= 5 ? page : 2;
}

bool elementIsImage(int type) {
    return elementKind(type).registry == Registry::Images;
}

bool elementIsText(int type) {
    return elementKind(type).registry == Registry::Texts;
}

bool elementIsButton(int type) {
    return elementKind(type).registry == Registry::Buttons;
}

bool elementIsBar(int type) {
    return elementKind(type).registry == Registry::Bars;
}

// The timer has a registry but is excluded: Layout_Read adds it itself behind a button of a
// channel-16 box, so a stored one must not be built a second time.
bool elementBuilt(int type) {
    return elementKind(type).registry != Registry::None && type != int(ElementType::FuelTimer);
}

bool elementHasColor(int type) {
    return elementKind(type).hasColor;
}

QString layoutColorText(Argb color) {
    if (color == colors::Null)
        return QStringLiteral("#00000000");
    return colorToText(color);
}

Layout Layout_Read(const IniFile& ini, Argb fontColor, QSize newBoxSize) {
    Layout layout;
    for (int n = 1; n <= kMaxLayoutSections; ++n) {
        // Gaps in the numbering are skipped and the boxes close up: GEN_1 and GEN_3 become
        // boxes[0] and boxes[1], so a box's position need not match its section number.
        const QString s = sectionName(n);
        if (!ini.hasSection(s))
            continue;
        LayoutBox box;
        box.channel = ini.readInteger(s, QStringLiteral("Tag"), 0);
        box.page = ini.readInteger(s, QStringLiteral("Page"), 1);
        box.set[1] = readGeometry(ini, s, QString(), 1, newBoxSize);
        // The other set's defaults follow the box as built from the first.
        const QSize built(box.set[1].width, box.set[1].height);
        // With a first set 300 wide, a missing second width becomes 90, whatever newBoxSize is.
        box.set[2] = readGeometry(ini, s, QString(), 2, built);
        if (box.channel == 25) {
            box.expand = std::clamp(ini.readInteger(s, QStringLiteral("Expand"), 100),
                                    kMinLayoutExpand, kMaxLayoutExpand);
            for (int i = 1; i <= 24; ++i)
                box.view[size_t(i)] = ini.readBool(s, QStringLiteral("View_%1").arg(i), false);
            for (int j = 1; j <= 11; ++j)
                box.range[size_t(j)] = ini.readInteger(s, QStringLiteral("Range_%1").arg(j), 0);
        }
        // The count is taken as one byte: 256 reads as 0, 257 as 1 and -1 as 255. This also bounds
        // the loop for a damaged value.
        const int count = int(quint32(ini.readInteger(s, QStringLiteral("Obj"), 0)) % 256);
        for (int k = 1; k <= count; ++k) {
            const QString prefix = QStringLiteral("Obj%1_").arg(k);
            LayoutElement e;
            // Cut to a byte like the count; 300 becomes 44, which has no row in the table and is
            // skipped below.
            e.type = int(quint32(ini.readInteger(s, prefix + QStringLiteral("Type"), 0)) % 256);
            if (!elementBuilt(e.type))
                continue; // nothing is built; k still advances
            // Must come before the image test, because type 32 is registered as an image too and
            // would otherwise be read for a colour instead of its scale.
            if (e.type == 32) {
                e.scale = ini.readInteger(s, prefix + QStringLiteral("Scale"), 0);
                e.color = fontColor;
            } else if (elementIsImage(e.type)) {
                // A missing colour falls back to the font colour through the default text; an
                // unreadable one or a plain 0 does so on the next line.
                const auto c = textToColor(
                    ini.readString(s, prefix + QStringLiteral("Color"), colorToText(fontColor)));
                e.color = (!c || *c == 0) ? fontColor : *c;
            } else if (elementHasColor(e.type)) {
                // An empty colour is no colour: the text stays readable in the font colour.
                const QString text =
                    ini.readString(s, prefix + QStringLiteral("Color"), QStringLiteral("White"));
                // White is only the default for a missing key; blank or unreadable text gives the
                // font colour.
                e.color = (text.trimmed().isEmpty() ? std::nullopt : textToColor(text))
                              .value_or(fontColor);
            } // plain bars and track bars have no colour of their own
            // Both sets of an element take their defaults from the box's first set, not from the
            // second.
            e.set[1] = readGeometry(ini, s, prefix, 1, built);
            e.set[2] = readGeometry(ini, s, prefix, 2, built);
            box.elements.push_back(e);
            // The timer goes directly behind its button. A ready fuel mix box stored with 6
            // elements thus reads as 7; written again it says 7, and the next read skips the
            // stored timer and adds a new one, so the number stays at 7.
            if (box.channel == 16 && elementIsButton(e.type))
                box.elements.push_back(LayoutElement{13, colors::White, 0, {}});
        }
        layout.boxes.push_back(box);
    }
    layout.madeFor = Layout_ReadMadeFor(ini);
    return layout;
}

LayoutMadeFor Layout_ReadMadeFor(const IniFile& ini) {
    // Either both sides of a room are usable or the result is an empty QSize; one bad side
    // discards the other.
    auto size = [&ini](const char* width, const char* height) {
        const QSize s(ini.readInteger(kMadeForSection, QString::fromLatin1(width), 0),
                      ini.readInteger(kMadeForSection, QString::fromLatin1(height), 0));
        // A room no window has is no room at all: the layout then stays as it was written.
        const bool sane = s.width() > 0 && s.height() > 0 && s.width() <= kMaxLayoutExtent &&
                          s.height() <= kMaxLayoutExtent;
        return sane ? s : QSize();
    };
    LayoutMadeFor m;
    m.page = size("Page_Width", "Page_Height");
    m.strip = size("Strip_Width", "Strip_Height");
    // When the pair is not valid both rooms are dropped, even one that was read well, so callers
    // never see half a record.
    if (!m.valid())
        m = {};
    return m;
}

void Layout_WriteMadeFor(const LayoutMadeFor& madeFor, IniFile& ini) {
    // Without valid sizes the section is removed rather than left alone, so that sizes from an
    // earlier save do not remain beside newly written boxes.
    if (!madeFor.valid()) {
        ini.eraseSection(kMadeForSection);
        return;
    }
    ini.writeInteger(kMadeForSection, QStringLiteral("Page_Width"), madeFor.page.width());
    ini.writeInteger(kMadeForSection, QStringLiteral("Page_Height"), madeFor.page.height());
    ini.writeInteger(kMadeForSection, QStringLiteral("Strip_Width"), madeFor.strip.width());
    ini.writeInteger(kMadeForSection, QStringLiteral("Strip_Height"), madeFor.strip.height());
}

// On false the caller's layout is untouched. True means only that the file was read: one without
// box sections gives an empty layout, and Layout_FileState tells a cleared file from a damaged
// one.
bool Layout_Load(const QString& path, Layout* layout, Argb fontColor) {
    IniFile ini;
    if (!readBoxSections(path, ini, false))
        return false;
    *layout = Layout_Read(ini, fontColor);
    return true;
}

LayoutFileState Layout_FileState(const QString& path) {
    QFile f(path);
    if (!f.exists())
        return LayoutFileState::Missing;
    if (tooLarge(path) || !f.open(QIODevice::ReadOnly))
        return LayoutFileState::Unreadable;
    const QByteArray bytes = f.readAll();
    // The full writer leaves an empty file after the user cleared the layout.
    QByteArray body = bytes;
    // The byte order mark is taken off only for the emptiness test, so a file holding nothing but
    // a mark counts as cleared. The parser below still gets the original bytes.
    for (const char* bom : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"})
        if (body.startsWith(bom)) {
            body = body.mid(qsizetype(qstrlen(bom)));
            break;
        }
    if (body.trimmed().isEmpty())
        return LayoutFileState::Cleared;
    IniFile ini;
    ini.parse(bytes, true, boxSection);
    // One box section is enough. A file with only Made_For passes the filter but is still reported
    // as unreadable.
    for (int n = 1; n <= kMaxLayoutSections; ++n)
        if (ini.hasSection(sectionName(n)))
            return LayoutFileState::Readable;
    return LayoutFileState::Unreadable;
}

// Renames the file within its own folder and returns the new path, or an empty string on failure.
// The marker goes before the last suffix, so "a.b.ini" becomes "a.b.unreadable-", the time, then
// ".ini"; if that name is taken, "-2", "-3" and so on are added to the stem.
QString Layout_SetAside(const QString& path, const QDateTime& now, QString* error) {
    const QFileInfo info(path);
    const QString stem =
        info.dir().filePath(info.completeBaseName() + QStringLiteral(".unreadable-") +
                            now.toString(QStringLiteral("yyyy.MM.dd-HH_mm_ss")));
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QFile f(path);
    for (int n = 1; n < 1000; ++n) {
        const QString target = n == 1 ? stem + suffix : stem + u'-' + QString::number(n) + suffix;
        if (QFileInfo::exists(target))
            continue; // an earlier kept file is never written over
        if (f.rename(target))
            return target;
        // Only a taken name leads to another try; a rename that fails ends the search, and f keeps
        // the reason for the message below.
        break;
    }
    if (error)
        *error = f.errorString().isEmpty() ? QStringLiteral("no free name") : f.errorString();
    return {};
}

QString Layout_SetAsideText(const QString& keptPath) {
    return QStringLiteral("The layout file could not be read. It has been kept as %1 and the "
                          "default layout is shown.")
        .arg(QFileInfo(keptPath).fileName());
}

// index counts from 0, so index 0 writes GEN_1. The full form stores both geometry sets, the other
// form just the first.
void Layout_WriteBox(const LayoutBox& box, int index, IniFile& ini, LayoutForm form) {
    const bool full = form == LayoutForm::Full;
    const int lastSet = full ? 2 : 1;
    const QString s = sectionName(index + 1);
    ini.writeInteger(s, QStringLiteral("Tag"), box.channel);
    ini.writeInteger(s, QStringLiteral("Page"), box.page);
    writeGeometry(ini, s, QString(), box.set, lastSet);
    if (box.channel == 25) {
        ini.writeInteger(s, QStringLiteral("Expand"), box.expand);
        // Only views that are on are written; Layout_Read takes a missing key as off.
        for (int i = 1; i <= 24; ++i)
            if (box.view[size_t(i)])
                ini.writeBool(s, QStringLiteral("View_%1").arg(i), true);
        for (int j = 1; j <= 11; ++j)
            ini.writeInteger(s, QStringLiteral("Range_%1").arg(j), box.range[size_t(j)]);
    }
    // Counts every element in the vector, timers included, because the Obj numbers below run over
    // the same entries and the reader stops at this count.
    ini.writeInteger(s, QStringLiteral("Obj"), qint64(box.elements.size()));
    for (size_t k = 0; k < box.elements.size(); ++k) {
        const LayoutElement& e = box.elements[k];
        const QString prefix = QStringLiteral("Obj%1_").arg(k + 1);
        ini.writeInteger(s, prefix + QStringLiteral("Type"), e.type);
        // The full form goes by the type alone. The other form also wants a channel-25 box;
        // elsewhere it gives a type 32 element a colour instead of a scale.
        const bool scale = full ? e.type == 32 : box.channel == 25 && e.type == 32;
        if (scale)
            ini.writeInteger(s, prefix + QStringLiteral("Scale"), e.scale);
        else if (!full || elementHasColor(e.type))
            ini.writeString(s, prefix + QStringLiteral("Color"), layoutColorText(e.color));
        // In the full form a timer gets its type but no geometry, which the reader never looks
        // for.
        if (!full || elementBuilt(e.type))
            writeGeometry(ini, s, prefix, e.set, lastSet);
    }
}

void Layout_Write(const Layout& layout, IniFile& ini) {
    // Starting from nothing, the boxes are numbered from GEN_1 without gaps in the order of the
    // vector.
    ini.clear();
    for (size_t b = 0; b < layout.boxes.size(); ++b)
        Layout_WriteBox(layout.boxes[b], int(b), ini);
    // A cleared layout stays an empty file: that is what says it was cleared.
    if (!layout.boxes.empty())
        Layout_WriteMadeFor(layout.madeFor, ini);
}

// Saves from a fresh IniFile, so nothing of the file's earlier content is carried over. error may
// be null and is set only on failure.
bool Layout_Save(const QString& path, const Layout& layout, QString* error) {
    IniFile ini;
    Layout_Write(layout, ini);
    if (ini.save(path))
        return true;
    if (error)
        *error = ini.errorString();
    return false;
}

bool Layout_AppendBox(const QString& path, const LayoutBox& box, QString* error,
                      const LayoutMadeFor& madeFor) {
    IniFile ini;
    ini.load(path);
    // After the last section there is: a gap left by a deleted box is never written over.
    int last = 0;
    for (int n = 1; n <= kMaxLayoutSections; ++n)
        if (ini.hasSection(sectionName(n)))
            last = n;
    // The highest number decides, not how many sections exist: a file with GEN_50 takes no further
    // box even if lower numbers are free.
    if (last >= kMaxLayoutSections) {
        if (error)
            *error = QStringLiteral("the layout holds %1 boxes already").arg(kMaxLayoutSections);
        return false;
    }
    // last is a section number but is passed as a zero-based index, which gives the section after
    // it: with GEN_1, GEN_2 and GEN_5 present, last is 5 and the box becomes GEN_6.
    Layout_WriteBox(box, last, ini);
    Layout_WriteMadeFor(madeFor, ini);
    if (ini.save(path))
        return true;
    if (error)
        *error = ini.errorString();
    return false;
}

bool Layout_SaveBox(const QString& path, const LayoutBox& box, int index, QString* error,
                    const LayoutMadeFor& madeFor) {
    return Layout_SaveBoxes(path, {{box, index}}, error, madeFor);
}

// Each pair is a box and its zero-based section index. All of them go into one load and one save,
// so either the whole group is saved or the call reports failure.
bool Layout_SaveBoxes(const QString& path, const std::vector<std::pair<LayoutBox, int>>& boxes,
                      QString* error, const LayoutMadeFor& madeFor) {
    IniFile ini;
    ini.load(path);
    for (const auto& [box, index] : boxes)
        Layout_WriteBox(box, index, ini);
    // The sizes hold for the file as a whole, and so also for boxes in it that were not passed in.
    Layout_WriteMadeFor(madeFor, ini);
    if (ini.save(path))
        return true;
    if (error)
        *error = ini.errorString();
    return false;
}

} // namespace vodash
