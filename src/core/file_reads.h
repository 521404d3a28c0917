#pragma once

#include <QByteArray>

class QIODevice;

namespace vodash {

// Reads what an open device holds, but never more than `limit` bytes. The buffer grows with
// what is read rather than being taken at the limit at once: a limit of megabytes for a file of
// a few kilobytes would otherwise leave the program's heap that much larger for good.
QByteArray readAtMost(QIODevice& device, qint64 limit);

} // namespace vodash
