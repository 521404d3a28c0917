#pragma once

// Waiting on what the built program writes to stderr, instead of guessing how long it takes:
// a loaded machine makes start-up slower, never different.

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>

namespace e2e {

// The line the program writes once its window is shown and start-up has run (settings and
// layout loaded): from then on a SIGTERM takes the full closing path.
inline constexpr char kReadyLine[] = "vodash: ready";

// Long enough for a start on a machine busy with other work; a healthy start takes about 1 s.
inline constexpr int kReadyTimeoutMs = 60000;

// Reads the program's stderr into `log` until `done()` holds, the program ends or `timeoutMs`
// passes; `also` runs between reads (e.g. to read a second process).
inline bool readUntil(QProcess& program, QByteArray& log, const std::function<bool()>& done,
                      int timeoutMs, const std::function<void()>& also = {}) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs && program.state() == QProcess::Running) {
        program.waitForReadyRead(also ? 20 : 100);
        log += program.readAllStandardError();
        if (also)
            also();
    }
    log += program.readAllStandardError();
    return done();
}

// Waits for the ready line; fails saying what became of the program if it never came.
inline ::testing::AssertionResult waitForReady(QProcess& program, QByteArray& log,
                                               const std::function<void()>& also = {}) {
    if (readUntil(
            program, log, [&] { return log.contains(kReadyLine); }, kReadyTimeoutMs, also))
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "no \"" << kReadyLine << "\" line within "
                                                 << kReadyTimeoutMs / 1000 << " s: the program ";
    if (program.state() == QProcess::Running)
        failure << "is still starting";
    else
        failure << "ended with status " << program.exitCode();
    return failure << "; its stderr:\n" << log.toStdString();
}

} // namespace e2e
