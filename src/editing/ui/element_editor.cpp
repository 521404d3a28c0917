#include "editing/ui/element_editor.h"

#include "data/channels.h"
#include "display/element_kinds.h"
#include "display/ui/dashboard.h"
#include "display/ui/element_paint.h"
#include "display/ui/elements.h"
#include "editing/frame_grip.h"
#include "editing/ui/editor_widgets.h"
#include "settings/contrast.h"
#include "settings/ui/style.h"
#include "shell/program.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace vodash {

namespace {

// The palette: the element types a box can hold, and their captions' keys.
struct PaletteEntry {
    // This number names the palette button and is what create() receives; the preview switches on
    // the same numbers.
    int type;
    const char* key;
};
constexpr PaletteEntry kGeneral[] = {
    {1, "EDT_Long_Name"},      {2, "EDT_Short_Name"},    {3, "EDT_Current_Data"},
    {4, "EDT_Min_Data"},       {5, "EDT_Max_Data"},      {6, "Averaging"},
    {7, "EDT_Bar_Horizontal"}, {8, "EDT_Bar_Vertical"},  {9, "EDT_Rect_Horizontal"},
    {10, "EDT_Rect_Vertical"}, {11, "EDT_Oscilloscope"}, {12, "EDT_Optimal_Mode"},
};
constexpr PaletteEntry kScope[] = {
    {30, "EDT_Osc_Diagram"}, {31, "EDT_Osc_Line"},    {32, "EDT_Osc_Scale"}, {33, "EDT_Osc_Btn"},
    {34, "EDT_Osc_Expand"},  {35, "EDT_Osc_Squeeze"}, {36, "EDT_Osc_Track"}, {37, "EDT_Osc_Start"},
    {38, "EDT_Osc_Load"},    {39, "EDT_Osc_Show"},
};
// The channel whose boxes get the kScope palette; other channels get kGeneral.
constexpr int kOscilloscope = 25;
constexpr const char* kButtonLook =
    "QToolButton { border: 1px solid palette(mid); border-radius: 3px; margin: 1px; }";
// The least width and height in pixels that nudge() leaves; drags pass the same limit to
// FrameGrip::resized.
constexpr int kMinimumFrame = 4;

} // namespace

// ---------------------------------------------------------------------------------------------
// The preview

