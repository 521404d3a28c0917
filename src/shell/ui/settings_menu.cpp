#include "shell/ui/settings_menu.h"

#include "settings/ui/style.h"
#include "shell/program.h"
#include "shell/version.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>

namespace vodash {

namespace {

const char* const kCaptions[SettingsMenu::RowCount] = {
    "Connect_Type", "Language", "Style",         "Font",         "GEN_Data", "Arrangement",
    "Optimal_Mode", "Alarms",   "Configuration", "Oscilloscope", "About",    "DRV_Browser"};

} // namespace

SettingsMenu::SettingsMenu(Program& program, QWidget* mainWindow)
    : SideForm(program, kNumber, mainWindow) {
    setObjectName(QStringLiteral("Form_SET"));
    setRowCount(RowCount);
    connect(this, &SideForm::rowClicked, this, [this](int row) {
        if (act)
            act(row);
    });
    // The rows show what is set now: the language (with the texts it brings), the style, the
    // font and the connection.
    connect(&program, &Program::textsChanged, this, [this] {
        if (isVisible())
            refresh();
    });
    connect(&program.settings(), &SettingsStore::changed, this, [this](SettingsGroups what) {
        if (isVisible() && what & (SettingsGroup::Style | SettingsGroup::Font |
                                   SettingsGroup::Connection | SettingsGroup::Colors))
            refresh();
    });
}

QString SettingsMenu::captionKey(int row) {
    return row >= 0 && row < RowCount ? QString::fromLatin1(kCaptions[row]) : QString();
}

void SettingsMenu::open() {
    show();
    refresh();
    raise();
}

void SettingsMenu::refresh() {
    Language& lang = m_program.lang();
    const STS_Record& s = m_program.settings().sts();
    auto text = [&](const char* key) { return lang.Lang_Text(QString::fromLatin1(key)); };
    setHeader(text("Settings"));
    QString connection;
    if (!s.CON_Type)
        connection = text("ComPort") + QLatin1Char(' ') + s.CON_Port;
    else if (s.CON_Name.isEmpty())
        connection = QStringLiteral("Bluetooth ") + text("Not_Paired");
    else
        connection = QStringLiteral("Bluetooth  ") + s.CON_Name + QLatin1Char(' ') + s.CON_Addr;
    const QString font = s.FNT_Family + QLatin1Char(' ') +
                         lang.Lang_Text(Font_SizeNameKey(s.FNT_Size)) + QLatin1Char(' ') +
                         Font_StyleText(s.FNT_Style) + QLatin1Char(' ') + colorToText(s.FNT_Color);
    const QString details[RowCount] = {
        connection,
        s.Language,
        s.Style,
        font,
        text("Form") + QStringLiteral(", ") + text("Page"),
        QStringList{text("Full_Screen"), text("Default"), text("Save"), text("Load")}.join(
            QStringLiteral(", ")),
        QStringLiteral("Min, Max"),
        text("ALM_Menu_Detail"),
        text("Device"),
        QStringList{text("Addition"), text("Show"), text("Color")}.join(QStringLiteral(", ")),
        QStringLiteral("%1 v %2 %3")
            .arg(m_program.paths().baseName, QLatin1String(kVersion), QLatin1String(kVersionDate)),
        text("DRV_Detail"),
    };
    for (int row = 0; row < RowCount; ++row) {
        setRow(row, text(kCaptions[row]), details[row], MoreAccessory);
    }
    Font_ApplyTree(this, m_program.settings().sts());
    Forms_Fit(300, RowCount, 20);
    followMainWindow();
}

// ---------------------------------------------------------------------------------------------

namespace {
constexpr int kLogoHeight = 120;
} // namespace

AboutWindow::AboutWindow(Program& program, QWidget* mainWindow)
    : SideForm(program, kNumber, mainWindow), m_logo(new QLabel) {
    setObjectName(QStringLiteral("Form_ABT"));
    m_logo->setObjectName(QStringLiteral("Logo"));
    m_logo->setAlignment(Qt::AlignCenter);
    setBanner(m_logo);
}

QStringList AboutWindow::lines() const {
    QStringList out;
    for (int i = 0; i < list()->count(); ++i)
        if (auto* l = qobject_cast<QLabel*>(list()->itemWidget(list()->item(i))))
            out << l->text();
    return out;
}

void AboutWindow::open(const QString& header) {
    Language& lang = m_program.lang();
    auto text = [&](const char* key) { return lang.Lang_Text(QString::fromLatin1(key)); };
    struct Line {
        QString text;
        Qt::Alignment align;
    };
    const QString sep = QStringLiteral(" : ");
    std::vector<Line> lines{
        {text("Software"), Qt::AlignLeft},
        {text("Name") + sep + m_program.paths().baseName, Qt::AlignHCenter},
        {text("Version") + sep + QLatin1String(kVersion), Qt::AlignHCenter},
        {text("Date") + sep + QLatin1String(kVersionDate), Qt::AlignHCenter},
    };
    if (m_program.flags().Link_Active) {
        const auto& c = m_program.Device.Config;
        lines.push_back({text("Firmware"), Qt::AlignLeft});
        lines.push_back({text("Name") + sep + c.ECU_Name, Qt::AlignHCenter});
        lines.push_back({text("Version") + sep + c.ECU_Version, Qt::AlignHCenter});
        lines.push_back({text("Date") + sep + c.ECU_Date, Qt::AlignHCenter});
    }
    // Who makes VoDash.
    const Line maker[] = {
        {QStringLiteral("The VoDash project"), Qt::AlignRight},
        {QStringLiteral("Written by the VoDash developers"), Qt::AlignRight},
        {QString(), Qt::AlignLeft},
        {QStringLiteral("VoDash"), Qt::AlignHCenter},
        {QStringLiteral("Free software for dual-fuel engine controllers"), Qt::AlignLeft},
        {QStringLiteral("Questions and faults: the project's issue tracker"), Qt::AlignLeft},
        {QStringLiteral("Workshops: ask your fitter"), Qt::AlignLeft},
        {QStringLiteral("Drivers: see the README"), Qt::AlignLeft},
        {QStringLiteral("vodash.example.org"), Qt::AlignLeft},
    };
    for (const Line& l : maker)
        lines.push_back(l);

    list()->clear();
    setHeader(header);
    // The program's picture, when it is installed beside it.
    const QPixmap logo(m_program.paths().logoPicture);
    m_logo->setVisible(!logo.isNull());
    if (!logo.isNull())
        m_logo->setPixmap(logo.scaledToHeight(kLogoHeight, Qt::SmoothTransformation));
    const QFontMetrics fm(programFont(m_program.settings().sts()));
    const int h = fm.height() + 2;
    int width = 180;
    for (const Line& l : lines) {
        auto* item = new QListWidgetItem(list());
        auto* label = new QLabel(l.text);
        label->setAlignment(l.align | Qt::AlignVCenter);
        label->setWordWrap(false);
        label->setContentsMargins(4, 0, 4, 0);
        Font_ApplyControl(label, m_program.settings().sts());
        item->setSizeHint(QSize(0, h));
        item->setFlags(Qt::ItemIsEnabled);
        list()->setItemWidget(item, label);
        width = std::max(width, fm.horizontalAdvance(l.text) + 6 + 8);
    }
    show();
    Font_ApplyTree(this, m_program.settings().sts());
    if (!logo.isNull())
        width = std::max(width, m_logo->pixmap().width() + 6);
    const int banner = logo.isNull() ? 0 : kLogoHeight;
    fitTo(QSize(width + 12, std::min(44 + banner + int(lines.size()) * h + 8, kMaxFormHeight)));
    raise();
}

} // namespace vodash
