// Timing of answers and the line faults the simulator can put on, in virtual time.

#include "sim_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using vodash::sim::EcuSimulator;
using vodash::sim::SimOptions;

namespace {
// The two data bytes are 42 and 0, and the sum 0x69 + 0x21 + 42 is 180, or 0xB4.
const QByteArray kSizeAnswer = bytes({0x69, 0x21, 42, 0x00, 0xB4});
}

using SimFaults = SimFixture;

TEST_F(SimFaults, AnswersLeaveOnlyThroughTheSchedulerAfterTheDelay) {
    sim->feed(kSizeRequest);
    EXPECT_TRUE(answers.empty()) << "never from inside feed()";
    // With no delay set the answer is due at once, but it still needs the scheduler to run;
    // advancing by 0 does that without moving the clock.
    scheduler.advance(0);
    EXPECT_EQ(answers, std::vector<QByteArray>{kSizeAnswer});

    SimOptions o;
    o.answerDelayMs = 120;
    start(o);
    sim->feed(kSizeRequest);
    scheduler.advance(119);
    EXPECT_TRUE(answers.empty());
    scheduler.advance(1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answerTimes[0], 120);

    // The clock now stands at 150 ms. The size request leaves at 150 + 120 = 270 and the car
    // request, fed at 170, at 290. The delays overlap: the second answer doesn't wait a further
    // 120 ms behind the first.
    scheduler.advance(30);
    sim->feed(kSizeRequest);
    scheduler.advance(20);
    sim->feed(kCarRequest);
    scheduler.advance(500);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answerTimes[1], 270);
    EXPECT_EQ(answerTimes[2], 290);
    EXPECT_EQ(answers[2].at(1), char(0x2D));
}

TEST_F(SimFaults, FallsSilentAfterEveryNAnswersAndComesBack) {
    SimOptions o;
    o.stopAfterAnswers = 3;
    o.silentMs = 1000;
    start(o);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ask(kSizeRequest), kSizeAnswer);
    EXPECT_TRUE(sim->isSilent());
    EXPECT_EQ(ask(kSizeRequest), QByteArray());
    EXPECT_EQ(ask(modeRequest(4)), QByteArray());
    EXPECT_EQ(sim->mode(), 1) << "a silent controller does not act either";
    // Three answered requests and two ignored ones.
    EXPECT_EQ(sim->totalRequests(), 5) << "but what came is counted";
    // Still inside the 1000 ms of silence; the two milliseconds added after the next request bring
    // it to its end.
    scheduler.advance(998);
    EXPECT_EQ(ask(kSizeRequest), QByteArray());
    scheduler.advance(2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ask(kSizeRequest), kSizeAnswer) << i;
    EXPECT_EQ(ask(kSizeRequest), QByteArray()) << "silent again after three more";

    o.silentMs = 0; // silent until told
    start(o);
    for (int i = 0; i < 3; ++i)
        ask(kSizeRequest);
    // A whole hour of virtual time does not end a silence of length 0. Only resume() does.
    scheduler.advance(3600 * 1000);
    EXPECT_EQ(ask(kSizeRequest), QByteArray());
    sim->resume();
    EXPECT_EQ(ask(kSizeRequest), kSizeAnswer);
}

TEST_F(SimFaults, LineFaultsHitTheAnswersTheyAreSetFor) {
    // A case sets one fault, tells which answer numbers it should hit and recognises a spoiled
    // answer. Twelve answers per case cover several hits and also the answers between them, which
    // must come through byte for byte.
    struct Case {
        const char* name;
        std::function<void(SimOptions&)> set;
        std::function<bool(int)> hit; // answer number, from 1
        std::function<bool(const QByteArray&)> looksHit;
    };
    const Case cases[] = {
        {"bad checksum", [](SimOptions& o) { o.badChecksumEvery = 3; },
         [](int n) { return n % 3 == 0; },
         [](const QByteArray& a) {
             // Only the last byte differs, one above the true sum: 0xB5 in place of 0xB4.
             return a.chopped(1) == kSizeAnswer.chopped(1) &&
                    quint8(a.back()) == quint8(kSizeAnswer.back() + 1);
         }},
        {"noise", [](SimOptions& o) { o.noiseEvery = 2; }, [](int n) { return n % 2 == 0; },
         [](const QByteArray& a) {
             // One to six bytes of noise go in front, and the answer behind them stays whole.
             return a.endsWith(kSizeAnswer) && a.size() > 5 && a.size() <= 5 + 6;
         }},
        {"bluetooth prefix", [](SimOptions& o) { o.bluetoothPrefix = true; },
         [](int) { return true; },
         [](const QByteArray& a) { return a == char(0x0F) + kSizeAnswer; }},
    };
    for (const Case& c : cases) {
        SimOptions o;
        c.set(o);
        start(o);
        for (int n = 1; n <= 12; ++n) {
            const QByteArray a = ask(kSizeRequest);
            if (c.hit(n))
                EXPECT_TRUE(c.looksHit(a))
                    << c.name << ", answer " << n << ": " << a.toHex(' ').toStdString();
            else
                EXPECT_EQ(a, kSizeAnswer) << c.name << ", answer " << n;
        }
    }
}

