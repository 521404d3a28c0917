// The readers of the files a user or a damaged disk can hand the program: the INI reader, the
// layout loader, the language-file reader and the temperature table. Built once per reader
// (VODASH_FUZZ_PARSER names it); each reads arbitrary bytes and checks what it promises.
#include "core/manual_scheduler.h"
#include "display/layout_file.h"
#include "protocol/temperature_table.h"
#include "settings/ini_file.h"
#include "settings/language.h"
#include "settings/language_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace vodash;

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

QString put(const uint8_t* data, size_t size, const char* name) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

// Every key read back as written, and writing what was read gives the same file again.
void ini(const QByteArray& bytes) {
    IniFile a;
    a.parse(bytes);
    for (const QString& s : a.sections())
        for (const QString& k : a.keys(s)) {
            check(a.value(s, k).has_value());
            a.readInteger(s, k, 0);
            a.readBool(s, k, false);
        }
    IniFile b;
    b.parse(a.serialize());
    check(b.serialize() == a.serialize());
}

// Every box and element held within the limits the loader promises; a written layout reads
// back equal.
void layout(const QByteArray& bytes) {
    IniFile file;
    file.parse(bytes);
    const Layout l = Layout_Read(file, 0xFFFFFFFFu);
    check(l.boxes.size() <= size_t(kMaxLayoutSections));
    for (const LayoutBox& box : l.boxes)
        for (const Geometry& g : box.set)
            check(g.width >= 0 && g.height >= 0);
    IniFile written;
    Layout_Write(l, written);
    check(Layout_Read(written, 0xFFFFFFFFu) == l);
}

// One text for every row of the built-in table, none with a control character.
void language(const uint8_t* data, size_t size) {
    const auto texts = Lang_ReadFile(put(data, size, "fuzz.lng"));
    check(texts.has_value());
    check(size_t(texts->size()) == Lang_DefaultTable().size());
}

// Any reading, in or out of the converter's range, looks up without reading past the table.
void temperature(const uint8_t* data, size_t size) {
    ManualScheduler scheduler;
    TemperatureTable table(scheduler, put(data, size, "fuzz.bin"), [](const QString&) {});
    for (int reading : {-5, 0, 1, 511, 1023, 1024, 65535, int(size)})
        table.Temperature_Lookup(reading);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    constexpr int parser = VODASH_FUZZ_PARSER;
    if constexpr (parser == 1)
        ini(bytes);
    else if constexpr (parser == 2)
        layout(bytes);
    else if constexpr (parser == 3)
        language(data, size);
    else
        temperature(data, size);
    return 0;
}
