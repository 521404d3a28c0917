#pragma once

#include "app/ui/side_form.h"

namespace vodash {

class ConnectionDialog;

// The connection dialog's window: paints the dialog's rows and forwards clicks.
class ConnectionForm final : public SideForm {
    Q_OBJECT
public:
    ConnectionForm(Program& program, ConnectionDialog& dialog, QWidget* mainWindow);
    void open();

private:
    void paintRows();
    ConnectionDialog& m_dialog;
};

} // namespace vodash