CompositionPreview::CompositionPreview(QWidget* parent, Program& program)
    : QWidget(parent), m_program(program) {
    setObjectName(QStringLiteral("Preview"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Only the pointer is kept, so the composition must outlive its use here. The editor calls sync()
// after replacing m_c, which hands over the new one before the next paint.
void CompositionPreview::show(const ElementComposition* c) {
    m_c = c;
    update();
}

// Readings get fixed samples, as the preview shows no live data. Types without a case of their own
// use their kind's fixed caption, then its translated caption, and otherwise an empty text.
QString CompositionPreview::textOf(int type, int channel) const {
    const ChannelTextContext ctx{m_program.lang(), false, m_program.Device.Config.Cut_Off_Flags};
    Language& lang = m_program.lang();
    switch (type) {
    case 1:
        return GEN_LongCaption(channel, ctx);
    case 2:
        return GEN_ShortCaption(channel, ctx);
    case 3:
    case 4:
    case 5:
        return QStringLiteral("0.00");
    case 14:
        return lang.Lang_Text(QStringLiteral("Diesel"));
    case 15:
        return QStringLiteral("100 %");
    case 17:
        return QStringLiteral("0 l");
    default:
        break;
    }
    const ElementKind& k = elementKind(type);
    if (k.fixedCaption)
        return QString::fromLatin1(k.fixedCaption);
    if (k.captionKey)
        return lang.Lang_Text(QString::fromLatin1(k.captionKey));
    return {};
}

void CompositionPreview::paintEvent(QPaintEvent*) {
    if (!m_c)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ground = palette().color(QPalette::Window);
    p.fillRect(rect(), ground.darker(115));
    p.setPen(QPen(palette().color(QPalette::Mid), 1));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const Argb accent = palette().color(QPalette::Highlight).rgba();
    const QFont base = programFont(m_program.settings().sts());
    const auto& frames = m_c->frames();
    for (size_t i = 1; i < frames.size(); ++i) {
        const ComposedFrame& f = frames[i];
        const QRect r = f.rect;
        if (r.width() <= 0 || r.height() <= 0)
            continue;
        // Texts read on the preview's ground whatever colour was chosen, as on the pages.
        const QColor color = QColor::fromRgba(elementKind(f.type).registry == Registry::Images ||
                                                      f.type == 7 || f.type == 8
                                                  ? f.color
                                                  : readableOn(f.color, ground.darker(115).rgba()));
        p.save();
        p.translate(r.topLeft());
        const QSize size = r.size();
        const ElementKind& kind = elementKind(f.type);
        const QString text = textOf(f.type, m_c->channel());
        if (kind.registry == Registry::Texts) {
            QFont font = base;
            font.setPointSize(std::max(1, bestFontSize(base, text, size, 60)));
            p.setFont(font);
            p.setPen(color);
            p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter | Qt::TextWordWrap, text);
        } else if (kind.registry == Registry::Buttons) {
            p.setPen(QPen(color, 1));
            p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 3, 3);
            QFont font = base;
            font.setPointSize(std::max(1, fitFontSize(base, text, size - QSize(6, 4), 40)));
            p.setFont(font);
            p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, text);
        } else if (kind.registry == Registry::Bars || f.type == 36) {
            p.setPen(QPen(QColor::fromRgba(accent), 1));
            p.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
            const bool vertical = f.type == 8;
            QRect fill(QPoint(1, 1), size - QSize(2, 2));
            if (vertical)
                fill.setTop(fill.top() + fill.height() / 2);
            else
                fill.setWidth(fill.width() / 2);
            p.fillRect(fill, color);
        } else {
            switch (f.type) {
            case 9:
            case 10: {
                PeakBar bar;
                bar.length = (f.type == 9 ? size.width() : size.height()) / 2.0;
                paintPeakBar(p, size, f.type, f.color, bar, colors::Red, accent);
                break;
            }
            case 11:
                paintTrend(p, size, nullptr, f.color, true, accent);
                break;
            case 12:
                paintRangeBar(p, size, std::nullopt, RangeColours{}, accent);
                break;
            case 16: {
                FuelColumns columns;
                columns.diesel =
                    QRectF(2, size.height() / 2.0, size.width() / 2.0 - 3, size.height() / 2.0 - 2);
                columns.gas = QRectF(size.width() / 2.0 + 1, size.height() / 4.0,
                                     size.width() / 2.0 - 3, size.height() * 0.75 - 2);
                paintFuelMix(p, size, columns, colors::Yellow, colors::Lime, accent);
                break;
            }
            case 31:
                p.setPen(QPen(color, 2));
                p.drawLine(size.width() / 2, 0, size.width() / 2, size.height());
                break;
            case 0:
                p.drawPixmap(QRect(QPoint(0, 0), size),
                             loadPicture(size, m_program.paths().logoPicture));
                break;
            default: // the diagram and the scales: an empty frame
                p.setPen(QPen(QColor::fromRgba(accent), 1));
                p.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
                break;
            }
        }
        p.restore();
    }
}

// ---------------------------------------------------------------------------------------------
// The editor

ElementEditor::ElementEditor(Program& program, Dashboard& dashboard, QWidget* panel, QRect area)
    : m_program(program), m_dash(dashboard), m_panel(panel) {
    // The other widgets are children or grandchildren of m_work, so its deletion in the destructor
    // removes them too.
    m_work = new QWidget(panel);
    m_work->setObjectName(QStringLiteral("EDT_Work"));
    m_work->setAutoFillBackground(true);
    m_column = new QWidget(m_work);
    m_column->setObjectName(QStringLiteral("EDT_Palette"));
    // Words alone would read as labels: the palette's buttons are drawn as buttons in every
    // style.
    m_column->setStyleSheet(kButtonLook);
    m_upper = new QWidget(m_work);
    m_upper->setObjectName(QStringLiteral("EDT_Upper"));
    m_area = new QWidget(m_work);
    m_area->setObjectName(QStringLiteral("EDT_Area"));
    m_preview = new CompositionPreview(m_upper, program);
    // This needs the column and both areas to exist already. With no palette and no composition
    // yet, it sets only their geometry.
    place(area);
    m_work->show();
    m_work->raise();
}

