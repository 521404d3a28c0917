// The font menu, the colour menu and the selection list's controls, as the user clicks them in
// the installed program: what each choice changes on screen and what the settings file keeps.

#include "alarms/ui/alarms_form.h"
#include "app/main_window.h"
#include "app/window_header.h"
#include "display/display_model.h"
#include "display/ui/dashboard.h"
#include "display/ui/elements.h"
#include "display/ui/rc_strip_widget.h"
#include "editing/ui/editor_widgets.h"
#include "features/ui/optimal_form.h"
#include "oscilloscope/ui/osc_form.h"
#include "settings/colors.h"
#include "settings/contrast.h"
#include "settings/ini_file.h"
#include "settings/ui/style.h"
#include "shell/ui/color_menu.h"
#include "shell/ui/font_forms.h"
#include "shell/ui/font_menu.h"
#include "shell/ui/selection_form.h"
#include "shell/ui/settings_menu.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <functional>

#include "installed_window.h"
#include "list_clicks.h"
#include "test_support.h"
#include "text_contrast.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vodash;

namespace {

// One box with the channel's long name and the fuel-mix picture, which draws in the gas and
// diesel colours even without data.
const QByteArray kLayout =
    "[GEN_1]\nTag=6\nPage=1\nWidth_1=200\nHeight_1=120\nPos_X_1=4\nPos_Y_1=4\nObj=2\n"
    "Obj1_Type=1\nObj1_Color=Peru\nObj1_Width_1=190\nObj1_Height_1=40\nObj1_Pos_X_1=4\n"
    "Obj1_Pos_Y_1=4\nObj2_Type=16\nObj2_Color=White\nObj2_Width_1=60\nObj2_Height_1=60\n"
    "Obj2_Pos_X_1=4\nObj2_Pos_Y_1=50\n";

// Looks the label up by its object name inside the widget laid over the list row. A row without
// such a widget, or a widget without that label, gives null, so callers either test the result or
// must name a row that has the label.
QLabel* rowLabel(SideForm* form, int row, const char* name) {
    QWidget* w = form->list()->itemWidget(form->list()->item(row));
    return w ? w->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
}
// A missing label reads as an empty string, so a comparison with an expected text fails in the
// normal way instead of stopping the run on a null pointer.
QString detail(SideForm* form, int row) {
    QLabel* l = rowLabel(form, row, "Detail");
    return l ? l->text() : QString();
}
// Qt applies a style sheet's font when a widget is polished, which may wait until it is first
// shown. Polishing here makes font() return what will be drawn. The row must have a Caption label,
// as the pointer is used untested.
QFont captionFont(SideForm* form, int row) {
    QLabel* l = rowLabel(form, row, "Caption");
    l->ensurePolished();
    return l->font();
}
QStringList rowTexts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}
int rowOf(const QListWidget* list, const QString& text) {
    // An exact, case-sensitive match; a text that is not in the list gives -1, which callers must
    // check before they use it as a row.
    return int(rowTexts(list).indexOf(text));
}
int pixelsOf(const QImage& picture, QRgb rgb) {
    // Both sides are masked to their lower 24 bits, so alpha plays no part. The match is exact: a
    // blended pixel at the edge of a letter or lamp is not counted.
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF);
    return n;
}

struct FontFormsFixture : test::InstalledWindow {

