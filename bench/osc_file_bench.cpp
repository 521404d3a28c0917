// Opening an oscilloscope file and reading its first window, for a 1 MB and a 1 GB recording.
// The aim: a recording of any size opens at once, because opening reads only the header and
// the size, and a window reads only its own samples. The large file is sparse (written header,
// first samples, then extended), which is what the reader sees of any large file: a size.

#include "oscilloscope/osc_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace vodash;

namespace {

QString recording(QTemporaryDir& dir, qint64 bytes) {
    const QString path = dir.filePath(QStringLiteral("car 2021.06.10 14_05_33.osc"));
    OSC_Header h;
    h.Frequency = QStringLiteral("200");
    QByteArray head = encodeOscHeader(h);
    head += QByteArray(100 * kOscSampleSize, '\x01');
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(head) != head.size())
        qFatal("cannot write %s", qPrintable(path));
    f.close();
    // A whole number of samples after the header.
    const qint64 size = kOscHeaderSize + (bytes - kOscHeaderSize) / kOscSampleSize * kOscSampleSize;
    if (!QFile::resize(path, size))
        qFatal("cannot extend %s", qPrintable(path));
    return path;
}

void BM_OpenAndReadFirstWindow(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = recording(dir, state.range(0));
    qint64 samples = 0;
    for (auto _ : state) {
        OscFile osc = OscFile::open(path);
        const OscWindow w = osc.readWindow(0, 100);
        benchmark::DoNotOptimize(w.values.data());
        samples = osc.sampleCount();
        if (w.count() != 100 || !osc.problems().empty())
            state.SkipWithError("the recording did not read back");
    }
    state.counters["samples"] = double(samples);
}

// Scrolling to the far end of the large file costs the same as its start.
void BM_ReadLastWindow(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = recording(dir, state.range(0));
    OscFile osc = OscFile::open(path);
    for (auto _ : state) {
        const OscWindow w = osc.readWindow(osc.sampleCount(), 100);
        benchmark::DoNotOptimize(w.values.data());
    }
}

} // namespace

BENCHMARK(BM_OpenAndReadFirstWindow)->Arg(1 << 20)->Arg(1 << 30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadLastWindow)->Arg(1 << 30)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
