#include "layouts/ui/file_dialog_overlay.h"

#include "core/text_fit.h"
#include "layouts/file_dialog_model.h"
#include "settings/contrast.h"
#include "settings/ui/style.h"
#include "shell/file_dialog.h"
#include "shell/program.h"
#include "shell/ui/header_icons.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vodash {

namespace {

constexpr int kRowHeight = 40;

QToolButton* dialogButton(QWidget* parent, const char* name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedSize(kRowHeight, kRowHeight);
    b->setIconSize(QSize(24, 24));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QLabel* makeFolderLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFixedHeight(kRowHeight);
    // With the horizontal size hint ignored, a long path cannot widen the panel; the label takes
    // the width it is given and fitFont scales the text to it.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    l->setProperty("vodashOwnFont", true); // fitted to its text, not the program's size
    return l;
}

// The font size at which a one-line text fills a control's room.
void fitFont(QWidget* w, const QString& text, const QFont& base, int height) {
    QFont f = base;
    // The callback returns the text's size in pixels at a trial point size, measured on a copy of
    // the base font so that family and weight stay the same.
    const int size = FitFont(text.isEmpty(), base.pointSize(), w->width(), height, [&](int s) {
        QFont m = base;
        m.setPointSize(s);
        const QFontMetrics fm(m);
        return QSize(fm.horizontalAdvance(text), fm.height());
    });
    f.setPointSize(size);
    w->setFont(f);
}

} // namespace

