#include "core/manual_scheduler.h"
#include "fakes/recording_roles.h"
#include "fakes/test_flags.h"
#include "shell/message_layout.h"
#include "shell/program.h"

#include <QTemporaryDir>

#include "test_support.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vodash;

namespace {

// The order of the members matters: the program is built on the two clocks, msg refers to an
// object inside the program, and roles comes last so that it leaves the program before the program
// itself is destroyed.
struct MessageFixture : ::testing::Test {
    QTemporaryDir dir;
    ManualScheduler clock;
    ManualClock wall;
    // Both paths lie under the temporary folder, and the language callback answers "en", which
    // fits the English texts the tests compare.
    Program program{clock, wall, Paths_Resolve(dir.path() + "/prog/vodash", dir.path() + "/docs"),
                    [] { return QStringLiteral("en"); }};
    std::vector<QString> calls;
    MessageModel& msg = program.messages();

    // Calls that depend on when they come are stamped with the virtual time.
    test::RecordingRoles roles{program, [this](const QString& name) {
                                   if (name == "CloseMainWindow")
                                       calls.push_back("Close@" + QString::number(clock.nowMs()));
                                   else if (name == "Link_Lost" || name == "Link_Start")
                                       calls.push_back(name + "@" + QString::number(clock.nowMs()));
                                   else
                                       calls.push_back(name);
                               }};
};

} // namespace

// Ticks are steps of 100 ms, and 0 means no countdown: the message stays until it is answered,
// closed or replaced. A countdown and buttons can go together, as in kinds 6 to 8, which end by
// themselves if OK is not pressed, and in kind 22 with its Cancel.
TEST(MessageKinds, DurationsAndButtons) {
    struct Case {
        int kind;
        int ticks;
        std::vector<int> buttons;
    };
    const std::vector<Case> cases{
        {2, 10, {}},
        {3, 20, {}},
        {4, 30, {}},
        {5, 0, {MsgOK}},
        {6, 10, {MsgOK}},
        {7, 20, {MsgOK}},
        {8, 30, {MsgOK}},
        {9, 0, {MsgYes, MsgNo}},
        {20, 30, {}},
        {21, 10, {}},
        {22, 200, {MsgCancel}},
        {23, 10, {}},
        {24, 10, {}},
        {25, 0, {MsgYes, MsgNo}},
        {31, 0, {MsgYes, MsgNo}},
        {28, 0, {}},
        {1, 0, {}},
    };
    for (const Case& c : cases) {
        const MessageKindInfo info = messageKindInfo(c.kind);
        EXPECT_EQ(info.ticks, c.ticks) << "kind " << c.kind;
        EXPECT_EQ(info.buttons, c.buttons) << "kind " << c.kind;
    }
}

TEST_F(MessageFixture, TenTickMessageEndsAfterOnePointOneSecondsAndIsRemoved) {
    // With true as the first argument the text is a language key to look up; with false it is
    // shown as given.
    program.MSG_Show(true, MsgKind::ProgramCloses, "MSG_Close_Program", program.color(Msg_Action));
    EXPECT_EQ(msg.text(), "The program closes");
    // Ten ticks last 11 steps of 100 ms: the value is already 0 at 1099, but the message acts only
    // on the step after that, at 1100.
    clock.advance(1099);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(msg.countdownValue(), 0);
    clock.advance(1);
    EXPECT_EQ(calls, std::vector<QString>{"Close@1100"});
    // Acting and disappearing are separate: the close call has been made while the panel is still
    // up.
    EXPECT_TRUE(msg.visible());
    clock.advance(100); // stage 3 removes it
    EXPECT_FALSE(msg.visible());
}

