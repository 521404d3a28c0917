#pragma once

#include <QString>

#include <vector>

namespace vodash::sim {

// A channel held at a value the program decodes, over a run of answers: what a test or a demo
// needs to make a reading cross an alarm's limit when it wants. The answers are counted as the
// line faults count them (every answer, from 1).
struct ChannelSetting {
    int channel = 0; // 13 battery voltage or 14 detonation
    int raw = 0;     // the channel's raw value as the program decodes it (battery: 0.01 V)
    int fromAnswer = 1;
    int toAnswer = 0; // 0: to the end
    bool covers(int answer) const {
        return answer >= fromAnswer && (toAnswer == 0 || answer <= toAnswer);
    }
};

// The channels --set can hold: their readings are linear in the answer.
bool settableChannel(int channel);

// Everything that makes one simulated controller differ from another: its identity, the sizes
// of its answers, how its engine runs and which line faults it shows. A default-constructed
// SimOptions is a healthy controller on a running engine, answering at once.
struct SimOptions {
    // Identity.
    int softwareLevel = 12; // identity byte 2; the program accepts 10 to 18
    QString name = QStringLiteral("VO-DUAL SIM");
    QString date = QStringLiteral("2023.05.17");
    QString version = QStringLiteral("4.31"); // digit, point, two digits
    QString car = QStringLiteral("SIM 001");  // up to 8 characters; empty: never programmed
    int gasMinutes = 18234;                   // operating time on gas at power-up
    int dieselMinutes = 40210;                // operating time on diesel at power-up

    // Data lengths the controller announces (identity byte 39/40 and the size answer). Every
    // field the program reads must fit, so they are raised to the minimum when set lower.
    int identLength = 42;   // at least 39: identity data reach byte 40
    int generalLength = 70; // at least 66: general data reach byte 67
    int configLength = 140; // at least 139: configuration data reach byte 140

    // Engine and sensors.
    quint64 seed = 1;
    int stepMs = 250;        // engine time that passes per general-data answer
    int levelSensorType = 2; // configuration byte 58 at power-up; 5 is the software sensor
    int fuelUseScale = 1;    // speeds up the tank and the injector time counter for a demo
    int tankPercent = -1;    // the tank's level at start; -1: somewhere from 55 to 95 % by seed

    // Line faults. A count of 0 switches the fault off.
    int answerDelayMs = 0;          // every answer leaves this long after its request
    int stopAfterAnswers = 0;       // fall silent after this many answers ...
    int silentMs = 0;               // ... and answer again after this long (0: stay silent)
    int badChecksumEvery = 0;       // every n-th answer carries a wrong checksum
    int noiseEvery = 0;             // every n-th answer is preceded by random bytes
    int disconnectAfterAnswers = 0; // the line goes away after this many answers
    bool noisySilence = false;      // while silent, the line carries random bytes without end
                                    // (a cable picking up interference), about 800 a second
    // Readings held at a value over a run of answers (--set); later ones win.
    std::vector<ChannelSetting> settings;
    bool bluetoothPrefix = false; // every answer starts with a stray 0x0F, as some Bluetooth
                                  // adapters send; only the Bluetooth path drops it
};

// The lengths actually used: the configured ones, raised to what the program must find in them
// and capped at the 252 data bytes an answer can carry.
SimOptions normalised(SimOptions o);

} // namespace vodash::sim
