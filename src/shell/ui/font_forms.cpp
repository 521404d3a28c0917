#include "shell/ui/font_forms.h"

#include "display/ui/dashboard.h"
#include "settings/ui/style.h"
#include "shell/program.h"
#include "shell/ui/color_menu.h"
#include "shell/ui/font_menu.h"
#include "shell/ui/selection_form.h"

namespace vodash {

FontForms::FontForms(Program& program, QWidget& window, Dashboard& dashboard,
                     SelectionForm& selection)
    : m_program(program), m_window(window), m_dashboard(dashboard), m_selection(selection) {
    // Open menus take the texts of a language chosen meanwhile.
    QObject::connect(&program, &Program::textsChanged, &m_connections, [this] {
        if (m_fontMenu && m_fontMenu->isVisible())
            m_fontMenu->open();
        if (m_colorMenu && m_colorMenu->isVisible())
            m_colorMenu->open();
    });
    // The font, a colour (the font's own among them) or the style, whose readable colours the
    // forms' texts take.
    QObject::connect(
        &program.settings(), &SettingsStore::changed, &m_connections, [this](SettingsGroups what) {
            if (what & (SettingsGroup::Font | SettingsGroup::Colors | SettingsGroup::Style))
                Font_Apply();
        });
}

FontForms::~FontForms() {
    // The menus go with their owner, not later with the window.
    delete m_colorMenu;
    delete m_fontMenu;
}

FontMenu* FontForms::fontMenu() {
    if (!m_fontMenu)
        m_fontMenu = new FontMenu(m_program, *this, &m_window);
    return m_fontMenu;
}

ColorMenu* FontForms::colorMenu() {
    if (!m_colorMenu)
        m_colorMenu = new ColorMenu(m_program, *this, &m_window);
    return m_colorMenu;
}

void FontForms::Font_Apply() {
    // The window's own labels and buttons and every form beside it, as at start-up.
    Font_ApplyTree(&m_window, m_program.settings().sts());
    if (m_colorMenu && m_colorMenu->isVisible())
        m_colorMenu->placeSetAll();
    SelectionForm& sel = selection();
    if (sel.isVisible())
        sel.applyFont();
}

void FontForms::Colors_SetAll() {
    m_program.settings().setAllColorsToFont();
    // The boxes' texts are the layout's: they take the font colour as their own.
    m_dashboard.pages().model().refresher().Texts_SetColor(m_program.settings().sts().FNT_Color);
}

} // namespace vodash
