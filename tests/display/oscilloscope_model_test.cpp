// The oscilloscope model on a display model without a window: a recording taken from the live
// table, kept or dropped, shown again, and a recorded column put back into the live table by
// the measurer.

#include "display/layout_file.h"
#include "model_room.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <vector>

using namespace vodash;
using test::Model;

namespace {

struct Oscilloscope : Model {
    int questions = 0;
    int nothing = 0;

    void SetUp() override {
        Model::SetUp();
        QDir().mkpath(paths.oscilloscopeFolder);
        OscilloscopeModel& osc = model->oscilloscopes();
        QObject::connect(&osc, &OscilloscopeModel::saveQuestion, [this] { ++questions; });
        QObject::connect(&osc, &OscilloscopeModel::nothingRecorded, [this] { ++nothing; });
        // One oscilloscope box: its diagram, Start, Load and scroll bar; engine speed drawn.
        Layout layout;
        LayoutBox box;
        box.channel = kOscilloscopeChannel;
        box.page = 1;
        box.set[1] = {400, 300, 10, 10};
        box.expand = 20;
        box.view[1] = true;
        for (int j = 1; j <= 11; ++j)
            box.range[size_t(j)] = 1000;
        const std::vector<std::pair<ElementType, Geometry>> parts{
            {ElementType::OscDiagram, {200, 200, 2, 2}},
            {ElementType::OscStart, {60, 20, 2, 210}},
            {ElementType::OscLoad, {60, 20, 70, 210}},
            {ElementType::OscTrack, {200, 16, 2, 240}},
        };
        for (const auto& [type, g] : parts) {
            LayoutElement e;
            e.type = int(type);
            e.set[1] = g;
            box.elements.push_back(e);
        }
        layout.boxes.push_back(box);
        ASSERT_TRUE(Layout_Save(paths.layoutFile, layout));
        model->layouts().LoadLayout();
        ASSERT_EQ(osc.records().size(), 1u);
    }
    OscilloscopeModel& osc() { return model->oscilloscopes(); }
    QStringList recordings() const { return QDir(paths.oscilloscopeFolder).entryList(QDir::Files); }
    // Samples with engine speed 1000, 1100, ...; the link is up while they are taken.
    void record(int samples) {
        flags.Link_Active = true;
        osc().OSC_Start(0, true);
        for (int k = 0; k < samples; ++k) {
            device.Channels[1].Value = 1000 + 100 * k;
            osc().OSC_Sample();
            wall.addMSecs(250);
        }
        osc().OSC_Start(0, false);
        flags.Link_Active = false;
    }
};

} // namespace

TEST_F(Oscilloscope, ARecordingKeptIsWrittenWholeAndShownAtOnce) {
    record(5);
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(osc().OSC_Unsaved());
    EXPECT_FALSE(osc().OSC_Recording());
    QString why;
    ASSERT_TRUE(osc().saveRecording(&why)) << why.toStdString();
    EXPECT_FALSE(osc().OSC_Unsaved());
    ASSERT_EQ(recordings().size(), 1);
    const OSC_Record& shown = osc().records().front();
    ASSERT_TRUE(shown.file);
    EXPECT_EQ(QFileInfo(shown.Name).fileName(), recordings().front());
    EXPECT_EQ(shown.file->sampleCount(), 5);
    EXPECT_EQ(shown.window.value(4, 0, 24), 1400);
}

TEST_F(Oscilloscope, ARecordingDroppedOrEmptyLeavesNoFile) {
    record(3);
    osc().OSC_DeleteFile();
    EXPECT_FALSE(osc().OSC_Unsaved());
    EXPECT_TRUE(recordings().isEmpty());

    record(0); // stopped before any answer came
    EXPECT_EQ(nothing, 1);
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(recordings().isEmpty());
    // The Start works again at once.
    const ElementItem* start = model->element({int(ElementType::OscStart), 0});
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->enabled);
    EXPECT_FALSE(start->checked);
}

TEST_F(Oscilloscope, TheMeasurerFeedsTheBoxesUntilItsRecordingIsClosed) {
    record(5);
    QString why;
    ASSERT_TRUE(osc().saveRecording(&why));
    device.Channels[1].Value = 0;
    EXPECT_FALSE(model->refresher().dataFlow());

    // The third column (x inside its pixels) puts 1200 back into the live table.
    const double perSample = 200.0 / 20;
    ASSERT_TRUE(osc().OSC_MoveMeter(0, 2 * perSample + 1));
    EXPECT_EQ(device.Channels[1].Value, 1200);
    EXPECT_TRUE(osc().OSC_FeedsBoxes());
    EXPECT_TRUE(model->refresher().dataFlow());
    EXPECT_TRUE(model->refresher().live());

    osc().OSC_CloseFile(0);
    EXPECT_FALSE(osc().OSC_FeedsBoxes());
    EXPECT_FALSE(model->refresher().live());

    // With the link up the measurer does not move: live answers win.
    osc().setCurrent(0);
    ASSERT_TRUE(osc().loadRecording(paths.oscilloscopeFolder + "/" + recordings().front(), &why));
    flags.Link_Active = true;
    EXPECT_FALSE(osc().OSC_MoveMeter(0, 1));
}
