#include "core/manual_scheduler.h"
#include "fakes/fake_bluetooth.h"
#include "fakes/recording_roles.h"
#include "session/connection_dialog.h"
#include "session/lifecycle.h"
#include "shell/program.h"
#include "test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vodash;
using namespace vodash::test;

namespace {

// Members are destroyed in reverse order: the dialog goes before the link it refers to, and the
// link before the simulator, the program and the clock. A new member that uses one of these
// belongs below it.
struct Dialog : ::testing::Test {
    QTemporaryDir dir;
    ManualScheduler clock;
    ManualClock wall;
    Program program{clock, wall, Paths_Resolve(dir.path() + "/opt/V/P/vodash", dir.path()),
                    [] { return QStringLiteral("en"); }};
    sim::EcuSimulator ecu{clock, sim::SimOptions{}};
    // Belongs to the link once SetUp has moved the stack into it. The pointer is kept to script
    // the fake and to read its counters.
    FakeBluetooth* bt = nullptr;
    std::unique_ptr<LinkLifecycle> link;
    std::unique_ptr<ConnectionDialog> dialog;
    std::vector<int> selections;
    int closeRequests = 0;
    // The window's side: the selection list closing shows as -13 among the selections.
    test::RecordingRoles roles{program, [this](const QString& name) {
                                   if (name == "Selection_Close")
                                       selections.push_back(-13);
                               }};

    void SetUp() override {
        auto stack = std::make_unique<FakeBluetooth>(ecu, clock);
        bt = stack.get();
        // Both names open a loopback line to the same simulator, so a test can tell the ports
        // apart only by what is stored and shown.
        SerialPorts ports{[] {
                              return QStringList{"ttyS0", "ttyUSB0"};
                          },
                          [this](const QString&) -> std::unique_ptr<Transport> {
                              return std::make_unique<sim::LoopbackTransport>(
                                  ecu, clock, Transport::Kind::Serial);
                          }};
        link = std::make_unique<LinkLifecycle>(program, std::move(stack), ports);
        dialog = std::make_unique<ConnectionDialog>(program, *link);
        QObject::connect(dialog.get(), &ConnectionDialog::selectionRequested,
                         [this](int k) { selections.push_back(k); });
        QObject::connect(dialog.get(), &ConnectionDialog::closeRequested,
                         [this] { ++closeRequests; });
    }
    // There is no bounds check. The fixed rows are 0 to 4 and found devices start at 5, so a test
    // that expects one should first assert the item count.
    const ConnectionDialog::Item& row(int r) const { return dialog->items()[size_t(r)]; }
    // Discovery starts within the 100 ms advanced here, so the times a test adds afterwards count
    // from the running search, not from the click.
    void scan() {
        dialog->ListBoxItemClick(ConnectionDialog::RowScan);
        clock.advance(100); // stage 9
    }
};

} // namespace

TEST_F(Dialog, RowsShowTheSettings) {
    program.settings().edit()->CON_Auto = true;
    program.settings().edit()->CON_Port = "ttyUSB0";
    program.settings().edit()->CON_Addr = "00:11:22:aa:bb:cc";
    program.settings().edit()->CON_Name = "VO-DUAL";
    dialog->FormShow();
    EXPECT_EQ(row(0).caption, "Auto connect after start program");
    EXPECT_EQ(row(0).detail, "Turned on");
    EXPECT_EQ(row(0).accessory, ConnectionDialog::CheckAccessory);
    EXPECT_EQ(row(1).detail, "Turned off");
    EXPECT_EQ(row(2).detail, "ttyUSB0");
    EXPECT_EQ(row(3).detail, "VO-DUAL 00:11:22:aa:bb:cc");
    EXPECT_EQ(dialog->fittedRowCount(), 5);
    program.settings().edit()->CON_Addr = "99:99:99:99:99:99";
    bt->on = false;
    dialog->FormShow();
    EXPECT_FALSE(row(3).visible);
    EXPECT_FALSE(row(4).visible);
    EXPECT_EQ(dialog->fittedRowCount(), 3);
    EXPECT_EQ(row(3).detail, "No paired");
}

TEST_F(Dialog, SwitchRowsToggle) {
    dialog->FormShow();
    dialog->ListBoxItemClick(0);
    EXPECT_TRUE(program.settings().sts().CON_Auto);
    EXPECT_EQ(row(0).detail, "Turned on");
    dialog->ListBoxItemClick(0);
    EXPECT_FALSE(program.settings().sts().CON_Auto);
    EXPECT_EQ(row(0).detail, "Turned off");
    dialog->ListBoxItemClick(1);
    EXPECT_TRUE(program.settings().sts().CON_BGnd);
}

