/*
 * Takes the place of the shell in conversation tests: requests are kept as text or values in the
 * order they came, and the link requests also change the shared program flags as the conversation
 * expects. Link_Up and Link_Stop form a pair around Link_Active, while an interruption only marks
 * the link and shows a message. The flags are a reference to the caller's object, so a test and
 * the conversation see the same state.
 */
#pragma once

#include "core/program_flags.h"
#include "protocol/conversation.h"
#include "protocol/conversation_host.h"

#include <QString>

#include <functional>
#include <vector>

namespace vodash::test {

// The shell side of a conversation, for tests: records what the conversation asks of it and
// plays the link lifecycle's part in the flags.
class RecordingHost : public ConversationHost {
public:
    explicit RecordingHost(ProgramFlags& flags) : m_flags(flags) {}
    Conversation* conversation = nullptr;
    std::vector<QString> calls;
    std::vector<QString> messages; // "key kind"
    std::vector<QString> plain;
    std::vector<quint8> decodedStatus;
    int lastKind = 0;
    int progress = -1;
    bool stripExists = true;
    // Called where the recorder and the oscilloscope take an answer's values.
    std::function<void()> decoded;

    void Link_Up() override {
        m_flags.Link_Active = true;
        m_flags.Link_Interrupted = false;
        calls.push_back("Link_Up");
    }
    // The flags drop before the conversation is stopped, so it already finds the link inactive.
    // The entry is added last: whatever stopping it records stands ahead of "Link_Stop". Without a
    // conversation set, only the flags and the entry change.
    void Link_Stop() override {
        m_flags.Link_Active = false;
        m_flags.Reconnect_Pending = false;
        m_flags.Discovery_Pending = false;
        if (conversation)
            conversation->stop();
        calls.push_back("Link_Stop");
    }
    void Link_Start() override { calls.push_back("Link_Start"); }
    void Link_Interrupted() override {
        m_flags.Link_Interrupted = true;
        MSG_Show(QStringLiteral("MSG_Connect_Interrupt"), MsgKind::Interrupted, Msg_Error);
    }
    void Event_Add(Stage stage, int delay) override {
        calls.push_back(QString("Event_Add %1 %2").arg(int(stage)).arg(delay));
    }
    void MSG_Show(const QString& key, MsgKind kind, ColItem) override {
        messages.push_back(key + ' ' + QString::number(int(kind)));
        lastKind = int(kind);
    }
    // Looks at the latest message alone, so a later one of another kind turns the answer back to
    // false.
    bool closingMessageShown() const override { return lastKind == 20 || lastKind == 21; }
    void ComPort_Error() override { calls.push_back("ComPort_Error"); }
    void Exchange_Progress(int v) override { progress = v; }
    void Plain_Message(const QString& text) override { plain.push_back(text); }
    void IND_Identity() override { calls.push_back("IND_Identity"); }
    void Config_Changed() override { calls.push_back("Config_Changed"); }
    // The status is stored first, so the callback can already read it as the last element.
    void General_Decoded(quint8 status) override {
        decodedStatus.push_back(status);
        if (decoded)
            decoded();
    }
    bool RC_Strip_Exists() const override { return stripExists; }

private:
    ProgramFlags& m_flags;
};

} // namespace vodash::test
