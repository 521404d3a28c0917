#include "shell/ui/side_form.h"

#include "settings/contrast.h"
#include "settings/ui/style.h"
#include "shell/program.h"
#include "shell/ui/header_icons.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QVBoxLayout>

namespace vodash {

namespace {
QString accessoryText(SideForm::Accessory a) {
    switch (a) {
    case SideForm::MoreAccessory:
        return QStringLiteral("›");
    case SideForm::CheckAccessory:
        return QStringLiteral("✓");
    default:
        return {};
    }
}
// The header's caption: a form sized to its rows may be narrower than its header, whose text
// then ends in "..." rather than being cut at the close button.
class HeaderLabel final : public QLabel {
public:
    explicit HeaderLabel(QWidget* parent) : QLabel(parent) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QStyleOption option;
        option.initFrom(this);
        const QRect room = contentsRect();
        style()->drawItemText(&p, room, int(alignment()), option.palette, isEnabled(),
                              fontMetrics().elidedText(text(), Qt::ElideRight, room.width()),
                              foregroundRole());
    }
};

} // namespace

SideForm::SideForm(Program& program, int number, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_program(program), m_main(mainWindow), m_number(number) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("Panel"));
    outer->addWidget(m_panel);
    auto* body = new QVBoxLayout(m_panel);
    body->setContentsMargins(4, 4, 4, 4);
    body->setSpacing(0);
    auto* header = new QFrame(m_panel);
    header->setObjectName(QStringLiteral("Panel_Header"));
    header->setFixedHeight(44);
    auto* hl = new QHBoxLayout(header);
    hl->setContentsMargins(2, 2, 2, 2);
    m_header = new HeaderLabel(header);
    m_header->setObjectName(QStringLiteral("Label_Header"));
    m_header->setWordWrap(false);
    m_close = new QToolButton(header);
    m_close->setObjectName(QStringLiteral("Button_Close"));
    m_close->setFixedSize(40, 40);
    m_close->setAutoRaise(true);
    m_close->setIcon(headerIcon(HeaderIcon::Close,
                                QColor::fromRgba(Style_Accent(program.settings().sts().Style))));
    m_close->setCursor(Qt::PointingHandCursor);
    hl->addWidget(m_header, 1);
    hl->addWidget(m_close);
    body->addWidget(header);
    m_scroll = new QScrollArea(m_panel);
    m_scroll->setObjectName(QStringLiteral("ScrollBox"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("ListBox"));
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_scroll->setWidget(m_list);
    body->addWidget(m_scroll, 1);
    connect(m_close, &QToolButton::clicked, this, &QWidget::close);
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit rowClicked(m_list->row(item)); });
    connect(m_list, &QListWidget::currentRowChanged, this, &SideForm::markCurrentRow);
}

void SideForm::markCurrentRow() {
    const int current = m_list->currentRow();
    for (int row = 0; row < m_list->count(); ++row) {
        QWidget* w = rowWidget(row);
        if (!w || w->objectName() != u"Row" || w->property("marked").toBool() == (row == current))
            continue;
        w->setProperty("marked", row == current);
        w->style()->unpolish(w);
        w->style()->polish(w);
        w->update();
    }
}

void SideForm::setBanner(QWidget* banner) {
    if (auto* body = qobject_cast<QVBoxLayout*>(m_panel->layout()))
        body->insertWidget(1, banner);
}

void SideForm::styleNotice(QLabel& notice, quint32 colour) const {
    const STS_Record& s = m_program.settings().sts();
    const Argb background = Style_Background(s.Style);
    notice.setFont(programFont(s));
    notice.setStyleSheet(
        QStringLiteral("QLabel { color: %1; background-color: %2; border: "
                       "2px solid %3; border-radius: 4px; }")
            .arg(cssColor(readableOn(colour, background)), cssColor(background), cssColor(colour)));
}

