#pragma once

#include "shell/ui/side_form.h"

#include <functional>

class QLabel;

namespace vodash {

// The settings menu: the connection, the language, the style, the font, the boxes (general data
// and their arrangement), the About window and the drives browser. Each row shows what is set now;
// the window decides what a row opens (`act`).
class SettingsMenu final : public SideForm {
    Q_OBJECT
public:
    enum Row : int {
        RowConnection,
        RowLanguage,
        RowStyle,
        RowFont,
        RowData,
        RowArrangement,
        RowOptimalMode,
        RowAlarms,
        RowConfiguration,
        RowOscilloscope,
        RowAbout,
        RowDrives,
        RowCount
    };
    static constexpr int kNumber = 8;

    SettingsMenu(Program& program, QWidget* mainWindow);
    void open();
    // The texts again (a new language, a new setting) while it is shown.
    void refresh();
    std::function<void(int row)> act;

    // The language key of a row's caption.
    static QString captionKey(int row);
};

// The About window: the program's name, version and date, the controller's while one is
// connected, and who makes VoDash.
class AboutWindow final : public SideForm {
    Q_OBJECT
public:
    static constexpr int kNumber = 1;
    AboutWindow(Program& program, QWidget* mainWindow);
    // header: the settings menu's caption of its About row.
    void open(const QString& header);
    // The lines shown, in order.
    QStringList lines() const;
    QLabel* logo() const { return m_logo; }

private:
    QLabel* m_logo;
};

} // namespace vodash
