#include "shell/ui/font_menu.h"

#include "settings/colors.h"
#include "settings/ui/style.h"
#include "shell/program.h"
#include "shell/ui/color_menu.h"
#include "shell/ui/font_forms.h"
#include "shell/ui/selection_form.h"

#include <QCloseEvent>

namespace vodash {

namespace {

// The kinds under which this menu opens the selection list. They must stay consecutive, because
// closeEvent() tests them as a range. SelectionForm sorts 12 and 14, shows 13 as radio buttons and
// keeps all three open after a choice.
constexpr int kFamilies = 12;
constexpr int kSizes = 13;
constexpr int kStyles = 14;

} // namespace

const QStringList& FontMenu::styleNames() {
    // A name's position here is its bit number in FNT_Style, so a new order would change what a
    // stored style means.
    static const QStringList names{QStringLiteral("Bold"), QStringLiteral("Italic"),
                                   QStringLiteral("Underline"), QStringLiteral("StrikeOut")};
    return names;
}

FontMenu::FontMenu(Program& program, FontForms& forms, QWidget* mainWindow)
    : SideForm(program, kNumber, mainWindow), m_forms(forms) {
    setObjectName(QStringLiteral("Form_FNT"));
    setRowCount(RowCount);
    connect(this, &SideForm::rowClicked, this, &FontMenu::ListBoxItemClick);
}

QString FontMenu::familyDetail() {
    const QString family = m_program.settings().sts().FNT_Family;
    if (Font_Installed(family))
        return family;
    return family + QStringLiteral(" - ") +
           m_program.lang().Lang_Text(QStringLiteral("Font_Not_Installed")) + u' ' +
           Font_FamilyInUse(family);
}

void FontMenu::open() {
    m_filling = true;
    Language& lang = m_program.lang();
    const STS_Record& sts = m_program.settings().sts();
    show();
    lang.Lang_Load();
    setHeader(lang.Lang_Text(QStringLiteral("Settings")));
    setRow(RowFont, lang.Lang_Text(QStringLiteral("Font")), familyDetail(), MoreAccessory);
    setRow(RowSize, lang.Lang_Text(QStringLiteral("Size")),
           lang.Lang_Text(Font_SizeNameKey(sts.FNT_Size)), MoreAccessory);
    setRow(RowStyle, lang.Lang_Text(QStringLiteral("Style")), Font_StyleText(sts.FNT_Style),
           MoreAccessory);
    setRow(RowColor, lang.Lang_Text(QStringLiteral("Color")), colorToText(sts.FNT_Color),
           MoreAccessory);
    lang.Lang_Free();
    Font_ApplyTree(this, sts);
    fit();
    raise();
    m_filling = false;
}

void FontMenu::fit() {
    Forms_Fit(300, RowCount, 20);
    followMainWindow();
}

void FontMenu::closeEvent(QCloseEvent* e) {
    // A list this menu opened goes with it.
    SelectionForm& sel = m_forms.selection();
    if (sel.isVisible() && sel.kind() >= kFamilies && sel.kind() <= kStyles)
        sel.close();
    SideForm::closeEvent(e);
}

void FontMenu::ListBoxItemClick(int row) {
    if (m_filling)
        return;
    switch (row) {
    case RowFont:
        chooseFamily();
        break;
    case RowSize:
        chooseSize();
        break;
    case RowStyle:
        chooseStyle();
        break;
    case RowColor:
        // The list is closed here whatever its kind; closeEvent() would close it only for this
        // menu's three kinds.
        m_forms.selection().close();
        m_forms.colorMenu()->open();
        close();
        break;
    default:
        break;
    }
}

void FontMenu::chooseFamily() {
    const QStringList families = Font_Families();
    m_forms.selection().openList(kFamilies, m_program.lang().Lang_Text(QStringLiteral("Font")),
                                 families, -1, [this, families](int, int index) {
                                     if (index < 0 || index >= families.size())
                                         return;
                                     m_program.settings().setFontFamily(families[index]);
                                     setRow(RowFont,
                                            m_program.lang().Lang_Text(QStringLiteral("Font")),
                                            familyDetail(), MoreAccessory);
                                     fit();
                                 });
}

void FontMenu::chooseSize() {
    Language& lang = m_program.lang();
    QStringList names;
    lang.Lang_Load();
    for (int size : Font_Sizes)
        names << lang.Lang_Text(Font_SizeNameKey(size));
    lang.Lang_Free();
    // A size that is none of the five goes by the name of the second.
    const int current =
        int(names.indexOf(lang.Lang_Text(Font_SizeNameKey(m_program.settings().sts().FNT_Size))));
    m_forms.selection().openList(
        kSizes, lang.Lang_Text(QStringLiteral("Size")), names, current, [this](int, int index) {
            if (index < 0 || index >= int(Font_Sizes.size()))
                return;
            m_program.settings().setFontSize(Font_Sizes[size_t(index)]);
            setRow(
                RowSize, m_program.lang().Lang_Text(QStringLiteral("Size")),
                m_program.lang().Lang_Text(Font_SizeNameKey(m_program.settings().sts().FNT_Size)),
                MoreAccessory);
            m_forms.selection().Sel_Fit();
            fit();
        });
}

void FontMenu::chooseStyle() {
    QList<bool> marks;
    for (int bit = 0; bit < int(styleNames().size()); ++bit)
        marks << bool(m_program.settings().sts().FNT_Style & (1 << bit));
    m_forms.selection().openList(
        kStyles, m_program.lang().Lang_Text(QStringLiteral("Style")), styleNames(), -1,
        [this](int, int) {
            SelectionForm& sel = m_forms.selection();
            int bits = 0;
            for (int bit = 0; bit < int(styleNames().size()); ++bit)
                if (sel.checked(bit))
                    bits |= 1 << bit;
            m_program.settings().setFontStyle(bits);
            setRow(RowStyle, m_program.lang().Lang_Text(QStringLiteral("Style")),
                   Font_StyleText(bits), MoreAccessory);
            sel.Sel_Fit();
        },
        marks);
}

} // namespace vodash
