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
    // The file dialog's widgets, built when it first opens (or when asked for).
    FileDialogOverlay* dialogOverlay();
    // The page menu and the chooser are built when first asked for (the chooser holds a row
    // of widgets for every kind of data): a user who never edits the layout holds neither.
    PageMenu* pageMenu();
    DataChooser* chooser();
    // The ones built so far (null if not yet).
    PageMenu* builtPageMenu() const { return m_pageMenu; }
    DataChooser* builtChooser() const { return m_chooser; }
    // What a row chosen in the chooser does, whenever the chooser is built.
    void setChooserChoice(std::function<void(int row)> choice);

private:
    Program& m_program;
    DisplayModel& m_layouts;
    QWidget* m_mainWindow;
    std::function<QString(int page)> m_pageName;
    std::function<void(int row)> m_choice;
    std::unique_ptr<FileDialogModel> m_dialog;
    FileDialogOverlay* m_overlay = nullptr;
    PageMenu* m_pageMenu = nullptr;
    DataChooser* m_chooser = nullptr;
    std::function<void()> m_omrRefresh;
    RoleSlot<FormsRole>::Provision m_provision;
};

} // namespace vodash
