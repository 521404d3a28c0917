// One general-data answer through the answer check, the dispatcher and the decoder, as the
// live poll loop meets it every cycle.
#include "core/manual_scheduler.h"
#include "fakes/fake_transport.h"
#include "fakes/recording_host.h"
#include "features/device_state.h"
#include "settings/settings_store.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace vodash;
using namespace vodash::test;

static void GeneralAnswer_CheckDispatchDecode(benchmark::State& state) {
    QTemporaryDir dir;
    const QString table = dir.path() + "/vodash.dat";
    {
        QFile f(table);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(2048, char(0x11))); // a full 10-bit temperature table
    }
    ManualScheduler clock;
    ProgramFlags flags;
    flags.Link_Active = true;
    SettingsStore settings;
    const STS_Record& sts = settings.sts();
    DeviceState device;
    device.General_Length = 66;
    device.Firmware_Number = 431;
    device.Config.RPM_Source = 6000000;
    device.Config.PS_PressVap_Fac = 256;
    RecordingHost host(flags);
    Conversation conversation(clock, flags, settings, device, host, table);
    FakeTransport line;
    FrameEngine& engine = conversation.engine();
    engine.setTransport(&line);
    conversation.script().Script_Load(4); // polling: the answer is followed by request 41

    QByteArray data(66, 0);
    data[0] = 4;           // on gas
    data[1] = 0x0F;        // four injectors
    data[22] = char(0xB8); // engine speed reading 3000
    data[23] = 0x0B;
    data[26] = 100; // temperatures
    data[28] = 120;
    data[30] = 90;
    data[44] = char(0xFF); // throttle
    data[45] = 1;
    data[65] = char(0x85);
    const QByteArray answer = withChecksum(bytesOf({0x69, 0x26}) + data);

    for (auto _ : state) {
        // The general-data request has just gone out.
        engine.TX_Sent[0] = 0x69;
        engine.TX_Sent[1] = 0x26;
        engine.expectData(66);
        engine.RX_Count = 0;
        engine.Answer_Wait = true;
        conversation.script().Script_Pos = 1;
        engine.Receive_Append(answer);
        benchmark::DoNotOptimize(device.Channels[1].Value);
    }
    state.SetItemsProcessed(state.iterations());
    if (device.Channels[1].Value != 2000)
        state.SkipWithError("the answer was not decoded");
}
BENCHMARK(GeneralAnswer_CheckDispatchDecode);

BENCHMARK_MAIN();
