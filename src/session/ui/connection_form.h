#pragma once

#include "shell/ui/side_form.h"

#include <QPointer>

namespace vodash {

class BusyIndicator;
class ConnectionDialog;

// The connection dialog's window: paints the dialog's rows and forwards clicks.
class ConnectionForm final : public SideForm {
    Q_OBJECT
public:
    ConnectionForm(Program& program, ConnectionDialog& dialog, QWidget* mainWindow);
    void open();

private:
    void paintRows();
    void fit();
    void showScanIndicator(bool busy);
    ConnectionDialog& m_dialog;
    QPointer<BusyIndicator> m_scanIndicator; // at the scan row's right while searching or pairing
};

} // namespace vodash
