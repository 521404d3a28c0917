// The engine behind the general data: it warms up, drives around, burns gas only on gas, and
// its readings decode to its own values with the configuration the controller reports.

#include "ecu-sim/engine_model.h"
#include "ecu-sim/general_data.h"
#include "sim_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using vodash::sim::SimOptions;

namespace {
// Decoding as the program does it, with the configuration the controller reported.
int rpmFrom(const QByteArray& g, const QByteArray& c) {
    // With bit 0x80 of configuration byte 6 set, the word counts pulses: 20 of them with a byte 16
    // of 4 are 20 * 600 / 4 = 3000 rpm. Otherwise it is a period, and a constant of 3000 with a
    // reading of 1000 gives 3000 rpm as well. Period readings 0 and 0xFFFF mean a standing engine,
    // which also keeps the division away from zero.
    const int r = word(g, 24);
    if (quint8(c[6]) & 0x80)
        return r * 600 / quint8(c[16]);
    return (r == 0 || r == 0xFFFF) ? 0 : word(c, 12) * 1000 / r;
}
// Offsets carry their sign in bit 15 and the plain magnitude below it, not two's complement:
// 0x8005 is -5.
int signedMagnitude(int w) {
    return (w & 0x8000) ? -(w & 0x7FFF) : w;
}
int pressureFrom(const QByteArray& g, int at, const QByteArray& c, int factorAt, int offsetAt) {
    // Only the low ten bits are the reading. The result is in hundredths of a bar; with factor 256
    // and offset 0 the division cancels the factor, so a reading of 95 means 0.95 bar.
    const int v = word(g, at) & 0x3FF;
    return (v * word(c, factorAt) + signedMagnitude(word(c, offsetAt))) / 256;
}
double volts(int reading) {
    return reading * 5.0 / 1023;
}
// The operating times have their high byte first, the reverse of the little-endian word(): 00 01
// 02 is 258.
int be24(const QByteArray& a, int k) {
    return quint8(a[k]) << 16 | quint8(a[k + 1]) << 8 | quint8(a[k + 2]);
}
} // namespace

using SimEngine = SimFixture;

TEST(SimEngineSensors, TemperatureReadingFallsAsTheSensorWarms) {
    // One above the ten-bit maximum of 1023, so that the first reading can pass the strict
    // comparison.
    int last = 1024;
    for (int c = -30; c <= 150; c += 5) {
        const int r = vodash::sim::ntcReading(c);
        EXPECT_LT(r, last) << c;
        EXPECT_NEAR(vodash::sim::ntcCelsius(r), c, 1.0) << c;
        last = r;
    }
}

TEST(SimEngineSensors, GasConsumptionCodeUsesTenthsWhileTheyFit) {
    struct Case {
        double litresPerHour;
        int code;
    };
    // With bit 7 set, the other seven bits are tenths of a litre: 1.24 rounds to 12, giving 0x80 +
    // 12 = 0x8C. The largest such value is 127 tenths, so 12.76, which rounds to 128, switches to
    // whole litres and becomes 13. Whole litres stop at 0x7F, as 200 shows.
    const Case cases[] = {{0, 0x80},     {1.24, 0x8C}, {12.7, 0xFF},
                          {12.76, 0x0D}, {29.6, 0x1E}, {200, 0x7F}};
    for (const Case& c : cases)
        EXPECT_EQ(vodash::sim::consumptionCode(c.litresPerHour), c.code) << c.litresPerHour;
}

TEST_F(SimEngine, WarmsUpOverMinutesOfEngineTime) {
    const QByteArray first = general();
    EXPECT_LT(vodash::sim::ntcCelsius(word(first, 28)), 25) << "a cold start";
    // Word 28 is the vaporizer and word 32 the controller itself. Both readings fall as the
    // temperature rises, hence the "less or equal" in the loop.
    int lastVaporizer = word(first, 28);
    QByteArray g;
    for (int i = 0; i < 10 * 240; ++i) { // ten minutes at 250 ms per answer
        g = general();
        ASSERT_LE(word(g, 28), lastVaporizer) << "the vaporizer only warms, answer " << i;
        lastVaporizer = word(g, 28);
    }
    EXPECT_GT(vodash::sim::ntcCelsius(word(g, 28)), vodash::sim::ntcCelsius(word(first, 28)) + 30);
    EXPECT_GT(vodash::sim::ntcCelsius(word(g, 32)), vodash::sim::ntcCelsius(word(first, 32)) + 5)
        << "the controller warms too";
}