TEST_F(Dialog, ThePortListNamesEachAdapterAndKeepsTheChosenPortWhileItIsUnplugged) {
    QList<SerialPortEntry> plugged{{"ttyS0", "", {}},
                                   {"ttyUSB1", "FT232R USB UART", {0x0403, 0x6001, "A1"}}};
    SerialPorts ports{[] { return QStringList(); },
                      [](const QString&) { return std::unique_ptr<Transport>(); },
                      {},
                      [&plugged] { return plugged; }};
    LinkLifecycle described(program, nullptr, ports);
    ConnectionDialog d(program, described);
    program.settings().edit()->CON_Type = false;
    program.settings().edit()->CON_Port = "ttyUSB0";
    EXPECT_EQ(d.Sel_Entries(10),
              QStringList({"ttyS0", "ttyUSB1 (FT232R USB UART)", "ttyUSB0 (not present)"}));
    EXPECT_EQ(d.Sel_Current(10), 2);
    // Chosen by its line, stored by its name; a device path counts as the name it ends in.
    d.Sel_Commit(10, 1);
    EXPECT_EQ(program.settings().sts().CON_Port, "ttyUSB1");
    program.settings().edit()->CON_Port = "/dev/ttyUSB1";
    EXPECT_EQ(d.Sel_Entries(10), QStringList({"ttyS0", "ttyUSB1 (FT232R USB UART)"}));
    EXPECT_EQ(d.Sel_Current(10), 1);
    described.Link_Shutdown();
}

TEST_F(Dialog, ChoosingAPortConnectsAndClosesTheList) {
    dialog->FormShow();
    dialog->ListBoxItemClick(ConnectionDialog::RowPort);
    EXPECT_EQ(selections, std::vector<int>{ConnectionDialog::kSerialPorts});
    EXPECT_EQ(dialog->Sel_Entries(10), QStringList({"ttyS0", "ttyUSB0"}));
    dialog->Sel_Commit(10, 1);
    EXPECT_FALSE(program.settings().sts().CON_Type);
    EXPECT_EQ(program.settings().sts().CON_Port, "ttyUSB0");
    EXPECT_EQ(row(2).detail, "COM port ttyUSB0");
    EXPECT_EQ(program.messages().MSG_Kind(), MsgKind::Connecting); // connecting
    EXPECT_EQ(closeRequests, 1); // the connection closes the dialog
    clock.advance(200);
    EXPECT_EQ(selections.back(), -13); // the list closes right after the connecting step
    clock.advance(3000);
    EXPECT_TRUE(program.flags().Link_Active);
}

TEST_F(Dialog, ChoosingADeviceWhileConnectedSwitchesAfterTheNextAnswer) {
    program.settings().edit()->CON_Type = false;
    program.settings().edit()->CON_Port = "ttyS0";
    link->Link_Start();
    clock.advance(3000);
    ASSERT_TRUE(program.flags().Link_Active);
    dialog->FormShow();
    dialog->Sel_Commit(11, 0);
    EXPECT_TRUE(program.settings().sts().CON_Type);
    EXPECT_EQ(program.settings().sts().CON_Addr, "00:11:22:AA:BB:CC");
    EXPECT_TRUE(program.flags().Reconnect_Pending);
    clock.advance(3000);
    EXPECT_FALSE(program.flags().Reconnect_Pending);
    EXPECT_EQ(bt->socketsMade, 1); // reconnected over Bluetooth
    EXPECT_TRUE(program.flags().Link_Active);
}

TEST_F(Dialog, ASwitchAskedOfALinkThatIsLostFirstGoesWithIt) {
    program.settings().edit()->CON_Type = false;
    program.settings().edit()->CON_Port = "ttyS0";
    program.settings().edit()->CON_Auto = true;
    link->Link_Start();
    clock.advance(3000);
    ASSERT_TRUE(program.flags().Link_Active);
    ecu.setSilent(true); // the line is lost before the next answer
    dialog->FormShow();
    dialog->Sel_Commit(11, 0);
    ASSERT_TRUE(program.flags().Reconnect_Pending);
    clock.advance(5000);
    EXPECT_FALSE(program.flags().Link_Active);
    EXPECT_FALSE(program.flags().Reconnect_Pending);
    // The retry connects as the settings now say and stays up: no stale switch stops it.
    int ups = 0;
    QObject::connect(link.get(), &LinkLifecycle::linkUp, [&ups] { ++ups; });
    ecu.setSilent(false);
    clock.advance(10000);
    EXPECT_TRUE(program.flags().Link_Active);
    EXPECT_EQ(ups, 1);
    EXPECT_GE(bt->socketsMade, 1);
}