    // The settings and the layout are written but the program is not yet started. A test can
    // therefore still change either file with setting() or writeLayout(), as long as it does so
    // before begin().
    void SetUp() override {
        InstalledWindow::SetUp();
        writeSettings();
        writeLayout(kLayout);
    }
    // A key of the settings file the run starts with.
    void setting(const char* section, const char* key, const QString& value) {
        // Loads the whole file, changes one key and saves it back, so the other keys stay. An
        // ASSERT in a helper like this leaves just the helper: the test is marked failed, but its
        // body runs on.
        IniFile ini;
        ASSERT_TRUE(ini.load(paths().settingsFile));
        ini.writeString(section, key, value);
        ASSERT_TRUE(ini.save(paths().settingsFile));
    }
    void begin() { start(); }
    // The Close button, then the program started again.
    void restart() {
        closeByButton();
        begin();
    }
    // These accessors ask the window afresh at each call instead of keeping pointers, so they stay
    // right after restart().
    FontForms* forms() { return window->fontForms(); }
    SelectionForm* sel() { return window->selectionForm(); }
    FontMenu* fontMenu() { return forms()->fontMenu(); }
    ColorMenu* colorMenu() { return forms()->colorMenu(); }
    DisplayModel& model() { return window->dashboard()->pages().model(); }
    // The page's list can hold null entries, which are left out here. It is gathered anew at each
    // call, so a test that has changed the font looks at the texts present at that moment.
    std::vector<GenText*> texts() {
        std::vector<GenText*> out;
        for (GenText* t : window->dashboard()->pages().GEN_Texts)
            if (t)
                out.push_back(t);
        return out;
    }
    void openFontMenu() {
        fontMenu()->open();
        advance(100);
        ASSERT_TRUE(fontMenu()->isVisible());
    }
    void openColorMenu() {
        colorMenu()->open();
        advance(100);
        ASSERT_TRUE(colorMenu()->isVisible());
    }
    // A radio button clicked on its round mark.
    static void clickRadio(QAbstractButton* b) {
        // Six pixels from the left edge at half height hits the mark itself and not the caption
        // beside it. The events posted by the click are then handled before the caller checks
        // anything.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        QCoreApplication::processEvents();
    }
    // A colour list row chosen by its name.
    void chooseColor(const QString& name) {
        ASSERT_TRUE(sel()->isVisible());
        // The row is looked up by name because the list's order is not the concern of the tests
        // that call this. The check for -1 comes before the click, and prints the name that was
        // not found.
        const int row = rowOf(sel()->list(), name);
        ASSERT_GE(row, 0) << name.toStdString();
        test::clickRow(sel()->list(), row);
    }
    // Row 0 of the colour menu clicked on its caption, left of its button.
    void clickGeneralRow() {
        QListWidget* l = colorMenu()->list();
        // visualItemRect() is in viewport coordinates, so the click has to go to the viewport and
        // not to the list. Twelve pixels from the left stays clear of the "Set to all" button,
        // which lies over the right part of this row.
        const QRect r = l->visualItemRect(l->item(ColorMenu::RowGeneral));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 12, r.center().y()));
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(FontFormsFixture, TheFamilyListShowsTheFamiliesSortedAndTakesTheOneClicked) {
    begin();
    openFontMenu();
    EXPECT_EQ(fontMenu()->headerLabel()->text(), "Settings");
    EXPECT_EQ(fontMenu()->list()->count(), FontMenu::RowCount);
    test::clickRow(fontMenu()->list(), FontMenu::RowFont);
    ASSERT_TRUE(sel()->isVisible());
    EXPECT_EQ(sel()->kind(), 12);
    EXPECT_TRUE(sel()->buttons()->buttons().isEmpty()) << "a plain list, not radio buttons";
    QListWidget* l = sel()->list();
    ASSERT_GE(l->count(), 2);
    QStringList sorted = rowTexts(l);
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(rowTexts(l), sorted);
    EXPECT_EQ(rowTexts(l).size(), Font_Families().size());

    const int row = l->count() - 1;
    const QString family = l->item(row)->text();
    ASSERT_NE(family, programFont(program->settings().sts()).family());
    test::clickRow(l, row);
    EXPECT_EQ(program->settings().sts().FNT_Family, family);
    EXPECT_EQ(detail(fontMenu(), FontMenu::RowFont), family);
    advance(200);
    EXPECT_TRUE(sel()->isVisible()) << "the family list stays open";
    // Applied at once: the menu, the window's header, the list itself and the boxes' texts.
    EXPECT_EQ(captionFont(fontMenu(), FontMenu::RowSize).family(), family);
    window->header()->Label_Header->ensurePolished();
    EXPECT_EQ(window->header()->Label_Header->font().family(), family);
    EXPECT_EQ(l->item(0)->font().family(), family);
    ASSERT_FALSE(texts().empty());
    for (GenText* t : texts())
        EXPECT_EQ(t->textFont().family(), family);
}

