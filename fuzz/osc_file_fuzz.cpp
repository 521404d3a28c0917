// Opens arbitrary oscilloscope files, with or without an old-format companion, and reads every
// window of them, as a damaged disk or a foreign file named ".osc" could present them.
// Input: a flag byte (bit 0: a companion exists; the rest: the window width), two bytes giving
// the length of the data file, then the data file, then the companion.
#include "oscilloscope/osc_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace vodash;

namespace {

void put(const QString& path, const uint8_t* data, size_t size) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(reinterpret_cast<const char*>(data), qint64(size));
}

void check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.osc"));
    const QString companion = dir.filePath(QStringLiteral("input.cp"));
    const bool old = data[0] & 1;
    const qint64 width = (data[0] >> 1) % 100 + 1;
    const size_t body = size - 3;
    const size_t dataSize = std::min(body, size_t(data[1] | data[2] << 8));
    put(path, data + 3, dataSize);
    if (old)
        put(companion, data + 3 + dataSize, body - dataSize);
    else
        QFile::remove(companion);

    OscFile osc = OscFile::open(path);
    const qint64 samples = osc.sampleCount();
    check(samples >= 0 && samples * osc.OSC_Sample_Size() + osc.OSC_Header_Size() <=
                              qint64(std::max(dataSize, size_t(osc.OSC_Header_Size()))));
    for (int c = 0; c < osc.OSC_Channels(); ++c)
        check(osc.channelAt(c) >= 1 && osc.channelAt(c) <= 24);
    for (qint64 first = -width; first <= samples + width; first += width) {
        const OscWindow w = osc.readWindow(first, width);
        check(w.first >= 0 && w.count() <= width && w.first + w.count() <= samples);
        check(w.values.size() == size_t(w.count() * osc.OSC_Channels()));
        check(w.count() == std::min(width, samples));
    }
    check(osc.elapsedSeconds(samples) >= 0);
    return 0;
}
