#include "editing/ui/layout_editor.h"

#include "data/channels.h"
#include "display/ui/dashboard.h"
#include "display/ui/elements.h"
#include "display/ui/rc_strip_widget.h"
#include "editing/ui/editor_icons.h"
#include "editing/ui/editor_widgets.h"
#include "editing/ui/element_editor.h"
#include "shell/program.h"

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QShortcut>
#include <QStyleHints>
#include <QTabWidget>

#include <algorithm>

namespace vodash {

namespace {

// How far a held pointer may wander before the hold no longer counts as a long press.
constexpr int kLongPressSlack = 10;
// The nudge buttons' row: as high as the strip is when it holds no more than its own row.
constexpr int kToolbarHeight = 44;
// The smallest box the grips make.
constexpr int kMinimumBox = 4;
// Nudges by the keys are written once the keys have rested this long (a held key repeats
// faster), as the buttons' are when let go.
constexpr int kNudgePauseMs = 500;

QColor qcolor(Argb c) {
    return QColor::fromRgba(c);
}

} // namespace

LayoutEditor::LayoutEditor(Program& program, Dashboard& dashboard, QWidget* panel, QWidget* header,
                           std::function<bool()> covered)
    : m_program(program), m_dash(dashboard), m_panel(panel), m_header(header),
      m_covered(std::move(covered)), m_edits(dashboard.pages().model()) {
    Scheduler& s = program.scheduler();
    m_pageTimer = s.createTimer([this] { pageTick(); });
    m_gestureTimer = s.createTimer([this] { setDragMode(false); }, true);
    m_longPress = s.createTimer(
        [this] {
            m_longPress->stop();
            if (m_longBox && !m_editing)
                Editor_Start();
            m_longBox = nullptr;
        },
        true);
    m_nudgeSave = s.createTimer([this] { saveNudged(); }, true);

    DisplayModel& model = dashboard.pages().model();
    // The frame stays with its box wherever the model puts it (a drop, an undo, a new window
    // size); a layout built anew has no box to select.
    connect(&model, &DisplayModel::boxGeometryChanged, this, [this] { followBox(); });
    connect(&model, &DisplayModel::boxPageChanged, this, [this] { followBox(); });
    connect(&model, &DisplayModel::cleared, this, [this] {
        // The boxes go: a nudge not yet written belongs to a box that is no more.
        m_nudged = -1;
        m_nudgeSave->stop();
        m_dragging = false;
        m_grip = 0;
        DragDrop_Release();
    });
    // A question on the window takes the keys as long as it is shown.
    connect(&program.messages(), &MessageModel::shown, this, [this] { updateKeys(); });
    connect(&program.messages(), &MessageModel::closed, this, [this] { updateKeys(); });
    connect(&m_edits.stack(), &QUndoStack::indexChanged, this, [this] { updateUndoButtons(); });

    // The keys of the editor, live only while it is open.
    QWidget* window = panel->window();
    auto key = [&](const QKeySequence& seq, std::function<void()> run) {
        auto* sc = new QShortcut(seq, window);
        sc->setEnabled(false);
        connect(sc, &QShortcut::activated, this, std::move(run));
        m_shortcuts.push_back(sc);
    };
    key(QKeySequence::Undo, [this] { undoRedo(true); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { undoRedo(false); });
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] { undoRedo(false); });
    key(QKeySequence::Delete, [this] { Editor_TopButton(TopDel); });
    key(QKeySequence(Qt::Key_Tab), [this] { Editor_SelectNext(); });
    key(QKeySequence(Qt::Key_Left), [this] { keyNudge(MoveLeft); });
    key(QKeySequence(Qt::Key_Right), [this] { keyNudge(MoveRight); });
    key(QKeySequence(Qt::Key_Up), [this] { keyNudge(MoveUp); });
    key(QKeySequence(Qt::Key_Down), [this] { keyNudge(MoveDown); });
    key(QKeySequence(Qt::SHIFT | Qt::Key_Right), [this] { keyNudge(IncWidth); });
    key(QKeySequence(Qt::SHIFT | Qt::Key_Left), [this] { keyNudge(DecWidth); });
    key(QKeySequence(Qt::SHIFT | Qt::Key_Down), [this] { keyNudge(IncHeight); });
    key(QKeySequence(Qt::SHIFT | Qt::Key_Up), [this] { keyNudge(DecHeight); });

