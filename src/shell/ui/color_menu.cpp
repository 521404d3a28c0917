#include "shell/ui/color_menu.h"

#include "display/ui/elements.h"
#include "editing/ui/editor_widgets.h"
#include "settings/colors.h"
#include "settings/ui/style.h"
#include "shell/program.h"
#include "shell/ui/font_forms.h"
#include "shell/ui/selection_form.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>

#include <algorithm>

namespace vodash {

namespace {

// The kind under which this menu opens the shared selection list. SelectionForm shows kind 15 as a
// colour list that closes after a choice.
constexpr int kColors = 15;
// The button's place in row 0: its right edge this far from the content panel's right edge.
constexpr int kSetAllRightGap = 60;

} // namespace

ColorMenu::ColorMenu(Program& program, FontForms& forms, QWidget* mainWindow)
    : SideForm(program, kNumber, mainWindow), m_forms(forms) {
    setObjectName(QStringLiteral("Form_COL"));
    setRowCount(RowCount);
    connect(this, &SideForm::rowClicked, this, &ColorMenu::ListBoxItemClick);
    // Row 0 takes presses for its button; the rest of the row still passes them to the list.
    QWidget* row = rowWidget(RowGeneral);
    row->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // This must run before the button is created: later, the loop would find the button too and
    // make it deaf to the mouse.
    for (QWidget* child : row->findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_setAll = new WrapButton(row);
    m_setAll->setObjectName(QStringLiteral("Button_SetAll"));
    m_setAll->setProperty("vodashOwnFont", true);
    m_setAll->setCursor(Qt::PointingHandCursor);
    // Drawn as a button in every style (the styles draw tool buttons flat).
    m_setAll->setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid palette(mid); border-radius: 3px; }"));
    if (auto* label = m_setAll->findChild<QLabel*>())
        label->setProperty("vodashOwnFont", true);
    connect(m_setAll, &QToolButton::clicked, this, &ColorMenu::Button_SetAllClick);
    // The row gives the button its height and the panel gives it its width and right edge, so both
    // are watched.
    row->installEventFilter(this);
    panel()->installEventFilter(this);
}

QString ColorMenu::caption(int row) {
    Language& lang = m_program.lang();
    if (row == RowGeneral)
        return lang.Lang_Text(QStringLiteral("General"));
    return lang.Lang_Text(QStringLiteral("COL_") + colItemName(row));
}

QString ColorMenu::detail(int row) const {
    return colorToText(row == RowGeneral ? m_program.settings().sts().FNT_Color
                                         : m_program.settings().colors().COL_Colors[size_t(row)]);
}

void ColorMenu::open() {
    m_filling = true;
    Language& lang = m_program.lang();
    show();
    lang.Lang_Load();
    setHeader(lang.Lang_Text(QStringLiteral("Color")));
    for (int row = 0; row < RowCount; ++row)
        setRow(row, caption(row), detail(row), MoreAccessory);
    m_setAll->setCaption(lang.Lang_Text(QStringLiteral("Set_All")));
    lang.Lang_Free();
    Font_ApplyTree(this, m_program.settings().sts());
    Forms_Fit(180, RowCount, 20);
    followMainWindow();
    placeSetAll();
    raise();
    m_filling = false;
}

bool ColorMenu::eventFilter(QObject* watched, QEvent* e) {
    // The button is not watched itself, so placing it here does not bring the filter back.
    if (e->type() == QEvent::Resize || e->type() == QEvent::Move)
        placeSetAll();
    return SideForm::eventFilter(watched, e);
}

void ColorMenu::placeSetAll() {
    // Half as wide as the content panel less 60, its right edge 60 from the panel's right
    // edge, 3 below the row's top and 8 lower than the row.
    QWidget* row = rowWidget(RowGeneral);
    QFrame* p = panel();
    if (!row || !p)
        return;
    const int width = std::max(0, p->width() / 2 - kSetAllRightGap);
    const int height = std::max(0, row->height() - 8);
    const int left = row->mapFrom(p, QPoint(p->width() - kSetAllRightGap - width, 0)).x();
    m_setAll->setGeometry(left, 3, width, height);
    // The caption wraps and, where it must, takes a smaller size than the program font's.
    STS_Record fitted = m_program.settings().sts();
    const QSize room(std::max(1, width - 8), std::max(1, height - 4));
    fitted.FNT_Size =
        std::clamp(bestFontSize(programFont(fitted), m_setAll->caption(), room, fitted.FNT_Size), 4,
                   std::max(4, fitted.FNT_Size));
    if (auto* label = m_setAll->findChild<QLabel*>())
        Font_ApplyControl(label, fitted);
    m_setAll->raise();
}

void ColorMenu::closeEvent(QCloseEvent* e) {
    SelectionForm& sel = m_forms.selection();
    // The selection list is shared, so it is closed only while it shows this menu's kind.
    if (sel.isVisible() && sel.kind() == kColors)
        sel.close();
    SideForm::closeEvent(e);
}

void ColorMenu::ListBoxItemClick(int row) {
    if (m_filling || row < 0 || row >= RowCount)
        return;
    const Argb current = row == RowGeneral ? m_program.settings().sts().FNT_Color
                                           : m_program.settings().colors().COL_Colors[size_t(row)];
    m_forms.selection().openColors(kColors, caption(row), current,
                                   [this, row](Argb chosen, const QString& name) {
                                       if (row == RowGeneral)
                                           m_program.settings().setFontColor(chosen);
                                       else
                                           m_program.settings().setColor(row, chosen);
                                       setRow(row, caption(row), name, MoreAccessory);
                                   });
}

void ColorMenu::Button_SetAllClick() {
    if (m_filling)
        return;
    m_forms.Colors_SetAll();
    // Row 0 is left out because its colour is the source of the others. The rest are written after
    // Colors_SetAll(), as detail() reads the stored colours.
    for (int row = 1; row < RowCount; ++row)
        setRow(row, caption(row), detail(row), MoreAccessory);
}

} // namespace vodash
