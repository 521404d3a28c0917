#pragma once

#include "shell/ui/side_form.h"

#include <functional>

namespace vodash {

// The optimal-mode list: the fourteen channels with their optimal ranges; a row opens the
// configuration form's page for that channel's range. Closed, every box takes the new ranges.
class OptimalForm final : public SideForm {
    Q_OBJECT
public:
    static constexpr int kNumber = 10;
    static constexpr int kRows = 14;

    OptimalForm(Program& program, QWidget* mainWindow);
    void open(const QString& header);
    // The rows' details from the ranges now.
    void refreshDetails();
signals:
    // Row k: the range of channel k + 1 is to be edited.
    void editRange(int channel);
    // The list closed: the boxes take the new ranges.
    void closedRanges();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool m_filling = false;
};

} // namespace vodash
