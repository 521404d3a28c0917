// Opening an oscilloscope file and reading its first window, for a 1 MB and a 1 GB recording,
// and one redraw while dragging through the large one.
// The aim: a recording of any size opens at once, because opening reads only the header and
// the size, and a window reads only its own samples. The large file is sparse (written header,
// first samples, then extended), which is what the reader sees of any large file: a size.

#include "display/ui/element_paint.h"
#include "oscilloscope/osc_file.h"

#include <QFile>
#include <QImage>
#include <QPainter>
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

// One step of dragging through the 1 GB recording: the window at a new place read from the file
// and the diagram painted anew with all 24 traces, 100 samples across, at 800 x 400 pixels. A
// redraw at 60 frames a second has 16 ms. (The large file is sparse: its values are mixed into
// jagged traces, so that every line is drawn at its full length.)
void BM_DragRedraw(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = recording(dir, qint64(1) << 30);
    OscFile osc = OscFile::open(path);
    QImage picture(800, 400, QImage::Format_ARGB32_Premultiplied);
    qint64 at = 0;
    for (auto _ : state) {
        at = (at + 7919) % std::max<qint64>(1, osc.sampleCount() - 100);
        const OscWindow w = osc.readWindow(at, 100);
        OscDiagramScene scene;
        scene.samplesAcross = 100;
        scene.grid = true;
        for (int c = 0; c < kOscChannels; ++c) {
            OscTrace t;
            t.color = 0xFF000000u | quint32(c * 0x0A0B0C);
            t.perUnit = 1.0 / 8000;
            for (qint64 k = 0; k < w.count(); ++k)
                t.values.push_back(qint16((w.at(k, c) + c * 331 + k * k * 97) % 8000));
            scene.traces.push_back(std::move(t));
        }
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        paintOscDiagram(p, picture.size(), scene);
        p.end();
        benchmark::DoNotOptimize(picture.constBits());
    }
}

} // namespace

BENCHMARK(BM_DragRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndReadFirstWindow)->Arg(1 << 20)->Arg(1 << 30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadLastWindow)->Arg(1 << 30)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
