#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vodash {

class Program;

// Paints the message model inside the main window: text, countdown bar and buttons.
class MessageOverlay : public QFrame {
    Q_OBJECT
public:
    MessageOverlay(Program& program, QWidget* parent);
    void place(); // centred in the parent, sized by the kind's rules

    QLabel* label() const { return m_label; }
    QProgressBar* bar() const { return m_bar; }
    QPushButton* button(int index) const { return index == 0 ? m_button1 : m_button2; }

private:
    void rebuild();

    Program& m_program;
    QFrame* m_inner;
    QLabel* m_label;
    QProgressBar* m_bar;
    QPushButton* m_button1;
    QPushButton* m_button2;
};

} // namespace vodash