FileDialogOverlay::FileDialogOverlay(Program& program, FileDialogModel& model, QWidget* mainWindow)
    : QFrame(mainWindow), m_program(program), m_model(model) {
    setObjectName(QStringLiteral("DialogPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_inner = new QFrame(this);
    m_inner->setObjectName(QStringLiteral("DialogInner"));
    outer->addWidget(m_inner);
    auto* body = new QVBoxLayout(m_inner);
    body->setContentsMargins(6, 6, 6, 6);
    body->setSpacing(2);

    auto* top = new QHBoxLayout;
    top->setSpacing(2);
    m_close = dialogButton(m_inner, "DialogClose");
    m_up = dialogButton(m_inner, "DialogUp");
    m_folderName = makeFolderLabel(m_inner, "DialogFolder");
    top->addWidget(m_close);
    top->addWidget(m_up);
    top->addWidget(m_folderName, 1);
    body->addLayout(top);
    m_folderPath = makeFolderLabel(m_inner, "DialogPath");
    body->addWidget(m_folderPath);

    m_list = new QListWidget(m_inner);
    m_list->setObjectName(QStringLiteral("DialogList"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setTextElideMode(Qt::ElideNone); // the entries are shortened in the middle instead
    body->addWidget(m_list, 1);

    m_nameLabel = new QLabel(m_inner);
    m_nameLabel->setObjectName(QStringLiteral("DialogNameLabel"));
    body->addWidget(m_nameLabel);
    m_name = new QLineEdit(m_inner);
    m_name->setObjectName(QStringLiteral("DialogName"));
    m_name->setFixedHeight(kRowHeight);
    m_name->setProperty("vodashOwnFont", true);
    body->addWidget(m_name);
    m_action = new QPushButton(m_inner);
    m_action->setObjectName(QStringLiteral("DialogAction"));
    m_action->setFixedHeight(kRowHeight);
    m_action->setCursor(Qt::PointingHandCursor);
    m_replay = new QPushButton(m_inner);
    m_replay->setObjectName(QStringLiteral("DialogReplay"));
    m_replay->setFixedHeight(kRowHeight);
    m_replay->setCursor(Qt::PointingHandCursor);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(4);
    actions->addWidget(m_action, 1);
    actions->addWidget(m_replay, 1);
    body->addLayout(actions);

    connect(m_close, &QToolButton::clicked, this,
            [this] { m_model.OnClick_DLG_Btn(FileDialogModel::BtnClose); });
    connect(m_up, &QToolButton::clicked, this,
            [this] { m_model.OnClick_DLG_Btn(FileDialogModel::BtnUp); });
    connect(m_action, &QPushButton::clicked, this,
            [this] { m_model.OnClick_DLG_Btn(m_action->property("dlgButton").toInt()); });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        m_model.OnClick_DLG_List(item->data(Qt::UserRole + 1).toInt());
    });
    connect(m_replay, &QPushButton::clicked, this,
            [this] { m_model.OnClick_DLG_Btn(FileDialogModel::BtnReplay); });
    connect(m_name, &QLineEdit::textEdited, &m_model, &FileDialogModel::setName);
    connect(m_name, &QLineEdit::returnPressed, m_action, &QPushButton::click);
    connect(&m_model, &FileDialogModel::opened, this, &FileDialogOverlay::showOpened);
    connect(&m_model, &FileDialogModel::closed, this, &QWidget::hide);
    connect(&m_model, &FileDialogModel::folderChanged, this, &FileDialogOverlay::showFolder);
    connect(&m_model, &FileDialogModel::nameChanged, this, &FileDialogOverlay::showName);
    m_name->installEventFilter(this);
    mainWindow->installEventFilter(this);
    hide();
}

void FileDialogOverlay::applyLook() {
    const STS_Record& sts = m_program.settings().sts();
    const Argb background = Style_Background(sts.Style);
    const Argb accent = Style_Accent(sts.Style);
    // Opaque in every style, like the messages: nothing of the pages shows through.
    m_inner->setStyleSheet(QStringLiteral("QFrame#DialogInner { background-color: %1; "
                                          "border: 2px solid %2; border-radius: 6px; }")
                               .arg(cssColor(background), cssColor(accent)));
    const Argb readable = readableOn(accent, background);
    const QString labels =
        QStringLiteral("color: %1; background: transparent;").arg(cssColor(readable));
    m_folderName->setStyleSheet(labels);
    m_folderPath->setStyleSheet(labels);
    const QColor icon = QColor::fromRgba(readable);
    m_close->setIcon(headerIcon(HeaderIcon::Close, icon));
    m_up->setIcon(headerIcon(HeaderIcon::Up, icon));
    const QFont font = programFont(sts);
    m_list->setFont(font);
    Font_ApplyControl(m_nameLabel, sts);
    Font_ApplyControl(m_action, sts);
    Font_ApplyControl(m_replay, sts);
    m_name->setFont(font);
}

void FileDialogOverlay::showOpened() {
    applyLook();
    m_nameLabel->setText(m_model.nameLabelText());
    m_action->setText(m_model.actionText());
    m_action->setProperty("dlgButton", m_model.actionButton());
    // A recording can be played back instead of only shown, unless a link is up.
    m_replay->setText(m_model.replayText());
    m_replay->setVisible(m_model.replayOffered());
    place();
    show();
    raise();
    m_name->setFocus();
}

void FileDialogOverlay::showFolder() {
    m_list->clear();
    const QStringList& entries = m_model.entries();
    for (int i = 0; i < entries.size(); ++i) {
        auto* item = new QListWidgetItem(m_list);
        // The full name and the index are stored beside the visible text: shortenEntries() starts
        // from the first, and the click handler reads the second. The item gets its text only in
        // shortenEntries().
        item->setData(Qt::UserRole, entries[i]);
        item->setData(Qt::UserRole + 1, i);
        item->setSizeHint(QSize(0, kRowHeight));
        item->setToolTip(entries[i]);
    }
    shortenEntries();
    m_folderName->setText(m_model.folderName());
    m_folderPath->setText(m_model.folderPath());
    fitLabels();
}

void FileDialogOverlay::showName() {
    m_name->setText(m_model.name());
    if (m_model.nameIsNote()) {
        const STS_Record& sts = m_program.settings().sts();
        m_name->setStyleSheet(QStringLiteral("color: %1;")
                                  .arg(cssColor(readableOn(m_program.color(Msg_Warning),
                                                           Style_Background(sts.Style)))));
    } else {
        m_name->setStyleSheet(QString());
    }
    if (!m_model.name().isEmpty())
        fitFont(m_name, m_model.name(), programFont(m_program.settings().sts()), kRowHeight - 8);
    else
        m_name->setFont(programFont(m_program.settings().sts()));
}

void FileDialogOverlay::shortenEntries() {
    const QFontMetrics fm(programFont(m_program.settings().sts()));
    const int room = m_inner->width();
    auto width = [&fm](const QString& t) { return fm.horizontalAdvance(t); };
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        item->setText(DLG_Shorten(item->data(Qt::UserRole).toString(), room, width));
    }
}

void FileDialogOverlay::fitLabels() {
    const QFont font = programFont(m_program.settings().sts());
    fitFont(m_folderName, m_folderName->text(), font, kRowHeight);
    fitFont(m_folderPath, m_folderPath->text(), font, kRowHeight);
}

void FileDialogOverlay::place() {
    QWidget* main = parentWidget();
    if (!main)
        return;
    const QSize client = main->size();
    // Multiplying before dividing keeps the integer arithmetic from giving 0. A main window of
    // 1000 x 600 gives a panel of 900 x 480 at (50, 60).
    const QSize size(client.width() * 9 / 10, client.height() * 8 / 10);
    setGeometry(QRect(
        QPoint((client.width() - size.width()) / 2, (client.height() - size.height()) / 2), size));
    if (QLayout* l = layout())
        l->activate(); // the panel's and labels' widths below are those of the new size
}

// The base class goes first; then the entries and both folder labels are fitted to the new width.
void FileDialogOverlay::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    shortenEntries();
    fitLabels();
}

// A hidden panel is not moved here, since showOpened() places it anyway. The filter sees a key
// press before the name box does and then lets it through, so the key that clears a note is also
// the first one typed into the emptied box.
bool FileDialogOverlay::eventFilter(QObject* watched, QEvent* e) {
    if (watched == parentWidget() && e->type() == QEvent::Resize && isVisible())
        place();
    // A note in the name box goes as soon as the user turns to the box: what is typed then is
    // a name of its own, never added to the note.
    if (watched == m_name && m_model.nameIsNote() &&
        (e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress)) {
        m_model.setName(QString());
        showName();
    }
    return QFrame::eventFilter(watched, e);
}

} // namespace vodash
