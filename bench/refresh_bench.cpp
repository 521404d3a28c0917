// One full refresh of the default layout (all 29 boxes) in the real main window, offscreen,
// with data flowing: every value text, held value, bar, peak bar, trend, range bar and the
// fuel-mix group redrawn from new values.
#include "app/main_window.h"
#include "core/manual_scheduler.h"
#include "display/ui/dashboard.h"
#include "fakes/test_flags.h"
#include "shell/program.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace vodash;

namespace {

void BM_RefreshDefaultLayout(benchmark::State& state) {
    QTemporaryDir dir;
    ManualScheduler clock;
    ManualClock wall;
    Program program(clock, wall,
                    Paths_Init(dir.path() + "/opt/Vendor/Prog/vodash", dir.path() + "/docs"),
                    [] { return QStringLiteral("en"); });
    program.Settings_Default(QRect(0, 0, 1280, 800));
    MainWindow window(program, QRect(0, 0, 1280, 800));
    window.show();
    QCoreApplication::processEvents();
    clock.advance(1000); // start-up: default layout written, loaded and fitted
    QCoreApplication::processEvents();
    if (window.dashboard()->pages().model().boxCount() != 29) {
        state.SkipWithError("the default layout was not built");
        return;
    }
    TestFlags::of(program).Link_Active = true;
    GEN_Channels& ch = program.Device.Channels;
    program.Device.ECU_Mode = 4;
    qint32 step = 0;
    for (auto _ : state) {
        ++step;
        for (int c = 1; c <= kChannelCount; ++c)
            ch[c].Value = (ch[c].Max / 2 + (step * 37 + c * 11) % std::max(1, ch[c].Max / 4));
        window.dashboard()->pages().model().refresher().RefreshValues();
    }
    state.SetLabel("29 boxes");
}
BENCHMARK(BM_RefreshDefaultLayout)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