ElementEditor::~ElementEditor() {
    delete m_work;
}

QSize ElementEditor::centreArea() const {
    return m_upper->size();
}

// Lays out the palette column at the left, with the preview's room above the work area to its
// right. It runs on construction and after each palette change, and brings an open composition
// along.
void ElementEditor::place(QRect area) {
    m_work->setGeometry(area);
    constexpr int kHeader = 44;
    const int column = 2 * kHeader;
    // The inner max keeps the upper bound from falling below 0, as std::clamp requires. A panel
    // 732 high and an area 644 high give (732 - 132) / 2 = 300 for the preview's room and 344 for
    // the work area.
    const int spacer =
        std::clamp((m_panel->height() - 3 * kHeader) / 2, 0, std::max(0, area.height() - kHeader));
    m_column->setGeometry(0, 0, column, area.height());
    m_upper->setGeometry(column, 0, area.width() - column, spacer);
    m_area->setGeometry(column, spacer, area.width() - column, area.height() - spacer);
    const int n = int(m_palette.size());
    for (int i = 0; i < n; ++i) {
        // Both ends come from the same formula, so rounding leaves no gaps. With height 100 and 12
        // buttons the tops are 0, 8, 16 and 25, and the third button is 9 high.
        const int top = area.height() * i / n;
        m_palette[size_t(i)]->setGeometry(0, top, column, area.height() * (i + 1) / n - top);
    }
    if (m_c) {
        // Frame 0 stays in the middle of the room it has now.
        m_c->setRect(0, m_c->frames().front().rect, centreArea());
        sync();
    }
}

// Replaces the whole palette, so pointers from an earlier paletteButton() call are no longer valid
// afterwards.
void ElementEditor::buildPalette(int channel) {
    qDeleteAll(m_palette);
    m_palette.clear();
    auto add = [&](const PaletteEntry& e) {
        auto* b = new WrapButton(m_column);
        b->setObjectName(QStringLiteral("OBJ_Create%1").arg(e.type));
        b->setCaption(m_program.lang().Lang_Text(QString::fromLatin1(e.key)));
        // The optimal range is known for the controller's own readings only.
        if (e.type == 12)
            b->setEnabled(channel < 15);
        const int type = e.type;
        connect(b, &QToolButton::clicked, this, [this, type] { create(type); });
        // A child added to a parent that is already visible stays hidden until it is shown.
        b->show();
        m_palette.push_back(b);
    };
    if (channel == kOscilloscope)
        for (const PaletteEntry& e : kScope)
            add(e);
    else
        for (const PaletteEntry& e : kGeneral)
            add(e);
    // The area is unchanged; the call is there to give the new buttons their places.
    place(m_work->geometry());
}

