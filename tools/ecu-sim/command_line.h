#pragma once

#include "sim_options.h"

#include <QString>
#include <QStringList>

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

// args as in QCoreApplication::arguments(), program name first.
CommandLine parseCommandLine(const QStringList& args);

} // namespace vodash::sim
