#pragma once

#include "shell/ui/side_form.h"

namespace vodash {

class DisplayModel;

// The page menu ("Arrangement"): fit the boxes to the screen, clear the layout, go back to the
// default layout, save the layout under a name or load a named one. Each row asks first where
// the answer matters; the menu closes after any row.
class PageMenu final : public SideForm {
    Q_OBJECT
public:
    enum Row : int { RowFullScreen, RowClear, RowDefault, RowSave, RowLoad, RowCount };
    static constexpr int kNumber = 9;

    PageMenu(Program& program, const DisplayModel& layouts, QWidget* mainWindow);
    void open();
    void ListBoxItemClick(int row);

private:
    const DisplayModel& m_layouts;
};

} // namespace vodash
