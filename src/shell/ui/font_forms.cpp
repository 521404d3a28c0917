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
    : m_program(program), m_window(window), m_dashboard(dashboard), m_selection(selection),
      m_fontMenu(new FontMenu(program, *this, &window)),
      m_colorMenu(new ColorMenu(program, *this, &window)) {
    // Open menus take the texts of a language chosen meanwhile.
    QObject::connect(&program, &Program::textsChanged, m_fontMenu, [this] {
        if (m_fontMenu->isVisible())
            m_fontMenu->open();
        if (m_colorMenu->isVisible())
            m_colorMenu->open();
    });
}

FontForms::~FontForms() {
    // The menus go with their owner, not later with the window.
    delete m_colorMenu;
    delete m_fontMenu;
}

void FontForms::Font_Apply() {
    const STS_Record& sts = m_program.STS;
    // The boxes' texts and buttons keep their own sizes and colours: they take the family and
    // the style and are fitted again.
    m_dashboard.pages().FitFonts();
    // The window's own labels and buttons and every form beside it, as at start-up.
    Font_ApplyTree(&m_window, sts);
    if (m_colorMenu->isVisible())
        m_colorMenu->placeSetAll();
    SelectionForm& sel = selection();
    if (sel.isVisible())
        sel.applyFont();
}

void FontForms::RefreshValues() {
    m_dashboard.pages().model().refresher().RefreshValues();
}

void FontForms::Colors_Apply() {
    Font_Apply();
    m_dashboard.Colors_Changed();
}

void FontForms::Colors_SetAll() {
    vodash::Colors_SetAll(m_program.STS, m_program.Colors);
    m_dashboard.pages().model().refresher().Texts_SetColor(m_program.STS.FNT_Color);
    Colors_Apply();
}

} // namespace vodash
