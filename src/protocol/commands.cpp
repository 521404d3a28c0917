#include "protocol/commands.h"

#include "core/program_flags.h"
#include "features/device_state.h"
#include "features/gls.h"
#include "link/frame_engine.h"
#include "protocol/conversation_host.h"
#include "protocol/general_decode.h"
#include "protocol/script_runner.h"

#include <QLoggingCategory>

#include <array>

Q_LOGGING_CATEGORY(lcProtocol, "vodash.protocol", QtWarningMsg)

namespace vodash {

namespace {

QString chars(const quint8* a, int from, int count) {
    QString s;
    s.reserve(count);
    for (int i = 0; i < count; ++i)
        s.append(QChar(a[from + i]));
    return s;
}

// Words in the answers are read low byte first, 0x34 0x12 as 0x1234, unlike the three-byte
// counters below, which are high byte first.
quint16 le(const quint8* a, int k) {
    return quint16(a[k] | (a[k + 1] << 8));
}
qint32 be24(const quint8* a, int k) {
    return (a[k] << 16) | (a[k + 1] << 8) | a[k + 2];
}

} // namespace

Commands::Commands(FrameEngine& engine, DeviceState& device, ScriptRunner& script,
                   ConversationHost& host, const ProgramFlags& flags, SettingsStore& settings,
                   GeneralDecoder& decoder)
    : m_engine(engine), m_d(device), m_script(script), m_host(host), m_flags(flags),
      m_settings(settings), m_decoder(decoder) {}

// "4.31" gives 431; the character at v[1] is not looked at. A text that is shorter or lacks a
// digit in the other places gives 0, which configAnswer treats as firmware without the sensor
// scale.
quint16 Commands::firmwareNumber(const QString& v) {
    if (v.size() < 4 || !v[0].isDigit() || !v[2].isDigit() || !v[3].isDigit())
        return 0;
    return quint16(100 * v[0].digitValue() + 10 * v[2].digitValue() + v[3].digitValue());
}

// The top bit is the sign and the rest the amount, not two's complement: 0x8005 is -5.
qint32 Commands::signedMagnitude(quint16 word) {
    return (word & 0x8000) ? -qint32(word & 0x7FFF) : qint32(word);
}

void Commands::request(quint8 command, quint8 p1, quint8 p2, int expectedData) {
    m_engine.TX_Frame[0] = 0x69;
    m_engine.TX_Frame[1] = command;
    m_engine.TX_Frame[2] = p1;
    m_engine.TX_Frame[3] = p2;
    m_engine.TX_Length = 5;
    m_engine.expectData(expectedData);
    m_engine.Frame_Finish();
}

// False means that the code is unknown; true does not mean that a frame was sent.
bool Commands::Request_Build(int code) {
    FrameEngine& e = m_engine;
    switch (code) {
    case 40:
        request(0x21, 0x21, 0x21, 2);
        return true;
    case 41:
        request(0x22, 0x22, 0x22, m_d.Ident_Length);
        return true;
    case 42:
        request(0x2D, 0x08, 0x08, 8);
        return true;
    case 43:
        request(0x26, 0x26, 0x26, m_d.General_Length);
        return true;
    case 44:
        request(0x27, 0x27, 0x27, m_d.Config_Length);
        return true;
    case 10: {
        // The next mode in the cycle 1 -> 2 -> 4 -> 1. From a mode outside the cycle there is
        // no next one: nothing is sent (a stale byte must never reach the controller as a mode).
        quint8 mode = 0;
        switch (m_d.ECU_Mode) {
        case 1:
            mode = 2;
            break;
        case 2:
            mode = 4;
            break;
        case 4:
            mode = 1;
            break;
        default:
            qCWarning(lcProtocol) << "mode switch asked in controller mode" << m_d.ECU_Mode
                                  << "- nothing sent";
            return true;
        }
        request(0x23, 0x00, mode, 0);
        return true;
    }
    case 11:
        request(0x23, 0x00, 0x04, 0);
        return true;
    case 12:
        request(0x23, 0x00, 0x01, 0);
        return true;
    case 13:
        request(0x23, 0x00, 0x02, 0);
        return true;
    case 21:
        request(0x25, 0x25, 0x06, 0);
        return true;
    case 22:
        // High byte first: a value of 300 goes out as 1 and 44.
        request(0x24, quint8(m_d.SET_Value / 256), quint8(m_d.SET_Value % 256), 0);
        return true;
    case 23:
        e.TX_Frame[0] = 0x69;
        e.TX_Frame[1] = 0x2F;
        e.TX_Frame[2] = m_d.WR_Address;
        e.TX_Frame[3] = m_d.WR_Data1;
        e.TX_Frame[4] = m_d.WR_Data2;
        e.TX_Length = 6;
        e.expectData(0);
        e.Frame_Finish();
        return true;
    case 20:
        m_host.Link_Up();
        return true;
    case 45:
        m_host.Event_Add(Stage::ReadConfiguration, 2000);
        return true;
    // Codes 53 to 55 send nothing themselves. They set the values that code 23 (for 53 and 55) or
    // code 22 (for 54) puts into its frame, so that code has to follow for the controller to get
    // them.
    case 53:
        m_d.Config.GLS_Type = 5;
        m_d.GLS_State = 0;
        m_d.WR_Address = 93;
        m_d.WR_Data1 = 5;
        m_d.WR_Data2 = m_d.Config.GLS_Options;
        return true;
    case 54:
        m_d.SET_Value = 2;
        return true;
    case 55:
        // Only bit 0x40 is added; the other bits, and byte 4 beside it, go out as held in Config,
        // because the frame of code 23 carries two data bytes.
        m_d.Config.Switch_byte_3 |= 0x40;
        m_d.WR_Address = 68;
        m_d.WR_Data1 = m_d.Config.Switch_byte_3;
        m_d.WR_Data2 = m_d.Config.Switch_byte_4;
        return true;
    default:
        return false;
    }
}

void Commands::Answer_Dispatch(quint8 command) {
    // Decode from a zero-filled copy: a short answer never reads what an earlier one left.
    std::array<quint8, 256> a{};
    const int length = m_engine.RX_Expected;
    std::copy_n(m_engine.RX_Buffer.begin(), length, a.begin());
    switch (command) {
    case 0x21:
        m_d.Ident_Length = a[2];
        break;
    case 0x22:
        identityAnswer(a.data());
        break;
    case 0x26:
        m_decoder.General_Decode(a.data(), length);
        GLS_Evaluate(m_d, m_settings, a.data(), length, m_host.RC_Strip_Exists());
        m_host.General_Decoded(a[4]);
        break;
    case 0x27:
        configAnswer(a.data());
        break;
    case 0x2D:
        carNumberAnswer(a.data());
        break;
    default:
        break; // acknowledgements carry nothing
    }
    if (!m_host.closingMessageShown())
        m_script.Script_Run();
}

void Commands::identityAnswer(const quint8* a) {
    Config_Record& c = m_d.Config;
    c.ECU_Gas = be24(a, 33);
    c.ECU_Pet = be24(a, 36);
    // Divided as double, since an integer division would lose the part below 60: 90 gives 150, not
    // 100.
    m_d.Channels[23].Value = qint32(c.ECU_Gas / 60.0 * 100.0);
    m_d.Channels[24].Value = qint32(c.ECU_Pet / 60.0 * 100.0);
    if (m_flags.Link_Active)
        return; // while polling only the counters change
    c.ECU_Name = chars(a, 3, 16).trimmed();
    c.ECU_Date = chars(a, 19, 10);
    c.ECU_Version = chars(a, 29, 4);
    m_d.General_Length = a[39];
    m_d.Config_Length = a[40];
    m_d.Firmware_Number = firmwareNumber(c.ECU_Version);
    if (a[2] < 10 || a[2] > 18)
        m_host.MSG_Show(QStringLiteral("MSG_Old_Version"), MsgKind::OldVersion, Msg_Warning);
}

void Commands::carNumberAnswer(const quint8* a) {
    QString number;
    if (a[2] != 0x00 && a[2] != 0xFF) {
        // Takes up to eight characters, ended early by 0x00 or 0xFF. If the first byte is one of
        // these the number stays empty, and that replaces the one held before.
        for (int i = 2; i <= 9 && a[i] != 0x00 && a[i] != 0xFF; ++i)
            number.append(QChar(a[i]));
    }
    m_d.Config.CAR_Numder = number.trimmed();
    if (!m_flags.Link_Active)
        m_host.IND_Identity();
}

void Commands::configAnswer(const quint8* a) {
    Config_Record& c = m_d.Config;
    // The word at byte 4 has two meanings, chosen by the firmware number, so the identity must
    // have been decoded first. The fields of the case not chosen keep their earlier values.
    const bool sensorScale = m_d.Firmware_Number >= 431 && m_d.Firmware_Number <= 499;
    if (sensorScale)
        c.PS_PressVap_Fac = le(a, 4);
    else
        c.Pressure_1_Bar = le(a, 4);
    c.Switch_byte_1 = a[6];
    c.Switch_byte_2 = a[7];
    c.Switch_byte_3 = a[8];
    c.Switch_byte_4 = a[9];
    c.RPM_Source = qint32(le(a, 12)) * 1000;
    c.RPM_Div = a[16];
    c.GI_Div = a[17];
    c.GLS_Type = a[58];
    c.GLS_Options = a[59];
    c.SWL_Etalon = le(a, 60);
    for (int i = 1; i <= 5; ++i)
        c.GLS_Position[size_t(i)] = le(a, 62 + 2 * (i - 1));
    if (sensorScale) {
        c.PS_PressVap_Offset = signedMagnitude(le(a, 72));
        c.PS_PressColl_Fac = le(a, 74);
        c.PS_PressColl_Offset = signedMagnitude(le(a, 76));
    }
    // One byte fills both fields: 0x2B gives flags 0x2B and, from its low three bits, factor 3.
    c.Cut_Off_Flags = a[134];
    c.Gas_TPS_Factor = a[134] & 7;
    c.CNP_Diesel_R5_In = a[140] & 7;
    m_host.Config_Changed();
}

} // namespace vodash
