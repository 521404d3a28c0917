#pragma once

#include "link/frame_engine.h"
#include "protocol/commands.h"
#include "protocol/general_decode.h"
#include "protocol/rc_queue.h"
#include "protocol/script_runner.h"
#include "protocol/temperature_table.h"

namespace vodash {

class ConversationHost;
struct DeviceState;

// The whole conversation with the controller: frames, scripts, commands and decoding, wired
// together. The link lifecycle opens a transport and calls Connect_Start; everything else
// follows from the answers and the timers.
class Conversation final : public FrameHost {
public:
    Conversation(Scheduler& scheduler, const ProgramFlags& flags, SettingsStore& settings,
                 DeviceState& device, ConversationHost& host, const QString& temperatureFile);
    ~Conversation() override;

    void Connect_Start(Transport* transport);
    // The link stops: no timer of the conversation runs any more.
    void stop();

    FrameEngine& engine() { return m_engine; }
    ScriptRunner& script() { return m_script; }
    RcQueue& queue() { return m_queue; }
    Commands& commands() { return m_commands; }
    GeneralDecoder& decoder() { return m_decoder; }
    TemperatureTable& temperatures() { return m_temperatures; }

    // FrameHost
    void Answer_Dispatch(quint8 command) override;
    void Script_Stop_Set() override;
    void Script_Back(int n) override;
    void Link_Stop() override;
    void Link_Start() override;
    void Link_Interrupted_Show() override;
    void Event_Add(Stage stage, int delayMs) override;
    void ComPort_Error() override;
    void Exchange_Progress(int value) override;

private:
    bool condition(int value, bool* known) const;

    DeviceState& m_device;
    ConversationHost& m_host;
    RcQueue m_queue;
    ScriptRunner m_script;
    FrameEngine m_engine;
    TemperatureTable m_temperatures;
    GeneralDecoder m_decoder;
    Commands m_commands;
};

} // namespace vodash
