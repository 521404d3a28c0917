#pragma once

#include "settings/ui/program_font_cache.h"
#include "shell/message_layout.h"
#include "shell/ui/step_bar.h"

#include <QFrame>

#include <utility>
#include <vector>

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
    // What the panel's size and the text's font size follow. The retries of a connection show
    // the same few messages again and again: each is fitted once.
    struct Fit {
        QSize client;
        QString text;
        QFont font; // at the starting size
        bool countdown = false;
        int buttons = 0;
        bool operator==(const Fit&) const = default;
    };
    struct Fitted {
        MessageLayout layout;
        int pointSize = 20;
    };
    static Fitted fit(const Fit& ask);

    Program& m_program;
    ProgramFontCache m_font;
    static constexpr size_t kFitsKept = 4;
    std::vector<std::pair<Fit, Fitted>> m_fits; // the latest first
    QFrame* m_inner;
    QLabel* m_label;
    StepBar* m_bar;
    QPushButton* m_button1;
    QPushButton* m_button2;
};

} // namespace vodash