// Looks the button up by the object name that buildPalette() gave it, so a type outside the
// current palette gives nullptr.
WrapButton* ElementEditor::paletteButton(int type) const {
    const QString name = QStringLiteral("OBJ_Create%1").arg(type);
    for (WrapButton* b : m_palette)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

void ElementEditor::openChannel(int channel) {
    const int page = m_dash.pages().shownPage() + 1;
    buildPalette(channel);
    m_c = std::make_unique<ElementComposition>(ElementComposition::forChannel(
        channel, page, m_program.settings().sts().FNT_Color, centreArea()));
    m_selectTag = 0;
    sync();
}

// An unknown box number leaves the palette and the open composition as they were.
void ElementEditor::openBox(int number) {
    const DisplayModel& model = m_dash.pages().model();
    const BoxItem* box = model.box(number);
    if (!box)
        return;
    buildPalette(box->channel);
    std::vector<const ElementItem*> elements;
    // References that the model cannot resolve are left out, so the composition receives no null
    // elements.
    for (const ElementRef& r : box->elements)
        if (const ElementItem* e = model.element(r))
            elements.push_back(e);
    // These defaults stand if no oscilloscope record belongs to the box. If several do, the last
    // one counts.
    ComposedScope scope;
    for (const OSC_Record& osc : model.oscilloscopes().records())
        if (osc.Box == number) {
            scope.expand = osc.Exp;
            scope.view = osc.View;
            scope.range = osc.Range;
        }
    m_c = std::make_unique<ElementComposition>(
        ElementComposition::forBox(*box, elements, scope, m_area->size(), centreArea()));
    m_selectTag = 0;
    sync();
}

QWidget* ElementEditor::frameWidget(int n) const {
    return n >= 0 && size_t(n) < m_frames.size() ? m_frames[size_t(n)].data() : nullptr;
}

// Call this after each change to m_c. Widgets are matched to frames by index alone, so existing
// ones are reused and only the surplus is deleted or the shortfall created.
void ElementEditor::sync() {
    if (!m_c)
        return;
    const auto& frames = m_c->frames();
    // One frame widget per composed frame: frame 0 in the work area, the others inside it.
    while (m_frames.size() > frames.size()) {
        delete m_frames.back().data();
        m_frames.pop_back();
    }
    while (m_frames.size() < frames.size()) {
        const int n = int(m_frames.size());
        // Frame 0 is made first and becomes the parent of the later ones, which makes their
        // rectangles relative to the box.
        auto* f = new SelectionFrame(n == 0 ? m_area : m_frames.front().data(), n);
        f->setObjectName(QStringLiteral("OBJ_Frame%1").arg(n));
        // Presses and drags are handled in eventFilter() here, not in the frame widget.
        f->installEventFilter(this);
        f->show();
        m_frames.push_back(f);
    }
    for (size_t i = 0; i < frames.size(); ++i) {
        SelectionFrame* f = m_frames[i];
        f->setGeometry(frames[i].rect);
        f->setRed(int(i) == m_c->selected());
        // Raising in order puts higher numbers on top, and all of the frames above the guides.
        f->raise();
    }
    m_preview->setGeometry(frames.front().rect);
    m_preview->show(m_c.get());
    followGuides();
}

void ElementEditor::setGuides(bool on) {
    m_guidesOn = on;
    followGuides();
}

void ElementEditor::followGuides() {
    const int n = m_c ? m_c->selected() : -1;
    if (!m_guidesOn || n < 1 || m_frames.empty()) {
        for (auto& g : m_guides)
            delete g.data();
        m_guides.clear();
        return;
    }
    QWidget* box = m_frames.front();
    if (m_guides.empty())
        for (int i = 0; i < 4; ++i) {
            auto* g = new GuideLine(box, QColor::fromRgba(m_program.settings().sts().FNT_Color));
            g->lower();
            g->show();
            m_guides.emplace_back(g);
        }
    const QRect r = m_c->frames()[size_t(n)].rect;
    m_guides[0]->setGeometry(r.left(), 0, 1, box->height());
    m_guides[1]->setGeometry(r.right(), 0, 1, box->height());
    m_guides[2]->setGeometry(0, r.top(), box->width(), 1);
    m_guides[3]->setGeometry(0, r.bottom(), box->width(), 1);
}

void ElementEditor::create(int type) {
    if (!m_c)
        return;
    m_c->create(type, m_program.settings().sts().FNT_Color);
    sync();
}

void ElementEditor::select(int n) {
    if (!m_c || n < 0 || size_t(n) >= m_c->frames().size())
        return;
    m_c->select(n);
    // The tag remembers the last frame chosen here, so that selectNext() has a place to go on from
    // even after remove() or clear().
    m_selectTag = n;
    sync();
    // Sent after sync(), so receivers find the widgets already up to date.
    emit selectionChanged(n);
}

void ElementEditor::selectNext() {
    if (!m_c)
        return;
    int next = m_selectTag + 1;
    // Stepping past the end goes round to the box itself: with four frames, 3 is followed by 0.
    if (next >= int(m_c->frames().size()))
        next = 0;
    select(next);
}

void ElementEditor::remove() {
    // Frame 0 is the box and cannot be removed by this command. The -1 sent below reports that no
    // frame is selected.
    if (!m_c || m_c->selected() < 1)
        return;
    m_c->remove(m_c->selected());
    sync();
    emit selectionChanged(-1);
}

void ElementEditor::clear() {
    if (!m_c)
        return;
    m_c->clear();
    sync();
    emit selectionChanged(-1);
}

void ElementEditor::setColor(Argb color) {
    if (!m_c || m_c->selected() < 1)
        return;
    m_c->setColor(m_c->selected(), color);
    sync();
}

void ElementEditor::align() {
    // Frame 0 alone leaves nothing to arrange, so at least one element is needed.
    if (!m_c || m_c->frames().size() < 2)
        return;
    m_c->align(centreArea());
    m_selectTag = 0;
    sync();
    emit selectionChanged(-1);
}

void ElementEditor::stack() {
    if (!m_c || m_c->frames().size() < 2)
        return;
    m_c->stack(centreArea());
    m_selectTag = 0;
    sync();
    emit selectionChanged(-1);
}

// Resizes or moves the selected frame by one step. The box itself can be resized this way but not
// moved.
void ElementEditor::nudge(bool size, bool horizontal, int step) {
    if (!m_c)
        return;
    const int n = m_c->selected();
    if (n < 0 || (!size && n < 1))
        return;
    QRect r = m_c->frames()[size_t(n)].rect;
    if (size) {
        // The limit stops the shrinking: a width of 6 with a step of -5 becomes 4, not 1.
        if (horizontal)
            r.setWidth(std::max(kMinimumFrame, r.width() + step));
        else
            r.setHeight(std::max(kMinimumFrame, r.height() + step));
    } else {
        r.translate(horizontal ? step : 0, horizontal ? 0 : step);
    }
    m_c->setRect(n, r, centreArea());
    sync();
}

// Returns false without touching `why` if nothing is open; otherwise the result and `why` are left
// to SaveComposition().
bool ElementEditor::save(QString* why) {
    if (!m_c)
        return false;
    DisplayModel& model = m_dash.pages().model();
    // An edited box stays where it stood; a new one lands where its frame is in the work area.
    QPoint at = m_c->frames().front().rect.topLeft();
    if (const BoxItem* b = model.box(m_c->editedBox()))
        at = b->geometry.topLeft();
    return model.layouts().SaveComposition(*m_c, at, why);
}

// Turns mouse work on the frame widgets into selections and drags. Returning false passes the
// event on to the frame, which is how hovering still reaches its mouseMoveEvent() and sets the
// pointer's shape.
bool ElementEditor::eventFilter(QObject* watched, QEvent* e) {
    auto* frame = qobject_cast<SelectionFrame*>(watched);
    if (!frame || !m_c)
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press, so without this case a quick second
    // press could not start a drag.
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::LeftButton)
            return false;
        const int n = frame->number();
        select(n);
        m_held = n;
        m_grip = frame->gripAt(me->position().toPoint());
        m_start = m_c->frames()[size_t(n)].rect;
        // Global coordinates are needed because the frame moves under the pointer during the drag,
        // which would shift local ones.
        m_press = me->globalPosition().toPoint();
        return true;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        // The held number is checked again because the composition may have fewer frames than at
        // the press.
        if (m_held < 0 || size_t(m_held) >= m_c->frames().size() ||
            !(me->buttons() & Qt::LeftButton))
            return false;
        // The offset is taken from the press and applied to the starting rectangle, so steps do
        // not add up. A press at (200, 100) and a pointer now at (212, 97) give (12, -3), moving a
        // frame from (10, 10) to (22, 7).
        const QPoint d = me->globalPosition().toPoint() - m_press;
        const QRect r =
            m_grip ? FrameGrip::resized(m_start, m_grip, d, kMinimumFrame) : m_start.translated(d);
        m_c->setRect(m_held, r, centreArea());
        sync();
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (m_held < 0)
            return false;
        // Ends the drag; until the next press, moves go to the frame again.
        m_held = -1;
        m_grip = 0;
        return true;
    default:
        return false;
    }
}

} // namespace vodash
