#include "core/manual_scheduler.h"
#include "display/status_band.h"
#include "settings/language.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "settings/settings_store.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vodash;

namespace {
struct Band : ::testing::Test {
    QTemporaryDir dir;
    SettingsStore settings;
    Paths paths{};
    std::unique_ptr<Language> lang;
    ManualScheduler clock;
    bool editor = false;
    std::unique_ptr<StatusBand> band;
    void SetUp() override {
        paths.languageFolder = dir.path();
        lang = std::make_unique<Language>(settings, paths, [] { return QString(); });
        band = std::make_unique<StatusBand>(
            clock, *lang,
            [] {
                return StatusBand::Colours{1, 2, 3, 4};
            },
            [this] { return editor; });
    }
};
} // namespace

// The engine bit is clear here too, yet "Engine off" must not appear: that text belongs to a
// change from set to clear.
TEST_F(Band, NothingChangedNothingShown) {
    band->IND_Status(0);
    EXPECT_FALSE(band->visible());
}

TEST_F(Band, ConditionsTakeTurnsEveryTwoSeconds) {
    // 0x30 sets two bits at once, 0x10 for preheating and 0x20 for cruise control. Both are queued
    // in that order, and the last one added is on show first.
    band->IND_Status(0x30);
    EXPECT_EQ(band->queue(), QStringList({"Preheating injectors", "Cruise control mode"}));
    EXPECT_EQ(band->text(), "Cruise control mode");
    EXPECT_EQ(band->color(), 2u);
    clock.advance(2000);
    EXPECT_EQ(band->text(), "Preheating injectors");
    clock.advance(2000);
    EXPECT_EQ(band->text(), "Cruise control mode");
    band->IND_Status(0x30); // already queued: nothing changes
    EXPECT_EQ(band->queue().size(), 2);
    band->IND_Status(0x00);
    clock.advance(4000);
    EXPECT_FALSE(band->visible());
}

TEST_F(Band, EngineOffIsQueuedAndEngineOnShownOnce) {
    band->IND_Status(0x01);
    EXPECT_EQ(band->text(), "Engine on");
    band->IND_Status(0x00);
    EXPECT_EQ(band->queue(), QStringList{"Engine off"});
    EXPECT_EQ(band->color(), 1u);
    band->IND_Status(0x01);
    EXPECT_TRUE(band->queue().isEmpty());
    EXPECT_EQ(band->text(), "Engine on");
    clock.advance(2000);
    EXPECT_FALSE(band->visible()); // shown once, not queued
}

TEST_F(Band, IdentityLineHoldsTenSecondsAgainstStatusChanges) {
    band->IND_Identity("VO-DUAL", "4.31", "2021.06.10", "AB123", false);
    EXPECT_EQ(band->text(), "VO-DUAL [4.31] [2021.06.10]  File name [AB123]");
    EXPECT_EQ(band->height(), 80);
    band->IND_Status(0x10);
    EXPECT_EQ(band->queue(), QStringList{"Preheating injectors"});
    // 9999 ms and then 1 more pin the end of the hold to exactly 10,000 ms.
    clock.advance(9999);
    EXPECT_TRUE(band->text().startsWith("VO-DUAL"));
    clock.advance(1);
    EXPECT_EQ(band->text(), "Preheating injectors");
}

TEST_F(Band, LinkResetShowsNoConnectForFiveSecondsWhileRunning) {
    band->IND_Status(0x20);
    band->IND_LinkReset(true);
    // The reset empties the queue, so no condition is left to return to when the message runs out.
    EXPECT_TRUE(band->queue().isEmpty());
    EXPECT_EQ(band->text(), "No connect");
    EXPECT_EQ(band->color(), 1u);
    clock.advance(5000);
    EXPECT_FALSE(band->visible());
    band->IND_LinkReset(false); // closing: nothing shown
    EXPECT_FALSE(band->visible());
}

// Every failed attempt of an automatic connection resets the link: the band keeps "No connect"
// five seconds from the last reset, and its views hear of it only when it first appears and
// when it goes, not for every reset in between.
TEST_F(Band, RepeatedLinkResetsTellTheViewsOnlyWhatChanged) {
    int told = 0;
    QObject::connect(band.get(), &StatusBand::changed, [&] { ++told; });
    band->IND_LinkReset(true);
    EXPECT_EQ(told, 1);
    for (int i = 0; i < 3; ++i) {
        clock.advance(2500);
        band->IND_LinkReset(true);
    }
    EXPECT_EQ(told, 1);
    EXPECT_EQ(band->text(), "No connect");
    clock.advance(4999);
    EXPECT_TRUE(band->visible());
    clock.advance(1);
    EXPECT_FALSE(band->visible());
    EXPECT_EQ(told, 2);
    // Each real change is still told: another text, then "No connect" again.
    band->IND_Status(0x01);
    EXPECT_EQ(told, 3);
    band->IND_LinkReset(true);
    EXPECT_EQ(band->text(), "No connect");
    EXPECT_EQ(told, 4);
}

TEST_F(Band, WithTheEditorOpenANewTextWaitsForTheNextTurn) {
    band->IND_Status(0x10);
    editor = true;
    band->IND_Status(0x30);
    EXPECT_EQ(band->text(), "Preheating injectors");
    editor = false;
    EXPECT_EQ(band->queue().size(), 2);
    clock.advance(4000); // its turn comes with the turns of the queue
    EXPECT_EQ(band->text(), "Cruise control mode");
}

// A language chosen while conditions take turns: the band speaks it at once, and a condition
// that ends afterwards leaves the turns although its text has changed.
TEST_F(Band, ConditionsFollowALanguageChangeAndStillEnd) {
    band->IND_Status(0x30);
    ASSERT_EQ(band->text(), "Cruise control mode");
    int shown = 0;
    QObject::connect(band.get(), &StatusBand::changed, [&] { ++shown; });
    QFile file(dir.path() + "/Deutsch.lng");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[LNG]\nIND_Cruise=Tempomat\nIND_Preheating=Vorgluehen\n");
    file.close();
    settings.setLanguage("Deutsch");
    lang->Lang_CacheTexts();
    band->Lang_Changed();
    EXPECT_EQ(band->text(), "Tempomat");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(band->queue(), QStringList({"Vorgluehen", "Tempomat"}));
    band->IND_Status(0x10); // the cruise control ends
    EXPECT_EQ(band->queue(), QStringList{"Vorgluehen"});
    clock.advance(4000);
    EXPECT_EQ(band->text(), "Vorgluehen");
}
