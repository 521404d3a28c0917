#include "ecu-sim/command_line.h"

#include <gtest/gtest.h>

using vodash::sim::CommandLine;
using vodash::sim::parseCommandLine;

namespace {
CommandLine parse(QStringList args) {
    // parseCommandLine takes a full argument list, program name first, as a process receives it.
    // Without this entry the first option of a test would stand in the place of the name.
    args.prepend("vodash-ecu-sim");
    return parseCommandLine(args);
}
} // namespace

TEST(SimCommandLine, EveryOptionReachesItsSetting) {
    const CommandLine c = parse({"--seed",
                                 "42",
                                 "--delay",
                                 "80",
                                 "--name",
                                 "BUS ECU",
                                 "--car",
                                 "",
                                 "--version",
                                 "4.20",
                                 "--date",
                                 "2020.02.02",
                                 "--level",
                                 "9",
                                 "--gas-minutes",
                                 "5",
                                 "--diesel-minutes",
                                 "6",
                                 "--ident-length",
                                 "50",
                                 "--general-length",
                                 "80",
                                 "--config-length",
                                 "150",
                                 "--level-sensor-type",
                                 "5",
                                 "--step",
                                 "100",
                                 "--fuel-use-scale",
                                 "30",
                                 "--stop-after",
                                 "7",
                                 "--silent-for",
                                 "2000",
                                 "--bad-checksum-every",
                                 "5",
                                 "--noise-every",
                                 "4",
                                 "--disconnect-after",
                                 "9",
                                 "--full-speed",
                                 "--noisy-silence",
                                 "--link",
                                 "/tmp/x",
                                 "--verbose"});
    // An ASSERT, so a parse failure ends the test here with the parser's own message, and not with
    // a long row of mismatched fields below.
    ASSERT_TRUE(c.error.isEmpty()) << c.error.toStdString();
    const auto& o = c.options;
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.answerDelayMs, 80);
    EXPECT_EQ(o.name, "BUS ECU");
    EXPECT_EQ(o.car, "");
    EXPECT_EQ(o.version, "4.20");
    EXPECT_EQ(o.date, "2020.02.02");
    EXPECT_EQ(o.softwareLevel, 9);
    EXPECT_EQ(o.gasMinutes, 5);
    EXPECT_EQ(o.dieselMinutes, 6);
    EXPECT_EQ(o.identLength, 50);
    EXPECT_EQ(o.generalLength, 80);
    EXPECT_EQ(o.configLength, 150);
    EXPECT_EQ(o.levelSensorType, 5);
    EXPECT_EQ(o.stepMs, 100);
    EXPECT_EQ(o.fuelUseScale, 30);
    EXPECT_EQ(o.stopAfterAnswers, 7);
    EXPECT_EQ(o.silentMs, 2000);
    EXPECT_EQ(o.badChecksumEvery, 5);
    EXPECT_EQ(o.noiseEvery, 4);
    EXPECT_EQ(o.disconnectAfterAnswers, 9);
    EXPECT_TRUE(o.noisySilence);
    // The same field from an empty command line: the true above therefore comes from the switch
    // and not from a default.
    EXPECT_FALSE(parse({}).options.noisySilence);
    EXPECT_EQ(c.linkPath, "/tmp/x");
    EXPECT_TRUE(c.verbose);
    EXPECT_TRUE(c.fullSpeed);
    EXPECT_FALSE(c.help);
    EXPECT_FALSE(parse({}).fullSpeed) << "the line runs at 9600 baud unless told otherwise";
}

TEST(SimCommandLine, RefusesWhatItCannotUse) {
    // One case for each kind of refusal: text where a number belongs, a negative count, a number
    // beyond the 32-bit int range (2147483647), an unknown option, a stray positional argument and
    // an option that is refused on purpose.
    for (const QStringList& args :
         {QStringList{"--delay", "soon"}, QStringList{"--stop-after", "-1"},
          QStringList{"--level", "99999999999"}, QStringList{"--frobnicate"}, QStringList{"extra"},
          // A stray 0x0F is only dropped on the Bluetooth path; over the terminal it would
          // spoil every answer.
          QStringList{"--bluetooth"}}) {
        // Only the presence of an error is checked, not its wording, so messages can be reworded
        // freely. The joined arguments name the failing case.
        EXPECT_FALSE(parse(args).error.isEmpty()) << args.join(' ').toStdString();
    }
    // The short form must work as well. The text is probed for a single option name, enough to
    // show that it lists the options without fixing its layout.
    const CommandLine h = parse({"-h"});
    EXPECT_TRUE(h.help);
    EXPECT_TRUE(h.helpText.contains("--disconnect-after"));
}

TEST(SimCommandLine, SetHoldsAChannelOverARunOfAnswers) {
    const CommandLine c =
        parse({"--set", "13=1600@40-120", "--set", "14=360@5", "--set", "13=1200"});
    ASSERT_TRUE(c.error.isEmpty()) << c.error.toStdString();
    ASSERT_EQ(c.options.settings.size(), 3u);
    const auto& s = c.options.settings;
    EXPECT_EQ(s[0].channel, 13);
    EXPECT_EQ(s[0].raw, 1600);
    EXPECT_FALSE(s[0].covers(39));
    EXPECT_TRUE(s[0].covers(40));
    EXPECT_TRUE(s[0].covers(120));
    EXPECT_FALSE(s[0].covers(121));
    EXPECT_TRUE(s[1].covers(1000000)); // no end
    EXPECT_FALSE(s[1].covers(4));
    EXPECT_TRUE(s[2].covers(1));

    // A channel it cannot hold, a run that ends before it begins, a text of another form.
    for (const char* bad : {"6=300", "13=1600@50-40", "13=1600@0", "13=x", "13", "13=-5"}) {
        SCOPED_TRACE(bad);
        const CommandLine refused = parse({"--set", bad});
        EXPECT_FALSE(refused.error.isEmpty());
    }
}
