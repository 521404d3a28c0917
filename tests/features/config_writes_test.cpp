// What the configuration form's buttons ask of the controller: the commands queued, the setting
// a write carries, and whether the configuration is read again for the answer.

#include "features/config_writes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vodash;

namespace {

// A controller with a software level sensor part-way through its states and a reference set.
DeviceState sensorMidway() {
    // The fields hold values that differ from each other and from what the buttons write, so a
    // field changed by mistake shows up. 11, 22 and 33 mean that no write was prepared.
    DeviceState d;
    d.Config.SWL_Etalon = 0x1234;
    d.Config.GLS_Type = 2;
    d.Config.GLS_Options = 0xA5;
    d.GLS_State = 32;
    d.SET_Value = 77;
    d.WR_Address = 11;
    d.WR_Data1 = 22;
    d.WR_Data2 = 33;
    return d;
}

// The three bytes of a prepared write, compared as one value so that a failed case covers address
// and data together.
struct Written {
    quint8 address, data1, data2;
    bool operator==(const Written&) const = default;
};

Written writeFields(const DeviceState& d) {
    return {d.WR_Address, d.WR_Data1, d.WR_Data2};
}

} // namespace

TEST(ConfigWrites, SoftwareLevelButtonsQueueTheirCommandWithItsValues) {
    // Equal to the write fields of sensorMidway(): the expectation for buttons that must prepare
    // no write.
    const Written untouched{11, 22, 33};
    struct Case {
        const char* name;
        int tag;
        quint8 gLSState; // the sensor's state when the button is pressed
        std::vector<RcCommand> queued;
        Written written;
        quint16 setValue;
        bool readBack;
        quint16 etalonAfter;
    };
    // Setting the reference splits 0x1234 into 0x12 and 0x34. Button 3 depends on the sensor's
    // state: at 32 it only moves on through SET_Value, at 0 it writes type 5 with the options byte
    // 0xA5 taken from the configuration. Tags outside 0 to 3 must queue and change nothing.
    const Case cases[] = {
        {"count cleared", 0, 32, {RcCommand::ReadValue}, untouched, 4, false, 0x1234},
        {"reference cleared", 1, 32, {RcCommand::WriteSetting}, {94, 0, 0}, 77, true, 0},
        {"reference set, high byte first",
         2,
         32,
         {RcCommand::WriteSetting},
         {94, 0x12, 0x34},
         77,
         true,
         0x1234},
        {"next state", 3, 32, {RcCommand::ReadValue}, untouched, 2, true, 0x1234},
        {"installed", 3, 0, {RcCommand::WriteSetting}, {93, 5, 0xA5}, 77, true, 0x1234},
        {"unknown button", 4, 32, {}, untouched, 77, false, 0x1234},
        {"no button", -1, 32, {}, untouched, 77, false, 0x1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, because the button changes the state it is given.
        DeviceState d = sensorMidway();
        d.GLS_State = c.gLSState;
        const ConfigRequest r = SWL_Button(d, c.tag);
        EXPECT_EQ(r.queued, c.queued);
        EXPECT_EQ(writeFields(d), c.written);
        EXPECT_EQ(d.SET_Value, c.setValue);
        EXPECT_EQ(r.readBack, c.readBack);
        EXPECT_EQ(d.Config.SWL_Etalon, c.etalonAfter);
    }
}

// The type goes from 2 to 5 in the local configuration as well, without waiting for it to be read
// back, while the state itself stays 0.
TEST(ConfigWrites, InstallingTheSensorMakesItTheSoftwareOneAtItsFirstState) {
    DeviceState d = sensorMidway();
    d.GLS_State = 0;
    SWL_Button(d, 3);
    EXPECT_EQ(d.Config.GLS_Type, 5);
    EXPECT_EQ(d.GLS_State, 0);
    // Moving on through the states leaves the type alone.
    DeviceState midway = sensorMidway();
    SWL_Button(midway, 3);
    EXPECT_EQ(midway.Config.GLS_Type, 2);
    EXPECT_EQ(midway.GLS_State, 32);
}

TEST(ConfigWrites, TheCalculatorIsConfiguredOnlyOnAConnectedControllerWithoutOne) {
    struct Case {
        bool linkActive;
        bool hasCalculator;
        std::vector<RcCommand> queued;
    };
    // All four combinations are tried; only an active link without a calculator may queue the
    // command.
    for (const Case& c : {Case{true, false, {RcCommand::ConfigureCalculator}}, Case{true, true, {}},
                          Case{false, false, {}}, Case{false, true, {}}}) {
        SCOPED_TRACE(testing::Message() << "link " << c.linkActive << " calc " << c.hasCalculator);
        DeviceState d = sensorMidway();
        d.Config.CNP_Fuel_Calc = c.hasCalculator;
        const ConfigRequest r = FCC_Button(d, c.linkActive);
        EXPECT_EQ(r.queued, c.queued);
        EXPECT_FALSE(r.readBack);
        // The command travels without a prepared setting, so the write fields keep their starting
        // values.
        EXPECT_EQ(writeFields(d), (Written{11, 22, 33}));
    }
}