void SideForm::setHeader(const QString& text) {
    m_header->setText(text);
}

int SideForm::rowCount() const {
    return m_list->count();
}

void SideForm::setRowCount(int n) {
    while (m_list->count() > n)
        delete m_list->takeItem(m_list->count() - 1);
    while (m_list->count() < n) {
        auto* item = new QListWidgetItem(m_list);
        auto* w = new QFrame;
        w->setObjectName(QStringLiteral("Row"));
        auto* grid = new QHBoxLayout(w);
        grid->setContentsMargins(6, 2, 6, 2);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto* caption = new QLabel(w);
        caption->setObjectName(QStringLiteral("Caption"));
        auto* detail = new QLabel(w);
        detail->setObjectName(QStringLiteral("Detail"));
        detail->setProperty("vodashOwnFont", true);
        QFont small = detail->font();
        small.setPointSizeF(small.pointSizeF() * 0.8);
        detail->setFont(small);
        texts->addWidget(caption);
        texts->addWidget(detail);
        grid->addLayout(texts, 1);
        auto* accessory = new QLabel(w);
        accessory->setObjectName(QStringLiteral("Accessory"));
        grid->addWidget(accessory);
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_list->setItemWidget(item, w);
    }
}

QWidget* SideForm::rowWidget(int row) const {
    return m_list->itemWidget(m_list->item(row));
}

void SideForm::setRow(int row, const QString& caption, const QString& detail, Accessory accessory,
                      bool visible) {
    if (row >= m_list->count())
        setRowCount(row + 1);
    QWidget* w = rowWidget(row);
    w->findChild<QLabel*>(QStringLiteral("Caption"))->setText(caption);
    auto* d = w->findChild<QLabel*>(QStringLiteral("Detail"));
    d->setText(detail);
    d->setVisible(!detail.isEmpty());
    w->findChild<QLabel*>(QStringLiteral("Accessory"))->setText(accessoryText(accessory));
    m_list->item(row)->setHidden(!visible);
}

void SideForm::setRowEnabled(int row, bool enabled) {
    QListWidgetItem* item = m_list->item(row);
    if (!item)
        return;
    item->setFlags(enabled ? item->flags() | Qt::ItemIsEnabled
                           : item->flags() & ~Qt::ItemIsEnabled);
    if (QWidget* w = rowWidget(row))
        w->setEnabled(enabled);
}

void SideForm::Forms_Fit(int minWidth, int fittedRows, int extraRowHeight) {
    const QFontMetrics fm(programFont(m_program.settings().sts()));
    int width = std::max(minWidth, fm.horizontalAdvance(m_header->text()) + 2);
    const int h = fm.height() + 2 + extraRowHeight;
    for (int i = 0; i < m_list->count(); ++i) {
        // Rows of their own carry a caption label; plain list entries are their own caption.
        const QWidget* w = rowWidget(i);
        const QLabel* label = w ? w->findChild<QLabel*>(QStringLiteral("Caption")) : nullptr;
        const QString caption = label ? label->text() : m_list->item(i)->text();
        width = std::max(width, fm.horizontalAdvance(caption) + 50);
        m_list->item(i)->setSizeHint(QSize(0, h));
    }
    const int listHeight = fittedRows * h + fittedRows;
    resizeFitted(width + 12, std::min(listHeight + 52, kMaxFormHeight));
    fitLater();
}

void SideForm::resizeFitted(int width, int height) {
    resize(width, height);
    m_rememberedWidth = this->width();
    m_rememberedHeight = this->height();
}

void SideForm::fitLater() {
    m_program.events().setTag(m_number);
    m_program.Event_Add(Stage::SideFormFit, 50);
}

void SideForm::fitTo(QSize size) {
    resize(size);
    m_rememberedWidth = width();
    m_rememberedHeight = height();
    m_program.events().setTag(m_number);
    m_program.Event_Add(Stage::SideFormFit, 50);
    followMainWindow();
}

