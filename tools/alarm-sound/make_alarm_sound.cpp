// The alarm's sound, made at build time: two short tones falling a fifth (880 Hz, then
// 587 Hz), each eased in and out so that it does not click, as a 16-bit mono WAV file.
//   make_alarm_sound FILE
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

constexpr int kRate = 22050;

void tone(std::vector<qint16>& out, double hz, double seconds, double level) {
    const int n = int(seconds * kRate);
    const int ease = kRate / 100; // 10 ms in and out
    for (int i = 0; i < n; ++i) {
        const double envelope = std::min({1.0, double(i) / ease, double(n - i) / ease});
        out.push_back(
            qint16(32767 * level * envelope * std::sin(2 * std::numbers::pi * hz * i / kRate)));
    }
}

void silence(std::vector<qint16>& out, double seconds) {
    out.insert(out.end(), size_t(seconds * kRate), 0);
}

template <typename T> void put(QByteArray& b, T v) {
    char bytes[sizeof(T)];
    qToLittleEndian<T>(v, bytes);
    b.append(bytes, sizeof(T));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_alarm_sound FILE\n");
        return 2;
    }
    std::vector<qint16> samples;
    tone(samples, 880, 0.16, 0.6);
    silence(samples, 0.06);
    tone(samples, 587.33, 0.24, 0.6);
    silence(samples, 0.05);

    const quint32 data = quint32(samples.size() * 2);
    QByteArray wav("RIFF");
    put<quint32>(wav, 36 + data);
    wav += "WAVEfmt ";
    put<quint32>(wav, 16);
    put<quint16>(wav, 1); // PCM
    put<quint16>(wav, 1); // mono
    put<quint32>(wav, kRate);
    put<quint32>(wav, kRate * 2);
    put<quint16>(wav, 2);
    put<quint16>(wav, 16);
    wav += "data";
    put<quint32>(wav, data);
    for (qint16 s : samples)
        put<qint16>(wav, s);

    const QString path = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(wav) != wav.size()) {
        std::fprintf(stderr, "make_alarm_sound: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
