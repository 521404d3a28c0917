/*
 * Connects a ConnectionDialog, which holds the rows and the logic, to a side form that displays
 * them. Clicks and closing go to the dialog; its changes come back as a full repaint. The dialog
 * is held by reference and must outlive the form's use of it.
 */
#include "app/ui/connection_form.h"

#include "app/program.h"
#include "link/connection_dialog.h"
#include "settings/ui/style.h"

namespace vodash {

ConnectionForm::ConnectionForm(Program& program, ConnectionDialog& dialog, QWidget* mainWindow)
    : SideForm(program, 3, mainWindow), m_dialog(dialog) {
    setObjectName(QStringLiteral("Form_CON"));
    connect(&dialog, &ConnectionDialog::changed, this, [this] {
        // Changes while hidden are skipped, since open() repaints anyway.
        if (isVisible())
            paintRows();
    });
    connect(&dialog, &ConnectionDialog::closeRequested, this, &QWidget::close);
    connect(this, &SideForm::rowClicked, &dialog, &ConnectionDialog::ListBoxItemClick);
    connect(this, &SideForm::closed, &dialog, &ConnectionDialog::FormClose);
}

void ConnectionForm::open() {
    show();
    m_dialog.FormShow();
    paintRows();
    Font_ApplyTree(this, m_program.STS);
    Forms_Fit(300, m_dialog.fittedRowCount(), 20);
    followMainWindow();
    raise();
}

void ConnectionForm::paintRows() {
    setHeader(m_dialog.header());
    const auto& items = m_dialog.items();
    setRowCount(int(items.size()));
    for (int i = 0; i < int(items.size()); ++i) {
        // Rows keep the index of their item, hidden ones included; the accessory is converted by
        // number, so both enums must agree in value.
        const ConnectionDialog::Item& it = items[size_t(i)];
        setRow(i, it.caption, it.detail, Accessory(int(it.accessory)), it.visible);
    }
}

} // namespace vodash
