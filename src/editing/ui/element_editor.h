#pragma once

#include "display/element_composition.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace vodash {

class Dashboard;
class Program;
class SelectionFrame;
class WrapButton;

// What a composed element looks like, drawn in its frame's place above the frames: captions and
// readings as text, bars half full, pictures with made-up values.
class CompositionPreview : public QWidget {
    Q_OBJECT
public:
    CompositionPreview(QWidget* parent, Program& program);
    void show(const ElementComposition* c);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString textOf(int type, int channel) const;
    Program& m_program;
    const ElementComposition* m_c = nullptr;
};

// The element editor: the inside of one box composed on a work panel over the pages. A palette
// of element types on the left; above, the preview; below, the frames: frame 0 the box, the
// others its elements, moved and sized with the pointer, the grips or the nudge buttons.
class ElementEditor : public QObject {
    Q_OBJECT
public:
    // area: the room the work panel takes in `panel`.
    ElementEditor(Program& program, Dashboard& dashboard, QWidget* panel, QRect area);
    ~ElementEditor() override;

    // A new box for a channel, meant for the page shown.
    void openChannel(int channel);
    // The box `number` as it is.
    void openBox(int number);

    void place(QRect area);
    void create(int type);
    void select(int n);
    void selectNext(); // Select object: the next frame, frame 0 after the last
    void remove();     // the selected element frame
    void clear();
    void setColor(Argb color);
    void align();
    void stack();
    // frame (0 and up) sized, or moved (1 and up), by the nudge buttons: step -1 or +1.
    void nudge(bool size, bool horizontal, int step);
    // Stores the composition and builds the boxes anew; false, with the reason, when it could
    // not be stored.
    bool save(QString* why);

    const ElementComposition& composition() const { return *m_c; }
    QWidget* workPanel() const { return m_work; }
    QWidget* upperArea() const { return m_upper; }
    QWidget* workArea() const { return m_area; }
    QWidget* frameWidget(int n) const;
    CompositionPreview* preview() const { return m_preview; }
    WrapButton* paletteButton(int type) const;
    int selectTag() const { return m_selectTag; }
    // Guide lines along the selected element frame's edges, across frame 0.
    void setGuides(bool on);
    bool guidesShown() const { return !m_guides.empty(); }

signals:
    void selectionChanged(int n);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildPalette(int channel);
    void sync();
    void followGuides();
    QSize centreArea() const;

    Program& m_program;
    Dashboard& m_dash;
    QWidget* m_panel;
    QWidget* m_work = nullptr;
    QWidget* m_column = nullptr;
    QWidget* m_upper = nullptr;
    QWidget* m_area = nullptr;
    CompositionPreview* m_preview = nullptr;
    std::vector<WrapButton*> m_palette;
    std::vector<QPointer<SelectionFrame>> m_frames;
    std::vector<QPointer<QWidget>> m_guides;
    bool m_guidesOn = false;
    std::unique_ptr<ElementComposition> m_c;
    int m_selectTag = 0;
    // The pointer on a frame.
    int m_held = -1;
    int m_grip = 0;
    QRect m_start;
    QPoint m_press;
};

} // namespace vodash
