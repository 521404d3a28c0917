#pragma once

#include "shell/roles.h"

#include <functional>
#include <memory>

class QWidget;

namespace vodash {

class DataChooser;
class DisplayModel;
class FileDialogModel;
class FileDialogOverlay;
class PageMenu;
class Program;

// The forms around the layout: the file dialog for named layouts, the page menu and the
// general-data chooser. They reach the shell's stages and message answers as the program's
// forms link.
class LayoutForms final : public FormsRole {
public:
    // pageName: the name of a page (0: the bottom strip, 1 to 5: the tab pages). omrRefresh:
    // stage 18, the optimal range's bar on the configuration form drawn anew.
    LayoutForms(Program& program, DisplayModel& layouts, QWidget* mainWindow,
                std::function<QString(int page)> pageName, std::function<void()> omrRefresh);
    ~LayoutForms() override;

    // FormsRole
    void DLG_Open(DialogMode mode) override;
    void DLG_Close() override;
    void OMR_Refresh() override;

    FileDialogModel& dialog() { return *m_dialog; }
    FileDialogOverlay* dialogOverlay() const { return m_overlay; }
    PageMenu* pageMenu() const { return m_pageMenu; }
    DataChooser* chooser() const { return m_chooser; }

private:
    std::unique_ptr<FileDialogModel> m_dialog;
    FileDialogOverlay* m_overlay;
    PageMenu* m_pageMenu;
    DataChooser* m_chooser;
    std::function<void()> m_omrRefresh;
    RoleSlot<FormsRole>::Provision m_provision;
};

} // namespace vodash
