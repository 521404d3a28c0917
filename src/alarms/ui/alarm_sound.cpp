#include "alarms/ui/alarm_sound.h"

#include "core/scheduler.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

Q_LOGGING_CATEGORY(lcAlarmSound, "vodash.alarms.sound", QtWarningMsg)

namespace vodash {

AlarmSound::AlarmSound(Scheduler& scheduler, const QString& soundFile, QObject* parent)
    : QObject(parent), m_soundFile(soundFile) {
    m_repeat = scheduler.createTimer([this] { ring(); });
    m_fileThere = QFileInfo(soundFile).isFile();
    if (!m_fileThere)
        qCWarning(lcAlarmSound).noquote()
            << "the alarm sound is missing, alarms are shown only:" << soundFile;
}

void AlarmSound::openOutput() {
    m_outputLooked = true;
    if (QMediaDevices::audioOutputs().isEmpty()) {
        qCWarning(lcAlarmSound) << "no audio output: alarms are shown only";
        return;
    }
    m_effect = std::make_unique<QSoundEffect>();
    m_effect->setSource(QUrl::fromLocalFile(m_soundFile));
    m_effect->setVolume(0.8f);
}

AlarmSound::~AlarmSound() = default;

void AlarmSound::setWanted(bool wanted) {
    if (wanted == m_wanted)
        return;
    m_wanted = wanted;
    if (!wanted) {
        m_repeat->stop();
        if (m_effect)
            m_effect->stop();
        return;
    }
    ring();
    m_repeat->start(kRepeatMs);
}

void AlarmSound::ring() {
    ++m_rings;
    if (m_fileThere && !m_outputLooked)
        openOutput();
    if (m_effect)
        m_effect->play();
}

} // namespace vodash
