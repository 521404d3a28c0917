#pragma once

// A simulator on virtual time, with helpers that build request frames byte by byte, the way the
// program puts them on the line.

#include "core/manual_scheduler.h"
#include "ecu-sim/ecu_simulator.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <numeric>
#include <ostream>
#include <vector>

inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << b.toHex(' ').toStdString();
}

// Bytes from a list of values; the checksum is not added.
inline QByteArray bytes(std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// The 8-bit sum of all bytes but the last, computed here independently of the simulator.
inline bool checksumOk(const QByteArray& frame) {
    if (frame.size() < 3)
        return false;
    const int sum = std::accumulate(frame.begin(), frame.end() - 1, 0,
                                    [](int s, char c) { return s + quint8(c); });
    return quint8(sum) == quint8(frame.back());
}

// A request as the program sends it: the listed bytes and their sum.
inline QByteArray request(std::initializer_list<int> values) {
    QByteArray b = bytes(values);
    const int sum =
        std::accumulate(b.begin(), b.end(), 0, [](int s, char c) { return s + quint8(c); });
    b.append(char(sum));
    return b;
}

inline const QByteArray kSizeRequest = request({0x69, 0x21, 0x21, 0x21});
inline const QByteArray kIdentityRequest = request({0x69, 0x22, 0x22, 0x22});
inline const QByteArray kCarRequest = request({0x69, 0x2D, 0x08, 0x08});
inline const QByteArray kGeneralRequest = request({0x69, 0x26, 0x26, 0x26});
inline const QByteArray kConfigRequest = request({0x69, 0x27, 0x27, 0x27});
inline const QByteArray kWriteEnable = request({0x69, 0x25, 0x25, 0x06});
inline QByteArray modeRequest(int m) {
    return request({0x69, 0x23, 0x00, m});
}
inline QByteArray valueRequest(int v) {
    return request({0x69, 0x24, v >> 8, v & 0xFF});
}
inline QByteArray writeRequest(int a, int d1, int d2) {
    return request({0x69, 0x2F, a, d1, d2});
}

inline int word(const QByteArray& a, int k) {
    return quint8(a.at(k)) | quint8(a.at(k + 1)) << 8;
}

struct SimFixture : ::testing::Test {
    vodash::ManualScheduler scheduler;
    std::unique_ptr<vodash::sim::EcuSimulator> sim;
    std::vector<QByteArray> answers; // as emitted, with the time they left
    std::vector<qint64> answerTimes;

    void start(const vodash::sim::SimOptions& options = {}) {
        answers.clear();
        answerTimes.clear();
        sim = std::make_unique<vodash::sim::EcuSimulator>(scheduler, options);
        QObject::connect(sim.get(), &vodash::sim::EcuSimulator::answer,
                         [this](const QByteArray& a) {
                             answers.push_back(a);
                             answerTimes.push_back(scheduler.nowMs());
                         });
    }

    void SetUp() override { start(); }

    // Sends a request and returns what came back once the answer delay has passed (empty when
    // nothing came).
    QByteArray ask(const QByteArray& req) {
        const size_t before = answers.size();
        sim->feed(req);
        scheduler.advance(sim->options().answerDelayMs);
        QByteArray out;
        for (size_t i = before; i < answers.size(); ++i)
            out += answers[i];
        return out;
    }

    // A configuration write the way the program makes it: write enable, then the write.
    void write(int address, int d1, int d2) {
        ASSERT_EQ(ask(kWriteEnable), bytes({0x69, 0x25, 0x8E}));
        ASSERT_EQ(ask(writeRequest(address, d1, d2)), bytes({0x69, 0x2F, 0x98}));
    }

    QByteArray general() { return ask(kGeneralRequest); }
    QByteArray config() { return ask(kConfigRequest); }
};