TEST_F(SimEngine, DrivesAroundWithPlausibleReadings) {
    const QByteArray c = config();
    // Each extreme starts at the far end of its range, so the first answer replaces it.
    int minRpm = 100000, maxRpm = 0, maxSpeed = 0, minPedal = 1023, maxPedal = 0;
    for (int i = 0; i < 5 * 240; ++i) {
        const QByteArray g = general();
        const int rpm = rpmFrom(g, c);
        minRpm = std::min(minRpm, rpm);
        maxRpm = std::max(maxRpm, rpm);
        maxSpeed = std::max(maxSpeed, word(g, 50) * 250 / 1023);
        minPedal = std::min(minPedal, word(g, 46));
        maxPedal = std::max(maxPedal, word(g, 46));
        ASSERT_EQ(word(g, 44), word(g, 46)) << "the auxiliary input follows the pedal";
        ASSERT_EQ(quint8(g[4]) & 0x03, 0x03) << "engine on, gas pressure normal";
        // The battery reading is in steps of 20 mV: 700 decodes to 14.0 V.
        const double battery = (word(g, 40) & 0x3FF) * 2 / 100.0;
        ASSERT_TRUE(battery > 13 && battery < 15) << battery;
        ASSERT_LT(volts(word(g, 42)), 5.0);
        // Both pressures are in hundredths of a bar, so the limits below ask for at least 0.95 bar
        // in the manifold, at least 0.8 bar more at the vaporizer, and no more than 4 bar there.
        const int vaporizer = pressureFrom(g, 36, c, 4, 72);
        const int manifold = pressureFrom(g, 38, c, 74, 76);
        ASSERT_GE(manifold, 95);
        ASSERT_GE(vaporizer - manifold, 80);
        ASSERT_LE(vaporizer, 400);
    }
    EXPECT_GE(minRpm, 700);
    EXPECT_LE(maxRpm, 4000);
    EXPECT_GT(maxRpm - minRpm, 1000) << "the engine does more than idle";
    EXPECT_GT(maxSpeed, 40);
    EXPECT_NEAR(volts(minPedal), 0.8, 0.01) << "pedal released at idle";
    EXPECT_GT(volts(maxPedal), 2.0);
}

TEST_F(SimEngine, InjectsAndConsumesGasOnlyOnGas) {
    // The engine starts on diesel. Byte 67 is then a plain 0, not the 0x80 that consumptionCode
    // gives for zero litres on gas.
    for (int i = 0; i < 40; ++i) {
        const QByteArray g = general();
        for (int k = 8; k <= 14; k += 2)
            ASSERT_EQ(word(g, k), 0);
        ASSERT_EQ(quint8(g[67]), 0);
        ASSERT_EQ(quint8(g[2]), 1);
    }
    ask(modeRequest(4));
    // Checked in the first answer after the change because preheating ends by itself; the last
    // line of the test finds the bit cleared.
    EXPECT_EQ(quint8(general()[4]) & 0x10, 0x10) << "injectors preheat after the change";
    int fired = 0;
    for (int i = 0; i < 400; ++i) {
        const QByteArray g = general();
        // During fuel cut-off all four injector times must drop together, and outside it all four
        // must be above 1000.
        const bool cutOff = quint8(g[4]) & 0x40;
        for (int k = 8; k <= 14; k += 2)
            ASSERT_EQ(word(g, k) > 1000, !cutOff) << "answer " << i;
        const int code = quint8(g[67]);
        // Both forms of the code are brought to tenths: 0x8C gives 12 and 0x0D gives 130. The
        // tolerance of 5 covers the rounding to whole litres, which loses up to half a litre.
        const int tenths = (code & 0x80) ? code & 0x7F : code * 10;
        ASSERT_NEAR(tenths, sim->engine().gasLitresPerHour() * 10, 5);
        fired += cutOff ? 0 : 1;
    }
    // Makes sure that more than half of the answers had the injectors firing, so the checks above
    // are not met by cut-off alone.
    EXPECT_GT(fired, 200);
    EXPECT_EQ(quint8(general()[4]) & 0x10, 0) << "preheating is over";
}