TEST_F(SimFaults, ANoisySilenceFillsTheLineUntilTheControllerAnswersAgain) {
    SimOptions o;
    o.stopAfterAnswers = 2;
    o.silentMs = 3000;
    o.noisySilence = true;
    start(o);
    ask(kSizeRequest);
    scheduler.advance(1000);
    EXPECT_EQ(answers.size(), 1u) << "no noise while the controller answers";
    ask(kSizeRequest); // the second answer, then silence
    // Noise reaches the same list as the answers, so the sum below starts at this index to leave
    // out the two real ones.
    const size_t answered = answers.size();
    scheduler.advance(2000);
    qint64 noise = 0;
    for (size_t i = answered; i < answers.size(); ++i)
        noise += answers[i].size();
    // About 800 bytes a second, unasked, and never faster than the line carries them.
    EXPECT_GT(noise, 2 * 500);
    // At ten bits a byte, 9600 baud carries 960 bytes a second, so 1920 is the most that fits into
    // the two seconds measured.
    EXPECT_LT(noise, 2 * 960);
    scheduler.advance(1000); // the silence ends
    const size_t settled = answers.size();
    scheduler.advance(1000);
    EXPECT_EQ(answers.size(), settled) << "quiet again once it answers";
    EXPECT_EQ(ask(kSizeRequest), kSizeAnswer);
}

TEST_F(SimFaults, OldSoftwareLevelIsReportedAsConfigured) {
    SimOptions o;
    o.softwareLevel = 9;
    start(o);
    const QByteArray a = ask(kIdentityRequest);
    EXPECT_EQ(a[2], char(9));
    // The level is part of the summed bytes, so the checksum has to be made after it is put in.
    EXPECT_TRUE(checksumOk(a));
}

TEST_F(SimFaults, DisconnectIsAnnouncedOnceRightAfterTheNthAnswerLeft) {
    SimOptions o;
    o.disconnectAfterAnswers = 2;
    o.answerDelayMs = 40;
    start(o);
    // The slot records how many answers were out at the moment of the signal. A count of 2 proves
    // that the second answer left first; a signal sent ahead of it would record 1.
    std::vector<std::pair<qint64, size_t>> announced; // time, answers out by then
    QObject::connect(sim.get(), &EcuSimulator::disconnectRequested,
                     [&] { announced.emplace_back(scheduler.nowMs(), answers.size()); });
    for (int i = 0; i < 4; ++i)
        ask(kSizeRequest);
    ASSERT_EQ(announced.size(), 1u);
    // Two answers, 40 ms each, one asked for after the other.
    EXPECT_EQ(announced[0].first, 80);
    EXPECT_EQ(announced[0].second, 2u);
}

TEST_F(SimFaults, RequestsAmidNoiseAndCutAnywhereAreAnsweredOnce) {
    // Three whole frames with debris between them. The dropped bytes are the 3 in front, the 2
    // before the car request and the 3 of the general request cut short. Some of the debris holds
    // a start byte, so a false start must not swallow the real frame behind it.
    const QByteArray stream = bytes({0x00, 0x69, 0x13}) + kSizeRequest + bytes({0xFF, 0x69}) +
                              kCarRequest + kGeneralRequest.left(3) + kSizeRequest;
    // Cuts at 0 and at the full length are included, which feeds an empty piece first or last.
    for (int cut = 0; cut <= stream.size(); ++cut) {
        start();
        sim->feed(stream.left(cut));
        sim->feed(stream.mid(cut));
        scheduler.advance(0);
        ASSERT_EQ(answers.size(), 3u) << "cut at " << cut;
        EXPECT_EQ(answers[0], kSizeAnswer);
        EXPECT_EQ(answers[1].left(2), bytes({0x69, 0x2D}));
        EXPECT_EQ(answers[2], kSizeAnswer);
        EXPECT_EQ(sim->droppedBytes(), 3 + 2 + 3);
    }
}

TEST_F(SimFaults, CountsAndKeepsTheLatestRequests) {
    // One request in four is general, giving 10 general and 30 identity requests, and the mode
    // request makes 41.
    for (int i = 0; i < 40; ++i)
        ask(i % 4 == 0 ? kGeneralRequest : kIdentityRequest);
    ask(modeRequest(4));
    EXPECT_EQ(sim->requestCount(0x26), 10);
    EXPECT_EQ(sim->requestCount(0x22), 30);
    EXPECT_EQ(sim->requestCount(0x23), 1);
    EXPECT_EQ(sim->requestCount(0x21), 0);
    EXPECT_EQ(sim->totalRequests(), 41);
    EXPECT_EQ(sim->answersSent(), 41);
    const auto& log = sim->lastRequests();
    // The log holds the latest 32, here requests 10 to 41. Its first entry is therefore request 10
    // (i = 9, identity) and entry 3 is request 13 (i = 12, general).
    ASSERT_EQ(int(log.size()), EcuSimulator::kLogSize);
    EXPECT_EQ(log.back(), modeRequest(4));
    EXPECT_EQ(log.front(), kIdentityRequest) << "request 10 (of 41) is the oldest kept";
    EXPECT_EQ(log[3], kGeneralRequest) << "request 13";
}
