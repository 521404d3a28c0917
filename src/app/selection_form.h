#pragma once

#include "app/side_form.h"

#include <functional>

class QButtonGroup;

namespace vodash {

// The selection list: one radio button per entry; a choice counts when a button becomes the
// selected one.
class SelectionForm final : public SideForm {
    Q_OBJECT
public:
    SelectionForm(Program& program, QWidget* mainWindow);
    // Shows the entries of a kind with one of them selected (-1: none). commit gets the index.
    void openList(int kind, const QString& header, const QStringList& entries, int current,
                  std::function<void(int kind, int index)> commit);
    int kind() const { return m_kind; }
    QButtonGroup* buttons() const { return m_group; }

private:
    int m_kind = 0;
    bool m_filling = false;
    QButtonGroup* m_group;
    std::function<void(int, int)> m_commit;
};

} // namespace vodash