TEST_F(FontFormsFixture, BoxButtonsTakeTheFamilyAndEveryStyleChosen) {
    // A box with its averaging button.
    writeLayout("[GEN_1]\nTag=6\nPage=1\nWidth_1=200\nHeight_1=120\nPos_X_1=4\nPos_Y_1=4\n"
                "Obj=1\nObj1_Type=6\nObj1_Color=White\nObj1_Width_1=150\nObj1_Height_1=40\n"
                "Obj1_Pos_X_1=4\nObj1_Pos_Y_1=4\n");
    begin();
    std::vector<GenButton*> buttons;
    for (GenButton* b : window->dashboard()->pages().GEN_Buttons)
        if (b)
            buttons.push_back(b);
    ASSERT_EQ(buttons.size(), 1u);
    GenButton* button = buttons.front();
    openFontMenu();
    test::clickRow(fontMenu()->list(), FontMenu::RowFont);
    QListWidget* l = sel()->list();
    const QString family = l->item(l->count() - 1)->text();
    ASSERT_NE(family, programFont(program->settings().sts()).family());
    test::clickRow(l, l->count() - 1);
    advance(200);
    test::clickRow(fontMenu()->list(), FontMenu::RowStyle);
    ASSERT_EQ(rowTexts(sel()->list()), QStringList({"Bold", "Italic", "StrikeOut", "Underline"}));
    for (int row : {1, 2, 3})
        test::clickRow(sel()->list(), row);
    ASSERT_EQ(program->settings().sts().FNT_Style, FontItalic | FontStrikeOut | FontUnderline);
    button->ensurePolished();
    const QFont f = button->font();
    EXPECT_EQ(f.family(), family);
    EXPECT_TRUE(f.italic());
    EXPECT_TRUE(f.underline());
    EXPECT_TRUE(f.strikeOut());
    EXPECT_FALSE(f.bold());
}

