#include "core/file_reads.h"

#include <QIODevice>

#include <algorithm>

namespace vodash {

QByteArray readAtMost(QIODevice& device, qint64 limit) {
    QByteArray out;
    if (!device.isSequential())
        out.reserve(qsizetype(std::clamp<qint64>(device.size() - device.pos(), 0, limit)));
    char chunk[64 * 1024];
    while (out.size() < limit) {
        const qint64 n =
            device.read(chunk, std::min<qint64>(qint64(sizeof chunk), limit - out.size()));
        if (n <= 0)
            break;
        out.append(chunk, qsizetype(n));
    }
    return out;
}

} // namespace vodash
