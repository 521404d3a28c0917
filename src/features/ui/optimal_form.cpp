#include "features/ui/optimal_form.h"

#include "data/channels.h"
#include "settings/ui/style.h"
#include "shell/program.h"

namespace vodash {

OptimalForm::OptimalForm(Program& program, QWidget* mainWindow)
    : SideForm(program, kNumber, mainWindow) {
    setObjectName(QStringLiteral("Form_OMR"));
    setRowCount(kRows);
    connect(this, &SideForm::rowClicked, this, [this](int row) {
        if (!m_filling && row >= 0 && row < kRows)
            emit editRange(row + 1);
    });
}

void OptimalForm::open(const QString& header) {
    m_filling = true;
    Language& lang = m_program.lang();
    show();
    lang.Lang_Load();
    setHeader(header);
    lang.Lang_Free();
    refreshDetails();
    Font_ApplyTree(this, m_program.settings().sts());
    Forms_Fit(300, kRows, 20);
    followMainWindow();
    raise();
    m_filling = false;
}

void OptimalForm::refreshDetails() {
    Language& lang = m_program.lang();
    const ChannelTextContext ctx{lang, m_program.flags().Link_Active,
                                 m_program.Device.Config.Cut_Off_Flags};
    const STS_Record& s = m_program.settings().sts();
    for (int k = 0; k < kRows; ++k) {
        const int c = k + 1;
        setRow(k, GEN_ShortCaption(c, ctx),
               QStringLiteral("Min: ") + GEN_ValueText(c, s.OMR_Min[size_t(c)]) +
                   QStringLiteral("; Max: ") + GEN_ValueText(c, s.OMR_Max[size_t(c)]),
               MoreAccessory);
    }
}

void OptimalForm::closeEvent(QCloseEvent* e) {
    SideForm::closeEvent(e);
    emit closedRanges();
}

} // namespace vodash
