#include "shell/ui/selection_form.h"

#include "settings/colors.h"
#include "settings/contrast.h"
#include "settings/ui/style.h"
#include "shell/program.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>

#include <algorithm>
#include <numeric>

namespace vodash {

namespace {

// A sample of a colour as the colour list shows it beside the name: framed, so that a colour
// close to the list's ground still shows where it is.
QIcon swatch(Argb color, QSize size, Argb frame) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor::fromRgba(frame));
    p.setBrush(QColor::fromRgba(color));
    p.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

} // namespace

SelectionForm::Control SelectionForm::controlOf(int kind) {
    switch (kind) {
    case 7:
    case 12:
    case 14:
        return Control::List;
    case 15:
    case 16:
    case 17:
    case 18:
        return Control::Colors;
    default: // 1, 2, 10, 11, 13
        return Control::Radio;
    }
}

bool SelectionForm::sortedKind(int kind) {
    return kind == 7 || kind == 12 || kind == 14;
}

bool SelectionForm::checkKind(int kind) {
    return kind == 14;
}

bool SelectionForm::closesAfterChoice(int kind) {
    return kind == 7 || kind == 10 || kind == 11 || (kind >= 15 && kind <= 18);
}

SelectionForm::SelectionForm(Program& program, QWidget* mainWindow)
    : SideForm(program, kNumber, mainWindow), m_group(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("Form_SEL"));
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (!checked || m_filling || !m_commit)
            return;
        m_commit(m_kind, id);
        committed();
    });
    connect(list(), &QListWidget::itemClicked, this, &SelectionForm::choose);
}

void SelectionForm::openList(int kind, const QString& header, const QStringList& entries,
                             int current, Commit commit, const QList<bool>& checks) {
    if (isVisible() && kind != m_kind)
        close();
    m_filling = true;
    m_kind = kind;
    m_commit = std::move(commit);
    setHeader(header);
    show();
    fill(entries, current, checks);
    Sel_Fit();
    // Beside the main window at the size just fitted; the fit against the window follows.
    Forms_Place();
    raise();
    m_filling = false;
}

void SelectionForm::fill(const QStringList& entries, int current, const QList<bool>& checks) {
    m_typed = nullptr; // goes with the rows
    for (QAbstractButton* b : m_group->buttons()) {
        m_group->removeButton(b);
        b->deleteLater();
    }
    QListWidget* l = list();
    l->clear();
    const Control c = control();
    // Only a colour list shows its current entry as the selected row.
    l->setSelectionMode(c == Control::Colors ? QAbstractItemView::SingleSelection
                                             : QAbstractItemView::NoSelection);
    const STS_Record& sts = m_program.settings().sts();
    // The selected colour's row in the style's accent, its name readable on it.
    const Argb accent = Style_Accent(sts.Style);
    l->setStyleSheet(
        c == Control::Colors
            ? QStringLiteral("QListWidget::item:selected { background: %1; color: %2; }")
                  .arg(cssColor(accent), cssColor(readableOn(sts.FNT_Color, accent)))
            : QString());
    std::vector<int> order(size_t(entries.size()));
    std::iota(order.begin(), order.end(), 0);
    if (sortedKind(m_kind))
        std::stable_sort(order.begin(), order.end(), [&entries](int a, int b) {
            return entries[a].compare(entries[b], Qt::CaseInsensitive) < 0;
        });
    const Argb frame = readableOn(colors::Gray, Style_Background(sts.Style));
    const int rowHeight = QFontMetrics(programFont(sts)).height() + 2;
    const int swatchHeight = std::max(8, std::min(rowHeight, kColorRowHeight) - 4);
    const QSize swatchSize(swatchHeight * 3 / 2, swatchHeight);
    l->setIconSize(swatchSize);
    for (int index : order) {
        auto* item = new QListWidgetItem(l);
        item->setData(Qt::UserRole, index);
        if (c == Control::Radio) {
            auto* button = new QRadioButton(entries[index]);
            Font_ApplyControl(button, sts);
            m_group->addButton(button, index);
            button->setChecked(index == current);
            l->setItemWidget(item, button);
            continue;
        }
        item->setText(entries[index]);
        Font_ApplyControl(item, sts);
        if (checkKind(m_kind))
            item->setData(Qt::CheckStateRole, checks.value(index) ? Qt::Checked : Qt::Unchecked);
        if (c == Control::Colors) {
            item->setIcon(
                swatch(textToColor(entries[index]).value_or(colors::Null), swatchSize, frame));
            // A narrow list cuts long names short; the whole name is a hover away.
            item->setToolTip(entries[index]);
            // The rows are at least as tall as the sizing counts them, and tall enough for
            // the program font.
            item->setSizeHint(QSize(0, std::max(kColorRowHeight, rowHeight)));
        }
        if (index == current && c == Control::Colors) {
            item->setSelected(true);
            l->setCurrentItem(item);
        }
    }
    m_showCurrent = l->currentItem() != nullptr;
}

