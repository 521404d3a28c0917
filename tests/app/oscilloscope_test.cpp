// Recording on the oscilloscope boxes of the default layout, driven through their buttons: the
// windows fill, the diagram draws the traces, and the save question keeps or drops the file.

#include "app/main_window.h"
#include "app/message_overlay.h"
#include "display/ui/dashboard.h"
#include "oscilloscope/osc_file.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "installed_window.h"

#include <gtest/gtest.h>

using namespace vodash;

namespace {

struct OscFixture : test::InstalledWindow {
    DisplayModel& model() { return window->dashboard()->pages().model(); }
    std::vector<GenButton*> buttons(ElementType type) {
        std::vector<GenButton*> out;
        for (GenButton* b : window->dashboard()->pages().GEN_Buttons)
            if (b && b->type == int(type))
                out.push_back(b);
        return out;
    }
    void click(QAbstractButton* b) {
        ASSERT_NE(b, nullptr);
        b->click(); // as the user's click: clicked and toggled follow
        QCoreApplication::processEvents();
    }
    // One general-data answer while recording: the lifecycle's follow-up.
    void answer(int k) {
        for (int c = 1; c <= 22; ++c)
            program->Device.Channels[c].Value = c * 10 + k;
        program->Device.Channels[23].Value = 123456;
        program->use(program->Links.oscilloscope, [](OscilloscopeLink& o) { o.OSC_Sample(); });
    }
    QStringList recordings() {
        return QDir(program->paths().oscilloscopeFolder).entryList({"*.osc"}, QDir::Files);
    }
};

} // namespace

TEST_F(OscFixture, ARecordingKeptIsOnDiskAsItWasLiveAndOneDroppedIsGone) {
    start();
    const auto starts = buttons(ElementType::OscStart);
    ASSERT_EQ(starts.size(), 2u); // the default layout's two oscilloscopes
    click(starts[0]);
    EXPECT_TRUE(program->oscRecording());
    for (GenButton* b : starts) {
        EXPECT_TRUE(b->isChecked()); // every oscilloscope records
        EXPECT_EQ(b->text(), "Stop");
    }
    for (int k = 0; k < 150; ++k)
        answer(k);
    // The diagrams draw the channels they show, the latest samples across.
    const OSC_Record& osc = model().OSC_Records[0];
    EXPECT_EQ(osc.window.samples(24), osc.Exp);
    const ElementItem& diagram = *model().registry(Registry::Images)[size_t(osc.Osc)];
    const auto* scene = std::get_if<OscDiagramScene>(&diagram.scene);
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->traces.empty());

    click(starts[1]); // stopped from the other one
    EXPECT_FALSE(program->oscRecording());
    MessageOverlay* m = window->messageOverlay();
    ASSERT_TRUE(m->isVisible());
    EXPECT_EQ(m->label()->text(), "Save oscilloscope data to file");
    EXPECT_FALSE(starts[0]->isEnabled()); // until the question is answered
    click(m->button(0));                  // Yes
    advance(300);
    EXPECT_TRUE(starts[0]->isEnabled());
    ASSERT_EQ(recordings().size(), 1);
    OscFile file = OscFile::open(program->paths().oscilloscopeFolder + '/' + recordings().front());
    ASSERT_EQ(file.sampleCount(), 150);
    const auto window149 = file.readWindow(149, 1);
    ASSERT_EQ(window149.count(), 1);
    EXPECT_EQ(window149.at(0, 0), 10 + 149); // channel 1 of the last answer
    EXPECT_EQ(window149.at(0, 22), 1234);    // operating time in hundreds

    // A second recording, not kept.
    click(starts[0]);
    for (int k = 0; k < 120; ++k)
        answer(k);
    click(starts[0]);
    click(window->messageOverlay()->button(1)); // No
    advance(300);
    EXPECT_EQ(recordings().size(), 1);
}

TEST_F(OscFixture, ExpandAndShrinkZoomWithinFiveAndAHundred) {
    start();
    const auto expand = buttons(ElementType::OscExpand);
    const auto shrink = buttons(ElementType::OscSqueeze);
    ASSERT_FALSE(expand.empty());
    ASSERT_FALSE(shrink.empty());
    const int i = int(expand[0]->props.readInt(Prop::Counter));
    const int before = model().OSC_Records[size_t(i)].Exp;
    click(shrink[0]);
    EXPECT_EQ(model().OSC_Records[size_t(i)].Exp, std::min(100, before + 5));
    for (int k = 0; k < 30; ++k)
        click(expand[0]);
    EXPECT_EQ(model().OSC_Records[size_t(i)].Exp, 5);
}

TEST_F(OscFixture, ClosingWhileRecordingAsksAndEitherAnswerCloses) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        start();
        const qsizetype before = recordings().size();
        click(buttons(ElementType::OscStart).front());
        for (int k = 0; k < 130; ++k)
            answer(k);
        window->Button_CloseClick();
        MessageOverlay* m = window->messageOverlay();
        ASSERT_TRUE(m->isVisible());
        EXPECT_EQ(m->label()->text(), "Save oscilloscope data to file");
        EXPECT_TRUE(window->isVisible()); // nothing closes before the answer
        click(m->button(keep ? 0 : 1));
        advance(2000);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(recordings().size(), before + (keep ? 1 : 0));
        if (keep) {
            const QString name = recordings().last();
            EXPECT_EQ(OscFile::open(program->paths().oscilloscopeFolder + '/' + name).sampleCount(),
                      130);
        }
        window.reset();
        program.reset();
    }
}
