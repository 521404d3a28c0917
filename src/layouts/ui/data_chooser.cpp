#include "layouts/ui/data_chooser.h"

#include "data/channels.h"
#include "display/display_model.h"
#include "settings/ui/style.h"
#include "shell/program.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcChooser, "vodash.app.chooser", QtWarningMsg)

namespace vodash {

std::array<ChannelUse, 25> GDS_CountBoxes(const DisplayModel& layouts) {
    std::array<ChannelUse, 25> uses{};
    for (const auto& box : layouts.boxes()) {
        // The null test must come before the reads of the box, and the range test keeps the index
        // inside the 25 elements.
        if (!box || box->channel < 0 || box->channel > 24)
            continue;
        ChannelUse& use = uses[size_t(box->channel)];
        ++use.count;
        // The page is overwritten by each box: boxes on pages 2 and then 4 leave count 2 and page
        // 4, so it identifies a box's page only when the count is 1.
        use.page = box->page();
    }
    return uses;
}

QString GDS_Detail(const ChannelUse& use, Language& lang, const QString& pageName) {
    if (use.count == 0)
        return lang.cached(QStringLiteral("Turned_Off"));
    QString detail =
        lang.cached(QStringLiteral("Quantity")) + QStringLiteral(": ") + QString::number(use.count);
    if (use.count == 1)
        detail += QStringLiteral("; ") + lang.cached(QStringLiteral("Page")) +
                  QStringLiteral(": ") + pageName;
    return detail;
}

DataChooser::DataChooser(Program& program, const DisplayModel& layouts,
                         std::function<QString(int page)> pageName, QWidget* mainWindow)
    : SideForm(program, kNumber, mainWindow), m_layouts(layouts), m_pageName(std::move(pageName)) {
    setObjectName(QStringLiteral("Form_GDS"));
    setRowCount(kRows);
    connect(this, &SideForm::rowClicked, this, &DataChooser::ListBoxItemClick);
}

void DataChooser::open() {
    Language& lang = m_program.lang();
    show();
    setHeader(lang.Lang_Text(QStringLiteral("GEN_Data")));
    const auto uses = GDS_CountBoxes(m_layouts);
    auto pageName = [this](int page) { return m_pageName ? m_pageName(page) : QString(); };
    // Row 0 is an action, the editor's way in or the logo box's while it is open: it shows no
    // count (a count of the pictures under "Editor" would read as the editor's).
    setRow(
        0,
        lang.Lang_Text(m_program.editorOpen() ? QStringLiteral("Logo") : QStringLiteral("Editor")),
        QString(), MoreAccessory);
    const ChannelTextContext ctx{lang, m_program.flags().Link_Active,
                                 m_program.Device.Config.Cut_Off_Flags};
    for (int c = 1; c < kRows; ++c) {
        const ChannelUse& use = uses[size_t(c)];
        setRow(c, GEN_LongName(c, ctx), GDS_Detail(use, lang, pageName(use.page)), MoreAccessory);
    }
    Font_ApplyTree(this, m_program.settings().sts());
    Forms_Fit(300, kRows, 20);
    followMainWindow();
    raise();
}

void DataChooser::ListBoxItemClick(int row) {
    close();
    if (m_choice)
        m_choice(row);
    else
        qCInfo(lcChooser) << "row" << row
                          << "chosen; the layout editor is not part of this version";
}

} // namespace vodash
