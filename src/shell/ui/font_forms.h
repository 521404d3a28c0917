#pragma once

class QWidget;

namespace vodash {

class ColorMenu;
class Dashboard;
class FontMenu;
class Program;
class SelectionForm;

// The font menu and the colour menu beside the main window, and what a choice in them does to
// everything on screen: the program font applied to the boxes, the window and its forms; the
// colours given to what draws with them.
class FontForms {
public:
    // window: the main window the menus sit beside, whose labels and forms take the font.
    FontForms(Program& program, QWidget& window, Dashboard& dashboard, SelectionForm& selection);
    ~FontForms();
    FontForms(const FontForms&) = delete;
    FontForms& operator=(const FontForms&) = delete;

    FontMenu* fontMenu() const { return m_fontMenu; }
    ColorMenu* colorMenu() const { return m_colorMenu; }
    SelectionForm& selection() const { return m_selection; }

    // The boxes' texts and buttons take the family and style (their sizes fitted again), the
    // window and every form beside it the program font, and so does the selection list.
    void Font_Apply();
    // The boxes show their readings again.
    void RefreshValues();
    // After a colour changed: the font applied again and the boxes and the switch unit
    // redrawn in the new colours.
    void Colors_Apply();
    // Every colour item becomes the font colour, and so do the boxes' texts.
    void Colors_SetAll();

private:
    Program& m_program;
    QWidget& m_window;
    Dashboard& m_dashboard;
    SelectionForm& m_selection;
    FontMenu* m_fontMenu;
    ColorMenu* m_colorMenu;
};

} // namespace vodash
