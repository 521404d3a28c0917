/*
 * Shows a list of choices as radio buttons and reports the one picked through a callback given at
 * opening. Each openList() replaces the buttons, the kind and the callback; m_filling mutes the
 * group meanwhile, so preselecting an entry is not taken for a choice.
 */
#include "app/selection_form.h"

#include "settings/ui/style.h"
#include "shell/program.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QListWidget>
#include <QRadioButton>

namespace vodash {

SelectionForm::SelectionForm(Program& program, QWidget* mainWindow)
    : SideForm(program, 7, mainWindow), m_group(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("Form_SEL"));
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // A change toggles two buttons, the old one off and the new one on; the checked test lets
        // one commit through.
        if (checked && !m_filling && m_commit)
            m_commit(m_kind, id);
    });
}

void SelectionForm::openList(int kind, const QString& header, const QStringList& entries,
                             int current, std::function<void(int, int)> commit) {
    m_filling = true;
    m_kind = kind;
    m_commit = std::move(commit);
    for (QAbstractButton* b : m_group->buttons()) {
        // Button ids are entry indexes, so the old buttons must leave the group before ids start
        // again at 0.
        m_group->removeButton(b);
        b->deleteLater();
    }
    list()->clear();
    setHeader(header);
    const QFontMetrics fm(programFont(m_program.STS));
    const int h = fm.height() + 2;
    int width = std::max(180, fm.horizontalAdvance(header) + 2);
    for (int i = 0; i < entries.size(); ++i) {
        auto* item = new QListWidgetItem(list());
        auto* button = new QRadioButton(entries[i]);
        Font_ApplyControl(button, m_program.STS);
        m_group->addButton(button, i);
        button->setChecked(i == current);
        item->setSizeHint(QSize(0, h));
        list()->setItemWidget(item, button);
        width = std::max(width, fm.horizontalAdvance(entries[i]) + 20);
    }
    const int n = int(entries.size());
    // With 5 entries and h = 20 the height is 5 * 20 + 5 + 52 = 157, unless kMaxFormHeight is
    // less.
    resize(width + 12, std::min(n * h + n + 52, kMaxFormHeight));
    show();
    Side_Form_Fit();
    raise();
    m_filling = false;
}

} // namespace vodash
