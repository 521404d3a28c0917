#pragma once

#include <QtGlobal>

namespace vodash {

class ConversationHost;
class FrameEngine;
class ScriptRunner;
struct DeviceState;
struct GeneralDecoder;
struct ProgramFlags;
class SettingsStore;

// The meaning of every request the program sends and of every answer it accepts.
class Commands {
public:
    Commands(FrameEngine& engine, DeviceState& device, ScriptRunner& script, ConversationHost& host,
             const ProgramFlags& flags, SettingsStore& settings, GeneralDecoder& decoder);

    // Script codes 10..199: builds a request (and hands it to the frame engine) or runs an
    // action. False for a code that is neither.
    bool Request_Build(int code);
    // A valid answer is in the engine's receive buffer: store what it carries, go on.
    void Answer_Dispatch(quint8 command);

    // Firmware number of a version text "d.dd" ("4.31" gives 431); 0 when it is not one.
    static quint16 firmwareNumber(const QString& version);
    // Signed-magnitude word: bit 15 is the sign.
    static qint32 signedMagnitude(quint16 word);

private:
    void request(quint8 command, quint8 p1, quint8 p2, int expectedData);
    void identityAnswer(const quint8* a);
    void carNumberAnswer(const quint8* a);
    void configAnswer(const quint8* a);

    FrameEngine& m_engine;
    DeviceState& m_d;
    ScriptRunner& m_script;
    ConversationHost& m_host;
    const ProgramFlags& m_flags;
    SettingsStore& m_settings;
    GeneralDecoder& m_decoder;
};

} // namespace vodash