TEST_F(SimEngine, OperatingTimeCountsMinutesOnTheRunningFuel) {
    const QByteArray before = ask(kIdentityRequest);
    ask(modeRequest(4));
    // At 250 ms per answer, 480 answers are two minutes on gas, and the 240 after the change are
    // one minute on diesel. The identity answer holds the gas minutes in bytes 33-35 and the
    // diesel minutes in 36-38.
    for (int i = 0; i < 2 * 240; ++i)
        general();
    ask(modeRequest(1));
    for (int i = 0; i < 240; ++i)
        general();
    const QByteArray after = ask(kIdentityRequest);
    EXPECT_EQ(be24(after, 33), be24(before, 33) + 2);
    EXPECT_EQ(be24(after, 36), be24(before, 36) + 1);
}

TEST_F(SimEngine, ReadingsFollowTheConfigurationAsWritten) {
    for (int i = 0; i < 60; ++i) // under way
        general();
    // The configuration is fetched again on every call so that decoding uses what was last
    // written. The engine is read after general(), since that request moves it on; values taken
    // earlier would belong to the previous answer. Pressures must match to the hundredth, while
    // speed gets a tolerance for its coarser reading.
    auto expectDecodesToEngine = [this](const char* what, int rpmTolerance) {
        const QByteArray c = config();
        const QByteArray g = general();
        const auto& e = sim->engine();
        EXPECT_NEAR(rpmFrom(g, c), e.rpm(), rpmTolerance) << what;
        EXPECT_EQ(pressureFrom(g, 36, c, 4, 72), std::lround(e.vaporizerBar() * 100)) << what;
        EXPECT_EQ(pressureFrom(g, 38, c, 74, 76), std::lround(e.manifoldBar() * 100)) << what;
    };
    expectDecodesToEngine("as delivered", 5);
    write(70, 0xB8, 0x0B); // a 3 MHz period clock
    expectDecodesToEngine("slower clock", 5);
    // Address 67 is byte 6, and 0x85 has the pulse bit set.
    write(67, 0x85, 0x00); // engine speed from pulses
    // One pulse is worth 600 / 4 = 150 rpm when byte 16 is 4. Half a step, plus one for the
    // integer division, gives the tolerance of 76.
    expectDecodesToEngine("pulses", 150 / 2 + 1);
    write(101, 0x00, 0x01); // manifold factor 256 at bytes 74-75
    write(102, 0x00, 0x00); // manifold offset 0 at bytes 76-77
    expectDecodesToEngine("manifold rescaled", 150 / 2 + 1);

    // Vehicle speed moved from throttle input 3 to input 1.
    write(131, 0x81, 0x00);
    // Speed now appears in word 46, where the pedal was, and its former place, word 50, reads 0.
    // One count is about 0.24 km/h, so 0.5 allows two.
    const QByteArray g = general();
    EXPECT_NEAR(word(g, 46) * 250.0 / 1023, sim->engine().speedKmh(), 0.5);
    EXPECT_EQ(word(g, 50), 0);
}

TEST_F(SimEngine, OlderFirmwareScalesPressureByCountsPerBar) {
    SimOptions o;
    o.version = "4.20";
    start(o);
    const QByteArray c = config();
    for (int i = 0; i < 40; ++i) {
        const QByteArray g = general();
        const int p1 = word(c, 4);
        // Here the configuration word at byte 4 gives counts per bar and no offset is applied.
        // With a word of 1000 there are 173.48 counts per bar, so a reading of 347 decodes to 200,
        // or 2 bar. Adding 0.5 before the cast rounds to the nearest.
        const int decoded = int((word(g, 36) & 0x3FF) * 100 / (p1 * 0.17348034) + 0.5);
        ASSERT_NEAR(decoded, sim->engine().vaporizerBar() * 100, 5);
    }
}

TEST_F(SimEngine, SameSeedAndRequestsGiveTheSameBytes) {
    // Each run starts a new simulator and replays one fixed script: general and identity requests
    // in turn, with a change to gas at step 100. Noise is switched on so that its random bytes
    // have to repeat with the seed too.
    auto run = [this](quint64 seed) {
        SimOptions o;
        o.seed = seed;
        o.noiseEvery = 7;
        start(o);
        std::vector<QByteArray> out;
        for (int i = 0; i < 300; ++i) {
            if (i == 100)
                ask(modeRequest(4));
            out.push_back(ask(i % 2 ? kIdentityRequest : kGeneralRequest));
        }
        return out;
    };
    const auto a = run(7);
    EXPECT_EQ(run(7), a);
    // A different seed must change something, or the equality above would hold even if the seed
    // were ignored.
    EXPECT_NE(run(8), a);
}
