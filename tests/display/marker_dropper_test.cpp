// The marker dropper: a marker goes into every recording that runs, the user's note reaches only
// the user's marker, and a recorder that is gone is left out.

#include "display/marker_dropper.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

using namespace vodash;

namespace {

struct FakeRecording : MarkerTarget {
    bool on = false;
    bool fails = false;
    std::vector<QString> notes; // by marker number - 1
    bool markerRecording() const override { return on; }
    std::optional<int> markSample(const QString& note, QString* why) override {
        if (fails) {
            *why = "disk full";
            return std::nullopt;
        }
        notes.push_back(note);
        return int(notes.size());
    }
    bool noteMarker(int number, const QString& note, QString*) override {
        notes[size_t(number - 1)] = note;
        return true;
    }
};

} // namespace

TEST(MarkerDropper, AMarkerGoesIntoEveryRecordingThatRunsAndTheNoteOnlyToTheUsersOwn) {
    FakeRecording osc;
    FakeRecording recorder;
    auto owner = std::make_unique<QObject>();
    MarkerDropper dropper(osc);
    dropper.addRecorder(recorder, *owner);
    QString why;
    EXPECT_FALSE(dropper.recording());
    EXPECT_FALSE(dropper.dropMarker("alarm: Engine speed high", &why));
    EXPECT_TRUE(why.isEmpty()) << "nothing records: no fault to tell";

    recorder.on = true;
    EXPECT_TRUE(dropper.recording());
    ASSERT_TRUE(dropper.dropForNote());
    osc.on = true;
    // An alarm's marker between the user's marker and its note keeps its own note.
    ASSERT_TRUE(dropper.dropMarker("alarm: Engine speed high"));
    ASSERT_TRUE(dropper.noteLast("overtaking"));
    EXPECT_EQ(recorder.notes, (std::vector<QString>{"overtaking", "alarm: Engine speed high"}));
    EXPECT_EQ(osc.notes, (std::vector<QString>{"alarm: Engine speed high"}));
    EXPECT_FALSE(dropper.noteWanted());

    // One recording failing does not fail the other; both failing says why.
    recorder.fails = true;
    EXPECT_TRUE(dropper.dropMarker("one"));
    osc.fails = true;
    EXPECT_FALSE(dropper.dropMarker("none", &why));
    EXPECT_EQ(why, "disk full");

    // A recorder that is gone is left out.
    osc.fails = false;
    owner.reset();
    osc.on = false;
    EXPECT_FALSE(dropper.recording());
}
