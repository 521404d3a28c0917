#include "protocol/conversation.h"

#include "features/device_state.h"
#include "protocol/conversation_host.h"

namespace vodash {

Conversation::Conversation(Scheduler& scheduler, const ProgramFlags& flags, SettingsStore& settings,
                           DeviceState& device, ConversationHost& host,
                           const QString& temperatureFile)
    : m_device(device), m_host(host),
      m_script(m_queue, ScriptRunner::Hooks{
                            [this](int code) { return m_commands.Request_Build(code); },
                            [this](int value, bool* known) { return condition(value, known); },
                            [this](const QString& text) { m_host.Plain_Message(text); },
                            [this] { m_engine.Answer_Wait = false; },
                        }),
      m_engine(scheduler, flags, *this),
      m_temperatures(scheduler, temperatureFile,
                     [this](const QString& text) { m_host.Plain_Message(text); }),
      m_decoder{device, settings, flags, m_temperatures},
      m_commands(m_engine, device, m_script, host, flags, settings, m_decoder) {}

Conversation::~Conversation() {
    m_engine.stopTimers();
}

void Conversation::Connect_Start(Transport* transport) {
    m_engine.setTransport(transport);
    m_script.Connect_Start();
}

void Conversation::stop() {
    m_engine.stopTimers();
}

// A false result makes the runner skip elements by the operand after the condition. In command 8's
// script, a false 201 at element 1 with operand 4 goes on at element 6, past 53, 21 and 23.
bool Conversation::condition(int value, bool* known) const {
    *known = true;
    switch (value) {
    case 201:
        return m_device.Config.GLS_Type != 5;
    case 202:
        return m_device.GLS_State == 16 || m_device.GLS_State == 64;
    case 203:
        return !(m_device.Config.Switch_byte_3 & 64);
    default:
        *known = false;
        return true;
    }
}

void Conversation::Answer_Dispatch(quint8 command) {
    m_commands.Answer_Dispatch(command);
}
void Conversation::Script_Stop_Set() {
    m_script.Script_Stop = true;
}
void Conversation::Script_Back(int n) {
    m_script.Script_Back(n);
}
void Conversation::Link_Stop() {
    m_host.Link_Stop();
}
void Conversation::Link_Start() {
    m_host.Link_Start();
}
void Conversation::Link_Interrupted_Show() {
    m_host.Link_Interrupted();
}
void Conversation::Event_Add(Stage stage, int delayMs) {
    m_host.Event_Add(stage, delayMs);
}
void Conversation::ComPort_Error() {
    m_host.ComPort_Error();
}
void Conversation::Exchange_Progress(int value) {
    m_host.Exchange_Progress(value);
}

} // namespace vodash
