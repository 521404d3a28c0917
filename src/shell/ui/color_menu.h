#pragma once

#include "shell/ui/side_form.h"

namespace vodash {

class FontForms;
class WrapButton;

// The colour menu ("Color"): row 0 is the font colour ("General"), with the "Set to all"
// button that gives it to every colour item; rows 1 to 13 are the colour items. A row opens
// the colour list for its colour.
class ColorMenu final : public SideForm {
    Q_OBJECT
public:
    enum Row : int { RowGeneral, RowCount = 14 };
    static constexpr int kNumber = 2;

    ColorMenu(Program& program, FontForms& forms, QWidget* mainWindow);
    void open();
    void ListBoxItemClick(int row);
    void Button_SetAllClick();
    WrapButton* setAllButton() const { return m_setAll; }
    // Places the "Set to all" button in row 0 and gives its caption the program font and colour
    // (at a size that fits it).
    void placeSetAll();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QString caption(int row);
    QString detail(int row) const;

    FontForms& m_forms;
    WrapButton* m_setAll;
    bool m_filling = false;
};

} // namespace vodash
