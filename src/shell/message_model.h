#pragma once

#include "core/scheduler.h"
#include "core/stages.h"
#include "settings/colors.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace vodash {

class Program;

enum MsgButton : int { MsgOK = 1, MsgYes = 2, MsgNo = 3, MsgCancel = 4, MsgSet = 5 };

// What a message kind fixes: its countdown (in 100 ms ticks, 0 for none) and its buttons.
struct MessageKindInfo {
    int ticks = 0;
    std::vector<int> buttons;
};
MessageKindInfo messageKindInfo(int kind);

// The message overlay's state and rules. The widget paints it and forwards button presses.
class MessageModel : public QObject {
    Q_OBJECT
public:
    explicit MessageModel(Program& program);
    ~MessageModel() override;

    // isKey: text is a key of the language table; otherwise it is shown as it stands.
    void MSG_Show(bool isKey, MsgKind kind, const QString& text, Argb color);
    void MSG_Close();
    // Stage 3: removes the message whose end or answer queued it, and no other.
    void MSG_CloseQueued();
    void MSG_Tick();
    void MSG_Button(int button);
    // Esc while the message is shown: a question is dismissed unanswered (what it asks about is
    // not done), a report with OK is taken as read; the question about a recording waits for
    // its Yes or No. True when Esc was for the message, so nothing under it reacts.
    bool MSG_Escape();

    MsgKind MSG_Kind() const { return m_kind; }
    bool visible() const { return m_kind != MsgKind::None; }
    QString text() const { return m_text; }
    Argb color() const { return m_color; }
    int countdownMax() const { return m_max; }
    int countdownValue() const { return m_value; }
    const std::vector<int>& buttons() const { return m_buttons; }
    QString buttonText(int button) const;
    bool countdownRunning() const { return m_timer && m_timer->isActive(); }

signals:
    void shown();
    void closed();
    void countdownChanged(int value);
    // A button of a message of this kind was pressed (after the answer's own action).
    void answered(vodash::MsgKind kind, int button);

private:
    void expired();
    void queueRemoval();

    Program& m_program;
    MsgKind m_kind = MsgKind::None;
    QString m_text;
    Argb m_color = 0;
    int m_max = 0;
    int m_value = 0;
    std::vector<int> m_buttons;
    std::unique_ptr<Timer> m_timer;
    quint64 m_serial = 0;       // counts the messages shown
    quint64 m_removeSerial = 0; // the message stage 3 is queued for
};

} // namespace vodash
