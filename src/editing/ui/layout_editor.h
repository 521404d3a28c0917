#pragma once

#include "editing/box_handling.h"
#include "editing/box_moves.h"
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
    // The nudge buttons, numbered as the editor's hand takes them.
    enum Bottom : int {
        IncWidth = BoxHandling::IncWidth,
        DecWidth = BoxHandling::DecWidth,
        IncHeight = BoxHandling::IncHeight,
        DecHeight = BoxHandling::DecHeight,
        MoveUp = BoxHandling::MoveUp,
        MoveDown = BoxHandling::MoveDown,
        MoveLeft = BoxHandling::MoveLeft,
        MoveRight = BoxHandling::MoveRight,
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

    // EditorRole
    void Editor_Deferred() override; // stage 12: the editor closes
    void Editor_Answer() override;   // "Are you sure ?" answered Yes: the box goes
    bool Editor_IsOpen() const override { return m_hand.isOpen(); }

    // What the user does with the boxes: selection, drags, grips, nudges, undo.
    BoxHandling& hand() { return m_hand; }
    bool dragging() const { return m_hand.dragging(); }
    SelectionFrame* selectionFrame() const { return m_frame; }
    int selected() const { return m_hand.selected(); } // the selected box's number, -1 without
    EditorToolbar* topToolbar() const { return m_top; }
    EditorToolbar* bottomToolbar() const { return m_bottom; }
    WrapButton* selectButton() const { return m_select; }
    int selectTag() const { return m_hand.selectTag(); }
    const std::array<QPointer<GuideLine>, 4>& guides() const { return m_guides; }
    LayoutEdits& edits() { return m_edits; }
    bool pageTimerRunning() const { return m_hand.pageTimerRunning(); }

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
    // The selection frame shows what the hand decided: a new frame, the frame following its
    // box (or the pointer), no frame.
    void showFrame(int number);
    void followFrame();
    void hideFrame();
    void setIcons();
    void setPicture(QToolButton* button, const char* name) const;
    void placeToolbars();
    void Guides_Show();
    void Guides_Hide();
    void Guides_Follow();
    void nudge(int n);
    void keyNudge(int n);
    void elementNudge(int n);
    bool keysFree() const;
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
    DisplayBoxMoves m_boxes;
    BoxHandling m_hand;
    EditorToolbar* m_top = nullptr;
    EditorToolbar* m_bottom = nullptr;
    WrapButton* m_select = nullptr;
    QPointer<SelectionFrame> m_frame;
    std::array<QPointer<GuideLine>, 4> m_guides{};
    std::vector<QShortcut*> m_shortcuts;
    std::unique_ptr<ElementEditor> m_element;
    RoleSlot<EditorRole>::Provision m_provision;
};

} // namespace vodash
