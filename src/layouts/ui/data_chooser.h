#pragma once

#include "shell/ui/side_form.h"

#include <array>
#include <functional>

namespace vodash {

class DisplayModel;
class Language;

// How many boxes show a channel, and the page of the one counted last.
struct ChannelUse {
    int count = 0;
    int page = 0;
};
// Every box whose channel is 24 or less is counted under its channel (0: boxes without a channel,
// such as pictures).
std::array<ChannelUse, 25> GDS_CountBoxes(const DisplayModel& layouts);
// A row's detail: "Turned off" for none, "Quantity: n" otherwise, with "; Page: name" for one.
QString GDS_Detail(const ChannelUse& use, Language& lang, const QString& pageName);

// The general-data chooser: row 0 opens the layout editor ("Editor"), or adds the logo box
// while the editor is open ("Logo"); rows 1 to 24 are the live-data channels with how many
// boxes show each. A choice closes the chooser and goes to whoever set the choice's action.
class DataChooser final : public SideForm {
    Q_OBJECT
public:
    static constexpr int kNumber = 6;
    static constexpr int kRows = 25;

    // pageName: the name of a page (0: the bottom strip, 1 to 5: the tab pages).
    DataChooser(Program& program, const DisplayModel& layouts,
                std::function<QString(int page)> pageName, QWidget* mainWindow);
    void open();
    // What a chosen row does (row 0, or the channel 1 to 24); called after the chooser closed.
    void setChoice(std::function<void(int row)> choice) { m_choice = std::move(choice); }
    void ListBoxItemClick(int row);

private:
    const DisplayModel& m_layouts;
    std::function<QString(int)> m_pageName;
    std::function<void(int)> m_choice;
};

} // namespace vodash
