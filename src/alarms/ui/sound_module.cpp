// The module that plays the alarm's sound through Qt Multimedia (see sound_output.h).

#include "alarms/ui/sound_output.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace {

class EffectOutput final : public vodash::SoundOutput {
public:
    explicit EffectOutput(const QString& soundFile) {
        m_effect.setSource(QUrl::fromLocalFile(soundFile));
        m_effect.setVolume(0.8f);
    }
    void play() override { m_effect.play(); }
    void stop() override { m_effect.stop(); }

private:
    QSoundEffect m_effect;
};

} // namespace

extern "C" Q_DECL_EXPORT vodash::SoundOutput* vodash_open_sound_output(const QString& soundFile) {
    if (QMediaDevices::audioOutputs().isEmpty())
        return nullptr;
    return new EffectOutput(soundFile);
}