void SelectionForm::offerTyped(const QString& placeholder,
                               std::function<void(const QString&)> typed) {
    auto* item = new QListWidgetItem(list());
    item->setData(Qt::UserRole, -1);
    auto* box = new QLineEdit;
    m_typed = box;
    box->setPlaceholderText(placeholder);
    box->setToolTip(placeholder);
    Font_ApplyControl(box, m_program.settings().sts());
    list()->setItemWidget(item, box);
    connect(box, &QLineEdit::returnPressed, this, [this, box, typed = std::move(typed)] {
        const QString text = box->text().trimmed();
        if (text.isEmpty())
            return;
        typed(text);
        committed();
    });
    Sel_Fit();
}

QLineEdit* SelectionForm::typedBox() const {
    return m_typed;
}

void SelectionForm::afterFit() {
    // Shown in the middle of the list at the size the list ends up with; later fits leave the
    // list where the user scrolled it.
    if (!m_showCurrent)
        return;
    m_showCurrent = false;
    if (QListWidgetItem* current = list()->currentItem())
        list()->scrollToItem(current, QAbstractItemView::PositionAtCenter);
}

void SelectionForm::Sel_Fit() {
    switch (control()) {
    case Control::Radio:
        fitRadio();
        break;
    case Control::List:
        Forms_Fit(180, rowCount(), 0);
        break;
    case Control::Colors:
        fitColors();
        break;
    }
}

void SelectionForm::fitRadio() {
    const QFontMetrics fm(programFont(m_program.settings().sts()));
    const int h = fm.height() + 2;
    int width = std::max(180, fm.horizontalAdvance(headerLabel()->text()) + 2);
    const int n = rowCount();
    for (int i = 0; i < n; ++i) {
        list()->item(i)->setSizeHint(QSize(0, h));
        if (auto* b = qobject_cast<QAbstractButton*>(rowWidget(i)))
            width = std::max(width, fm.horizontalAdvance(b->text()) + 20);
    }
    resizeFitted(width + 12, std::min(n * h + n + 52, kMaxFormHeight));
    // The scroll-area fit follows at once, not through the event stages.
    Side_Form_Fit();
}

void SelectionForm::openColors(int kind, const QString& header, Argb current,
                               std::function<void(Argb, const QString&)> chosen) {
    const auto keys = colorKeywords();
    QStringList names;
    int index = -1;
    for (size_t i = 0; i < keys.size(); ++i) {
        names << QString::fromLatin1(keys[i].name);
        if (index < 0 && keys[i].value == current)
            index = int(i);
    }
    openList(kind, header, names, index, [chosen = std::move(chosen)](int, int i) {
        const auto keys = colorKeywords();
        if (i >= 0 && size_t(i) < keys.size())
            chosen(keys[size_t(i)].value, QString::fromLatin1(keys[size_t(i)].name));
    });
}

void SelectionForm::fitColors() {
    // As wide as the header asks, however long the names, and no narrower than the other lists
    // (a short header would leave no room for a colour's name); as tall as the colours, within
    // the tallest form. The event stage then fits it against the main window.
    const QFontMetrics fm(programFont(m_program.settings().sts()));
    const int listHeight = kColorRowHeight * rowCount();
    resizeFitted(std::max(180, fm.horizontalAdvance(headerLabel()->text()) + 2) + 12,
                 std::min(listHeight + 52, kMaxFormHeight));
    fitLater();
}

void SelectionForm::choose(QListWidgetItem* item) {
    if (m_filling || !item || control() == Control::Radio || !m_commit)
        return;
    if (checkKind(m_kind))
        item->setData(Qt::CheckStateRole, item->data(Qt::CheckStateRole).toInt() == Qt::Checked
                                              ? Qt::Unchecked
                                              : Qt::Checked);
    m_commit(m_kind, item->data(Qt::UserRole).toInt());
    committed();
}

void SelectionForm::committed() {
    if (!closesAfterChoice(m_kind))
        return;
    // Some choosers close the list themselves; it closes once.
    const auto& queued = m_program.events().entries();
    const bool closing = std::any_of(queued.begin(), queued.end(), [](const EventQueue::Entry& e) {
        return e.stage == quint8(Stage::SelectionClose);
    });
    if (!closing)
        m_program.Event_Add(Stage::SelectionClose, 100);
}

int SelectionForm::rowOf(int index) const {
    for (int row = 0; row < rowCount(); ++row)
        if (entryOf(row) == index)
            return row;
    return -1;
}

int SelectionForm::entryOf(int row) const {
    const QListWidgetItem* item = list()->item(row);
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

bool SelectionForm::checked(int index) const {
    const QListWidgetItem* item = list()->item(rowOf(index));
    return item && item->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void SelectionForm::applyFont() {
    const STS_Record& sts = m_program.settings().sts();
    for (int row = 0; row < rowCount(); ++row) {
        if (QWidget* w = rowWidget(row))
            Font_ApplyControl(w, sts);
        else
            Font_ApplyControl(list()->item(row), sts);
    }
}

} // namespace vodash
