#pragma once

#include "alarms/alarm_texts.h"
#include "core/scheduler.h"
#include "settings/colors.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace vodash {

class AlarmService;
class Dashboard;
class GenBox;
class Program;

// The frame drawn over a box whose channel is alarmed: a widget of its own laid on the box, so
// the box's own painting knows nothing of alarms. It takes no input.
class AlarmFrame final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 4;
    explicit AlarmFrame(GenBox* box);
    void setLook(AlarmFrameLook look, Argb colour);
    AlarmFrameLook look() const { return m_look; }
    int channel() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    AlarmFrameLook m_look = AlarmFrameLook::None;
    Argb m_colour = 0;
};

// What the driver sees of the alarms on the dashboard: the boxes of an alarmed channel framed
// in the alarm colour (blinking while unacknowledged, steady once acknowledged, dashed when its
// data stopped) and the band's alarm text; a click on the band or Enter on the window (when
// nothing in it takes the key) acknowledges the alarm the band shows. The blinking timer runs
// only while a frame blinks.
class AlarmViews final : public QObject {
    Q_OBJECT
public:
    // Half a blink: the frame is shown, then hidden, this long each.
    static constexpr int kBlinkMs = 500;

    // keysTaken: something on the window has its own use for Enter now (the file dialog).
    AlarmViews(Program& program, AlarmService& alarms, Dashboard& dashboard, QWidget& window,
               std::function<bool()> keysTaken = {});
    ~AlarmViews() override;

    // The frames on the boxes now (those of alarmed channels).
    std::vector<AlarmFrame*> frames() const;
    bool blinking() const;
    // The alarm text the band shows (empty: the band shows the controller's reports).
    QString bandText() const { return m_bandText; }
    // Acknowledges the alarm the band shows; false when it shows none to acknowledge.
    bool acknowledgeShown();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void update();
    void updateFrames();
    void updateBand();
    void tick();

    Program& m_program;
    AlarmService& m_alarms;
    Dashboard& m_dashboard;
    QWidget& m_window;
    std::function<bool()> m_keysTaken;
    std::unique_ptr<Timer> m_blink;
    bool m_lit = true; // the blink's phase: frames shown
    std::vector<QPointer<AlarmFrame>> m_frames;
    QString m_bandText;
};

} // namespace vodash
