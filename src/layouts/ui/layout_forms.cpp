#include "layouts/ui/layout_forms.h"

#include "layouts/file_dialog_model.h"
#include "layouts/ui/data_chooser.h"
#include "layouts/ui/file_dialog_overlay.h"
#include "layouts/ui/page_menu.h"
#include "shell/program.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcForms, "vodash.app.forms", QtWarningMsg)

namespace vodash {

LayoutForms::LayoutForms(Program& program, DisplayModel& layouts, QWidget* mainWindow,
                         std::function<QString(int page)> pageName,
                         std::function<void()> omrRefresh)
    : m_program(program), m_layouts(layouts), m_mainWindow(mainWindow),
      m_pageName(std::move(pageName)),
      m_dialog(std::make_unique<FileDialogModel>(program, layouts)),
      m_omrRefresh(std::move(omrRefresh)), m_provision(program.Roles.forms.provide(*this)) {
    // Built once it opens: it follows the model itself from then on.
    QObject::connect(m_dialog.get(), &FileDialogModel::opened, m_dialog.get(), [this] {
        if (!m_overlay)
            dialogOverlay()->showOpened();
    });
}

FileDialogOverlay* LayoutForms::dialogOverlay() {
    if (!m_overlay)
        m_overlay = new FileDialogOverlay(m_program, *m_dialog, m_mainWindow);
    return m_overlay;
}

PageMenu* LayoutForms::pageMenu() {
    if (!m_pageMenu)
        m_pageMenu = new PageMenu(m_program, m_layouts, m_mainWindow);
    return m_pageMenu;
}

DataChooser* LayoutForms::chooser() {
    if (!m_chooser) {
        m_chooser = new DataChooser(m_program, m_layouts, m_pageName, m_mainWindow);
        m_chooser->setChoice(m_choice);
    }
    return m_chooser;
}

void LayoutForms::setChooserChoice(std::function<void(int row)> choice) {
    m_choice = std::move(choice);
    if (m_chooser)
        m_chooser->setChoice(m_choice);
}

LayoutForms::~LayoutForms() {
    // The widgets go before the dialog's state they show.
    delete m_chooser;
    delete m_pageMenu;
    delete m_overlay;
}

void LayoutForms::DLG_Open(DialogMode mode) {
    m_dialog->DLG_Open(mode);
}

void LayoutForms::DLG_Close() {
    m_dialog->DLG_CloseQueued();
}

void LayoutForms::OMR_Refresh() {
    m_omrRefresh();
}

} // namespace vodash
