#pragma once

// The main window as the user starts it: installed under <dir>/opt/Vendor/Prog with its data in
// <dir>/docs, on virtual time.

#include "app/main_window.h"
#include "core/manual_scheduler.h"
#include "settings/ini_file.h"
#include "shell/program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "gui_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace vodash::test {

struct InstalledWindow : ::testing::Test {
    QTemporaryDir dir;
    ManualScheduler clock;
    ManualClock wall;
    std::unique_ptr<Program> program;
    std::unique_ptr<MainWindow> window;
    QRect work{0, 0, 1280, 800}; // the screen's room; a test may start on a smaller one

    void SetUp() override { guiApp(); }

    Paths paths() const {
        return Paths_Resolve(dir.path() + "/opt/Vendor/Prog/vodash", dir.path() + "/docs");
    }
    // A settings file of an earlier run that has fitted its layout, so that a given layout
    // loads as it stands.
    void writeSettings() {
        QDir().mkpath(paths().userDataFolder);
        IniFile ini;
        ini.writeBool("SET", "Run_App", true);
        ini.writeBool("SET", "Run_Loc_1", true);
        ini.writeString("SET", "Language", "English");
        ASSERT_TRUE(ini.save(paths().settingsFile));
    }
    void writeLayout(const QByteArray& bytes) {
        QDir().mkpath(paths().userDataFolder);
        QFile f(paths().layoutFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // The window shown; start-up (stage 1) runs a second later.
    void open() {
        program = std::make_unique<Program>(
            clock, wall, Paths_Init(paths().programFolder + "vodash", dir.path() + "/docs"),
            [] { return QStringLiteral("en"); });
        program->Settings_Default(work);
        window = std::make_unique<MainWindow>(*program, work);
        window->show();
        QCoreApplication::processEvents();
    }
    // Up to the end of start-up.
    void start() {
        open();
        advance(1000);
    }
    void advance(qint64 ms) {
        clock.advance(ms);
        QCoreApplication::processEvents();
    }
    // The run ends as the user ends it, with the Close button, which writes the settings and
    // the layout.
    void closeByButton() {
        program->messages().MSG_Close();
        window->Button_CloseClick();
        advance(1300);
        ASSERT_FALSE(window->isVisible());
        window.reset();
        program.reset();
    }
    static QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace vodash::test