TEST_F(MessageFixture, TimedOutMessagesActByKind) {
    struct Case {
        int kind;
        bool autoConnect;
        qint64 run;
        std::vector<QString> expected;
    };
    const std::vector<Case> cases{
        {22, false, 20200, {"Link_Lost@20100"}},
        {23, false, 2000, {"Link_Lost@1100"}},
        {24, true, 3000, {"Link_Start@2200"}}, // removal at 1200, then stage 5 a second later
        {24, false, 5000, {}},
        {2, false, 5000, {}},
    };
    for (const Case& c : cases) {
        calls.clear();
        program.settings().edit()->CON_Auto = c.autoConnect;
        const qint64 start = clock.nowMs();
        program.MSG_Show(false, MsgKind(c.kind), "x", 0);
        clock.advance(c.run);
        for (QString& s : calls) // make the times relative to the message
            if (s.contains('@'))
                s = s.section('@', 0, 0) + '@' +
                    QString::number(s.section('@', 1).toLongLong() - start);
        EXPECT_EQ(calls, c.expected) << "kind " << c.kind;
        EXPECT_FALSE(msg.visible()) << "kind " << c.kind;
    }
}

// The message runs for 30 ticks and ends at 3100. No answer is given at any point: the time-out
// alone leads to the closing message, whose own ten ticks then lead to the close.
TEST_F(MessageFixture, OldVersionMessageClosesTheProgramThroughStageFour) {
    program.MSG_Show(true, MsgKind::OldVersion, "MSG_Old_Version", program.color(Msg_Warning));
    clock.advance(3100);
    // The old-version message ended: it is removed, and the closing message follows.
    clock.advance(200);
    EXPECT_EQ(msg.MSG_Kind(), MsgKind::ProgramCloses);
    EXPECT_EQ(msg.text(), "The program closes");
    clock.advance(1100);
    ASSERT_EQ(calls.size(), 1u);
    // Only the kind of call is compared, not its moment, since that depends on the stages in
    // between.
    EXPECT_TRUE(calls[0].startsWith("Close@"));
}

// Left alone, the connecting message would time out at 20100 with Link_Lost. The success message
// replaces it at 5000, and the clock then goes well past that moment to show that the old
// countdown is gone.
TEST_F(MessageFixture, SuccessReplacingTheConnectingMessageCancelsItsTimeOut) {
    program.MSG_Show(true, MsgKind::Connecting, "MSG_Connect_Start", program.color(Msg_Action));
    clock.advance(5000);
    program.MSG_Show(true, MsgKind::Connected, "MSG_Connect_Successful",
                     program.color(Msg_Complite));
    clock.advance(60000);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(msg.visible());
}

TEST_F(MessageFixture, OkMessageStaysUntilAnswered) {
    program.MSG_Show(true, MsgKind::Error, "MSG_Cannot_Save_File", program.color(Msg_Error));
    EXPECT_EQ(msg.text(), "Cannot save file !");
    // Ten minutes, far beyond the longest countdown, which is about 20 seconds.
    clock.advance(600000);
    EXPECT_TRUE(msg.visible());
    msg.MSG_Button(MsgOK);
    clock.advance(100);
    EXPECT_FALSE(msg.visible());
}

TEST_F(MessageFixture, AnswersCallTheirActions) {
    struct Case {
        int kind;
        int button;
        bool running;
        std::vector<QString> expected;
    };
    // The order within a list counts. For kind 31, Yes enables the buttons before saving, while No
    // deletes the file first and enables them after. Kind 29 opens a dialog for either answer, 5
    // for Yes and 4 for No.
    const std::vector<Case> cases{
        {27, MsgYes, true, {"DLG_Open 2"}},
        {27, MsgNo, true, {"ResetToDefault"}},
        {29, MsgYes, true, {"DLG_Open 5"}},
        {29, MsgNo, true, {"DLG_Open 4"}},
        {22, MsgCancel, true, {"Link_Stop"}},
        {31, MsgYes, true, {"OSC_EnableButtons", "OSC_SaveFile"}},
        {31, MsgNo, true, {"OSC_DeleteFile", "OSC_EnableButtons"}},
    };
    for (const Case& c : cases) {
        calls.clear();
        TestFlags::of(program).Program_Running = c.running;
        program.MSG_Show(false, MsgKind(c.kind), "question", 0);
        msg.MSG_Button(c.button);
        // Some answers are carried out by a queued stage and not inside MSG_Button, so the clock
        // has to move before the calls are compared.
        clock.advance(1000);
        EXPECT_EQ(calls, c.expected) << "kind " << c.kind << " button " << c.button;
        EXPECT_FALSE(msg.visible());
    }
}

