/*
 * Constructing the object provides it as the program's oscilloscope link and keeps the returned
 * Provision as a member. Requests then end in one shared log helper. The category starts at
 * warning level, so these info lines appear only when info output is enabled for it.
 */
#include "app/pending_capabilities.h"

#include "shell/program.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPending, "vodash.pending", QtWarningMsg)

namespace vodash {

namespace {
void notInThisVersion(const char* what) {
    qCInfo(lcPending) << what << "is not part of this version";
}
} // namespace

PendingCapabilities::PendingCapabilities(Program& program)
    : m_oscilloscope(program.Links.oscilloscope.provide(*this)) {}

void PendingCapabilities::OSC_SaveFile() {
    notInThisVersion("the oscilloscope");
}
void PendingCapabilities::OSC_DeleteFile() {
    notInThisVersion("the oscilloscope");
}
void PendingCapabilities::OSC_EnableButtons() {
    notInThisVersion("the oscilloscope");
}
void PendingCapabilities::OSC_Sample() {
    notInThisVersion("the oscilloscope");
}

} // namespace vodash
