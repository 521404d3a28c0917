#pragma once

#include "shell/ui/side_form.h"

namespace vodash {

class FontForms;

// The font menu ("Settings"): the family, size and style of the program font, each chosen in
// the selection list, and its colour, chosen in the colour menu.
class FontMenu final : public SideForm {
    Q_OBJECT
public:
    enum Row : int { RowFont, RowSize, RowStyle, RowColor, RowCount };
    static constexpr int kNumber = 5;
    // The style list's entries in the order of their bits (1, 2, 4, 8); the list shows them
    // sorted.
    static const QStringList& styleNames();

    FontMenu(Program& program, FontForms& forms, QWidget* mainWindow);
    void open();
    void ListBoxItemClick(int row);
    // The Font row's detail: the family, or why another is shown.
    QString familyDetail();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void fit();
    void chooseFamily();
    void chooseSize();
    void chooseStyle();

    FontForms& m_forms;
    bool m_filling = false;
};

} // namespace vodash
