// A USB adapter found again by who made it: only the one port that is surely the same adapter.
#include "transport/serial_transport.h"

#include <gtest/gtest.h>

using namespace vodash;

TEST(AdapterFoundAgain, OnlyAPortThatIsSurelyTheSameAdapter) {
    const AdapterIdentity ftdi{0x0403, 0x6001, "A1"};
    const AdapterIdentity ch340{0x1a86, 0x7523, ""};
    const SerialPortEntry ftdiA1{"ttyUSB3", "FT232R USB UART", ftdi};
    const SerialPortEntry ftdiB7{"ttyUSB4", "FT232R USB UART", {0x0403, 0x6001, "B7"}};
    const SerialPortEntry ch340a{"ttyUSB5", "USB2.0-Serial", ch340};
    const SerialPortEntry ch340b{"ttyUSB6", "USB2.0-Serial", ch340};
    const SerialPortEntry builtIn{"ttyS0", "", {}};
    struct Case {
        const char* what;
        AdapterIdentity remembered;
        QList<SerialPortEntry> ports;
        std::optional<QString> found;
    } cases[] = {
        {"same serial number among others", ftdi, {builtIn, ftdiB7, ftdiA1}, "ttyUSB3"},
        {"same make, other serial number", ftdi, {ftdiB7}, std::nullopt},
        {"no serial number, the one of its make", ch340, {builtIn, ch340a, ftdiA1}, "ttyUSB5"},
        {"no serial number, two of its make", ch340, {ch340a, ch340b}, std::nullopt},
        {"nothing remembered", {}, {builtIn}, std::nullopt},
        {"not plugged in", ftdi, {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComPort_FindAdapter(c.ports, c.remembered), c.found) << c.what;
}

TEST(AdapterFoundAgain, AConfiguredPathIsTheListedNameItEndsIn) {
    EXPECT_TRUE(ComPort_Same("/dev/ttyUSB0", "ttyUSB0"));
    EXPECT_TRUE(ComPort_Same("ttyusb0", "ttyUSB0"));
    EXPECT_TRUE(ComPort_Same("/dev/pts/3", "/dev/pts/3"));
    EXPECT_FALSE(ComPort_Same("/dev/ttyUSB0", "ttyUSB1"));
    EXPECT_FALSE(ComPort_Same("/dev/pts/3", "/dev/3"));
}
