#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace vodash {

class Scheduler;
class SoundOutput;
class Timer;

// The alarm's sound: while an alarm wants it, a short sound now and again every few seconds.
// Where there is no audio output (or the sound file is missing) the alarm is only seen, and the
// log says so once. The audio output is opened when the first alarm rings, not at start: a
// program that never sounds an alarm holds no sound system's connection, threads or memory.
class AlarmSound final : public QObject {
    Q_OBJECT
public:
    static constexpr int kRepeatMs = 5000;

    // moduleFolder: where the sound module is (the program's own folder).
    AlarmSound(Scheduler& scheduler, const QString& soundFile, const QString& moduleFolder,
               QObject* parent = nullptr);
    ~AlarmSound() override;

    // Rings at once when it becomes wanted, then every kRepeatMs until it is not.
    void setWanted(bool wanted);
    bool wanted() const { return m_wanted; }
    // Whether a ring is heard: the sound file is there and, once the first alarm rang, an
    // audio output too.
    bool audible() const { return m_fileThere && (!m_outputLooked || m_output != nullptr); }
    // How often it has rung (heard or not).
    int rings() const { return m_rings; }

private:
    void ring();
    void openOutput();

    QString m_soundFile;
    QString m_moduleFolder;
    bool m_fileThere = false;
    bool m_outputLooked = false;
    std::unique_ptr<SoundOutput> m_output;
    std::unique_ptr<Timer> m_repeat;
    bool m_wanted = false;
    int m_rings = 0;
};

} // namespace vodash
