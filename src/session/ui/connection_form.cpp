#include "session/ui/connection_form.h"

#include "session/connection_dialog.h"
#include "settings/ui/style.h"
#include "shell/program.h"
#include "shell/ui/busy_indicator.h"

#include <QBoxLayout>

namespace vodash {

ConnectionForm::ConnectionForm(Program& program, ConnectionDialog& dialog, QWidget* mainWindow)
    : SideForm(program, 3, mainWindow), m_dialog(dialog) {
    setObjectName(QStringLiteral("Form_CON"));
    connect(&dialog, &ConnectionDialog::changed, this, [this] {
        if (isVisible())
            paintRows();
    });
    connect(&dialog, &ConnectionDialog::fitRequested, this, [this] {
        if (!isVisible())
            return;
        paintRows();
        Font_ApplyTree(this, m_program.settings().sts()); // new device rows look like the others
        fit();
    });
    connect(&dialog, &ConnectionDialog::closeRequested, this, &QWidget::close);
    connect(this, &SideForm::rowClicked, &dialog, &ConnectionDialog::ListBoxItemClick);
    connect(this, &SideForm::closed, &dialog, &ConnectionDialog::FormClose);
}

void ConnectionForm::open() {
    show();
    m_dialog.FormShow();
    paintRows();
    Font_ApplyTree(this, m_program.settings().sts());
    fit();
    followMainWindow();
    raise();
}

void ConnectionForm::fit() {
    Forms_Fit(300, m_dialog.fittedRowCount(), 20);
}

void ConnectionForm::paintRows() {
    setHeader(m_dialog.header());
    const auto& items = m_dialog.items();
    setRowCount(int(items.size()));
    for (int i = 0; i < int(items.size()); ++i) {
        const ConnectionDialog::Item& it = items[size_t(i)];
        setRow(i, it.caption, it.detail, Accessory(int(it.accessory)), it.visible);
    }
    // Last, because the indicator is placed inside the scan row, which must exist by then.
    showScanIndicator(m_dialog.busy());
}

void ConnectionForm::showScanIndicator(bool busy) {
    // Made while the dialog is busy and dropped after, so that its animation timer runs only then.
    if (busy == !m_scanIndicator.isNull())
        return;
    if (!busy) {
        // Deleting clears the QPointer, so the next busy paint finds it null and makes a new
        // indicator.
        delete m_scanIndicator;
        return;
    }
    QWidget* scanRow = rowWidget(ConnectionDialog::RowScan);
    auto* rowLayout = qobject_cast<QBoxLayout*>(scanRow->layout());
    m_scanIndicator = new BusyIndicator(m_program.scheduler(), scanRow);
    m_scanIndicator->setObjectName(QStringLiteral("AniIndicator_CON_Scan"));
    m_scanIndicator->setFixedSize(24, 24);
    // Before the accessory, which the row shows only when idle.
    rowLayout->insertWidget(rowLayout->count() - 1, m_scanIndicator, 0, Qt::AlignVCenter);
    m_scanIndicator->show();
}

} // namespace vodash
