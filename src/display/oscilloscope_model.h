#pragma once

#include "display/display_items.h"
#include "display/layout_file.h"
#include "display/osc_record.h"
#include "oscilloscope/marker_target.h"
#include "oscilloscope/osc_recording_file.h"
#include "oscilloscope/oscilloscope_role.h"

#include <QObject>
#include <QPointF>
#include <QString>

#include <memory>
#include <vector>

namespace vodash {

class DisplayModel;
struct DisplayContext;

// The oscilloscope boxes: recording into their latest-samples windows and one file, the save
// question, showing recordings (zoom, scroll, scales and their ranges), the pointer tools (the
// measurer, the yardstick, the value readout) and the pictures of diagrams and scales. It works
// on the elements of the display model that holds it, and shows through that model's signals.
// It plays the oscilloscope's role for the shell; what the user is to be told it says through
// its own signals.
class OscilloscopeModel : public QObject, public OscilloscopeRole, public MarkerTarget {
    Q_OBJECT
public:
    explicit OscilloscopeModel(DisplayModel& model);
    ~OscilloscopeModel() override;

    // One record per oscilloscope box, in the order the boxes were built.
    const std::vector<OSC_Record>& records() const { return m_records; }
    // The oscilloscope the file dialog loads into and the oscilloscope form works on, or -1.
    int current() const { return m_current; }
    void setCurrent(int osc) { m_current = osc; }

    // Building: an oscilloscope box and then each of its elements, as the layout is read; all
    // of them go with the layout.
    void addBox(int box, const LayoutBox& lb);
    void bindElement(int type, const LayoutElement& le, ElementItem& e);
    void clear();
    // What the layout file keeps of the oscilloscope in box `box`, or nullptr for another box.
    const OSC_Record* recordOfBox(int box) const;

    // Recording is one state for all of them: a Start pressed on one starts it in all, each
    // keeps its window of the latest samples, and the samples go to one file.
    bool OSC_Recording() const override { return m_recording; }
    // Some oscilloscope has its Start or its Load pressed (the editor does not open).
    bool OSC_Busy() const override;
    void OSC_Start(int osc, bool on);
    // One sample of the live channels, after each general-data answer while recording.
    void OSC_Sample() override;
    // A recording with samples not yet kept or dropped: running, or waiting for its answer.
    bool OSC_Unsaved() const override;
    // The save question answered Yes: the recording is kept (saved()) or, when it cannot be
    // written whole, kept in memory for another try (notSaved()); saveSettled() once nothing
    // is left to keep.
    void OSC_SaveFile() override;
    // What is buffered written. False, with why, when the file could not be written whole; the
    // samples are then kept for another try.
    bool saveRecording(QString* why);
    // The user did not keep it: the file goes.
    void OSC_DeleteFile() override;
    // The save question is answered: the Start buttons work again (once the recording is
    // kept or dropped).
    void OSC_EnableButtons() override;
    QString OSC_File_Name() const;
    void OSC_ZoomBy(int osc, int d);
    void OSC_SwitchScale(int osc, int position);
    void OSC_RangeStep(int osc, int scale, bool up);

    // Markers of the recording that runs: held with it and written beside the file when it is
    // kept (nothing when it is dropped). A marker stands at the sample taken last.
    bool markerRecording() const override { return m_recording; }
    std::optional<int> markSample(const QString& note, QString* why) override;
    bool noteMarker(int number, const QString& note, QString* why) override;
    const std::vector<OscMarker>& recordingMarkers() const { return m_markers; }
    // The measurer of every oscilloscope showing a recording with markers to its next (forward)
    // or previous marker, the window scrolled to it; a replay of that recording goes there too.
    // False when no oscilloscope had a marker that way.
    bool OSC_JumpMarker(bool forward);

    // Showing recordings.
    bool OSC_FileShown() const;
    // The recording whose values stand in the live table (the measurer put them there), shown
    // still: its values are what the boxes show, as data flowing.
    bool OSC_FeedsBoxes() const;
    // Live answers stand in the table again: no recording feeds the boxes.
    void stopFeeding() { m_feed = -1; }
    // The file dialog chose a recording: shown on the current oscilloscope, or loadProblem().
    void OSC_LoadFile(const QString& path) override;
    // The recording at `path` shown on the current oscilloscope; false, with why, when it
    // cannot be read. A damaged file shows what can be read, and `damage` says what is wrong.
    bool loadRecording(const QString& path, QString* why, QString* damage = nullptr);
    void OSC_CloseFile(int osc);
    // Whether oscilloscope `osc` shows a recording.
    bool OSC_Shows(int osc) const;
    // The window of the file shown starting at sample `first` (kept inside the file).
    void OSC_ShowWindow(int osc, qint64 first);
    void OSC_Draw(int osc);
    void OSC_DrawScales(int osc);
    // Every diagram and every scale drawn anew (a new layout, a new style).
    void drawAll();

