/*
 * These tests pin down the framing of requests: the checksum at the end of a frame, and a parser
 * that picks whole frames out of a byte stream. The parser keeps unfinished input between calls to
 * feed, so the result must not depend on how the stream is cut. Bytes that belong to no valid
 * frame are counted as dropped, and the next good frame must still be found.
 */
#include "ecu-sim/frames.h"
#include "sim_fixture.h"

#include <gtest/gtest.h>

using vodash::sim::RequestParser;

TEST(SimFrames, ChecksumIsThePlainByteSum) {
    // 0x69 + 3 × 0x26 = 219: no complement, no carry.
    EXPECT_EQ(vodash::sim::checksum(kGeneralRequest.constData(), 4), 0xDB);
    EXPECT_EQ(kGeneralRequest, bytes({0x69, 0x26, 0x26, 0x26, 0xDB}));
    QByteArray ack = bytes({0x69, 0x2F});
    // seal appends the sum to the bytes it is given: 0x69 + 0x2F = 0x98.
    EXPECT_EQ(vodash::sim::seal(ack), bytes({0x69, 0x2F, 0x98}));
}

TEST(SimRequestParser, FindsEveryFrameWhereverTheStreamIsCut) {
    const QByteArray stream = kSizeRequest + writeRequest(94, 0x14, 0xF5) + kGeneralRequest;
    const std::vector<QByteArray> expected = {kSizeRequest, writeRequest(94, 0x14, 0xF5),
                                              kGeneralRequest};
    for (int cut = 0; cut <= stream.size(); ++cut) {
        RequestParser p;
        std::vector<QByteArray> got = p.feed(stream.left(cut));
        // The second call may complete a frame begun in the first, so its frames are added behind
        // those already found to keep the order of the stream.
        for (const QByteArray& f : p.feed(stream.mid(cut)))
            got.push_back(f);
        EXPECT_EQ(got, expected) << "cut at " << cut;
        EXPECT_EQ(p.droppedBytes(), 0);
        EXPECT_EQ(p.pendingBytes(), 0);
    }
    // The hardest cut: one parser gets single bytes and has to carry its state through the whole
    // stream.
    RequestParser bytewise;
    std::vector<QByteArray> got;
    for (char c : stream)
        for (const QByteArray& f : bytewise.feed(QByteArray(1, c)))
            got.push_back(f);
    EXPECT_EQ(got, expected);
}

TEST(SimRequestParser, FindsItsFootingAgainAfterNoiseAndBadFrames) {
    struct Case {
        const char* name;
        QByteArray input;
        int dropped;
    };
    const QByteArray bad = bytes({0x69, 0x26, 0x26, 0x26, 0xDC});
    // The good frame must come out of every input. In the last case the true sum would be 0xCC, so
    // the 0x69 in its place makes the frame invalid; it looks like a new start byte too, and has
    // to be dropped as the fifth byte when the real start follows.
    const Case cases[] = {
        {"noise before", bytes({0x00, 0xFF, 0x13}) + kGeneralRequest, 3},
        {"bad checksum before", bad + kGeneralRequest, 5},
        {"unknown command", bytes({0x69, 0x99, 0x01}) + kGeneralRequest, 3},
        {"start byte in noise", bytes({0x69, 0x26}) + kGeneralRequest, 2},
        {"frame cut short", bytes({0x69, 0x26, 0x26}) + kGeneralRequest, 3},
        {"start byte as checksum", bytes({0x69, 0x21, 0x21, 0x21, 0x69}) + kGeneralRequest, 5},
    };
    for (const Case& c : cases) {
        RequestParser p;
        EXPECT_EQ(p.feed(c.input), std::vector<QByteArray>{kGeneralRequest}) << c.name;
        EXPECT_EQ(p.droppedBytes(), c.dropped) << c.name;
    }
}
