// A Bluetooth socket heard through its receiver: polled every millisecond from each request on,
// the filler bytes ahead of an answer dropped, everything else passed on in order.
#include "core/manual_scheduler.h"
#include "fakes/fake_transport.h"
#include "transport/bluetooth_receiver.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vodash;
using namespace vodash::test;

namespace {

// Time moves only when a test advances the clock, so each poll happens at a known moment. The
// receiver is built on the clock and the socket, so it must stay declared after them.
struct Receiving : ::testing::Test {
    ManualScheduler clock;
    FakeTransport socket{Transport::Kind::Bluetooth};
    BluetoothReceiver receiver{clock, socket};
    QByteArray heard;

    void SetUp() override {
        QObject::connect(&receiver, &Transport::received,
                         [this](const QByteArray& chunk) { heard += chunk; });
    }
    // A failed ASSERT leaves only this helper, and the calling test carries on.
    void request() { ASSERT_TRUE(receiver.write(bytesOf({0x69, 0x26, 0x26, 0x26, 0xDB}))); }
};

} // namespace

TEST_F(Receiving, FillersAreDroppedOnlyBeforeTheFirstByteOfAnAnswer) {
    struct Case {
        const char* what;
        std::vector<QByteArray> polls; // what waits in the socket at each 1 ms poll
        QByteArray heard;
    };
    // 0x0F is the filler. Once another byte has been heard, a later 0x0F belongs to the answer,
    // even at the start of a new read.
    const Case cases[] = {
        {"fillers ahead in the same read",
         {bytesOf({0x0F, 0x0F, 0x69, 0x21})},
         bytesOf({0x69, 0x21})},
        {"fillers ahead over several reads",
         {bytesOf({0x0F}), bytesOf({0x0F, 0x0F}), bytesOf({0x69}), bytesOf({0x21})},
         bytesOf({0x69, 0x21})},
        {"fillers inside the answer are data",
         {bytesOf({0x69, 0x0F}), bytesOf({0x0F, 0x05})},
         bytesOf({0x69, 0x0F, 0x0F, 0x05})},
        {"a first byte after empty reads",
         {QByteArray(), QByteArray(), bytesOf({0x0F, 0x69})},
         bytesOf({0x69})},
        {"nothing but fillers", {bytesOf({0x0F, 0x0F}), bytesOf({0x0F})}, QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One receiver serves all the cases, so the bytes of the last case must go. The new
        // request makes the receiver drop leading fillers again.
        heard.clear();
        request();
        for (const QByteArray& bytes : c.polls) {
            socket.arrive(bytes);
            // One millisecond is one poll, so each entry of polls is read separately.
            clock.advance(1);
        }
        // Hex text keeps a mismatch readable.
        EXPECT_EQ(heard.toHex(' ').toStdString(), c.heard.toHex(' ').toStdString());
    }
}

TEST_F(Receiving, EveryRequestAwaitsANewAnswerWithItsOwnFillers) {
    request();
    socket.arrive(bytesOf({0x0F, 0x69, 0x25, 0x8E}));
    clock.advance(1);
    request();
    // The two leading fillers go, but the 0x0F after 0x69 stays as data.
    socket.arrive(bytesOf({0x0F, 0x0F, 0x69, 0x0F}));
    clock.advance(1);
    EXPECT_EQ(heard, bytesOf({0x69, 0x25, 0x8E, 0x69, 0x0F}));
    ASSERT_EQ(socket.writes.size(), 2);
}

TEST_F(Receiving, PollsEveryMillisecondFromARequestUntilAReadFails) {
    socket.arrive(bytesOf({0x69}));
    clock.advance(20);
    EXPECT_TRUE(heard.isEmpty()) << "nothing is polled before a request";
    request();
    clock.advance(1);
    EXPECT_EQ(heard, bytesOf({0x69})); // what waited comes with the first poll
    socket.arrive(bytesOf({0x21}));
    clock.advance(1);
    EXPECT_EQ(heard, bytesOf({0x69, 0x21}));

    socket.failReads = true; // a failed read: the answer time-out above decides
    clock.advance(1);
    EXPECT_FALSE(receiver.polling());
    socket.failReads = false;
    // This byte waits in the socket through 50 ms without polling, and the next request brings it
    // out.
    socket.arrive(bytesOf({0x05}));
    clock.advance(50);
    EXPECT_EQ(heard, bytesOf({0x69, 0x21}));
    request();
    clock.advance(1);
    EXPECT_EQ(heard, bytesOf({0x69, 0x21, 0x05}));
}

TEST_F(Receiving, RefusedWriteStartsNoPollingAndClosingStopsIt) {
    // A refused write has no answer to wait for, so polling must not start.
    socket.failWrites = true;
    EXPECT_FALSE(receiver.write(bytesOf({0x69})));
    EXPECT_FALSE(receiver.polling());
    socket.failWrites = false;
    request();
    EXPECT_TRUE(receiver.polling());
    // Closing the receiver must also close the socket beneath it.
    receiver.close();
    EXPECT_FALSE(receiver.polling());
    EXPECT_FALSE(socket.isOpen());
}

TEST_F(Receiving, SocketFailureAndStatusReachTheEngineThroughTheReceiver) {
    int failures = 0;
    QObject::connect(&receiver, &Transport::failed, [&] { ++failures; });
    // The receiver adds no status of its own here: the socket's code 4 comes through unchanged.
    socket.statusCode = 4;
    emit socket.failed();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(receiver.status(), 4);
    EXPECT_EQ(receiver.kind(), Transport::Kind::Bluetooth);
}