int SideForm::rowsBeyondList() const {
    int rows = 0;
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem* item = m_list->item(i);
        if (item->isHidden())
            continue;
        const int h = item->sizeHint().height();
        rows += h > 0 ? h : m_list->sizeHintForRow(i);
    }
    return rows - m_list->maximumViewportSize().height();
}

void SideForm::Side_Form_Fit() {
    if (!m_main)
        return;
    if (QLayout* l = layout())
        l->activate(); // the list's size below is the form's present size
    const int fitted = this->height();
    const int beyond = rowsBeyondList();
    int height = fitted;
    // While the list shows a scroll bar, the form grows until every row shows (as growing it a
    // pixel at a time would end), but not past the tallest form.
    if (beyond > 0 && height < kMaxFormHeight)
        height = std::min(kMaxFormHeight, height + beyond);
    height += 2;
    // Never taller than the main window's client area.
    height = std::min(height, m_main->height());
    int width = this->width();
    // Rows still cut off keep their scroll bar: widen the form by it so that it covers no text.
    if (beyond - (height - fitted) > 0)
        width += m_list->verticalScrollBar()->sizeHint().width();
    width = std::min(width, m_main->width());
    resizeFitted(width, height);
    followMainWindow();
    afterFit();
}

void SideForm::followMainWindow() {
    if (!m_main || !isVisible())
        return;
    const QRect g = m_main->geometry();
    const int width = this->width() >= g.width() ? g.width() : std::max(m_rememberedWidth, 1);
    const int height = this->height() >= g.height() ? g.height() : std::max(m_rememberedHeight, 1);
    setGeometry(g.x() + g.width() - width, g.y(), width, height);
}

void SideForm::Forms_Place() {
    if (!m_main)
        return;
    const QRect g = m_main->geometry();
    move(g.x() + g.width() - width(), g.y());
}

void SideForm::showEvent(QShowEvent* e) {
    static quint64 shown = 0;
    m_openedAt = ++shown;
    // The close button's picture in the accent of the style shown now.
    m_close->setIcon(headerIcon(HeaderIcon::Close,
                                QColor::fromRgba(Style_Accent(m_program.settings().sts().Style))));
    // The row that has the keyboard is framed in the accent.
    m_list->setStyleSheet(
        QStringLiteral("QFrame#Row[marked=\"true\"] { border: 2px solid %1; border-radius: 4px; }")
            .arg(cssColor(Style_Accent(m_program.settings().sts().Style))));
    QWidget::showEvent(e);
    // Opened by a click in the main window too, the form takes the keyboard, its first row
    // marked: a keyboard user goes through the rows at once.
    activateWindow();
    m_list->setFocus(Qt::ActiveWindowFocusReason);
    if (m_list->currentRow() < 0)
        for (int row = 0; row < m_list->count(); ++row)
            if (const QListWidgetItem* item = m_list->item(row);
                !item->isHidden() && (item->flags() & Qt::ItemIsEnabled)) {
                m_list->setCurrentRow(row);
                break;
            }
    markCurrentRow();
}

bool SideForm::eventFilter(QObject* watched, QEvent* e) {
    if (watched != m_list || e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    const int n = m_list->count();
    auto usable = [this](int row) {
        const QListWidgetItem* item = m_list->item(row);
        return item && !item->isHidden() && (item->flags() & Qt::ItemIsEnabled);
    };
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        const int step = key == Qt::Key_Tab ? 1 : -1;
        for (int row = m_list->currentRow() + step; row >= 0 && row < n; row += step)
            if (usable(row)) {
                m_list->setCurrentRow(row);
                return true;
            }
        return false; // past the last row the focus moves on
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        const int row = m_list->currentRow();
        if (row >= 0 && usable(row))
            emit rowClicked(row);
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void SideForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void SideForm::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    emit closed();
}

} // namespace vodash
