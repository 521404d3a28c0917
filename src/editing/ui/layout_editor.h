#pragma once

#include "core/scheduler.h"
#include "editing/layout_edits.h"
#include "editing/ui/editor_widgets.h"
#include "settings/colors.h"
#include "shell/roles.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QMouseEvent;
class QShortcut;

namespace vodash {

class Dashboard;
class ElementEditor;
class GenBox;
class Program;

// The layout editor: a mode of the main window in which the user selects a box, drags it (to
// another page or onto the strip as well), sizes it with the grips or the nudge buttons,
// arranges a page, deletes a box, and undoes or redoes what was done until the editor closes.
// While it is open the top toolbar covers the header, the nudge buttons cover the status band
// and "Select object" takes the remote-control strip's place.
class LayoutEditor final : public QObject, public EditorRole {
    Q_OBJECT
public:
    // The top toolbar's buttons (the numbers its handlers go by) and the editor's own additions.
    enum Top : int {
        TopCenter = 1,
        TopLineUp = 2,
        TopDel = 3,
        TopAdd = 4,
        TopGuide = 5,
        TopSnap = 6,
        TopEdit = 7,
        TopExit = 8,
        TopUndo = 9,
        TopRedo = 10,
        TopArrangement = 11,
    };
    enum Bottom : int {
        IncWidth = 1,
        DecWidth = 2,
        IncHeight = 3,
        DecHeight = 4,
        MoveUp = 5,
        MoveDown = 6,
        MoveLeft = 7,
        MoveRight = 8,
    };

    // panel: the window's content panel; header: the window header the top toolbar covers;
    // covered: whether something of the window lies over the editor (the file dialog), whose
    // keys they then are (the window calls updateKeys() when that changes).
    LayoutEditor(Program& program, Dashboard& dashboard, QWidget* panel, QWidget* header,
                 std::function<bool()> covered);
    ~LayoutEditor() override;

    void updateKeys();

    // A row of the general-data chooser was chosen: 0 opens the editor, or, with the editor
    // open, adds the picture box; 1 to 24 compose a new box for that channel.
    void Chooser_Choice(int row);

    bool Editor_Start();
    void Editor_Open();
    void Editor_Close();
    void Editor_TopButton(int n);
    void Editor_BottomButton(int n);
    void Editor_SelectNext();
    void Editor_Delete();
    // The element editor: a new box for a channel, or the selected box as it is.
    void ElementEdit_Open(int channel);
    void ElementEdit_Save();
    void ElementEdit_Leave();
    bool elementMode() const { return m_element != nullptr; }
    ElementEditor* elementEditor() const { return m_element.get(); }

    // The selection frame and the pointer. x, y: where the pointer holds the box, in the box.
    void DragDrop_Select(int number, QPoint at);
    void DragDrop_Move(QPoint global);
    void DragDrop_Drop();
    void DragDrop_Release();

    // EditorRole
    void Editor_Deferred() override; // stage 12: the editor closes
    void Editor_Answer() override;   // "Are you sure ?" answered Yes: the box goes
    bool Editor_IsOpen() const override { return m_editing; }

    bool dragging() const { return m_dragging; }
    SelectionFrame* selectionFrame() const { return m_frame; }
    int selected() const; // the selected box's number, -1 without
    EditorToolbar* topToolbar() const { return m_top; }
    EditorToolbar* bottomToolbar() const { return m_bottom; }
    WrapButton* selectButton() const { return m_select; }
    int selectTag() const { return m_selectTag; }
    const std::array<QPointer<GuideLine>, 4>& guides() const { return m_guides; }
    LayoutEdits& edits() { return m_edits; }
    bool pageTimerRunning() const { return m_pageTimer->isActive(); }

signals:
    void openedChanged(bool open);
    // The Add and Arrangement buttons ask for the general-data chooser and the page menu.
    void chooserWanted();
    void pageMenuWanted();
    // An element's colour is to be chosen (the selection list in its element-colour role): a
    // header, the colour now, and where the chosen colour goes.
    void colorWanted(const QString& header, Argb current, std::function<void(Argb)> chosen);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    GenBox* boxWidget(int number) const;
    GenBox* boxAt(QObject* watched) const;
    bool pointerPress(QObject* watched, QMouseEvent* e);
    bool pointerMove(QMouseEvent* e);
    bool pointerRelease(QMouseEvent* e);
    void startResize(int grip, QPoint global);
    void resizeTo(QPoint global);
    void finishResize();
    void setDragMode(bool on);
    void pageTick();
    void followBox();
    void setIcons();
    void setPicture(QToolButton* button, const char* name) const;
    void placeToolbars();
    void Guides_Show();
    void Guides_Hide();
    void Guides_Follow();
    std::vector<int> candidates() const;
    void nudge(int n);
    void keyNudge(int n);
    bool keysFree() const;
    void saveNudged();
    void withdrawQuestion();
    void undoRedo(bool undo);
    void updateUndoButtons();
    void Editor_ElementMode(int channel);
    QRect workRect() const;
    void elementTopButton(int n);

    Program& m_program;
    Dashboard& m_dash;
    QWidget* m_panel;
    QWidget* m_header;
    std::function<bool()> m_covered;
    LayoutEdits m_edits;
    bool m_editing = false;
    EditorToolbar* m_top = nullptr;
    EditorToolbar* m_bottom = nullptr;
    WrapButton* m_select = nullptr;
    int m_selectTag = -1;
    QPointer<SelectionFrame> m_frame;
    bool m_dragging = false;
    QPoint m_origin; // where the pointer holds the frame, in the frame
    int m_grip = 0;  // the grip being dragged, 0 for none
    QRect m_gripStart;
    QPoint m_gripPress;
    LayoutEdits::Before m_before; // where the box stood when the pointer took it
    int m_nudged = -1;            // the box nudges moved, saved when let go or after a pause
    bool m_moved = false;         // the pointer moved the frame since it took it
    QPoint m_pressAt;             // where the pointer took the frame, on the screen
    std::array<QPointer<GuideLine>, 4> m_guides{};
    std::unique_ptr<Timer> m_pageTimer;    // Timer_Pages
    std::unique_ptr<Timer> m_gestureTimer; // Timer_Gesture
    std::unique_ptr<Timer> m_longPress;
    std::unique_ptr<Timer> m_nudgeSave; // a pause after the nudge keys
    QPointer<GenBox> m_longBox;
    std::pair<quint64, QPoint> m_lastPress; // the last press seen: its time and place
    QPoint m_longAt;
    std::vector<QShortcut*> m_shortcuts;
    std::unique_ptr<ElementEditor> m_element;
    RoleSlot<EditorRole>::Provision m_provision;
};

} // namespace vodash
