#pragma once

#include "settings/colors.h"
#include "shell/ui/side_form.h"

#include <functional>

namespace vodash {

class DisplayModel;
class SelectionForm;

// The oscilloscope form: in its first mode it creates an oscilloscope box, leads to the trace
// and scale colours, and switches the grid, the measurer and scrolling; in its second mode it
// chooses the channels the oscilloscope of the last Show draws; the colour modes list the
// colours, each row opening the colour list.
class OscForm final : public SideForm {
    Q_OBJECT
public:
    static constexpr int kNumber = 11;
    enum Mode : int { ModeMenu, ModeChannels, ModeTraceColors, ModeScaleColors };
    enum MenuRow : int { RowCreate, RowTraceColors, RowScaleColors, RowGrid, RowMeter, RowScroll };

    OscForm(Program& program, DisplayModel& model, SelectionForm& selection, QWidget* mainWindow);
    // Shows the form in a mode (closing it first when it is shown in another).
    void open(int mode);
    int mode() const { return m_mode; }
    void ListBoxItemClick(int row);
signals:
    // "Create": a new oscilloscope box in the element editor.
    void create();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void fill();
    // Says how a CSV export ended under the form's header, where the user clicked it: a
    // message in the main window would stand behind the form.
    void tell(const QString& text, Argb colour);
    // The recording shown on the current oscilloscope written as CSV beside it: whole, or the
    // window shown.
    void exportCsv(bool whole);
    QString onOff(bool on) const;

    DisplayModel& m_model;
    SelectionForm& m_selection;
    int m_mode = ModeMenu;
    int m_channelRows = 0; // mode 1: the rows of channels, before the CSV rows
    bool m_filling = false;
    QLabel* m_notice = nullptr;
};

} // namespace vodash
