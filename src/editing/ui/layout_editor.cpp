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

// The nudge buttons' row: as high as the strip is when it holds no more than its own row.
constexpr int kToolbarHeight = 44;

// fromRgba keeps the alpha byte, which QColor's own constructor from a QRgb would drop: 0x80FF0000
// becomes red with alpha 128, not opaque red.
QColor qcolor(Argb c) {
    return QColor::fromRgba(c);
}

} // namespace

// m_hand is built from m_boxes and m_edits, so both must stay declared ahead of it in the class:
// members are constructed in declaration order, whatever the order written here.
LayoutEditor::LayoutEditor(Program& program, Dashboard& dashboard, QWidget* panel, QWidget* header,
                           std::function<bool()> covered)
    : m_program(program), m_dash(dashboard), m_panel(panel), m_header(header),
      m_covered(std::move(covered)), m_edits(dashboard.pages().model()),
      m_boxes(dashboard.pages().model(), dashboard.pages()),
      m_hand(m_boxes, m_edits, program.scheduler(), [&program] { return program.oscBusy(); }) {
    connect(&m_hand, &BoxHandling::openWanted, this, [this] { Editor_Start(); });
    connect(&m_hand, &BoxHandling::dragModeChanged, this,
            [this](bool on) { m_dash.dragMode = on; });
    // The hand never touches the widgets of the frame itself; these three signals are how its
    // decisions reach the screen.
    connect(&m_hand, &BoxHandling::frameShown, this, &LayoutEditor::showFrame);
    connect(&m_hand, &BoxHandling::frameChanged, this, &LayoutEditor::followFrame);
    connect(&m_hand, &BoxHandling::frameGone, this, &LayoutEditor::hideFrame);
    // A question on the window takes the keys as long as it is shown.
    connect(&program.messages(), &MessageModel::shown, this, [this] { updateKeys(); });
    connect(&program.messages(), &MessageModel::closed, this, [this] { updateKeys(); });
    // Connected for the life of this object, so it can fire while the editor is closed and no
    // toolbar exists; updateUndoButtons returns early then.
    connect(&m_edits.stack(), &QUndoStack::indexChanged, this, [this] { updateUndoButtons(); });

    // The keys of the editor, live only while it is open.
    QWidget* window = panel->window();
    // Each shortcut starts disabled and is switched with the others in updateKeys. The window owns
    // the shortcut, but the connection has this object as its context, so it ends with the editor
    // even if the window lives on.
    auto key = [&](const QKeySequence& seq, std::function<void()> run) {
        auto* sc = new QShortcut(seq, window);
        sc->setEnabled(false);
        connect(sc, &QShortcut::activated, this, std::move(run));
        m_shortcuts.push_back(sc);
    };
    key(QKeySequence::Undo, [this] { undoRedo(true); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { undoRedo(false); });
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] { undoRedo(false); });
    // Takes the toolbar button's path, so the key asks "Are you sure ?" as well, and deletes an
    // element rather than a box in element mode.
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

    // Installed on the application because a press on a box usually lands on one of its child
    // widgets. It stays installed while the editor is closed, so presses on boxes reach m_hand
    // then too.
    qApp->installEventFilter(this);
    m_provision = program.Roles.editor.provide(*this);
}

// The filter goes first, so that no event can reach members that are being destroyed.
LayoutEditor::~LayoutEditor() {
    qApp->removeEventFilter(this);
    m_provision = {};
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

bool LayoutEditor::Editor_Start() {
    // The hand was given this same condition in the constructor. True means "the editor is open",
    // also when it was open before the call; Chooser_Choice relies on that.
    if (m_program.oscBusy())
        return false;
    if (!m_hand.isOpen())
        Editor_Open();
    return true;
}

// Does not ask oscBusy, so callers that need the refusal go through Editor_Start. The hand is
// opened first because placeToolbars and updateKeys both depend on isOpen, and the three controls
// must exist before setIcons and placeToolbars use them.
void LayoutEditor::Editor_Open() {
    if (m_hand.isOpen())
        return;
    m_dash.band().IND_Hide();
    m_hand.open();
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
                m_hand.saveNudged();
        });
    }
    // Must precede setIcons, which restores the checked state: setChecked has no effect on a
    // button that is not checkable.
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
    setIcons();
    placeToolbars();
    m_top->show();
    m_bottom->show();
    m_select->show();
    updateKeys();
    updateUndoButtons();
    emit openedChanged(true);
}

