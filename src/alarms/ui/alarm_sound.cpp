#include "alarms/ui/alarm_sound.h"

#include "alarms/ui/sound_output.h"
#include "core/scheduler.h"

#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAlarmSound, "vodash.alarms.sound", QtWarningMsg)

namespace vodash {

AlarmSound::AlarmSound(Scheduler& scheduler, const QString& soundFile, const QString& moduleFolder,
                       QObject* parent)
    : QObject(parent), m_soundFile(soundFile), m_moduleFolder(moduleFolder) {
    m_repeat = scheduler.createTimer([this] { ring(); });
    m_fileThere = QFileInfo(soundFile).isFile();
    if (!m_fileThere)
        qCWarning(lcAlarmSound).noquote()
            << "the alarm sound is missing, alarms are shown only:" << soundFile;
}

void AlarmSound::openOutput() {
    m_outputLooked = true;
    QString why;
    m_output = openSoundOutput(m_moduleFolder, m_soundFile, &why);
    if (!m_output)
        qCWarning(lcAlarmSound).noquote() << why + QStringLiteral(": alarms are shown only");
}

AlarmSound::~AlarmSound() = default;

void AlarmSound::setWanted(bool wanted) {
    if (wanted == m_wanted)
        return;
    m_wanted = wanted;
    if (!wanted) {
        m_repeat->stop();
        if (m_output)
            m_output->stop();
        return;
    }
    ring();
    m_repeat->start(kRepeatMs);
}

void AlarmSound::ring() {
    ++m_rings;
    if (m_fileThere && !m_outputLooked)
        openOutput();
    if (m_output)
        m_output->play();
}

} // namespace vodash
