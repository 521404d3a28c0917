// The layout files of the boxes: reading and building, the writers, named layouts, and the
// active file's bytes for the editor's undo.
#include "display/layout_store.h"

#include "core/file_writes.h"
#include "display/default_layout.h"
#include "display/display_model.h"
#include "settings/ini_file.h"

#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDisplay, "vodash.display", QtWarningMsg)

namespace vodash {

void storeGeometrySets(PropertyList& props, const std::array<Geometry, 3>& set) {
    for (int s = 1; s <= 2; ++s) {
        const Geometry& g = set[size_t(s)];
        props.writeInt(Prop::Set(s) + Prop::Width, g.width);
        props.writeInt(Prop::Set(s) + Prop::Height, g.height);
        props.writeInt(Prop::Set(s) + Prop::X, g.x);
        props.writeInt(Prop::Set(s) + Prop::Y, g.y);
    }
}

LayoutStore::LayoutStore(DisplayModel& model) : m_model(model) {}

const DisplayContext& LayoutStore::ctx() const {
    return m_model.context();
}

void LayoutStore::LoadLayout() {
    const QString path = ctx().paths.layoutFile;
    if (!QFile::exists(path))
        return;
    m_model.refresher().cacheTexts();
    Layout layout;
    if (!Layout_Load(path, &layout, ctx().sts().FNT_Color)) {
        qCWarning(lcDisplay) << "layout file could not be read:" << path;
        return;
    }
    m_model.build(layout);
    if (m_model.boxCount() > 0) {
        m_model.refresher().RefreshValues();
        m_model.refresher().SetCaptions();
        emit m_model.fontsWanted();
    }
    m_model.fitter().adoptMadeFor(layout.madeFor);
    m_model.refresher().followFlow(); // the new elements
    m_model.fitter().updatePageHeights();
    emit m_model.layoutChanged();
}

void LayoutStore::rebuild() {
    m_model.ClearLayout();
    LoadLayout();
}

bool LayoutStore::DeleteSelectedBox(int number) {
    if (!m_model.box(number))
        return false;
    m_model.DeleteBox(number);
    const bool saved = SaveLayout();
    rebuild();
    return saved;
}

void LayoutStore::ReloadLayout() {
    rebuild();
    emit m_model.configurationReadWanted();
}

void LayoutStore::ResetToDefault() {
    const QByteArray before = layoutBytes();
    if (!m_model.boxes().empty())
        m_model.ClearLayout();
    QString error;
    if (!WriteDefaultLayout(ctx().paths.layoutFile, ctx().settings, &error)) {
        qCWarning(lcDisplay) << "default layout not written:" << error;
        emit m_model.saveFailed();
    }
    LoadLayout();
    m_model.fitter().Align_FitAll();
    emit m_model.layoutReplaced(before);
}

void LayoutStore::ClearLayoutFile() {
    const QByteArray before = layoutBytes();
    QFile::remove(ctx().paths.layoutFile);
    m_model.ClearLayout();
    emit m_model.layoutReplaced(before);
}

void LayoutStore::Layout_Startup() {
    const Paths& paths = ctx().paths;
    // A layout file that is there yet gives not one box is the user's, damaged: it is kept aside
    // (never written over with an empty layout) and the default layout takes its place.
    QString kept;
    if (Layout_FileState(paths.layoutFile) == LayoutFileState::Unreadable) {
        QString error;
        kept = Layout_SetAside(paths.layoutFile, ctx().clock.now(), &error);
        if (kept.isEmpty()) {
            qCWarning(lcDisplay) << "unreadable layout file left as it is:" << error;
            return; // nothing loaded, so nothing is written over it at close
        }
    }
    if (!QFile::exists(paths.settingsFile) || !QFile::exists(paths.layoutFile)) {
        QString error;
        if (!WriteDefaultLayout(paths.layoutFile, ctx().settings, &error)) {
            qCWarning(lcDisplay) << "default layout not written:" << error;
            emit m_model.saveFailed();
        }
    }
    LoadLayout();
    if (!ctx().sts().Run_Loc[1])
        m_model.fitter().Align_FitAll();
    m_startupDone = true;
    if (!kept.isEmpty())
        emit m_model.notice(Layout_SetAsideText(kept));
}

// ---------------------------------------------------------------------------------------------
// Writing

LayoutBox LayoutStore::toLayoutBox(BoxItem& box, bool storeBack) {
    auto geometryOf = [storeBack](const QRect& g, PropertyList& p) {
        std::array<Geometry, 3> set{};
        set[1] = {g.width(), g.height(), g.x(), g.y()};
        Geometry two;
        // Set 2 is carried through: what was read, or set 1 where nothing was.
        auto second = [&p](int field, int fallback) {
            const qint64 v = p.readInt(Prop::Set(2) + field);
            return v >= 0 ? int(v) : fallback;
        };
        two.width = second(Prop::Width, g.width());
        two.height = second(Prop::Height, g.height());
        two.x = second(Prop::X, g.x());
        two.y = second(Prop::Y, g.y());
        set[2] = two;
        if (storeBack)
            storeGeometrySets(p, set);
        return set;
    };
    LayoutBox lb;
    lb.channel = box.channel;
    lb.page = box.page();
    lb.set = geometryOf(box.geometry, box.props);
    if (const OSC_Record* o = m_model.oscilloscopes().recordOfBox(box.number)) {
        lb.expand = o->Exp;
        lb.view = o->View;
        lb.range = o->Range;
    }
    for (const ElementRef& r : box.elements) {
        LayoutElement le;
        le.type = r.type;
        if (isType(r.type, ElementType::FuelTimer)) {
            lb.elements.push_back(le);
            continue;
        }
        ElementItem* e = m_model.element(r);
        if (!e)
            continue;
        le.color = Argb(e->props.readInt(Prop::Colour));
        if (isType(r.type, ElementType::OscScale))
            le.scale = int(e->props.readInt(Prop::Held));
        le.set = geometryOf(e->geometry, e->props);
        lb.elements.push_back(le);
    }
    return lb;
}

bool LayoutStore::SaveLayout() {
    return SaveLayoutAs(ctx().paths.layoutFile);
}

bool LayoutStore::SaveLayoutAs(const QString& path) {
    Layout layout;
    for (const auto& box : m_model.boxes())
        if (box)
            layout.boxes.push_back(toLayoutBox(*box, true));
    layout.madeFor = m_model.fitter().madeForNow();
    QString error;
    if (Layout_Save(path, layout, &error))
        return true;
    qCWarning(lcDisplay) << "layout not saved:" << path << error;
    emit m_model.saveFailed();
    return false;
}

bool LayoutStore::AddLogoBox(QString* why) {
    LayoutBox logo;
    logo.channel = 0;
    logo.page = 2;
    logo.set[1] = logo.set[2] = {160, 100, 10, 10};
    LayoutElement picture;
    picture.type = int(ElementType::Picture);
    picture.color = colors::White;
    picture.set[1] = picture.set[2] = {156, 96, 2, 2};
    logo.elements.push_back(picture);
    QString error;
    if (!Layout_AppendBox(ctx().paths.layoutFile, logo, &error, m_model.fitter().madeForNow())) {
        qCWarning(lcDisplay) << "logo box not added:" << error;
        if (why)
            *why = appendFailure(true);
        return false;
    }
    rebuild();
    return true;
}

QString LayoutStore::appendFailure(bool appended) {
    // The user is told in words of the program's language, the file system's reason goes to
    // the log: the layout is full, or the file could not be written.
    bool full = false;
    if (appended) {
        IniFile ini;
        full = ini.load(ctx().paths.layoutFile) &&
               ini.hasSection(QStringLiteral("GEN_%1").arg(kMaxLayoutSections));
    }
    return ctx().lang.Lang_Text(full ? QStringLiteral("MSG_Layout_Full")
                                     : QStringLiteral("MSG_Cannot_Save_File"));
}

bool LayoutStore::SaveComposition(const ElementComposition& composition, QPoint at, QString* why) {
    const LayoutBox composed = composition.toLayoutBox(at);
    // The edited box is replaced only while it is still the box the editor was opened for; were
    // it gone (or its number taken by another box after a reload), the composition is kept as a
    // new box rather than written over someone else's.
    const BoxItem* edited = m_model.box(composition.editedBox());
    const bool replacing = edited && edited->channel == composition.channel();
    QString error;
    bool saved = false;
    if (replacing) {
        // The old box and the new one in one write: the file holds either the old layout or the
        // whole new one, never the old box gone without its successor. The live boxes keep what
        // they stored until the rebuild, so a failed write leaves them as they were.
        Layout layout;
        for (const auto& b : m_model.boxes())
            if (b && b.get() != edited)
                layout.boxes.push_back(toLayoutBox(*b, false));
        layout.boxes.push_back(composed);
        layout.madeFor = m_model.fitter().madeForNow();
        saved = Layout_Save(ctx().paths.layoutFile, layout, &error);
    } else {
        saved = Layout_AppendBox(ctx().paths.layoutFile, composed, &error,
                                 m_model.fitter().madeForNow());
    }
    if (!saved) {
        qCWarning(lcDisplay) << "composed box not saved:" << error;
        if (why)
            *why = appendFailure(!replacing);
        return false;
    }
    rebuild();
    return true;
}

NamedLoadProblem LayoutStore::LoadNamedLayout(const QString& path) {
    QFile named(path);
    if (!named.exists())
        return NamedLoadProblem::Missing;
    if (Layout_FileState(path) != LayoutFileState::Readable || !named.open(QIODevice::ReadOnly))
        return NamedLoadProblem::Damaged;
    const QByteArray bytes = named.readAll();
    const QByteArray before = layoutBytes();
    // One step: the active file is either the old one or the whole named one, never a part.
    QString error;
    if (!saveWholeFile(ctx().paths.layoutFile, bytes, &error)) {
        qCWarning(lcDisplay) << "named layout not copied:" << path << error;
        return NamedLoadProblem::NotCopied;
    }
    rebuild();
    emit m_model.configurationReadWanted();
    emit m_model.layoutReplaced(before);
    return NamedLoadProblem::None;
}

QByteArray LayoutStore::layoutBytes() const {
    QFile f(ctx().paths.layoutFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool LayoutStore::restoreLayout(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        // There was no file (a cleared layout): there is none again.
        const QString path = ctx().paths.layoutFile;
        if (QFile::exists(path) && !QFile::remove(path)) {
            qCWarning(lcDisplay) << "layout not removed:" << path;
            emit m_model.saveFailed();
            return false;
        }
        m_model.ClearLayout();
        return true;
    }
    QString error;
    if (!saveWholeFile(ctx().paths.layoutFile, bytes, &error)) {
        qCWarning(lcDisplay) << "layout not put back:" << error;
        emit m_model.saveFailed();
        return false;
    }
    rebuild();
    return true;
}

bool LayoutStore::SaveBox(int number) {
    BoxItem* b = m_model.box(number);
    return b && saveBoxes({b});
}

bool LayoutStore::saveBoxes(const std::vector<BoxItem*>& boxes) {
    // One write for every box given, as each box's own section update would give.
    if (boxes.empty())
        return true;
    std::vector<std::pair<LayoutBox, int>> sections;
    for (BoxItem* b : boxes)
        sections.emplace_back(toLayoutBox(*b, false), b->number);
    QString error;
    if (Layout_SaveBoxes(ctx().paths.layoutFile, sections, &error, m_model.fitter().madeForNow()))
        return true;
    qCWarning(lcDisplay) << "boxes not saved:" << error;
    emit m_model.saveFailed();
    return false;
}

} // namespace vodash
