#pragma once

#include "app/ui/side_form.h"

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
    ConnectionDialog& m_dialog;
    BusyIndicator* m_scanIndicator = nullptr; // at the scan row's right while searching or pairing
};

} // namespace vodash
