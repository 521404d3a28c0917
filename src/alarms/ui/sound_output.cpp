#include "alarms/ui/sound_output.h"

#include <QDir>
#include <QLibrary>

namespace vodash {

std::unique_ptr<SoundOutput> openSoundOutput(const QString& moduleFolder, const QString& soundFile,
                                             QString* why) {
    // Only the program's own folder is looked in (by its full path): never the system's search
    // path or the working folder, where any library of that name could stand.
    QLibrary module(QDir(moduleFolder).absoluteFilePath(QString::fromLatin1(kSoundModuleName)));
    const auto open = reinterpret_cast<OpenSoundOutput>(module.resolve(kOpenSoundOutputEntry));
    if (!open) {
        if (why)
            *why = QStringLiteral("the sound module is missing (%1)").arg(module.errorString());
        return nullptr;
    }
    // The module stays loaded for the program's life: the output's code is in it.
    std::unique_ptr<SoundOutput> output(open(soundFile));
    if (!output && why)
        *why = QStringLiteral("no audio output");
    return output;
}

} // namespace vodash