// The settings menu's forms are built when first opened: one opened for the first time after
// the font was changed shows the font as it is now, as one built at start-up would.
TEST_F(FontFormsFixture, AFormFirstOpenedAfterTheFontChangedShowsTheFontChosen) {
    begin();
    program->settings().setFontSize(30);
    program->settings().setFontStyle(FontBold);
    advance(100);
    struct Case {
        const char* name;
        int row;
        std::function<SideForm*()> form;
    };
    const Case cases[] = {
        {"optimal mode", SettingsMenu::RowOptimalMode, [&] { return window->optimalForm(); }},
        {"alarms", SettingsMenu::RowAlarms, [&] { return window->alarmsForm(); }},
        {"oscilloscope", SettingsMenu::RowOscilloscope, [&] { return window->oscForm(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->Button_SettingsClick();
        advance(100);
        EXPECT_EQ(captionFont(window->settingsMenu(), 0).pointSize(), 30);
        test::clickRow(window->settingsMenu()->list(), c.row);
        advance(100);
        SideForm* form = c.form();
        ASSERT_TRUE(form->isVisible());
        const QFont f = captionFont(form, 0);
        EXPECT_EQ(f.pointSize(), 30);
        EXPECT_TRUE(f.bold());
        form->close();
    }
    openFontMenu();
    EXPECT_EQ(captionFont(fontMenu(), FontMenu::RowFont).pointSize(), 30);
}

TEST_F(FontFormsFixture, TheSizeListStaysOpenAndEverythingTakesTheSizeChosen) {
    begin(); // the settings file names no size: 14 points, "Small"
    openFontMenu();
    EXPECT_EQ(detail(fontMenu(), FontMenu::RowSize), "Small");
    test::clickRow(fontMenu()->list(), FontMenu::RowSize);
    ASSERT_TRUE(sel()->isVisible());
    EXPECT_EQ(sel()->kind(), 13);
    QButtonGroup* g = sel()->buttons();
    ASSERT_EQ(g->buttons().size(), 5);
    EXPECT_TRUE(g->button(1)->isChecked());
    EXPECT_EQ(g->button(4)->text(), "Maximum");
    const int narrow = sel()->width();

    clickRadio(g->button(4));
    EXPECT_EQ(program->settings().sts().FNT_Size, 30);
    EXPECT_EQ(detail(fontMenu(), FontMenu::RowSize), "Maximum");
    advance(200);
    ASSERT_TRUE(sel()->isVisible()) << "the size list stays open";
    g->button(4)->ensurePolished();
    EXPECT_EQ(g->button(4)->font().pointSize(), 30);
    EXPECT_GT(sel()->width(), narrow) << "the list is sized again for the larger buttons";
    EXPECT_EQ(captionFont(fontMenu(), FontMenu::RowFont).pointSize(), 30);
    // The menu is fitted again: its rows as high as the text and 20 more.
    const int h = QFontMetrics(programFont(program->settings().sts())).height() + 2 + 20;
    EXPECT_EQ(fontMenu()->list()->item(0)->sizeHint().height(), h);
    EXPECT_LE(fontMenu()->height(), window->height());
}

TEST_F(FontFormsFixture, StyleMarksToggleTheirBitsInTheSortedList) {
    begin();
    openFontMenu();
    EXPECT_EQ(detail(fontMenu(), FontMenu::RowStyle), "Regular");
    test::clickRow(fontMenu()->list(), FontMenu::RowStyle);
    ASSERT_TRUE(sel()->isVisible());
    EXPECT_EQ(sel()->kind(), 14);
    QListWidget* l = sel()->list();
    ASSERT_EQ(rowTexts(l), QStringList({"Bold", "Italic", "StrikeOut", "Underline"}));
    auto marked = [l](int row) { return l->item(row)->checkState() == Qt::Checked; };
    for (int row = 0; row < 4; ++row)
        EXPECT_FALSE(marked(row)) << row;

    struct Click {
        int row;
        int bits;
        const char* text;
    };
    for (const Click& c :
         {Click{2, 8, " StrikeOut"}, Click{0, 9, "Bold StrikeOut"},
          Click{3, 13, "Bold UnderLine StrikeOut"}, Click{2, 5, "Bold UnderLine"}}) {
        test::clickRow(l, c.row);
        EXPECT_EQ(program->settings().sts().FNT_Style, c.bits) << c.text;
        EXPECT_EQ(detail(fontMenu(), FontMenu::RowStyle), c.text);
    }
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(marked(1));
    EXPECT_FALSE(marked(2)) << "StrikeOut's mark went with its second click";
    EXPECT_TRUE(marked(3));
    advance(200);
    EXPECT_TRUE(sel()->isVisible());
    const QFont f = captionFont(fontMenu(), FontMenu::RowFont);
    EXPECT_TRUE(f.bold());
    EXPECT_TRUE(f.underline());
    EXPECT_FALSE(f.strikeOut());
    // The plain list's rows are as high as the text, without the menus' extra 20.
    EXPECT_EQ(l->item(0)->sizeHint().height(),
              QFontMetrics(programFont(program->settings().sts())).height() + 2);
}

TEST_F(FontFormsFixture, TheColorRowOpensTheColourMenuInPlaceOfTheFontMenu) {
    begin();
    openFontMenu();
    test::clickRow(fontMenu()->list(), FontMenu::RowSize);
    ASSERT_TRUE(sel()->isVisible());
    EXPECT_EQ(detail(fontMenu(), FontMenu::RowColor), "White");
    test::clickRow(fontMenu()->list(), FontMenu::RowColor);
    advance(100);
    EXPECT_FALSE(fontMenu()->isVisible());
    EXPECT_FALSE(sel()->isVisible());
    ASSERT_TRUE(colorMenu()->isVisible());
    EXPECT_EQ(colorMenu()->headerLabel()->text(), "Color");
    ASSERT_EQ(colorMenu()->list()->count(), 14);
    EXPECT_EQ(rowLabel(colorMenu(), 0, "Caption")->text(), "General");
    EXPECT_EQ(detail(colorMenu(), 0), "White");
    EXPECT_EQ(rowLabel(colorMenu(), 1, "Caption")->text(), "Action message");
    EXPECT_EQ(rowLabel(colorMenu(), 13, "Caption")->text(), "In unwanted mode");
    for (int row = 1; row < 14; ++row)
        EXPECT_EQ(detail(colorMenu(), row),
                  colorToText(program->settings().colors().COL_Colors[size_t(row)]));
}

TEST_F(FontFormsFixture, AColourListIsAsWideAsItsHeaderAndAChoiceClosesItAndRecolours) {
    begin();
    openColorMenu();
    program->settings().setColor(RC_Gas, colors::Lime);
    test::clickRow(colorMenu()->list(), RC_Gas);
    ASSERT_TRUE(sel()->isVisible());
    EXPECT_EQ(sel()->kind(), 15);
    const QString header = "Remote Control - Gas";
    EXPECT_EQ(sel()->headerLabel()->text(), header);
    QListWidget* l = sel()->list();
    ASSERT_EQ(l->count(), int(colorKeywords().size()));
    ASSERT_NE(l->currentItem(), nullptr);
    EXPECT_EQ(l->currentItem()->text(), "Lime");
    EXPECT_TRUE(l->currentItem()->isSelected());
    for (int row = 0; row < l->count(); ++row)
        ASSERT_FALSE(l->item(row)->icon().isNull()) << "every colour shows its swatch";
    // Before the fit against the window: the header's width and 14 (at least 192), however
    // long the names; 19 pixels a colour, but no taller than 1080.
    const QFontMetrics fm(programFont(program->settings().sts()));
    EXPECT_EQ(sel()->width(), std::max(180, fm.horizontalAdvance(header) + 2) + 12);
    EXPECT_EQ(sel()->height(), 1080);
    advance(60);
    EXPECT_LE(sel()->height(), window->height());

    chooseColor("Fuchsia");
    EXPECT_EQ(program->settings().colors().COL_Colors[RC_Gas], 0xFFFF00FFu);
    EXPECT_EQ(detail(colorMenu(), RC_Gas), "Fuchsia");
    EXPECT_TRUE(sel()->isVisible());
    advance(100);
    EXPECT_FALSE(sel()->isVisible()) << "a colour choice closes the list";
    EXPECT_TRUE(colorMenu()->isVisible());
    // The fuel-mix picture draws its gas share in the new colour.
    const auto& images = model().registry(Registry::Images);
    auto fuel = std::find_if(images.begin(), images.end(), [](const auto& e) {
        return e && e->type == int(ElementType::FuelPicture);
    });
    ASSERT_NE(fuel, images.end());
    ASSERT_TRUE(std::holds_alternative<FuelScene>((*fuel)->scene));
    EXPECT_EQ(std::get<FuelScene>((*fuel)->scene).gas, 0xFFFF00FFu);
}

TEST_F(FontFormsFixture, SetToAllWithAYellowFontColourMakesEveryItemYellow) {
    begin();
    openColorMenu();
    // The button lies in row 0: half the panel less 60 wide, 60 from the panel's right edge.
    WrapButton* all = colorMenu()->setAllButton();
    ASSERT_TRUE(all->isVisible());
    EXPECT_EQ(all->caption(), "Set to all");
    QWidget* panel = colorMenu()->panel();
    const QRect inPanel(all->mapTo(panel, QPoint(0, 0)), all->size());
    EXPECT_EQ(inPanel.width(), panel->width() / 2 - 60);
    EXPECT_EQ(inPanel.right() + 1, panel->width() - 60);
    QListWidget* rows = colorMenu()->list();
    const QRect row0 = rows->visualItemRect(rows->item(0));
    EXPECT_EQ(all->y(), 3);
    EXPECT_EQ(all->height(), row0.height() - 8);

    clickGeneralRow();
    ASSERT_TRUE(sel()->isVisible());
    EXPECT_EQ(sel()->headerLabel()->text(), "General");
    QListWidget* l = sel()->list();
    ASSERT_NE(l->currentItem(), nullptr);
    EXPECT_EQ(l->currentItem()->text(), "White");
    advance(60); // the list's fit against the window
    EXPECT_TRUE(l->viewport()->rect().contains(l->visualItemRect(l->currentItem())))
        << "the current colour shows, near the list's end";
    chooseColor("Yellow");
    EXPECT_EQ(program->settings().sts().FNT_Color, colors::Yellow);
    EXPECT_EQ(detail(colorMenu(), 0), "Yellow");
    advance(200); // the list's fit, then its closing
    EXPECT_FALSE(sel()->isVisible());
    const Argb shown =
        readableOn(colors::Yellow, Style_Background(program->settings().sts().Style));
    QLabel* caption = all->findChild<QLabel*>();
    caption->ensurePolished();
    EXPECT_EQ(caption->palette().color(QPalette::WindowText).rgba(), shown)
        << "the button's caption is in the font colour too";

    RcStripWidget* strip = window->dashboard()->strip();
    ASSERT_NE(strip, nullptr);
    const int yellowBefore = pixelsOf(strip->grab().toImage(), qRgb(255, 255, 0));
    QTest::mouseClick(all, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(sel()->isVisible()) << "the button is no click on its row";
    for (int item = 1; item <= kColItemCount; ++item) {
        EXPECT_EQ(program->settings().colors().COL_Colors[size_t(item)], colors::Yellow) << item;
        EXPECT_EQ(detail(colorMenu(), item), "Yellow") << item;
    }
    // The boxes' texts take the font colour, and the switch unit's unlit lamps are yellow.
    for (const auto& e : model().registry(Registry::Texts)) {
        ASSERT_TRUE(e);
        EXPECT_EQ(e->textColor, shown);
    }
    EXPECT_GT(pixelsOf(strip->grab().toImage(), qRgb(255, 255, 0)), yellowBefore);
}

TEST_F(FontFormsFixture, AFamilyNoLongerInstalledIsShownInTheDefaultFamilyAndSaysSo) {
    setting("FNT", "Family", "No Such Family");
    begin();
    const QString fallback = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    ASSERT_FALSE(Font_Installed("No Such Family"));
    openFontMenu();
    EXPECT_EQ(program->settings().sts().FNT_Family, "No Such Family")
        << "the choice itself is kept";
    EXPECT_EQ(detail(fontMenu(), FontMenu::RowFont),
              "No Such Family - not installed, shown in " + fallback);
    EXPECT_EQ(captionFont(fontMenu(), FontMenu::RowFont).family(), fallback);
    ASSERT_FALSE(texts().empty());
    for (GenText* t : texts())
        EXPECT_EQ(t->textFont().family(), fallback);
}

TEST_F(FontFormsFixture, TheChoicesAreInTheSettingsFileWhenTheProgramStartsAgain) {
    begin();
    window->Button_SettingsClick();
    advance(100);
    test::clickRow(window->settingsMenu()->list(), SettingsMenu::RowFont);
    advance(100);
    EXPECT_FALSE(window->settingsMenu()->isVisible());
    ASSERT_TRUE(fontMenu()->isVisible());
    test::clickRow(fontMenu()->list(), FontMenu::RowFont);
    const QString family = sel()->list()->item(0)->text();
    test::clickRow(sel()->list(), 0);
    test::clickRow(fontMenu()->list(), FontMenu::RowSize);
    clickRadio(sel()->buttons()->button(3)); // Large
    test::clickRow(fontMenu()->list(), FontMenu::RowStyle);
    test::clickRow(sel()->list(), rowOf(sel()->list(), "Italic"));
    test::clickRow(fontMenu()->list(), FontMenu::RowColor);
    advance(100);
    clickGeneralRow();
    chooseColor("Aqua");
    advance(200);
    test::clickRow(colorMenu()->list(), OMR_CurrOver);
    chooseColor("Orange");
    advance(200);

    restart();
    IniFile ini;
    ASSERT_TRUE(ini.load(paths().settingsFile));
    EXPECT_EQ(ini.readString("FNT", "Family", {}), family);
    EXPECT_EQ(ini.readInteger("FNT", "Size", -1), 3);
    EXPECT_EQ(ini.readInteger("FNT", "Style", -1), 2);
    EXPECT_EQ(ini.readString("FNT", "Color", {}), "Aqua");
    EXPECT_EQ(ini.readString("COL", "OMR_CurrOver", {}), "Orange");
    openFontMenu();
    EXPECT_EQ(detail(fontMenu(), FontMenu::RowFont), family);
    EXPECT_EQ(detail(fontMenu(), FontMenu::RowSize), "Large");
    EXPECT_EQ(detail(fontMenu(), FontMenu::RowStyle), " Italic");
    EXPECT_EQ(detail(fontMenu(), FontMenu::RowColor), "Aqua");
    EXPECT_EQ(program->settings().colors().COL_Colors[OMR_CurrOver], 0xFFFFA500u);
}

namespace {

struct StyledForms : FontFormsFixture, ::testing::WithParamInterface<const char*> {
    // The base writes the settings file first, then the style's name is put into it. The style
    // files must be in place before begin(), which each test calls itself. No separator is added
    // before "Styles", so programFolder has to end with one.
    void SetUp() override {
        FontFormsFixture::SetUp();
        const QString styles = paths().programFolder + "Styles";
        QDir().mkpath(styles);
        for (const QString& f : QDir(VODASH_STYLES_DIR).entryList({"*.style"}))
            QFile::copy(QString(VODASH_STYLES_DIR) + '/' + f, styles + '/' + f);
        setting("SET", "Style", GetParam());
    }
    // What the user sees of a form; kept when VODASH_SHOTS names a folder to look at later.
    QImage shot(QWidget* form, const QString& name) {
        // The image is returned whether or not it is saved. With the variable unset the folder is
        // empty and nothing is written; otherwise a file is named after style and form, such as
        // Dark_font_menu.png.
        const QImage image = form->grab().toImage();
        const QByteArray folder = qgetenv("VODASH_SHOTS");
        if (!folder.isEmpty())
            image.save(QString::fromLocal8Bit(folder) + '/' + GetParam() + '_' + name + ".png");
        return image;
    }
    // The contrast of a list row's text, right of any swatch.
    static double rowContrast(QListWidget* l, int row) {
        // A swatch's own colour would count in the measurement, so the left edge moves past it:
        // with icons 16 wide, by 16 + 8 = 24 pixels. The row must be scrolled into view, since the
        // viewport is what is grabbed.
        QRect r = l->visualItemRect(l->item(row));
        if (!l->item(row)->icon().isNull())
            r.setLeft(r.left() + l->iconSize().width() + 8);
        return test::textContrast(l->viewport()->grab(r).toImage());
    }
};

} // namespace

TEST_P(StyledForms, TheMenusAndEveryKindOfListRead) {
    begin();
    openFontMenu();
    shot(fontMenu(), "font_menu");
    EXPECT_GE(rowContrast(fontMenu()->list(), FontMenu::RowFont), kReadableContrast);
    // The lists that follow share one form, so each must be captured and measured before the next
    // menu row is clicked.
    test::clickRow(fontMenu()->list(), FontMenu::RowSize);
    shot(sel(), "radio_list");
    EXPECT_GE(test::textContrast(sel()->buttons()->button(0)->grab().toImage()), kReadableContrast);
    test::clickRow(fontMenu()->list(), FontMenu::RowFont);
    shot(sel(), "plain_list");
    EXPECT_GE(rowContrast(sel()->list(), 0), kReadableContrast);
    test::clickRow(fontMenu()->list(), FontMenu::RowStyle);
    test::clickRow(sel()->list(), 0); // Bold, with its check mark
    shot(sel(), "check_list");
    EXPECT_GE(rowContrast(sel()->list(), 0), kReadableContrast);

    test::clickRow(fontMenu()->list(), FontMenu::RowColor);
    advance(100);
    shot(colorMenu(), "color_menu");
    EXPECT_GE(rowContrast(colorMenu()->list(), 1), kReadableContrast);
    EXPECT_GE(test::textContrast(colorMenu()->setAllButton()->grab().toImage()), kReadableContrast);
    test::clickRow(colorMenu()->list(), Msg_Warning);
    advance(100);
    shot(sel(), "color_list");
    // The current row is drawn as selected and the one below it is not, so the two lines measure
    // both looks. This needs a current colour that is not the last in the list.
    QListWidget* l = sel()->list();
    EXPECT_GE(rowContrast(l, l->currentRow()), kReadableContrast) << "the selected colour";
    EXPECT_GE(rowContrast(l, l->currentRow() + 1), kReadableContrast);
}

INSTANTIATE_TEST_SUITE_P(Styles, StyledForms, ::testing::Values("Transparent", "Dark", "Light"));