TEST_F(Dialog, SearchListsNewDevicesOnceWithItsCountdown) {
    dialog->FormShow();
    // The first device is already in the fake's paired list, so only the phone may be added: five
    // fixed rows plus one make 6.
    bt->inRange = {{"00:11:22:AA:BB:CC", "VO-DUAL"}, {"66:77:88:99:AA:BB", "Phone"}};
    scan();
    EXPECT_EQ(bt->discoveries, 1);
    EXPECT_TRUE(dialog->busy());
    clock.advance(100);
    EXPECT_EQ(row(4).caption, "Scanning ... 17.5 sec");
    ASSERT_EQ(dialog->items().size(), 6u); // the paired device is not offered
    EXPECT_EQ(row(5).caption, "Phone");
    // The list must not grow while the search goes on, even though the same devices remain in
    // range.
    clock.advance(500);
    EXPECT_EQ(dialog->items().size(), 6u);
    // Here the system ends the search before the dialog's own time limit, and the dialog must
    // leave its busy state on that signal as well.
    bt->finishDiscovery();
    EXPECT_FALSE(dialog->busy());
    EXPECT_EQ(row(4).caption, "Scan complete");
    dialog->FormShow(); // opened again: no stale devices
    EXPECT_EQ(dialog->items().size(), 5u);
}

TEST_F(Dialog, SearchWhileConnectedWaitsForTheNextAnswer) {
    program.settings().edit()->CON_Type = false;
    program.settings().edit()->CON_Port = "ttyS0";
    link->Link_Start();
    clock.advance(3000);
    dialog->FormShow();
    dialog->ListBoxItemClick(ConnectionDialog::RowScan);
    EXPECT_TRUE(program.flags().Discovery_Pending);
    clock.advance(1000);
    EXPECT_FALSE(program.flags().Link_Active);
    EXPECT_EQ(bt->discoveries, 1);
}

TEST_F(Dialog, PairingWatchConnectsOnceTheDeviceIsPaired) {
    dialog->FormShow();
    bt->inRange = {{"66:77:88:99:AA:BB", "Truck"}};
    scan();
    clock.advance(100);
    ASSERT_EQ(dialog->items().size(), 6u);
    dialog->ListBoxItemClick(5);
    EXPECT_EQ(bt->pairRequests, QStringList{"66:77:88:99:AA:BB"});
    EXPECT_EQ(row(4).caption, "Pairing ...");
    clock.advance(100);
    EXPECT_EQ(row(4).caption, "Pairing ... 19.9 sec");
    bt->paired.append(PairedDevice{"66:77:88:99:AA:BB", "Truck"});
    clock.advance(100);
    EXPECT_EQ(row(4).caption, "Pairing completed");
    EXPECT_TRUE(program.settings().sts().CON_Type);
    EXPECT_EQ(program.settings().sts().CON_Name, "Truck");
    EXPECT_EQ(program.messages().MSG_Kind(), MsgKind::Connecting);
}

TEST_F(Dialog, PairingThatNeverCompletesEndsInAnError) {
    dialog->FormShow();
    bt->inRange = {{"66:77:88:99:AA:BB", "Truck"}};
    scan();
    clock.advance(100);
    dialog->ListBoxItemClick(5);
    // The countdown starts at 20 s, so 21 s is past its end without a paired entry having
    // appeared.
    clock.advance(21000);
    EXPECT_EQ(row(4).caption, "Pairing error");
    EXPECT_FALSE(dialog->busy());
    // Now the system turns the request down. The error has to show straight after the click, with
    // no time advanced, and the earlier failure must not prevent a new search.
    bt->pairingAccepted = false;
    scan();
    clock.advance(100);
    dialog->ListBoxItemClick(5);
    EXPECT_EQ(row(4).caption, "Pairing error");
}

TEST_F(Dialog, ASearchEndsAfterTwentySecondsWhateverTheSystemDoes) {
    // A classic search does not end by itself: the dialog stops it.
    dialog->FormShow();
    bt->inRange = {{"66:77:88:99:AA:BB", "Truck"}};
    scan();
    ASSERT_TRUE(bt->discovering);
    // Both sides of the limit are checked: at 19999 ms the search still runs, and 1 ms later it
    // has been stopped.
    clock.advance(19999);
    EXPECT_TRUE(bt->discovering);
    EXPECT_TRUE(dialog->busy());
    clock.advance(1);
    EXPECT_FALSE(bt->discovering);
    EXPECT_FALSE(dialog->busy());
    EXPECT_EQ(row(4).caption, "Scan complete");
    EXPECT_EQ(row(5).caption, "Truck") << "what was found stays listed";

    // A pairing begun during the search outlives it; the search still stops at 20 s.
    scan();
    // The pairing starts 5 s into the search. After 15 s more the search reaches its 20 s, while
    // the pairing has used 15 of its own 20 and shows 5.0.
    clock.advance(5000);
    dialog->ListBoxItemClick(5);
    clock.advance(15000);
    EXPECT_FALSE(bt->discovering);
    EXPECT_TRUE(dialog->busy());
    EXPECT_EQ(row(4).caption, "Pairing ... 5.0 sec");
}