    qApp->installEventFilter(this);
    m_provision = program.Roles.editor.provide(*this);
}

LayoutEditor::~LayoutEditor() {
    qApp->removeEventFilter(this);
    m_provision = {};
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

bool LayoutEditor::Editor_Start() {
    if (m_program.oscBusy())
        return false;
    if (!m_editing)
        Editor_Open();
    return true;
}

void LayoutEditor::Editor_Open() {
    if (m_editing)
        return;
    m_dash.band().IND_Hide();
    m_editing = true;
    m_edits.clear(); // what was done while the editor was closed is no step of this session
    m_dash.RC_FreeSplitter();

    m_top = new EditorToolbar(m_panel, QStringLiteral("EDT_BtnTop"),
                              {TopCenter, TopLineUp, TopDel, TopAdd, TopGuide, TopSnap, TopEdit,
                               TopUndo, TopRedo, TopArrangement, TopExit},
                              false);
    m_bottom = new EditorToolbar(
        m_panel, QStringLiteral("EDT_BtnBot"),
        {IncWidth, DecWidth, IncHeight, DecHeight, MoveUp, MoveDown, MoveLeft, MoveRight}, true);
    connect(m_top, &EditorToolbar::clicked, this, &LayoutEditor::Editor_TopButton);
    connect(m_bottom, &EditorToolbar::clicked, this, &LayoutEditor::Editor_BottomButton);
    // A box moved by the nudge buttons is saved when the button is let go, not at every repeat.
    // (A repeating button is still down at each repeat's release.)
    for (int n : m_bottom->order()) {
        QToolButton* b = m_bottom->button(n);
        connect(b, &QToolButton::released, this, [this, b] {
            if (!b->isDown())
                saveNudged();
        });
    }
    m_top->button(TopGuide)->setCheckable(true);

    m_header->hide();
    if (RcStripWidget* strip = m_dash.strip())
        strip->hide();

    m_select = new WrapButton(m_dash.places().bottom);
    m_select->setObjectName(QStringLiteral("EDT_BtnSel"));
    m_select->setStyleSheet(QStringLiteral(
        "QToolButton { border: 1px solid palette(mid); border-radius: 3px; margin: 2px; }"));
    m_select->setCaption(m_program.lang().Lang_Text(QStringLiteral("Select_Object")));
    connect(m_select, &QToolButton::clicked, this, &LayoutEditor::Editor_SelectNext);
    m_selectTag = -1;
    setIcons();
    placeToolbars();
    m_top->show();
    m_bottom->show();
    m_select->show();
    updateKeys();
    updateUndoButtons();
    emit openedChanged(true);
}

void LayoutEditor::setPicture(QToolButton* b, const char* name) const {
    b->setIcon(editorIcon(m_program.paths().picturesFolder, QString::fromLatin1(name),
                          m_panel->palette().color(QPalette::ButtonText)));
    // The icon's name is the program's; the user reads what the button does.
    b->setToolTip(m_program.lang().Lang_Text(QStringLiteral("EDT_Tip_") + QLatin1String(name)));
}

void LayoutEditor::setIcons() {
    auto icon = [this](QToolButton* b, const char* name) { setPicture(b, name); };
    const std::array<const char*, 12> top{"",     "Center", "LineUp", "Del",
                                          "Add",  "Guide",  "Snap",   "Edit",
                                          "Exit", "Undo",   "Redo",   "Arrangement"};
    for (int n : m_top->order())
        icon(m_top->button(n), top[size_t(n)]);
    const std::array<const char*, 9> bottom{"",   "Inc_H", "Dec_H", "Inc_W", "Dec_W",
                                            "Up", "Down",  "Left",  "Right"};
    for (int n : m_bottom->order())
        icon(m_bottom->button(n), bottom[size_t(n)]);
    QToolButton* snap = m_top->button(TopSnap);
    snap->setCheckable(true);
    snap->setChecked(m_program.STS.GEN_Snap);
    m_top->button(TopGuide)->setChecked(m_program.STS.GEN_Guide);
}

void LayoutEditor::placeToolbars() {
    if (!m_editing)
        return;
    // The top toolbar lies where the header is (its room is kept while it is hidden); the
    // nudge buttons lie over the status band's row at the foot of the window, so the pages keep
    // their size and no box is rescaled by opening the editor.
    // (Worked out from the panel: a hidden header and strip are not placed by the layout.)
    const QRect inside = m_panel->rect().marginsRemoved(
        m_panel->layout() ? m_panel->layout()->contentsMargins() : QMargins());
    m_top->setGeometry(inside.left(), inside.top(), inside.width(), m_header->height());
    const int h = kToolbarHeight;
    m_bottom->setGeometry(0, m_panel->height() - h, m_panel->width(), h);
    m_top->raise();
    m_bottom->raise();
    QWidget* strip = m_dash.places().bottom;
    const int w = m_dash.strip() ? m_dash.strip()->width() : 120;
    if (m_element) {
        m_element->place(workRect());
        const QRect work = m_element->workPanel()->rect();
        const int column = m_element->workArea()->x();
        m_select->setGeometry(column, work.height() - kToolbarHeight, work.width() - column,
                              kToolbarHeight);
    } else {
        m_select->setGeometry(strip->width() - w, 0, w, strip->height());
    }
    m_select->raise();
}

void LayoutEditor::Editor_Close() {
    if (m_element) {
        ElementEdit_Leave();
        return;
    }
    if (!m_editing)
        return;
    withdrawQuestion();
    m_editing = false;
    DragDrop_Release();
    m_edits.clear();
    updateKeys();
    delete m_top;
    delete m_bottom;
    delete m_select;
    m_top = nullptr;
    m_bottom = nullptr;
    m_select = nullptr;
    if (RcStripWidget* strip = m_dash.strip())
        strip->show();
    m_header->show();
    emit openedChanged(false);
}

bool LayoutEditor::keysFree() const {
    return m_editing && !m_program.messages().visible() && !(m_covered && m_covered());
}

void LayoutEditor::updateKeys() {
    // Disabled, a key goes on to what is over the editor (the name box of the file dialog).
    const bool on = keysFree();
    for (QShortcut* sc : m_shortcuts)
        sc->setEnabled(on);
}

void LayoutEditor::Chooser_Choice(int row) {
    saveNudged();
    if (!m_editing) {
        if (Editor_Start() && row > 0)
            ElementEdit_Open(row);
        return;
    }
    if (m_element)
        return;
    DragDrop_Release();
    if (row > 0) {
        ElementEdit_Open(row);
        return;
    }
    QString why;
    const bool added = m_edits.rebuild(tr("Add the picture box"), [&] {
        return m_dash.pages().model().layouts().AddLogoBox(&why);
    });
    if (!added)
        m_program.MSG_Show(false, MsgKind::Error, why, m_program.color(Msg_Error));
}

void LayoutEditor::Editor_Deferred() {
    Editor_Close();
}

void LayoutEditor::Editor_Answer() {
    Editor_Delete();
}

// ---------------------------------------------------------------------------------------------
// The toolbars

void LayoutEditor::Editor_TopButton(int n) {
    if (!m_editing)
        return;
    if (m_element) {
        elementTopButton(n);
        return;
    }
    saveNudged(); // what the nudges did is in the file before anything else is done
    DisplayModel& model = m_dash.pages().model();
    switch (n) {
    case TopCenter:
    case TopLineUp: {
        DragDrop_Release();
        const LayoutEdits::Before before = m_edits.beforeAll();
        model.fitter().Align_Command(n == TopCenter ? 0 : 1);
        m_edits.commit(before, n == TopCenter ? tr("Center") : tr("Line up"));
        break;
    }
    case TopDel:
        if (m_frame)
            m_program.MSG_Show(false, MsgKind::EditorQuestion,
                               m_program.lang().Lang_Text(QStringLiteral("MSG_Are_You_Sure")),
                               m_program.color(Msg_Warning));
        break;
    case TopAdd:
        emit chooserWanted();
        break;
    case TopGuide:
        m_program.STS.GEN_Guide = m_top->button(TopGuide)->isChecked();
        if (m_program.STS.GEN_Guide && m_frame)
            Guides_Show();
        else
            Guides_Hide();
        break;
    case TopSnap:
        m_program.STS.GEN_Snap = m_top->button(TopSnap)->isChecked();
        break;
    case TopEdit:
        if (m_frame)
            ElementEdit_Open(-1);
        break;
    case TopExit:
        model.layouts().SaveLayout();
        m_program.Event_Add(Stage::EditorDeferred, 100);
        break;
    case TopUndo:
        undoRedo(true);
        break;
    case TopRedo:
        undoRedo(false);
        break;
    case TopArrangement:
        emit pageMenuWanted();
        break;
    default:
        break;
    }
}

void LayoutEditor::Editor_BottomButton(int n) {
    nudge(n);
}

void LayoutEditor::nudge(int n) {
    if (m_element) {
        const bool size = n <= DecHeight;
        const bool horizontal = n == IncWidth || n == DecWidth || n == MoveLeft || n == MoveRight;
        const int step =
            (n == IncWidth || n == IncHeight || n == MoveDown || n == MoveRight) ? 1 : -1;
        m_element->nudge(size, horizontal, step);
        return;
    }
    if (!m_editing || !m_frame || m_dragging || m_grip)
        return;
    const int number = m_frame->number();
    DisplayModel& model = m_dash.pages().model();
    const BoxItem* item = model.box(number);
    if (!item)
        return;
    const LayoutEdits::Before before = m_edits.before(number);
    QRect r = item->geometry;
    switch (n) {
    case IncWidth:
        r.setWidth(r.width() + 1);
        break;
    case DecWidth:
        r.setWidth(std::max(kMinimumBox, r.width() - 1));
        break;
    case IncHeight:
        r.setHeight(r.height() + 1);
        break;
    case DecHeight:
        r.setHeight(std::max(kMinimumBox, r.height() - 1));
        break;
    case MoveUp:
        r.translate(0, -1);
        break;
    case MoveDown:
        r.translate(0, 1);
        break;
    case MoveLeft:
        r.translate(-1, 0);
        break;
    case MoveRight:
        r.translate(1, 0);
        break;
    default:
        return;
    }
    if (n >= MoveUp) {
        r = model.fitter().clampFrame(number, r, false);
        // Pushed past the page's edge, the box starts on its way to the next place.
        if (model.fitter().frameLeftPlace(number, r.translated(n == MoveRight ? 1 : 0, 0)) &&
            !m_pageTimer->isActive())
            m_pageTimer->start(1000);
    }
    if (m_nudged >= 0 && m_nudged != number)
        saveNudged();
    model.fitter().moveBoxToPage(number, item->page(), r);
    m_nudged = number;
    m_edits.commit(before, tr("Nudge"), LayoutEdits::Kind::Nudge);
    // A later change (the page timer handing the box over) starts from here.
    m_before = m_edits.before(number);
}

void LayoutEditor::keyNudge(int n) {
    if (!keysFree())
        return;
    nudge(n);
    if (m_nudged >= 0)
        m_nudgeSave->start(kNudgePauseMs);
}

void LayoutEditor::saveNudged() {
    m_nudgeSave->stop();
    const int number = std::exchange(m_nudged, -1);
    if (number >= 0)
        m_dash.pages().model().layouts().SaveBox(number);
}

void LayoutEditor::Editor_SelectNext() {
    if (!m_editing)
        return;
    if (m_element) {
        m_element->selectNext();
        return;
    }
    const std::vector<int> list = candidates();
    if (list.empty())
        return;
    ++m_selectTag;
    if (m_selectTag >= int(list.size()) || m_selectTag < 0)
        m_selectTag = 0;
    DragDrop_Select(list[size_t(m_selectTag)], QPoint(1, 1));
    m_dragging = false;
    setDragMode(false);
}

std::vector<int> LayoutEditor::candidates() const {
    std::vector<int> out;
    const int page = m_dash.pages().shownPage() + 1;
    for (const auto& b : m_dash.pages().model().boxes())
        if (b && (b->page() == 0 || b->page() == page))
            out.push_back(b->number);
    return out;
}

void LayoutEditor::Editor_Delete() {
    if (m_element) {
        m_element->remove();
        return;
    }
    if (!m_frame)
        return;
    const int number = m_frame->number();
    DragDrop_Release();
    // The sections close up and the pages are built anew.
    m_edits.rebuild(tr("Delete"),
                    [&] { return m_dash.pages().model().layouts().DeleteSelectedBox(number); });
}

void LayoutEditor::undoRedo(bool undo) {
    if (!m_editing || m_element || m_dragging || m_grip)
        return;
    saveNudged();
    if (undo)
        m_edits.undo();
    else
        m_edits.redo();
    followBox();
}

void LayoutEditor::updateUndoButtons() {
    if (!m_top)
        return;
    m_top->button(TopUndo)->setEnabled(!m_element && m_edits.canUndo());
    m_top->button(TopRedo)->setEnabled(!m_element && m_edits.canRedo());
    m_top->button(TopArrangement)->setEnabled(!m_element);
}

// ---------------------------------------------------------------------------------------------
// The element editor

QRect LayoutEditor::workRect() const {
    // Between the toolbars, over the pages and the strip.
    const int top = m_top ? m_top->geometry().bottom() + 1 : 0;
    return QRect(0, top, m_panel->width(), m_panel->height() - kToolbarHeight - top);
}

void LayoutEditor::ElementEdit_Open(int channel) {
    if (!m_editing || m_element)
        return;
    const int box = channel < 0 ? selected() : -1;
    if (channel < 0) {
        const BoxItem* item = m_dash.pages().model().box(box);
        if (!item)
            return;
        channel = item->channel;
    }
    Editor_ElementMode(channel);
    if (box >= 0)
        m_element->openBox(box);
    else
        m_element->openChannel(channel);
}

void LayoutEditor::Editor_ElementMode(int channel) {
    Q_UNUSED(channel);
    Guides_Hide();
    m_element = std::make_unique<ElementEditor>(m_program, m_dash, m_panel, workRect());
    m_element->setGuides(m_program.STS.GEN_Guide);
    for (auto [n, name] : {std::pair{TopAdd, "Clear"}, {TopSnap, "Color"}, {TopEdit, "Save"}})
        setPicture(m_top->button(n), name);
    m_top->button(TopSnap)->setCheckable(false);
    // Select object goes to the foot of the work area, beside the palette.
    m_select->setParent(m_element->workPanel());
    placeToolbars();
    m_select->show();
    updateUndoButtons();
}

void LayoutEditor::elementTopButton(int n) {
    switch (n) {
    case TopCenter:
        m_element->align();
        break;
    case TopLineUp:
        m_element->stack();
        break;
    case TopDel:
        if (m_element->composition().selected() >= 1)
            m_program.MSG_Show(false, MsgKind::EditorQuestion,
                               m_program.lang().Lang_Text(QStringLiteral("MSG_Are_You_Sure")),
                               m_program.color(Msg_Warning));
        break;
    case TopAdd:
        m_element->clear();
        break;
    case TopGuide:
        m_program.STS.GEN_Guide = m_top->button(TopGuide)->isChecked();
        m_element->setGuides(m_program.STS.GEN_Guide);
        break;
    case TopSnap: {
        const ElementComposition& c = m_element->composition();
        const int n = c.selected();
        if (n < 1)
            break;
        const ChannelTextContext ctx{m_program.lang(), false,
                                     m_program.Device.Config.Cut_Off_Flags};
        QPointer<ElementEditor> element = m_element.get();
        emit colorWanted(GEN_LongCaption(c.channel(), ctx), c.frames()[size_t(n)].color,
                         [element](Argb color) {
                             if (element)
                                 element->setColor(color);
                         });
        break;
    }
    case TopEdit:
        ElementEdit_Save();
        break;
    case TopExit:
        ElementEdit_Leave();
        break;
    default:
        break;
    }
}

void LayoutEditor::ElementEdit_Save() {
    if (!m_element)
        return;
    QString why;
    const bool saved = m_edits.rebuild(tr("Compose a box"), [&] { return m_element->save(&why); });
    if (!saved) {
        m_program.MSG_Show(false, MsgKind::Error, why, m_program.color(Msg_Error));
        return;
    }
    ElementEdit_Leave();
}

void LayoutEditor::withdrawQuestion() {
    // "Are you sure ?" asks about what the editor shows: once that is gone, so is the question,
    // or its Yes would act on whatever is selected then.
    if (m_program.messages().MSG_Kind() == MsgKind::EditorQuestion)
        m_program.messages().MSG_Close();
}

void LayoutEditor::ElementEdit_Leave() {
    if (!m_element)
        return;
    withdrawQuestion();
    m_select->setParent(m_dash.places().bottom);
    m_element.reset();
    setIcons();
    placeToolbars();
    m_select->show();
    updateUndoButtons();
}

// ---------------------------------------------------------------------------------------------
// The selection frame

GenBox* LayoutEditor::boxWidget(int number) const {
    const auto& boxes = m_dash.pages().GEN_Boxes;
    return number >= 0 && size_t(number) < boxes.size() ? boxes[size_t(number)] : nullptr;
}

int LayoutEditor::selected() const {
    return m_frame ? m_frame->number() : -1;
}

void LayoutEditor::setDragMode(bool on) {
    m_dash.dragMode = on;
    if (on)
        m_gestureTimer->stop();
}

void LayoutEditor::DragDrop_Select(int number, QPoint at) {
    if (m_program.oscBusy())
        return;
    GenBox* box = boxWidget(number);
    if (!box)
        return;
    m_origin = at;
    DragDrop_Release();
    m_dragging = true;
    m_moved = false;
    m_pressAt = box->mapToGlobal(at);
    setDragMode(true);
    m_frame = new SelectionFrame(box->parentWidget(), number);
    m_frame->setGeometry(box->geometry());
    box->raise();
    m_frame->raise();
    m_frame->show();
    m_before = m_edits.before(number);
    if (!m_editing && Editor_Start()) {
        const std::vector<int> list = candidates();
        const auto it = std::find(list.begin(), list.end(), number);
        m_selectTag = it == list.end() ? -1 : int(it - list.begin());
    }
    if (m_program.STS.GEN_Guide)
        Guides_Show();
}

void LayoutEditor::DragDrop_Move(QPoint global) {
    if (!m_frame)
        return;
    const int number = m_frame->number();
    DisplayModel& model = m_dash.pages().model();
    if (global == m_pressAt && !m_moved)
        return; // not moved yet: a click changes nothing
    m_moved = true;
    QRect r = m_frame->geometry();
    r.translate(m_frame->mapFromGlobal(global) - m_origin);
    if (model.fitter().frameLeftPlace(number, r) && !m_pageTimer->isActive())
        m_pageTimer->start(1000);
    r = model.fitter().clampFrame(number, r, m_pageTimer->isActive());
    m_frame->setGeometry(r);
    if (GenBox* box = boxWidget(number))
        box->setGeometry(r);
    Guides_Follow();
}

void LayoutEditor::DragDrop_Drop() {
    m_dragging = false;
    m_pageTimer->stop();
    m_gestureTimer->start(1000);
    if (!m_frame)
        return;
    if (!std::exchange(m_moved, false)) {
        followBox(); // a click: the box stays as it is, unsnapped
        return;
    }
    const int number = m_frame->number();
    m_dash.pages().model().fitter().dropBox(number, m_frame->pos());
    m_edits.commit(m_before, tr("Move"));
    m_before = m_edits.before(number);
    followBox(); // the model's place, also when the drop put it back where it was
}

void LayoutEditor::DragDrop_Release() {
    saveNudged();
    Guides_Hide();
    if (!m_frame)
        return;
    SelectionFrame* f = m_frame;
    m_frame = nullptr;
    f->hide();
    f->deleteLater();
}

void LayoutEditor::pageTick() {
    if (!m_frame) {
        m_pageTimer->stop();
        return;
    }
    const int number = m_frame->number();
    DisplayModel& model = m_dash.pages().model();
    const HandOver::Kind kind = model.fitter().pageHandOver(number, m_frame->geometry());
    switch (kind) {
    case HandOver::None:
        return;
    case HandOver::ToStrip:
        // On the strip the drag goes on; the timer waits for the frame to leave it again.
        m_pageTimer->stop();
        followBox();
        return;
    default:
        // Let go on the new page: the user takes the box again to go on.
        m_pageTimer->stop();
        m_dragging = false;
        m_gestureTimer->start(1000);
        m_edits.commit(m_before, tr("Move to another page"));
        m_before = m_edits.before(number);
        followBox();
        return;
    }
}

void LayoutEditor::followBox() {
    if (!m_frame)
        return;
    GenBox* box = boxWidget(m_frame->number());
    if (!box) {
        DragDrop_Release();
        return;
    }
    // Out of the pointer's hand the box is shown where the model has it: a drop the snap sent
    // back to where it was changes nothing in the model, but not so the dragged view.
    const BoxItem* item = m_dash.pages().model().box(m_frame->number());
    if (!m_dragging && item && box->pos() != item->geometry.topLeft())
        box->move(item->geometry.topLeft());
    if (m_frame->parentWidget() != box->parentWidget()) {
        m_frame->setParent(box->parentWidget());
        m_frame->show();
        if (m_program.STS.GEN_Guide && m_editing)
            Guides_Show();
    }
    m_frame->setGeometry(box->geometry());
    box->raise();
    m_frame->raise();
    Guides_Follow();
}

void LayoutEditor::startResize(int grip, QPoint global) {
    m_grip = grip;
    m_gripStart = m_frame->geometry();
    m_gripPress = global;
    m_before = m_edits.before(m_frame->number());
    setDragMode(true);
}

void LayoutEditor::resizeTo(QPoint global) {
    const int number = m_frame->number();
    DisplayModel& model = m_dash.pages().model();
    const BoxItem* item = model.box(number);
    if (!item)
        return;
    QRect r = SelectionFrame::resized(m_gripStart, m_grip, global - m_gripPress, kMinimumBox);
    r = model.fitter().clampFrame(number, r, false);
    model.fitter().moveBoxToPage(number, item->page(), r);
}

void LayoutEditor::finishResize() {
    m_grip = 0;
    m_gestureTimer->start(1000);
    if (!m_frame)
        return;
    const int number = m_frame->number();
    m_dash.pages().model().layouts().SaveBox(number);
    m_edits.commit(m_before, tr("Resize"));
    m_before = m_edits.before(number);
}

// ---------------------------------------------------------------------------------------------
// Guide lines

void LayoutEditor::Guides_Show() {
    Guides_Hide();
    if (!m_frame)
        return;
    const QColor c = qcolor(m_program.STS.FNT_Color);
    for (auto& g : m_guides) {
        g = new GuideLine(m_frame->parentWidget(), c);
        g->lower();
        g->show();
    }
    Guides_Follow();
}

void LayoutEditor::Guides_Hide() {
    for (auto& g : m_guides) {
        delete g.data();
        g = nullptr;
    }
}

void LayoutEditor::Guides_Follow() {
    if (!m_frame || !m_guides[0])
        return;
    const QRect r = m_frame->geometry();
    const QSize tabs = m_dash.places().tabs->size();
    m_guides[0]->setGeometry(r.left(), 0, 1, tabs.height());
    m_guides[1]->setGeometry(r.right(), 0, 1, tabs.height());
    m_guides[2]->setGeometry(0, r.top(), tabs.width(), 1);
    m_guides[3]->setGeometry(0, r.bottom(), tabs.width(), 1);
}

// ---------------------------------------------------------------------------------------------
// The pointer

GenBox* LayoutEditor::boxAt(QObject* watched) const {
    for (auto* w = qobject_cast<QWidget*>(watched); w; w = w->parentWidget()) {
        if (auto* box = qobject_cast<GenBox*>(w))
            return box;
        if (w == m_panel)
            break;
    }
    return nullptr;
}

bool LayoutEditor::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return pointerPress(watched, static_cast<QMouseEvent*>(e));
    case QEvent::MouseMove:
        return pointerMove(static_cast<QMouseEvent*>(e));
    case QEvent::MouseButtonRelease:
        return pointerRelease(static_cast<QMouseEvent*>(e));
    case QEvent::Resize:
        if (watched == m_panel || watched == m_dash.places().bottom)
            placeToolbars();
        return false;
    default:
        return false;
    }
}

