#pragma once

#include <QString>

#include <memory>

namespace vodash {

// The audio output that plays the alarm's sound. It lives in a module of its own beside the
// program (the one part that needs Qt Multimedia and the system's sound libraries), loaded when
// the first alarm rings: a program that never sounds an alarm maps none of them.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void play() = 0;
    virtual void stop() = 0;
};

// The file name of the module, without the system's prefix and suffix.
inline constexpr char kSoundModuleName[] = "vodash-sound";
// The module's one entry: an output playing `soundFile`, or null without an audio output.
using OpenSoundOutput = SoundOutput* (*)(const QString& soundFile);
inline constexpr char kOpenSoundOutputEntry[] = "vodash_open_sound_output";

// The output for `soundFile` from the module in `moduleFolder` (the program's own folder), or
// null with the reason in `why`: no module there, or no audio output.
std::unique_ptr<SoundOutput> openSoundOutput(const QString& moduleFolder, const QString& soundFile,
                                             QString* why);

} // namespace vodash
