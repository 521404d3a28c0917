#pragma once

#include <QObject>

class QWidget;

namespace vodash {

class ColorMenu;
class Dashboard;
class FontMenu;
class Program;
class SelectionForm;

// The font menu and the colour menu beside the main window. A font, colour or style set in the
// settings (by these menus or anyone else) reaches the window, every form beside it and the
// selection list through the settings' signals; the boxes follow the same signals themselves.
class FontForms {
public:
    // window: the main window the menus sit beside, whose labels and forms take the font.
    FontForms(Program& program, QWidget& window, Dashboard& dashboard, SelectionForm& selection);
    ~FontForms();
    FontForms(const FontForms&) = delete;
    FontForms& operator=(const FontForms&) = delete;

    // Built when first opened.
    FontMenu* fontMenu();
    ColorMenu* colorMenu();
    SelectionForm& selection() const { return m_selection; }

    // "Set to all": every colour item becomes the font colour, and so do the boxes' texts.
    void Colors_SetAll();

private:
    // The window and every form beside it take the program font, and so does the selection
    // list.
    void Font_Apply();

    Program& m_program;
    QWidget& m_window;
    Dashboard& m_dashboard;
    SelectionForm& m_selection;
    FontMenu* m_fontMenu = nullptr;
    ColorMenu* m_colorMenu = nullptr;
    QObject m_connections; // what the menus follow ends with them
};

} // namespace vodash