bool LayoutEditor::pointerPress(QObject* watched, QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return false;
    const QPoint global = e->globalPosition().toPoint();
    if (m_frame && watched == m_frame) {
        const int grip = m_frame->gripAt(e->position().toPoint());
        if (grip) {
            startResize(grip, global);
        } else {
            saveNudged();
            // From the same point the moves are measured from, so that no rounding of a
            // pointer between pixels moves the box.
            m_origin = m_frame->mapFromGlobal(global);
            m_dragging = true;
            m_moved = false;
            m_pressAt = global;
            setDragMode(true);
            m_before = m_edits.before(m_frame->number());
        }
        return true;
    }
    GenBox* box = boxAt(watched);
    if (!box)
        return false;
    // A press an element leaves unhandled reaches its box next: it is the same press.
    const bool again = e->timestamp() == m_lastPress.first && global == m_lastPress.second;
    m_lastPress = {e->timestamp(), global};
    if (again)
        return false;
    if (watched == box || m_editing) {
        DragDrop_Select(box->number(), box->mapFromGlobal(global));
        return true;
    }
    // On an element while the editor is closed: the element works as always; held long
    // enough, the editor opens.
    m_longBox = box;
    m_longAt = global;
    m_longPress->start(qApp->styleHints()->mousePressAndHoldInterval());
    return false;
}

bool LayoutEditor::pointerMove(QMouseEvent* e) {
    const QPoint global = e->globalPosition().toPoint();
    if (m_longBox && (global - m_longAt).manhattanLength() > kLongPressSlack) {
        m_longPress->stop();
        m_longBox = nullptr;
    }
    if (m_grip && m_frame) {
        resizeTo(global);
        return true;
    }
    if (m_dragging && (e->buttons() & Qt::LeftButton)) {
        DragDrop_Move(global);
        return true;
    }
    return false;
}

bool LayoutEditor::pointerRelease(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return false;
    m_longPress->stop();
    m_longBox = nullptr;
    if (m_grip) {
        finishResize();
        return true;
    }
    if (m_dragging) {
        DragDrop_Drop();
        return true;
    }
    return false;
}

} // namespace vodash
