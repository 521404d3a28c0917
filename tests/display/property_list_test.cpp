/*
 * Checks the text forms of numbered properties and of element lists: what is written must read
 * back with its value and kind, a missing number reads as -1, and a malformed group ends the list
 * with the groups before it kept.
 */
#include "data/property_list.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vodash;

TEST(PropertyList, ReadsMissingKeysAsMinusOneAndWritesInPlace) {
    PropertyList p = PropertyList::fromText(" 0: 2 11: 120 12: 80 13: 4 14: 4");
    EXPECT_EQ(p.readInt(1), -1); // not confused with 11
    EXPECT_EQ(p.readInt(13), 4);
    p.writeInt(1, 255);
    EXPECT_EQ(p.toText(), " 0: 2 11: 120 12: 80 13: 4 14: 4 1: 255");
    p.writeInt(12, 90);
    EXPECT_EQ(p.toText(), " 0: 2 11: 120 12: 90 13: 4 14: 4 1: 255");
}

TEST(PropertyList, KeepsIntegersAndRealsApart) {
    PropertyList p;
    p.writeReal(6, 12.5);
    // A real with no fraction must stay a real through the text, so 3.0 may not come back as an
    // integer.
    p.writeReal(7, 3.0);
    p.writeInt(5, 65000);
    const PropertyList back = PropertyList::fromText(p.toText());
    EXPECT_TRUE(std::holds_alternative<double>(back.read(6)));
    EXPECT_DOUBLE_EQ(back.readReal(6), 12.5);
    EXPECT_TRUE(std::holds_alternative<double>(back.read(7)));
    EXPECT_TRUE(std::holds_alternative<qint64>(back.read(5)));
    EXPECT_EQ(back.readInt(5), 65000);
}

TEST(ElementList, ParsesGroupsUpToTheFirstBrokenOne) {
    const auto e = parseElementList("[3:0][6:1][3:2]");
    ASSERT_EQ(e.size(), 3u);
    // Type 3 occurs twice, and the later group, [3:2], is the one found.
    EXPECT_EQ(findElement(e, 3), 2);
    EXPECT_EQ(findElement(e, 7), -1);
    EXPECT_EQ(parseElementList("[1:0][3:1").size(), 1u);
    EXPECT_EQ(elementListText({{1, 0}, {3, 1}, {5, 2}, {7, 0}}), "[1:0][3:1][5:2][7:0]");
}

TEST(ElementList, NumbersFromControlNames) {
    EXPECT_EQ(numberFromName("BoxP_12"), 12);
    EXPECT_EQ(numberFromName("Name_0"), 0);
    EXPECT_EQ(numberFromName("BoxP_"), -1);
    EXPECT_EQ(numberFromName(""), -1);
    EXPECT_EQ(numberFromName("BoxP_x"), -1);
}