// The name serves twice: as the picture's name and as the end of the language key, so "Save" needs
// a text under EDT_Tip_Save.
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
    snap->setChecked(m_program.settings().sts().GEN_Snap);
    m_top->button(TopGuide)->setChecked(m_program.settings().sts().GEN_Guide);
}

// Runs on opening, on a resize of the panel or the bottom area, and on entering and leaving
// element mode. Past the isOpen test it uses all three controls without checking them.
void LayoutEditor::placeToolbars() {
    if (!m_hand.isOpen())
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
    // The select button is as wide as the remote-control strip it replaces and sits at the right
    // end of the area. Without a strip it is 120 wide, so in an area 800 wide it starts at 680.
    const int w = m_dash.strip() ? m_dash.strip()->width() : 120;
    // The element editor is placed first, since the button's position is read from its panel. The
    // coordinates are relative to that panel, the button's parent in this mode: with a panel of
    // 800 by 500 and the work area at x 120, the button gets x 120, y 456, width 680 and height
    // 44.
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
    // With the element editor open, a close only steps back to the layout editor; a second call is
    // needed to close that.
    if (m_element) {
        ElementEdit_Leave();
        return;
    }
    if (!m_hand.isOpen())
        return;
    withdrawQuestion();
    m_hand.close();
    // Comes after the hand's close, because keysFree asks isOpen; earlier, the shortcuts would
    // stay enabled.
    updateKeys();
    // Deleted at once, so this must not run inside a click signal of one of these controls; Exit
    // queues the close for that reason. The pointers are cleared because workRect and
    // updateUndoButtons test m_top.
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

// An empty m_covered counts as "not covered".
bool LayoutEditor::keysFree() const {
    return m_hand.isOpen() && !m_program.messages().visible() && !(m_covered && m_covered());
}

void LayoutEditor::updateKeys() {
    // Disabled, a key goes on to what is over the editor (the name box of the file dialog).
    const bool on = keysFree();
    for (QShortcut* sc : m_shortcuts)
        sc->setEnabled(on);
}

// Nudges not yet saved are stored first, whatever the row leads to.
void LayoutEditor::Chooser_Choice(int row) {
    m_hand.saveNudged();
    if (!m_hand.isOpen()) {
        // With the editor closed, row 0 does no more than open it, while row 5 opens it and goes
        // on to compose a box for channel 5. If Editor_Start refuses, the choice is dropped.
        if (Editor_Start() && row > 0)
            ElementEdit_Open(row);
        return;
    }
    // A composition in progress is not replaced by a choice made meanwhile.
    if (m_element)
        return;
    m_hand.deselect();
    if (row > 0) {
        ElementEdit_Open(row);
        return;
    }
    QString why;
    if (!m_hand.addLogoBox(&why))
        m_program.MSG_Show(false, MsgKind::Error, why, m_program.color(Msg_Error));
}

void LayoutEditor::Editor_Deferred() {
    Editor_Close();
}

// Editor_Delete picks box or element by the mode at the time of the answer. That matches what was
// asked about because leaving either mode withdraws the question.
void LayoutEditor::Editor_Answer() {
    Editor_Delete();
}

// ---------------------------------------------------------------------------------------------
// The toolbars

void LayoutEditor::Editor_TopButton(int n) {
    if (!m_hand.isOpen())
        return;
    if (m_element) {
        elementTopButton(n);
        return;
    }
    m_hand.saveNudged(); // what the nudges did is in the file before anything else is done
    switch (n) {
    case TopCenter:
    case TopLineUp:
        m_hand.arrange(n == TopCenter ? 0 : 1);
        break;
    case TopDel:
        if (m_hand.selected() >= 0)
            m_program.MSG_Show(false, MsgKind::EditorQuestion,
                               m_program.lang().Lang_Text(QStringLiteral("MSG_Are_You_Sure")),
                               m_program.color(Msg_Warning));
        break;
    case TopAdd:
        emit chooserWanted();
        break;
    case TopGuide:
        m_program.settings().edit()->GEN_Guide = m_top->button(TopGuide)->isChecked();
        if (m_program.settings().sts().GEN_Guide && m_frame)
            Guides_Show();
        else
            Guides_Hide();
        break;
    case TopSnap:
        m_program.settings().edit()->GEN_Snap = m_top->button(TopSnap)->isChecked();
        break;
    case TopEdit:
        if (m_hand.selected() >= 0)
            ElementEdit_Open(-1);
        break;
    case TopExit:
        m_dash.pages().model().layouts().SaveLayout();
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
    if (m_element)
        elementNudge(n);
    else
        m_hand.nudge(n);
}

// Repeats the keysFree test, so a key has no effect even if its shortcut is still enabled from
// before a message or dialog came up.
void LayoutEditor::keyNudge(int n) {
    if (!keysFree())
        return;
    if (m_element)
        elementNudge(n);
    else
        m_hand.keyNudge(n);
}

// Splits a button number into what ElementEditor::nudge takes. The first test needs the four
// sizing buttons to be numbered before the four moving ones. MoveUp, for example, gives size
// false, horizontal false and step -1, as y grows downwards.
void LayoutEditor::elementNudge(int n) {
    const bool size = n <= DecHeight;
    const bool horizontal = n == IncWidth || n == DecWidth || n == MoveLeft || n == MoveRight;
    const int step = (n == IncWidth || n == IncHeight || n == MoveDown || n == MoveRight) ? 1 : -1;
    m_element->nudge(size, horizontal, step);
}

void LayoutEditor::Editor_SelectNext() {
    if (!m_hand.isOpen())
        return;
    if (m_element) {
        m_element->selectNext();
        return;
    }
    m_hand.selectNext();
}

void LayoutEditor::Editor_Delete() {
    if (m_element) {
        m_element->remove();
        return;
    }
    m_hand.deleteSelected();
}

// The undo stack holds layout edits, not the steps within a composition, so undoing in element
// mode would change the pages behind the work panel.
void LayoutEditor::undoRedo(bool undo) {
    if (m_element)
        return;
    m_hand.undoRedo(undo);
}

// Depends on m_element, so it has to be called after that pointer is set or reset.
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
    if (!m_hand.isOpen() || m_element)
        return;
    // A negative channel means "the selected box": its number is kept for openBox and its channel
    // is looked up. With no such box nothing opens. A channel of 0 or more leaves box at -1 and
    // starts a new box.
    const int box = channel < 0 ? selected() : -1;
    if (channel < 0) {
        const BoxItem* item = m_boxes.box(box);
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
    m_element->setGuides(m_program.settings().sts().GEN_Guide);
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
        m_program.settings().edit()->GEN_Guide = m_top->button(TopGuide)->isChecked();
        m_element->setGuides(m_program.settings().sts().GEN_Guide);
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
    // The store runs inside rebuild so that it is handled as one layout edit. When it fails, the
    // reason is shown and the element editor stays open with the composition intact.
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

// The select button is moved back before the reset, since a widget is destroyed along with its
// parent. The remaining calls follow the reset because they must find m_element empty to restore
// the layout editor's pictures, places and enabled buttons.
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

void LayoutEditor::showFrame(int number) {
    GenBox* box = boxWidget(number);
    if (!box)
        return;
    m_frame = new SelectionFrame(box->parentWidget(), number);
    m_frame->setGeometry(m_hand.frame());
    box->raise();
    m_frame->raise();
    m_frame->show();
    if (m_program.settings().sts().GEN_Guide)
        Guides_Show();
}

void LayoutEditor::followFrame() {
    if (!m_frame)
        return;
    GenBox* box = boxWidget(m_frame->number());
    if (!box)
        return;
    // The box stands where the hand has it: in the pointer's hand while dragged, else where
    // the model has it.
    const QRect r = m_hand.frame();
    if (box->geometry() != r)
        box->setGeometry(r);
    if (m_frame->parentWidget() != box->parentWidget()) {
        m_frame->setParent(box->parentWidget());
        m_frame->show();
        if (m_program.settings().sts().GEN_Guide && m_hand.isOpen())
            Guides_Show();
    }
    m_frame->setGeometry(r);
    box->raise();
    m_frame->raise();
    Guides_Follow();
}

void LayoutEditor::hideFrame() {
    Guides_Hide();
    if (!m_frame)
        return;
    SelectionFrame* f = m_frame;
    // Cleared before the widget is hidden, so that whatever runs from here on finds no frame.
    // deleteLater is used because the frame may still be in the middle of handling an event.
    m_frame = nullptr;
    f->hide();
    f->deleteLater();
}

// ---------------------------------------------------------------------------------------------
// Guide lines

void LayoutEditor::Guides_Show() {
    Guides_Hide();
    if (!m_frame)
        return;
    const QColor c = qcolor(m_program.settings().sts().FNT_Color);
    for (auto& g : m_guides) {
        g = new GuideLine(m_frame->parentWidget(), c);
        g->lower();
        g->show();
    }
    Guides_Follow();
}

void LayoutEditor::Guides_Hide() {
    for (auto& g : m_guides) {
        // The QPointer is already null if the line was destroyed with its page, and deleting null
        // does nothing.
        delete g.data();
        g = nullptr;
    }
}

void LayoutEditor::Guides_Follow() {
    // The four lines are created and removed together, so the first one stands for all.
    if (!m_frame || !m_guides[0])
        return;
    const QRect r = m_frame->geometry();
    const QSize tabs = m_dash.places().tabs->size();
    // The lines cover the outermost pixels of the frame, since right() is left + width - 1: a
    // frame at x 100 and 50 wide gets lines at 100 and 149.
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

// Returning true keeps the event from the widget it was meant for, so the hand's answer decides
// whether a box's own controls see the pointer.
bool LayoutEditor::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends a double-click in place of the second press; without this case that press would be
    // missed.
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
    // Tested before the boxes, as the frame lies over its box but is not inside it. The grip is
    // found in the frame's own coordinates, while the hand also gets the point in the parent's,
    // the ones the frame's geometry uses.
    if (m_frame && watched == m_frame)
        return m_hand.pressFrame(m_frame->gripAt(e->position().toPoint()), global,
                                 m_frame->parentWidget()->mapFromGlobal(global));
    GenBox* box = boxAt(watched);
    if (!box)
        return false;
    // The second argument tells a press on the box's own surface from one on a widget inside it.
    return m_hand.pressBox(box->number(), watched == box, e->timestamp(), global,
                           box->mapFromGlobal(global),
                           qApp->styleHints()->mousePressAndHoldInterval());
}

// Not tied to the widget under the pointer, so a drag goes on when it leaves the box. Global
// positions are used because local ones would shift as the dragged box itself moves.
bool LayoutEditor::pointerMove(QMouseEvent* e) {
    const QPoint global = e->globalPosition().toPoint();
    const QPoint inPlace = m_frame ? m_frame->parentWidget()->mapFromGlobal(global) : global;
    return m_hand.pointerMove(global, inPlace, e->buttons() & Qt::LeftButton);
}

bool LayoutEditor::pointerRelease(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return false;
    return m_hand.pointerRelease();
}

} // namespace vodash