TEST_F(MessageFixture, EscDismissesAQuestionUnansweredAndTakesAReportAsRead) {
    struct Case {
        int kind;
        // This is the return value of MSG_Escape. Taken and staying are independent: kind 31 takes
        // the key and still stays, while kinds 22 and 2 do neither take it nor go away.
        bool taken; // Esc was for the message: nothing under it reacts
        bool stays; // the message is still shown afterwards
    };
    const std::vector<Case> cases{
        {26, true, false},                   // Clear: nothing is cleared
        {27, true, false},                   // before the default: neither saved nor replaced
        {29, true, false},                   // before a load: no dialog
        {30, true, false},                   // the editor's Delete: nothing deleted
        {25, true, false}, {5, true, false}, // a failure report, OK
        {31, true, true},                    // the recording is kept or dropped by the answer alone
        {22, false, true},                   // connecting: not a question
        {2, false, true},                    // a notice that ends by itself
    };
    for (const Case& c : cases) {
        calls.clear();
        program.MSG_Show(false, MsgKind(c.kind), "question", 0);
        EXPECT_EQ(msg.MSG_Escape(), c.taken) << "kind " << c.kind;
        EXPECT_EQ(msg.visible(), c.stays) << "kind " << c.kind;
        // Gives a stage that Esc might have queued the time to run, so an action that came late
        // would be seen as well.
        clock.advance(100);
        EXPECT_EQ(calls, std::vector<QString>{}) << "kind " << c.kind;
        // Takes down the messages that Esc left standing, so that the next case, and the check
        // after the loop, start with none shown.
        msg.MSG_Close();
    }
    EXPECT_FALSE(msg.MSG_Escape()); // no message: Esc goes on
}

// While the program runs, No only deletes the file and enables the buttons. With Program_Running
// off the same answer must also bring up the closing message, or the close would stop at this
// question.
TEST_F(MessageFixture, NoToSaveWhileClosingGoesOnClosing) {
    TestFlags::of(program).Program_Running = false;
    program.MSG_Show(true, MsgKind::OscilloscopeSave, "MSG_OSC_Save", program.color(Msg_Warning));
    msg.MSG_Button(MsgNo);
    clock.advance(200);
    EXPECT_EQ(msg.MSG_Kind(), MsgKind::ProgramCloses);
}

// 20050 is 50 ms before the time-out at 20100. The answer has to stop the countdown at once: if it
// ran on until the panel is removed, Link_Lost would follow Link_Stop.
TEST_F(MessageFixture, CancelAtTheLastMomentDoesNotAlsoTimeOut) {
    program.MSG_Show(true, MsgKind::Connecting, "MSG_Connect_Start", program.color(Msg_Action));
    clock.advance(20050);
    msg.MSG_Button(MsgCancel);
    clock.advance(1000);
    EXPECT_EQ(calls, std::vector<QString>{"Link_Stop"});
}

// The arguments are the window size, the height of the text, a flag, and the number of buttons.
// The panel is 300 wide where there is room, and smaller in a narrow or low window: 200 for a
// width of 250, 80 high for a height of 100.
TEST(MessageLayout, PanelFitsNarrowAndLowWindows) {
    const MessageLayout wide = messageLayout(QSize(800, 600), 40, true, 1);
    EXPECT_EQ(wide.outer.width(), 300);
    EXPECT_EQ(wide.outer.height(), 80 + 10 + 10 + 50);
    EXPECT_EQ(wide.outer.center(), QRect(0, 0, 800, 600).center());
    EXPECT_EQ(messageLayout(QSize(250, 400), 40, false, 0).outer.width(), 200);
    EXPECT_EQ(messageLayout(QSize(800, 100), 40, false, 2).outer.height(), 80);
    const MessageLayout two = messageLayout(QSize(800, 600), 120, false, 2);
    EXPECT_EQ(two.button1.width(), (300 - 15) / 2);
    // Button rectangles are measured from the panel's own corner. QRect::right() is the last pixel
    // inside, so 299 is the right edge of a panel 300 wide.
    EXPECT_EQ(two.button2.right(), 299);
    EXPECT_EQ(two.label.height(), 120);
}