    // The oscilloscope's elements used by the user: a push button clicked, the wheel turned on
    // a picture (up: away from the user), the scroll bar moved.
    void clicked(const ElementRef& ref);
    void wheel(const ElementRef& ref, bool up);
    void trackMoved(const ElementRef& ref, int value);
    // Whether a press on this element may start a page swipe: not on a scroll bar, nor on a
    // diagram showing a recording (dragging there scrolls it).
    bool swipesOver(const ElementRef& ref) const;

    // The pointer on an oscilloscope's pictures while the editor is closed; positions are in
    // the picture. A press on a diagram showing a recording sets the yardstick's lines (when it
    // is on) and the measurer; dragging scrolls the recording or, on a scale, steps its range;
    // moving without a button held reads the value of the trace under the pointer.
    void OSC_MouseDown(const ElementRef& ref, QPointF at);
    void OSC_MouseMove(const ElementRef& ref, QPointF at, bool held);
    void OSC_MouseUp();
    // The measurer to x on a diagram showing a recording (only with the link down): the
    // column's values go into the live table and every box shows them. False when it did not
    // move (nothing was drawn).
    bool OSC_MoveMeter(int osc, double x);
    // A replay stands at `sample` of a recording: every oscilloscope showing that recording keeps
    // the sample in its window, with the measurer on it (the boxes are the replay's to feed).
    void OSC_FollowReplay(qint64 sample);
    // The oscilloscope form's changes. Trace and line colours redraw every diagram; a scale
    // colour redraws the scales, the grid colour (kind 0) the diagrams.
    void OSC_RedrawAll();
    void OSC_RedrawScales(int kind);
    // The grid, the measurer or scrolling was switched (the settings hold the new state).
    void OSC_GridChanged();
    void OSC_MeterChanged();
    void OSC_ScrollChanged();
    // Channel `channel` drawn or not on the current oscilloscope.
    void OSC_ToggleView(int channel);

signals:
    // Recording started or stopped (a marker can be dropped while it runs).
    void recordingChanged(bool on);
    // Recording stopped: keep the file? (the save question)
    void saveQuestion();
    // Load pressed on an oscilloscope showing no file: the file dialog for recordings.
    void openWanted();
    // Show on an oscilloscope (now the current one): the oscilloscope form with its channels.
    void channelsWanted();
    // Recording stopped before any sample came: there is nothing to keep.
    void nothingRecorded();
    // The recording file could not be written: said once until a write succeeds again; the
    // samples stay in memory and recording goes on.
    void problem(const QString& text);
    // The recording was kept in `file`; it could not be written whole (`why`: the question
    // comes again); nothing is left to keep (a closing program goes on).
    void saved(const QString& file);
    void notSaved(const QString& why);
    void saveSettled();
    // A recording chosen could not be shown, or only in part: the message's language key and
    // what is wrong.
    void loadProblem(const QString& key, const QString& why);

private:
    OscDiagramScene oscScene(int osc) const;
    QString yardstickText(int osc) const;
    void clearYardstick(OSC_Record& osc);
    // Every Start of an oscilloscope showing no file shows the recording's state and what a
    // click does; `started` also empties their windows.
    void syncStartButtons(bool started);
    bool moveMeterTo(int osc, int column);
    ElementItem* itemOf(Registry registry, int index) const;
    // The boxes are live or muted as data flows now.
    void followFlow();

    const DisplayContext& ctx() const;

    DisplayModel& m_model;
    std::vector<OSC_Record> m_records;
    int m_current = -1;
    bool m_recording = false;
    bool m_mouseDown = false;
    QPointF m_last;
    int m_feed = -1; // the oscilloscope whose recorded column the boxes show, or -1
    std::unique_ptr<OscRecordingFile> m_file;
    QString m_lastRecording;          // the file of the recording kept last
    std::vector<OscMarker> m_markers; // dropped during the recording that runs or waits
};

} // namespace vodash
