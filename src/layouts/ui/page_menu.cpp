#include "layouts/ui/page_menu.h"

#include "display/display_model.h"
#include "settings/ui/style.h"
#include "shell/program.h"

namespace vodash {

PageMenu::PageMenu(Program& program, const DisplayModel& layouts, QWidget* mainWindow)
    : SideForm(program, kNumber, mainWindow), m_layouts(layouts) {
    setObjectName(QStringLiteral("Form_GDP"));
    setRowCount(RowCount);
    connect(this, &SideForm::rowClicked, this, &PageMenu::ListBoxItemClick);
}

void PageMenu::open() {
    Language& lang = m_program.lang();
    show();
    setHeader(lang.Lang_Text(QStringLiteral("Arrangement")));
    const char* captions[RowCount] = {"Full_Screen", "Clear", "Default", "Save", "Load"};
    for (int row = 0; row < RowCount; ++row)
        setRow(row, lang.Lang_Text(QString::fromLatin1(captions[row])), QString(), MoreAccessory);
    Font_ApplyTree(this, m_program.settings().sts());
    Forms_Fit(300, RowCount, 20);
    followMainWindow();
    raise();
}

void PageMenu::ListBoxItemClick(int row) {
    close();
    Program& p = m_program;
    const Argb warning = p.color(Msg_Warning);
    switch (row) {
    case RowFullScreen:
        p.MSG_Show(true, MsgKind::FitScreen, QStringLiteral("MSG_GEN_FitScreen"), warning);
        break;
    case RowClear:
        p.MSG_Show(true, MsgKind::ClearLayout, QStringLiteral("MSG_GEN_Cleaning"), warning);
        break;
    case RowDefault:
        // Only a layout with boxes is worth keeping before the default replaces it.
        if (m_layouts.boxCount() > 0)
            p.MSG_Show(true, MsgKind::SaveBeforeDefault, QStringLiteral("MSG_GEN_Save_Location"),
                       warning);
        else
            p.use(p.Roles.layout, [](LayoutRole& l) { l.ResetToDefault(); });
        break;
    // Saving replaces nothing on the pages, so the dialog opens without a question first.
    case RowSave:
        p.use(p.Roles.forms, [](FormsRole& f) { f.DLG_Open(DialogMode::SaveLayout); });
        break;
    // Unlike the default layout, loading shows its message whatever the number of boxes.
    case RowLoad:
        p.MSG_Show(true, MsgKind::SaveBeforeLoad, QStringLiteral("MSG_GEN_Save_Location"), warning);
        break;
    default:
        break;
    }
}

} // namespace vodash
