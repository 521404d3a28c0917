// Start and close with very large settings, layout and language files, through the code the
// program runs at those moments. The aim: 100,000 sections in any of them costs no more than
// 2 s at start and 2 s at close.
//   Settings: start reads the file over the defaults; close writes it back (keeping every
//             section it does not own).
//   Layout:   start looks at the file (is it a layout, a cleared one or a damaged one?) and
//             reads its boxes; close writes the boxes back.
//   Language: start reads the texts and looks many of them up one at a time, outside any
//             load/free bracket, as the forms and messages do; and a file of 100,000 lines in
//             its one section is read in well under a second (340,000 lines come close to the
//             most the reader takes of a file).

#include "display/layout_file.h"
#include "settings/ini_file.h"
#include "settings/language.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "settings/settings_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace vodash;

namespace {

const QRect kWorkArea(0, 0, 1920, 1040);

struct Folder {
    QTemporaryDir dir;
    Paths paths = Paths_Init(dir.filePath("opt/Vendor/Prog/vodash"), dir.filePath("Documents"));
};

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A settings file of the program with `extra` sections of other programs or versions after it.
QByteArray bigSettings(const Paths& paths, int extra) {
    STS_Record sts;
    ColorTables col;
    Settings_AssignDefaults(sts, col, paths, kWorkArea);
    sts.Run_App = true;
    Settings_Write(sts, col, paths, WindowPlace{});
    QFile f(paths.settingsFile);
    f.open(QIODevice::ReadOnly);
    QByteArray out = f.readAll();
    for (int i = 0; i < extra; ++i)
        out += "\n[Extra_" + QByteArray::number(i) + "]\nKey=Value " + QByteArray::number(i) + '\n';
    return out;
}

// Layout sections GEN_1 .. GEN_<count>, each a box with two elements.
QByteArray bigLayout(int count) {
    QByteArray out;
    for (int i = 1; i <= count; ++i)
        out += "[GEN_" + QByteArray::number(i) +
               "]\nTag=6\nPage=1\nWidth_1=130\nHeight_1=96\nPos_X_1=4\nPos_Y_1=4\nObj=2\n"
               "Obj1_Type=1\nObj1_Color=Peru\nObj2_Type=3\nObj2_Color=Peru\n\n";
    return out;
}

// A language file whose "LNG" section comes after `extra` sections of no interest.
QByteArray bigLanguage(int extra) {
    QByteArray out;
    for (int i = 0; i < extra; ++i)
        out += "[Other_" + QByteArray::number(i) + "]\nKey=Value\n";
    out += "[LNG]\n";
    for (const LangDefaultRow& r : Lang_DefaultTable())
        out += QByteArray(r.key) + "=Ü " + QByteArray(*r.text ? r.text : r.key) + '\n';
    return out;
}

void BM_SettingsStart(benchmark::State& state) {
    Folder f;
    writeFile(f.paths.settingsFile, bigSettings(f.paths, int(state.range(0))));
    for (auto _ : state) {
        STS_Record sts;
        ColorTables col;
        Settings_Default(sts, col, f.paths, kWorkArea);
        benchmark::DoNotOptimize(sts.Run_App);
    }
}

void BM_SettingsClose(benchmark::State& state) {
    Folder f;
    writeFile(f.paths.settingsFile, bigSettings(f.paths, int(state.range(0))));
    STS_Record sts;
    ColorTables col;
    Settings_Default(sts, col, f.paths, kWorkArea);
    for (auto _ : state)
        if (!Settings_Write(sts, col, f.paths, WindowPlace{}))
            state.SkipWithError("settings not written");
}

void BM_LayoutStart(benchmark::State& state) {
    Folder f;
    writeFile(f.paths.layoutFile, bigLayout(int(state.range(0))));
    for (auto _ : state) {
        if (Layout_FileState(f.paths.layoutFile) != LayoutFileState::Readable)
            state.SkipWithError("not read as a layout");
        Layout layout;
        Layout_Load(f.paths.layoutFile, &layout, 0xFFFFFFFF);
        benchmark::DoNotOptimize(layout.boxes.size());
    }
}

void BM_LayoutClose(benchmark::State& state) {
    Folder f;
    writeFile(f.paths.layoutFile, bigLayout(int(state.range(0))));
    Layout layout;
    Layout_Load(f.paths.layoutFile, &layout, 0xFFFFFFFF);
    for (auto _ : state)
        if (!Layout_Save(f.paths.layoutFile, layout))
            state.SkipWithError("layout not written");
}

void BM_LanguageStart(benchmark::State& state) {
    Folder f;
    writeFile(f.paths.languageFolder + "/Deutsch.lng", bigLanguage(int(state.range(0))));
    for (auto _ : state) {
        SettingsStore settings;
        {
            auto e = settings.edit();
            e->Run_App = true;
            e->Language = QStringLiteral("Deutsch");
        }
        Language lang(settings, f.paths, [] { return QStringLiteral("de"); });
        lang.Lang_CacheTexts();
        // The texts of the window, the forms and the first messages, one look-up at a time.
        for (int i = 0; i < 500; ++i)
            benchmark::DoNotOptimize(
                lang.Lang_Text(QString::fromUtf8(Lang_DefaultTable()[size_t(i) % 225].key)));
        if (settings.sts().Language != u"Deutsch")
            state.SkipWithError("language file not read");
    }
}

// One language file of `lines` lines in its "LNG" section: keys the table does not know, then
// every key of the table. A fresh Language reads the file once, as the first form shown does.
void BM_LanguageLines(benchmark::State& state) {
    Folder f;
    QByteArray bytes = "[LNG]\n";
    for (int i = 0; i < int(state.range(0)); ++i)
        bytes += "Unknown_Key_" + QByteArray::number(i) + "=Übersetzter Text " +
                 QByteArray::number(i) + '\n';
    for (const LangDefaultRow& r : Lang_DefaultTable())
        bytes += QByteArray(r.key) + "=Ü " + QByteArray(*r.text ? r.text : r.key) + '\n';
    writeFile(f.paths.languageFolder + "/Deutsch.lng", bytes);
    for (auto _ : state) {
        SettingsStore settings;
        {
            auto e = settings.edit();
            e->Run_App = true;
            e->Language = QStringLiteral("Deutsch");
        }
        Language lang(settings, f.paths, [] { return QStringLiteral("de"); });
        if (!lang.Lang_Text(QStringLiteral("Yes")).startsWith(u'Ü'))
            state.SkipWithError("language file not read");
    }
}

} // namespace

BENCHMARK(BM_SettingsStart)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SettingsClose)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LayoutStart)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LayoutClose)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LanguageStart)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LanguageLines)->Arg(100000)->Arg(340000)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
