#pragma once

#include "sim_options.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vodash::sim {

// The simulator executable's command line.
struct CommandLine {
    SimOptions options;
    QString linkPath;       // --link: a symbolic link to the pseudo-terminal
    bool verbose = false;   // --verbose: every request and answer on stderr
    bool fullSpeed = false; // --full-speed: no 9600-baud pace on the terminal
    bool help = false;
    QString helpText;
    QString error; // not empty: the command line was refused
};

// "13=1600@40-120": channel 13 held at raw 1600 from answer 40 to answer 120; nothing when the
// text is not of that form or names a channel --set cannot hold.
std::optional<ChannelSetting> parseChannelSetting(const QString& text);

// args as in QCoreApplication::arguments(), program name first.
CommandLine parseCommandLine(const QStringList& args);

} // namespace vodash::sim
