#pragma once

// The real window and link against the simulator executable on a pseudo-terminal reached
// through a stable path, as a USB adapter is under /dev/serial/by-id; the event loop runs in
// real time.

#include "app/main_window.h"
#include "event_loop.h"
#include "gui_support.h"
#include "session/lifecycle.h"
#include "shell/program.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vodash::test {

struct LiveWindow {
    QTemporaryDir dir;
    QString port;
    QProcess sim;
    QtScheduler scheduler;
    SystemClock clock;
    std::unique_ptr<Program> program;
    std::unique_ptr<LinkLifecycle> link;
    std::unique_ptr<MainWindow> window;

    LiveWindow() {
        guiApp();
        port = dir.path() + "/ecu";
    }
    ~LiveWindow() {
        closeProgram();
        stopSimulator();
    }
    // The simulator on the port, with options of its own; false when it did not start.
    bool startSimulator(const QStringList& options) {
        sim.start(VODASH_SIM_EXE, QStringList{"--link", port} + options);
        return sim.waitForStarted(5000) && sim.waitForReadyRead(5000);
    }
    void stopSimulator() {
        if (sim.state() != QProcess::NotRunning) {
            sim.kill();
            sim.waitForFinished(3000);
        }
    }
    // The program set to connect to the port by itself; `settings` changes more before its
    // window is made. The window is not shown yet.
    void makeProgram(const std::function<void(STS_Record&)>& settings = {}) {
        program = std::make_unique<Program>(scheduler, clock,
                                            Paths_Init(dir.path() + "/opt/V/P/vodash", dir.path()));
        program->Settings_Default(QRect(0, 0, 1280, 800));
        program->settings().edit()->CON_Type = false;
        program->settings().edit()->CON_Port = port;
        program->settings().edit()->CON_Auto = true;
        if (settings) {
            auto e = program->settings().edit();
            settings(e.sts());
        }
        link = std::make_unique<LinkLifecycle>(*program, nullptr);
        window = std::make_unique<MainWindow>(*program, QRect(0, 0, 1280, 800));
        window->attachLink(*link);
    }
    // Shown, and connected within the time.
    bool showConnected(int ms = 15000) {
        window->show();
        return runUntil([&] { return program->flags().Link_Active; }, ms);
    }
    void closeProgram() {
        window.reset();
        link.reset();
        program.reset();
    }
};

} // namespace vodash::test
