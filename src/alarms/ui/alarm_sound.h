#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QSoundEffect;

namespace vodash {

class Scheduler;
class Timer;

// The alarm's sound: while an alarm wants it, a short sound now and again every few seconds.
// Where there is no audio output (or the sound file is missing) the alarm is only seen, and the
// log says so once.
class AlarmSound final : public QObject {
    Q_OBJECT
public:
    static constexpr int kRepeatMs = 5000;

    AlarmSound(Scheduler& scheduler, const QString& soundFile, QObject* parent = nullptr);
    ~AlarmSound() override;

    // Rings at once when it becomes wanted, then every kRepeatMs until it is not.
    void setWanted(bool wanted);
    bool wanted() const { return m_wanted; }
    // Whether a ring is heard: an audio output and the sound are there.
    bool audible() const { return m_effect != nullptr; }
    // How often it has rung (heard or not).
    int rings() const { return m_rings; }

private:
    void ring();

    std::unique_ptr<QSoundEffect> m_effect;
    std::unique_ptr<Timer> m_repeat;
    bool m_wanted = false;
    int m_rings = 0;
};

} // namespace vodash