TEST(MessageLayout, ButtonsStayInsideAPanelTooHighForTheWindow) {
    // A long text (a port error with its remedy) in a low window: the text gives up room.
    for (const QSize client : {QSize(400, 300), QSize(300, 200), QSize(800, 120)}) {
        for (int buttons : {1, 2}) {
            SCOPED_TRACE(QString("%1x%2, %3 buttons")
                             .arg(client.width())
                             .arg(client.height())
                             .arg(buttons)
                             .toStdString());
            const MessageLayout l = messageLayout(client, 400, false, buttons);
            // Moved to the origin, because label and buttons are placed relative to the panel and
            // not to the window.
            const QRect panel(QPoint(0, 0), l.outer.size());
            EXPECT_LE(l.outer.height(), client.height());
            EXPECT_TRUE(panel.contains(l.button1));
            // With a single button the second rectangle has no meaning and is left out of the
            // check.
            EXPECT_TRUE(buttons == 1 || panel.contains(l.button2));
            EXPECT_LE(l.label.bottom(), l.button1.top());
        }
    }
}

TEST_F(MessageFixture, StageThreeRemovesOnlyTheMessageItWasQueuedFor) {
    // The end of one message queues its removal; another shown within those 100 ms stays.
    struct Case {
        int first, second;
    };
    for (Case c : {Case{21, 5}, Case{2, 22}, Case{24, 5}}) {
        SCOPED_TRACE(QString("%1 then %2").arg(c.first).arg(c.second).toStdString());
        // Stops at the step on which the first message ends, before its removal is due, so the
        // second one is shown right inside that gap.
        msg.MSG_Show(false, MsgKind(c.first), "first", 0);
        while (msg.countdownRunning())
            clock.advance(100);
        msg.MSG_Show(false, MsgKind(c.second), "second", 0);
        clock.advance(500);
        EXPECT_EQ(msg.MSG_Kind(), MsgKind(c.second));
        EXPECT_EQ(msg.text(), "second");
        msg.MSG_Close();
        // Lets whatever the closed pair left in the queue run out before the calls are cleared, so
        // that it cannot reach into the next pair.
        clock.advance(3000);
        calls.clear();
    }
    // A connecting message that survived keeps its own time-out.
    msg.MSG_Show(false, MsgKind::Connected, "ok", 0);
    clock.advance(1100);
    msg.MSG_Show(false, MsgKind::Connecting, "connecting", 0);
    clock.advance(20200);
    // The time-out comes 20100 ms after the connecting message was shown and the clock went on for
    // 20200, so the call is stamped 100 ms before now.
    EXPECT_EQ(calls, std::vector<QString>{"Link_Lost@" + QString::number(clock.nowMs() - 100)});
}

TEST_F(MessageFixture, WhileClosingOnlyTheClosingMessagesAreShown) {
    TestFlags::of(program).Program_Closing = true;
    // Refused whatever their form: kind 22 has a Cancel button and kind 7 an OK button, and
    // neither is shown.
    for (int kind : {22, 24, 23, 2, 7})
        msg.MSG_Show(true, MsgKind(kind), "MSG_Connect_Failed", 0);
    EXPECT_FALSE(msg.visible());
    msg.MSG_Show(true, MsgKind::ProgramCloses, "MSG_Close_Program", 0);
    EXPECT_EQ(msg.MSG_Kind(), MsgKind::ProgramCloses);
    // A refused message must also leave the one on screen alone; an error report, by contrast,
    // does replace the closing message.
    msg.MSG_Show(true, MsgKind::ConnectFailed, "MSG_Connect_Failed", 0);
    EXPECT_EQ(msg.MSG_Kind(), MsgKind::ProgramCloses);
    msg.MSG_Show(true, MsgKind::Error, "MSG_Cannot_Save_File",
                 0); // a failed save at close is reported
    EXPECT_EQ(msg.MSG_Kind(), MsgKind::Error);
}

// The side is 30 percent of the shorter edge, 600 * 0.3 = 180, and the corner is (800 - 180) / 2 =
// 310 and (600 - 180) / 2 = 210.
TEST(MessageLayout, BusyIndicatorIsCentredSquareOfThirtyPercent) {
    EXPECT_EQ(busyIndicatorRect(QSize(800, 600)), QRect(310, 210, 180, 180));
}
