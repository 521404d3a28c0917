#include "alarms/ui/sound_output.h"

#include "core/program_module.h"

namespace vodash {

std::unique_ptr<SoundOutput> openSoundOutput(const QString& moduleFolder, const QString& soundFile,
                                             QString* why) {
    QString reason;
    const auto open = reinterpret_cast<OpenSoundOutput>(
        programModuleEntry(moduleFolder, kSoundModuleName, kOpenSoundOutputEntry, &reason));
    if (!open) {
        if (why)
            *why = QStringLiteral("the sound module is missing (%1)").arg(reason);
        return nullptr;
    }
    std::unique_ptr<SoundOutput> output(open(soundFile));
    if (!output && why)
        *why = QStringLiteral("no audio output");
    return output;
}

} // namespace vodash
