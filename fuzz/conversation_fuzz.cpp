// Feeds arbitrary byte streams, time steps and well-formed answers with arbitrary data to the
// frame engine, the answer dispatcher and the decoder, as a controller (or line noise) could.
#include "core/manual_scheduler.h"
#include "fakes/fake_transport.h"
#include "fakes/recording_host.h"
#include "features/device_state.h"
#include "settings/settings_store.h"
#include "transport/bluetooth_receiver.h"

#include <cstddef>
#include <cstdint>

using namespace vodash;
using namespace vodash::test;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    ManualScheduler clock;
    ProgramFlags flags;
    SettingsStore settings;
    DeviceState device;
    RecordingHost host(flags);
    Conversation conversation(clock, flags, settings, device, host,
                              QStringLiteral("/nonexistent.dat"));
    host.conversation = &conversation;
    const bool bluetooth = data[0] & 1;
    FakeTransport line(bluetooth ? Transport::Kind::Bluetooth : Transport::Kind::Serial);
    BluetoothReceiver socket(clock, line);
    conversation.Connect_Start(bluetooth ? static_cast<Transport*>(&socket) : &line);

    size_t i = 1;
    auto take = [&](size_t n) {
        QByteArray out;
        for (size_t k = 0; k < n && i < size; ++k)
            out.append(char(data[i++]));
        return out;
    };
    while (i < size) {
        const uint8_t op = data[i++];
        switch (op & 3) {
        case 0:
            clock.advance((op >> 2) * 5);
            break;
        case 1:
            line.arrive(take(size_t(op >> 2) + 1));
            break;
        case 2: {
            // A well-formed answer to what was sent last, with the stream's bytes as data.
            const FrameEngine& e = conversation.engine();
            QByteArray answer = bytesOf({0x69, e.TX_Sent[1]});
            answer += take(size_t(std::max(0, e.RX_Expected - 3)));
            answer.resize(std::max<qsizetype>(answer.size(), std::max(0, e.RX_Expected - 1)));
            line.arrive(withChecksum(answer));
            clock.advance(1);
            break;
        }
        default:
            switch ((op >> 2) & 3) {
            case 0:
                conversation.queue().RC_Queue_Add((op >> 4) % 9);
                break;
            case 1:
                flags.Link_Active = !flags.Link_Active;
                break;
            case 2:
                line.statusCode = (op >> 4) & 1;
                break;
            default:
                line.failWrites = (op >> 4) & 1;
                break;
            }
            break;
        }
    }
    return 0;
}
