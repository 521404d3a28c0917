// The pages as the user sees them: the main window with its boxes, strip and status band, on
// virtual time, with a user data folder of its own.

#include "app/main_window.h"
#include "app/window_header.h"
#include "core/manual_scheduler.h"
#include "display/ui/dashboard.h"
#include "display/ui/rc_strip_widget.h"
#include "editing/ui/layout_editor.h"
#include "fakes/recording_roles.h"
#include "fakes/test_flags.h"
#include "protocol/rc_queue.h"
#include "protocol/rc_strip.h"
#include "settings/ini_file.h"
#include "settings/ui/style.h"
#include "shell/program.h"
#include "shell/ui/message_overlay.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>

#include "installed_window.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <map>

using namespace vodash;

namespace {

struct DashboardFixture : test::InstalledWindow {
    Dashboard& dash() { return *window->dashboard(); }
    DisplayPages& pages() { return dash().pages(); }
    GenText* text(GenBox* box, int type) {
        const int i = findElement(box->elements, type);
        return i >= 0 ? pages().GEN_Texts[size_t(i)] : nullptr;
    }
    void mouse(QWidget* w, QEvent::Type type, QPoint at) {
        QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    // A photo far larger than any element, in one colour, as the program's logo picture.
    void writeLargeLogo(QColor color) {
        QImage logo(3000, 1500, QImage::Format_RGB32);
        logo.fill(color);
        ASSERT_TRUE(QDir().mkpath(paths().programFolder));
        ASSERT_TRUE(logo.save(paths().logoPicture, "JPG"));
    }
};

} // namespace

namespace {
// Every box and every element of a box, in window coordinates.
std::vector<QRect> geometries(DisplayPages& pages) {
    // The rectangles are relative to the parent of the box, which is its page's content or the
    // strip, so scrolling a page does not change them. Each box is followed by its elements in
    // their stored order; two results can therefore be compared index by index as long as no box
    // or element was added or removed between them.
    std::vector<QRect> out;
    for (GenBox* box : pages.GEN_Boxes) {
        if (!box)
            continue;
        out.push_back(box->geometry());
        for (const ElementRef& r : box->elements)
            if (QWidget* w = pages.elementWidget(r))
                out.push_back(QRect(w->mapTo(box, QPoint(0, 0)) + box->pos(), w->size()));
    }
    return out;
}
// The measure is the largest single difference in x, y, width or height over the whole list,
// reported as one failure. For (10, 10, 100 x 50) against (11, 10, 98 x 50) it is 2. A size
// mismatch ends this helper but not the calling test, because ASSERT returns only from the
// function it stands in.
void expectNear(const std::vector<QRect>& a, const std::vector<QRect>& b, int tolerance) {
    ASSERT_EQ(a.size(), b.size());
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int d : {a[i].x() - b[i].x(), a[i].y() - b[i].y(), a[i].width() - b[i].width(),
                      a[i].height() - b[i].height()})
            worst = std::max(worst, std::abs(d));
    EXPECT_LE(worst, tolerance);
}
} // namespace

TEST_F(DashboardFixture, FirstStartWritesTheDefaultLayoutFitsItAndShowsIt) {
    start();
    EXPECT_EQ(pages().model().boxCount(), 29);
    EXPECT_TRUE(program->settings().sts().Run_Loc[1]);
    EXPECT_EQ(window->places().tabs->currentIndex(), 1);
    IniFile loc;
    ASSERT_TRUE(loc.load(program->paths().layoutFile));
    EXPECT_EQ(test::boxSections(loc).size(), 29);
    EXPECT_TRUE(loc.hasKey("GEN_5", "Width_2")); // written back in full after the fit

    // Every box lies within its place, and the pages' boxes were scaled up to fill them.
    const int tabWidth = window->places().tabs->width();
    for (GenBox* box : pages().GEN_Boxes) {
        SCOPED_TRACE(box->objectName().toStdString());
        const QRect g = box->geometry();
        EXPECT_GE(g.left(), 0);
        if (box->page() == 0)
            EXPECT_LE(g.right(), window->places().bottom->width() - dash().strip()->width());
        else
            EXPECT_LE(g.right(), tabWidth);
    }
    EXPECT_GT(pages().GEN_Boxes[4]->width(), 130); // section 5 was 130 wide

    // The strip: built at its stored width, the bottom strip as high as it needs.
    ASSERT_NE(dash().strip(), nullptr);
    EXPECT_EQ(dash().strip()->width(), 130);
    EXPECT_EQ(window->places().bottom->height(), int(130 / 1.04));
}

TEST_F(DashboardFixture, AFitIntoAPageTooSmallForItsBoxesLeavesNoneAboveOrLeftOfIt) {
    start();
    // The identity line with a car number takes 80 pixels from the pages.
    program->Device.Config.ECU_Name = "ECU";
    program->Device.Config.CAR_Numder = "A 123";
    // The band must take its space before the refit measures the pages. Qt delivers layout changes
    // as posted events, so the events are processed between the new identity line and
    // Align_Refit().
    dash().IND_Identity();
    QCoreApplication::processEvents();
    dash().Align_Refit();
    for (GenBox* box : pages().GEN_Boxes) {
        SCOPED_TRACE(box->objectName().toStdString());
        // Only the top and left edges are checked because the pages are scroll areas: a box that
        // reaches too far right or down can still be scrolled to, but nothing at a negative
        // position can.
        EXPECT_GE(box->geometry().top(), 0);
        EXPECT_GE(box->geometry().left(), 0);
    }
}

TEST_F(DashboardFixture, BoxesAreNumberedDenselyAndBuiltOnTheirPages) {
    writeSettings();
    QByteArray lots;
    lots += "[GEN_3]\nTag=16\nPage=7\nObj=300\nObj1_Type=6\nObj2_Type=13\nObj3_Type=3\n";
    writeLayout("[GEN_1]\nTag=1\nPage=0\nWidth_1=100\nHeight_1=40\nObj=3\nObj1_Type=3\n"
                "Obj1_Color=Red\nObj2_Type=5\nObj3_Type=7\n"
                "[GEN_60]\nTag=2\n" +
                lots);
    start();
    ASSERT_EQ(pages().GEN_Boxes.size(), 2u);
    GenBox* strip = pages().GEN_Boxes[0];
    GenBox* fuel = pages().GEN_Boxes[1];
    EXPECT_EQ(strip->objectName(), "BoxP_0");
    EXPECT_EQ(fuel->objectName(), "BoxP_1");
    EXPECT_EQ(strip->parentWidget(), window->places().bottom);
    EXPECT_EQ(fuel->parentWidget(), window->places().scroll[1]->widget()); // page 7 → page 2
    EXPECT_EQ(strip->elements, (std::vector<ElementRef>{{3, 0}, {5, 1}, {7, 0}}));
    // The averaging button brings its own timer; the file's timer builds nothing; the other
    // 297 elements have type 0 (a picture) up to the count taken modulo 256.
    ASSERT_EQ(fuel->elements.size(), 44u);
    EXPECT_EQ(fuel->elements[0], (ElementRef{6, 0}));
    EXPECT_EQ(fuel->elements[1], (ElementRef{13, 0}));
    EXPECT_EQ(fuel->elements[2], (ElementRef{3, 2}));
    EXPECT_EQ(pages().GEN_Images.size(), 41u);
    EXPECT_EQ(pages().model().registry(Registry::Timers).size(), 1u);
    // Unreadable and missing geometry: 30 % / 20 % of the box, positions 4.
    GenText* value = pages().GEN_Texts[0];
    EXPECT_EQ(value->geometry(), QRect(4, 4, 30, 8));
    EXPECT_EQ(value->color(), 0xFFFF0000u);
}

TEST_F(DashboardFixture, ADamagedLayoutFileLoadsWhatItCan) {
    writeSettings();
    static const char raw[] =
        "\x00\xff\xfe garbage\n[GEN_1\n=\n[GEN_1]\nTag=banana\nPage=99999999999999\n"
        "Width_1=-5\nHeight_1=1e9\nObj=2\nObj1_Type=3\nObj1_Width_1=#\n"
        "Obj2_Type=999\n\x01\x02\n[GEN_2]\nObj=-1\nTag=25\n[GEN_4]\nTag=16\nObj=1\n";
    // The length is passed explicitly because the data begins with a zero byte: built from the
    // pointer alone, the array would end there and be empty. The 1 taken off is the terminator the
    // compiler adds to the literal.
    const QByteArray junk(raw, sizeof(raw) - 1);
    writeLayout(junk);
    start();
    // Sections 1, 2 and 4 each give a box despite their bad values, and the missing section 3 does
    // not end the loading.
    EXPECT_EQ(pages().model().boxCount(), 3);
    // There is nothing to compare here. The values are refreshed once without a link and once with
    // one, and the test passes if neither run trips over the boxes made from bad data.
    pages().model().refresher().RefreshValues();
    TestFlags::of(*program).Link_Active = true;
    pages().model().refresher().RefreshValues();
}

// A picture box with as many picture elements as a file can name, each as large as its box: one
// decoded picture serves them all, stretched over each when drawn.
TEST_F(DashboardFixture, ManyLargePictureElementsShareOnePicture) {
    writeSettings();
    writeLargeLogo(Qt::red);
    QByteArray layout = "[GEN_1]\nTag=0\nPage=1\nWidth_1=1000\nHeight_1=600\nPos_X_1=4\n"
                        "Pos_Y_1=4\nObj=255\n";
    for (int k = 1; k <= 255; ++k)
        for (const char* key :
             {"Type=0", "Width_1=2147483647", "Height_1=2147483647", "Pos_X_1=0", "Pos_Y_1=0"})
            layout += "Obj" + QByteArray::number(k) + '_' + key + '\n';
    writeLayout(layout);
    start();
    ASSERT_EQ(pages().GEN_Images.size(), 255u);
    const qint64 shared = pages().GEN_Images.front()->picture().cacheKey();
    for (const GenImage* image : pages().GEN_Images) {
        ASSERT_TRUE(image);
        EXPECT_EQ(image->picture().cacheKey(), shared);
        EXPECT_LE(image->picture().width(), 1024);
    }
    GenBox* box = pages().GEN_Boxes.front();
    ASSERT_TRUE(box);
    const QImage shown = box->grab().toImage();
    const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.green(), 60);
}

// A small picture element over a large photo holds a picture of its own size, not the photo,
// and takes a new one when it is sized anew.
TEST_F(DashboardFixture, APictureElementHoldsAPictureOfItsOwnSize) {
    writeSettings();
    writeLargeLogo(Qt::blue);
    writeLayout("[GEN_1]\nTag=0\nPage=1\nWidth_1=200\nHeight_1=120\nPos_X_1=4\nPos_Y_1=4\n"
                "Obj=1\nObj1_Type=0\nObj1_Width_1=100\nObj1_Height_1=60\n");
    start();
    window->places().tabs->setCurrentIndex(0);
    QCoreApplication::processEvents();
    ASSERT_EQ(pages().GEN_Images.size(), 1u);
    GenImage* image = pages().GEN_Images.front();
    ASSERT_TRUE(image);
    ASSERT_FALSE(image->size().isEmpty());
    EXPECT_EQ(image->picture().size(), image->size());
    ASSERT_TRUE(image->isVisible());
    image->resize(image->width() / 2, image->height() / 2);
    EXPECT_EQ(image->picture().size(), image->size());
    const QImage shown = image->grab().toImage();
    EXPECT_GT(shown.pixelColor(shown.width() / 2, shown.height() / 2).blue(), 200);
}

TEST_F(DashboardFixture, ValuesHoldsAndFuelTextsFollowTheDataFlow) {
    writeSettings();
    writeLayout("[GEN_1]\nTag=1\nPage=1\nWidth_1=200\nHeight_1=100\nPos_X_1=10\nPos_Y_1=10\n"
                "Obj=4\nObj1_Type=3\nObj2_Type=4\nObj3_Type=5\nObj4_Type=7\n"
                "[GEN_2]\nTag=16\nPage=1\nWidth_1=200\nHeight_1=100\nPos_X_1=10\nPos_Y_1=120\n"
                "Obj=3\nObj1_Type=14\nObj2_Type=15\nObj3_Type=17\n");
    start();
    GenBox* rpm = pages().GEN_Boxes[0];
    GenBox* fuel = pages().GEN_Boxes[1];
    // Before any answer: the start values, full bars, placeholders for held values and fuel.
    EXPECT_EQ(text(rpm, 3)->text(), "8000");
    EXPECT_EQ(text(rpm, 4)->text(), "Min");
    EXPECT_EQ(text(rpm, 5)->text(), "Max");
    EXPECT_EQ(pages().GEN_Bars[0]->value(), 8000);
    EXPECT_EQ(text(fuel, 14)->text(), "Diesel / Gas");
    EXPECT_EQ(text(fuel, 15)->text(), "50 % / 50 %");
    EXPECT_EQ(text(fuel, 17)->text(), "5 l / 5 l");

    TestFlags::of(*program).Link_Active = true;
    GEN_Channels& ch = program->Device.Channels;
    program->Device.ECU_Mode = 4;
    ch[16].Value = 40;
    ch[17].Value = 30;  // gas, tenths
    ch[19].Value = 100; // diesel on gas, divided by 10
    // The order of the readings separates the three texts: 2500 is first the minimum and the
    // maximum, 3000 then raises the maximum, and 1200 lowers the minimum and stays as the current
    // value. A held value that merely copied the last reading would show 1200 as the maximum.
    for (qint32 v : {2500, 3000, 1200}) {
        ch[1].Value = v;
        pages().model().refresher().RefreshValues();
    }
    EXPECT_EQ(text(rpm, 3)->text(), "1200");
    EXPECT_EQ(text(rpm, 4)->text(), "1200");
    EXPECT_EQ(text(rpm, 5)->text(), "3000");
    EXPECT_EQ(pages().GEN_Bars[0]->value(), 1200);
    EXPECT_EQ(text(fuel, 14)->text(), "Diesel / Gas");
    // Diesel is 100 / 10 = 10 tenths, or 1.0 l, and gas is 30 tenths, or 3.0 l. Of the 4.0 l
    // together, diesel is 25 % and gas 75 %.
    EXPECT_EQ(text(fuel, 15)->text(), "25 % / 75 %");
    EXPECT_EQ(text(fuel, 17)->text(), "1.0 l / 3.0 l");
}

TEST_F(DashboardFixture, ButtonCaptionsFitTheirButtons) {
    start(); // the default layout: "Averaging" on the strip, "Scale" and the others on page 5
    auto clipped = [&] {
        QStringList out;
        for (GenButton* b : pages().GEN_Buttons) {
            if (!b || b->text().isEmpty())
                continue;
            QFont f = programFont(program->settings().sts());
            f.setPointSize(b->pointSize());
            const QSize text = QFontMetrics(f).size(Qt::TextSingleLine, b->text());
            if (text.width() > b->width() - 6 || text.height() > b->height())
                out << QString("%1 (%2 in %3x%4)")
                           .arg(b->text())
                           .arg(text.width())
                           .arg(b->width())
                           .arg(b->height());
        }
        return out;
    };
    EXPECT_TRUE(clipped().isEmpty()) << clipped().join(", ").toStdString();
    window->resize(1100, 700);
    QCoreApplication::processEvents();
    EXPECT_TRUE(clipped().isEmpty()) << clipped().join(", ").toStdString();
}

TEST_F(DashboardFixture, ResizingWithDataFlowingKeepsTheLivePictures) {
    writeSettings();
    writeLayout("[GEN_1]\nTag=1\nPage=2\nWidth_1=200\nHeight_1=100\nPos_X_1=10\nPos_Y_1=10\n"
                "Obj=3\nObj1_Type=9\nObj2_Type=11\nObj3_Type=12\n");
    start();
    std::vector<GenImage*> images(pages().GEN_Images.begin(), pages().GEN_Images.end());
    ASSERT_EQ(images.size(), 3u);
    for (GenImage* i : images)
        EXPECT_TRUE(i->idleDrawing()) << "type " << i->type; // no link: idle pictures
    TestFlags::of(*program).Link_Active = true;
    program->Device.Channels[1].Value = 2500;
    pages().model().refresher().RefreshValues();
    for (GenImage* i : images)
        EXPECT_FALSE(i->idleDrawing()) << "type " << i->type;
    // No RefreshValues() follows the resize before the check. The pictures have to be redrawn from
    // the live data by the resize itself; if they waited for the next answer, they would show the
    // idle drawing until then.
    window->resize(window->size() + QSize(40, 30));
    QCoreApplication::processEvents();
    for (GenImage* i : images)
        EXPECT_FALSE(i->idleDrawing()) << "type " << i->type << " flickered to its idle picture";
}

TEST_F(DashboardFixture, CaptionsFollowTheLevelSensorAndTheConsumptionUnit) {
    writeSettings();
    writeLayout("[GEN_1]\nTag=15\nWidth_1=200\nHeight_1=100\nObj=2\nObj1_Type=1\nObj2_Type=8\n"
                "[GEN_2]\nTag=17\nWidth_1=200\nHeight_1=100\nObj=1\nObj1_Type=2\n");
    start();
    GenBox* level = pages().GEN_Boxes[0];
    GenBox* gas = pages().GEN_Boxes[1];
    struct Case {
        int glsType;
        bool dim;
        quint8 cutOff;
        const char* level;
        const char* gas;
    };
    for (const Case& c : {Case{1, true, 0, "Gas level, Bar", "Gas consumption, L(m3)/h"},
                          Case{5, true, 32, "Gas level, %", "Gas consumption, L(m3)/100km"},
                          Case{2, false, 0, "Gas level, %", "Gas consumption, L(m3)/h"}}) {
        SCOPED_TRACE(c.level);
        program->Device.Config.GLS_Type = quint8(c.glsType);
        program->Device.Config.Cut_Off_Flags = c.cutOff;
        program->settings().edit()->GLS_Dim = c.dim;
        program->Device.Channels[15].Max = c.dim ? 200 : 100;
        dash().Config_Changed();
        EXPECT_EQ(text(level, 1)->text(), c.level);
        EXPECT_EQ(text(gas, 2)->text(), c.gas);
        EXPECT_EQ(pages().GEN_Bars[0]->maximum(), c.dim ? 200 : 100);
    }
}

TEST_F(DashboardFixture, TheStripQueuesTheModeButtonOnceAndLightsFollowTheMode) {
    writeSettings();
    writeLayout("");
    start();
    // The queue is declared before the recorder because the recorder's callback holds a reference
    // to it. Locals are destroyed in reverse order, so the queue outlives the callback.
    RcQueue queue;
    test::RecordingRoles session(*program,
                                 [&queue](const QString& call) {
                                     // The recorder passes a call on as text, its name followed by
                                     // its argument: "RC_Queue_Add 1" yields 1, which goes into
                                     // the real queue. The test can then count entries instead of
                                     // calls.
                                     if (call.startsWith("RC_Queue_Add "))
                                         queue.RC_Queue_Add(call.section(' ', 1).toInt());
                                 },
                                 {"session"});
    RcStripWidget* strip = dash().strip();
    ASSERT_NE(strip, nullptr);
    // The positions are computed from the width by the same function the program has for the
    // strip, so the presses and the colour samples stay on the button and the lamps when the width
    // changes.
    const RcGeometry g = RC_Geometry(strip->width());
    for (int i = 0; i < 3; ++i)
        mouse(strip, QEvent::MouseButtonPress, g.button.center().toPoint());
    EXPECT_EQ(queue.count(), 1);
    EXPECT_EQ(queue.RC_Queue_Take(), 1);

    // Diesel: only the diesel lamp, in its colour; the others in the off colour.
    program->Device.ECU_Mode = 1;
    dash().lamps().RC_Update();
    QCoreApplication::processEvents();
    const QImage shot = strip->grab().toImage();
    auto at = [&](int lamp) {
        // The centre of a lamp is sampled because smoothing at the rim mixes the lamp's colour
        // with the background, and the comparison is exact.
        return shot.pixelColor(g.lights[size_t(lamp)].center().toPoint()).rgba();
    };
    EXPECT_EQ(at(0), program->color(RC_Petrol));
    for (int lamp = 1; lamp <= 6; ++lamp)
        EXPECT_EQ(at(lamp), program->color(RC_Led_Off)) << lamp;
}

// The idle chase draws the unit from two finished pictures; what the screen shows must be what
// drawing the unit piece by piece over the panels shows, for every lamp, recording or not, in
// every style.
TEST_F(DashboardFixture, TheSwitchUnitDrawnFromItsPicturesLooksAsDrawnPieceByPiece) {
    const QString styles = paths().programFolder + "Styles/";
    QDir().mkpath(styles);
    for (const QString& f : QDir(VODASH_STYLES_DIR).entryList({"*.style"}))
        QFile::copy(QString(VODASH_STYLES_DIR) + '/' + f, styles + f);
    const LampPattern patterns[] = {
        {true, false, false, false, false, false, false},
        {false, false, false, false, false, true, false},
        {false, true, false, false, false, false, false},
        {false, false, false, false, false, false, true},
        {true, true, true, true, true, true, true},
        {false, false, false, false, false, false, false},
        {true, false, true, false, true, false, true},
    };
    for (const char* style : {"Classic", "Dark", "Light", "Transparent"}) {
        SCOPED_TRACE(style);
        writeSettings();
        IniFile ini;
        ASSERT_TRUE(ini.load(paths().settingsFile));
        ini.writeString("SET", "Style", style);
        ASSERT_TRUE(ini.save(paths().settingsFile));
        writeLayout("");
        start();
        ASSERT_EQ(program->settings().sts().Style, style);
        RcStripWidget* strip = dash().strip();
        ASSERT_NE(strip, nullptr);
        auto onScreen = [&] {
            QCoreApplication::processEvents();
            const QPoint at = strip->mapTo(window.get(), QPoint());
            return window->screen()
                ->grabWindow(window->winId(), at.x(), at.y(), strip->width(), strip->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        for (bool recording : {false, true}) {
            strip->setRecording(recording);
            for (const LampPattern& p : patterns) {
                dash().lamps().RC_Lights(p);
                ASSERT_TRUE(strip->drawnFromPictures());
                const QImage changedLamps = onScreen(); // the lamps that changed, from pictures
                strip->update();
                const QImage fromPictures = onScreen();
                strip->setRecording(recording); // the pictures go: drawn piece by piece
                ASSERT_FALSE(strip->drawnFromPictures());
                const QImage pieceByPiece = onScreen();
                EXPECT_TRUE(fromPictures == pieceByPiece) << recording;
                EXPECT_TRUE(changedLamps == pieceByPiece) << recording;
            }
        }
        // A change of look makes the pictures again at the next step.
        strip->setLampColours(0xFF00FF00, 0xFF0000FF, 0xFFFF0000, 0xFF202020);
        EXPECT_FALSE(strip->drawnFromPictures());
        dash().lamps().RC_Lights(patterns[0]);
        EXPECT_TRUE(strip->drawnFromPictures());
        const RcGeometry g = RC_Geometry(strip->width());
        EXPECT_EQ(onScreen().pixelColor(g.lights[0].center().toPoint()).rgba(), 0xFF00FF00u);
        closeByButton();
    }
}

TEST_F(DashboardFixture, TheSplitterKeepsTheStripBetweenItsLimitsAndIsSaved) {
    writeSettings();
    writeLayout(""); // no boxes on the strip to keep clear of
    start();
    QWidget* bottom = window->places().bottom;
    mouse(bottom, QEvent::MouseButtonPress, QPoint(5, 5));
    RcSplitter* split = dash().splitter();
    ASSERT_NE(split, nullptr);
    mouse(split, QEvent::MouseButtonPress, QPoint(0, 5));
    for (int i = 0; i < 1000; ++i)
        mouse(split, QEvent::MouseMove, QPoint(-1, 5)); // widen
    mouse(split, QEvent::MouseButtonRelease, QPoint(-1, 5));
    EXPECT_EQ(dash().strip()->width(), bottom->width() / 2);
    advance(100); // the splitter goes
    EXPECT_EQ(dash().splitter(), nullptr);

    mouse(bottom, QEvent::MouseButtonPress, QPoint(5, 5));
    split = dash().splitter();
    ASSERT_NE(split, nullptr);
    mouse(split, QEvent::MouseButtonPress, QPoint(0, 5));
    for (int i = 0; i < 1000; ++i)
        mouse(split, QEvent::MouseMove, QPoint(3, 5)); // narrow
    mouse(split, QEvent::MouseButtonRelease, QPoint(3, 5));
    EXPECT_EQ(dash().strip()->width(), 72);
    EXPECT_GE(bottom->height(), 69);
    EXPECT_EQ(dash().RC_CurrentWidth(), 72.0);

    // Left alone, the splitter disappears after five seconds.
    advance(200);
    mouse(bottom, QEvent::MouseButtonPress, QPoint(5, 5));
    EXPECT_NE(dash().splitter(), nullptr);
    advance(5000);
    EXPECT_EQ(dash().splitter(), nullptr);
}

TEST_F(DashboardFixture, StripBoxesStayClearOfTheSwitchUnitAndInsideTheStrip) {
    writeSettings();
    // A strip box fitted for a wider window, and a low one that sets the splitter's limit.
    writeLayout("[GEN_1]\nTag=1\nPage=0\nWidth_1=900\nHeight_1=30\nPos_X_1=10\nPos_Y_1=2\n"
                "[GEN_2]\nTag=2\nPage=0\nWidth_1=100\nHeight_1=41\nPos_X_1=10\nPos_Y_1=36\n");
    start();
    QWidget* bottom = window->places().bottom;
    RcStripWidget* unit = dash().strip();
    GenBox* wide = pages().GEN_Boxes[0];
    EXPECT_LE(wide->geometry().right(), unit->x() - 1);          // out of the switch unit's way
    EXPECT_EQ(bottom->childAt(unit->geometry().center()), unit); // and it is on top
    // A press on a strip box is not a press on the strip: no splitter (the box is selected
    // for the editor instead).
    mouse(wide, QEvent::MouseButtonPress, QPoint(5, 5));
    mouse(wide, QEvent::MouseButtonRelease, QPoint(5, 5));
    EXPECT_EQ(dash().splitter(), nullptr);
    ASSERT_TRUE(window->editor()->Editor_IsOpen());
    window->editor()->Editor_Close();
    // Narrowed to its limit, the strip still holds its lowest box whole.
    const int lowest = pages().GEN_Boxes[1]->geometry().bottom() + 1;
    mouse(bottom, QEvent::MouseButtonPress, QPoint(unit->x() - 2, bottom->height() - 2));
    RcSplitter* split = dash().splitter();
    ASSERT_NE(split, nullptr);
    mouse(split, QEvent::MouseButtonPress, QPoint(0, 5));
    for (int i = 0; i < 1000; ++i)
        mouse(split, QEvent::MouseMove, QPoint(3, 5));
    mouse(split, QEvent::MouseButtonRelease, QPoint(3, 5));
    advance(200);
    EXPECT_GE(bottom->height(), lowest);
}

TEST_F(DashboardFixture, SwipesTurnThePagesExceptDuringADrag) {
    writeSettings();
    writeLayout("");
    start();
    QWidget* page = window->places().scroll[1]->viewport();
    window->places().tabs->setCurrentIndex(1);
    auto swipe = [&](int dx) {
        mouse(page, QEvent::MouseButtonPress, QPoint(200, 50));
        mouse(page, QEvent::MouseButtonRelease, QPoint(200 + dx, 50));
    };
    swipe(-120);
    EXPECT_EQ(window->places().tabs->currentIndex(), 2);
    EXPECT_EQ(program->settings().sts().Page_Index, 2);
    swipe(120);
    EXPECT_EQ(window->places().tabs->currentIndex(), 1);
    swipe(-40); // too short
    EXPECT_EQ(window->places().tabs->currentIndex(), 1);
    dash().dragMode = true;
    swipe(-120);
    EXPECT_EQ(window->places().tabs->currentIndex(), 1);
}

TEST_F(DashboardFixture, TheStatusBandShowsWhatTheControllerReportsAndGoesWhenNothingIsLeft) {
    writeSettings();
    writeLayout("");
    start();
    advance(5000); // "No connect" of the start-up's link reset has had its time
    dash().band().IND_Status(0x20);
    ASSERT_TRUE(dash().bandWidget()->isVisible());
    EXPECT_EQ(dash().bandLabel()->text(), "Cruise control mode");
    EXPECT_EQ(dash().bandWidget()->height(), 40);
    dash().band().IND_Status(0x00);
    advance(2000);
    EXPECT_TRUE(dash().bandLabel()->text().isEmpty());
}

TEST_F(DashboardFixture, TheStatusBandNeverHidesABoxAndKeepsItsSize) {
    start(); // the default layout, fitted
    advance(6000);
    auto hiddenBoxes = [&] {
        int hidden = 0;
        for (GenBox* box : pages().GEN_Boxes) {
            if (box->page() == 0)
                continue;
            QScrollArea* area = window->places().scroll[size_t(box->page() - 1)];
            const int bottom = box->geometry().bottom();
            hidden += bottom >= area->viewport()->height() ? 1 : 0;
        }
        return hidden;
    };
    const std::vector<QRect> before = geometries(pages());
    ASSERT_EQ(hiddenBoxes(), 0);
    dash().band().IND_Status(0x20); // cruise control: shown for as long as the engine runs
    QCoreApplication::processEvents();
    EXPECT_EQ(hiddenBoxes(), 0);
    expectNear(geometries(pages()), before, 0);
    const QString style = dash().bandLabel()->styleSheet();
    dash().band().IND_Status(0x21); // "Engine on" for a turn
    QCoreApplication::processEvents();
    EXPECT_EQ(dash().bandLabel()->styleSheet().section("font-size", 1),
              style.section("font-size", 1)); // one size for one-line texts
    // The identity line with the vehicle's file name: the same band, never broken inside [...].
    program->Device.Config.ECU_Name = "VO-DUAL SIM";
    program->Device.Config.ECU_Version = "4.31";
    program->Device.Config.ECU_Date = "2023.05.17";
    program->Device.Config.CAR_Numder = "SIM 001";
    dash().IND_Identity();
    QCoreApplication::processEvents();
    EXPECT_EQ(dash().bandWidget()->height(), 40);
    EXPECT_TRUE(dash().bandLabel()->text().contains(QString("[SIM") + QChar(0x00A0) + "001]"));
    EXPECT_EQ(hiddenBoxes(), 0);
}

TEST_F(DashboardFixture, AWindowTenPercentLargerScalesTheBoxes) {
    writeSettings();
    writeLayout("[GEN_1]\nTag=1\nPage=2\nWidth_1=100\nHeight_1=50\nPos_X_1=4\nPos_Y_1=4\n"
                "Obj=1\nObj1_Type=3\nObj1_Width_1=90\nObj1_Height_1=40\nObj1_Pos_X_1=5\n"
                "Obj1_Pos_Y_1=5\n"
                "[GEN_2]\nTag=2\nPage=2\nWidth_1=100\nHeight_1=50\nPos_X_1=120\nPos_Y_1=80\n");
    start();
    const QSize tabs = window->places().tabs->size();
    window->resize(window->width() + tabs.width() / 10, window->height() + tabs.height() / 10);
    QCoreApplication::processEvents();
    const double sx = double(window->places().tabs->width()) / tabs.width();
    const double sy = double(window->places().tabs->height()) / tabs.height();
    ASSERT_GT(sx, 1.05);
    const QRect edge = pages().GEN_Boxes[0]->geometry();
    const QRect inner = pages().GEN_Boxes[1]->geometry();
    EXPECT_EQ(edge.topLeft(), QPoint(4, 4)); // within 4 pixels of the edges: stays
    EXPECT_NEAR(edge.width(), 100 * sx, 1);
    EXPECT_NEAR(edge.height(), 50 * sy, 1);
    EXPECT_NEAR(inner.left(), 120 * sx, 1);
    EXPECT_NEAR(inner.top(), 80 * sy, 1);
    // The element follows its box from its stored geometry.
    EXPECT_NEAR(pages().GEN_Texts[0]->width(), 90 * edge.width() / 100.0, 1);
}

TEST_F(DashboardFixture, ResizingKeepsTheLayoutWhateverPathTheWindowTakes) {
    start();
    ASSERT_EQ(window->size(), QSize(800, 600));
    const std::vector<QRect> original = geometries(pages());
    auto resizeTo = [&](QSize s) {
        window->resize(s);
        QCoreApplication::processEvents();
    };
    // Many small steps land where one big step does.
    resizeTo(QSize(880, 660));
    const std::vector<QRect> big = geometries(pages());
    resizeTo(QSize(800, 600));
    expectNear(geometries(pages()), original, 1);
    for (int i = 1; i <= 80; ++i)
        resizeTo(QSize(800 + i, 600 + i * 60 / 80));
    expectNear(geometries(pages()), big, 1);
    // Round trips through a small and a tiny window come back to the same boxes and elements.
    struct Trip {
        const char* name;
        std::vector<QSize> path;
    };
    for (const Trip& t : {Trip{"small", {{500, 350}}}, Trip{"tiny", {{300, 200}, {1280, 800}}}}) {
        SCOPED_TRACE(t.name);
        for (QSize s : t.path)
            resizeTo(s);
        resizeTo(QSize(800, 600));
        expectNear(geometries(pages()), original, 2);
    }
    // The same trips, each end of a drag followed by its refit, as an edge drag does.
    for (QSize small : {QSize(500, 350), QSize(300, 200)}) {
        SCOPED_TRACE(small.width());
        resizeTo(small);
        window->Relayout();
        resizeTo(QSize(800, 600));
        window->Relayout();
        expectNear(geometries(pages()), original, 2);
    }
    // Minimising and coming back changes nothing and leaves the user on the page.
    window->places().tabs->setCurrentIndex(3);
    const QByteArray file = [&] {
        QFile f(program->paths().layoutFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    window->header()->Button_Min->click();
    advance(500);
    window->header()->Button_Min->click();
    advance(1000);
    EXPECT_EQ(window->places().tabs->currentIndex(), 3);
    expectNear(geometries(pages()), original, 2);
    QFile f(program->paths().layoutFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), file);
}

TEST_F(DashboardFixture, MaximiseAndRestoreFiveTimesChangesNothing) {
    start();
    advance(1000);
    window->places().tabs->setCurrentIndex(2);
    const std::vector<QRect> original = geometries(pages());
    for (int i = 0; i < 5; ++i) {
        window->header()->Button_Max->click();
        advance(1000);
        window->header()->Button_Max->click();
        advance(1000);
    }
    EXPECT_EQ(window->size(), QSize(800, 600));
    EXPECT_EQ(window->places().tabs->currentIndex(), 2); // the refit did not move the user
    expectNear(geometries(pages()), original, 2);
}

TEST_F(DashboardFixture, AFailedSaveSaysSoAndKeepsTheBoxes) {
    start();
    const int before = pages().model().boxCount();
    const QString path = program->paths().layoutFile;
    ASSERT_TRUE(QFile::remove(path));
    // The folder is given an entry of its own because an empty one could be removed or replaced on
    // the way to writing the file.
    ASSERT_TRUE(QDir().mkpath(path + "/blocked")); // a folder where the file should be
    EXPECT_FALSE(pages().model().layouts().SaveLayout());
    advance(10);
    EXPECT_TRUE(window->messageOverlay()->isVisible());
    EXPECT_EQ(window->messageOverlay()->label()->text(), "Cannot save file !");
    // It waits for the user's OK: a report that cannot be dismissed would block the window.
    EXPECT_EQ(program->messages().MSG_Kind(), MsgKind::Error);
    EXPECT_EQ(program->messages().buttons(), std::vector<int>{MsgOK});
    // The time is virtual, so the wait costs nothing. Half a minute shows that the message has no
    // timeout of its own.
    advance(30000);
    EXPECT_EQ(program->messages().MSG_Kind(), MsgKind::Error);
    EXPECT_EQ(pages().model().boxCount(), before);
}

TEST_F(DashboardFixture, OscilloscopeBoxesGetTheirRecordsAndKeepThemInTheFile) {
    start();
    const std::vector<OSC_Record>& osc = pages().model().oscilloscopes().records();
    ASSERT_EQ(osc.size(), 2u);
    const OSC_Record& first = osc[0];
    EXPECT_EQ(first.Box, 19); // section 20
    EXPECT_EQ(first.Exp, 100);
    // These are the channels the oscilloscope draws. Img and Btn run parallel to this list with
    // one scale image and one switch button per channel, and like Osc, Start and Track they hold
    // indices into the registries, not pointers.
    EXPECT_EQ(first.Num, (std::vector<int>{1, 2, 3, 5}));
    ASSERT_EQ(first.Img.size(), 4u);
    ASSERT_EQ(first.Btn.size(), 4u);
    EXPECT_EQ(pages().GEN_Images[size_t(first.Osc)]->type, 30);
    EXPECT_EQ(pages().GEN_Buttons[size_t(first.Start)]->type, 37);
    EXPECT_EQ(pages().GEN_Buttons[size_t(first.Load)]->type, 38);
    EXPECT_EQ(pages().GEN_Buttons[size_t(first.Show)]->type, 39);
    // isVisibleTo() asks whether the bar would show if its box did. isVisible() would be false for
    // any widget on a page that is not in front and so would prove nothing here.
    EXPECT_FALSE(pages().GEN_TrackBars[size_t(first.Track)]->isVisibleTo(
        pages().GEN_Boxes[19])); // the scroll bar waits for a recording
    // Each scale image and switch button knows its oscilloscope and its position.
    const GenImage* third = pages().GEN_Images[size_t(first.Img[2])];
    // Property 5 is the channel, the third entry of Num; property 6 is the oscilloscope's index
    // and property 7 the position within it, counted from 0.
    EXPECT_EQ(third->props.readInt(5), 3);
    EXPECT_EQ(third->props.readInt(6), 0);
    EXPECT_EQ(third->props.readInt(7), 2);
    EXPECT_EQ(pages().GEN_Buttons[size_t(osc[1].Btn[3])]->props.readInt(6), 1);
    EXPECT_EQ(pages().GEN_Buttons[size_t(osc[1].Btn[3])]->props.readInt(7), 3);
    for (int i : {1, 2, 5, 6, 7, 8, 10, 11, 12, 13, 14})
        EXPECT_TRUE(first.View[size_t(i)]) << i;
    EXPECT_FALSE(first.View[3]);
    EXPECT_EQ(first.Range[11], 60000);

    // The full writer keeps the oscilloscope's keys.
    IniFile loc;
    ASSERT_TRUE(loc.load(program->paths().layoutFile));
    // The default of -1 differs from the expected value, so a key the writer dropped fails the
    // check instead of passing unnoticed.
    EXPECT_EQ(loc.readInteger("GEN_20", "Expand", -1), 100);
    EXPECT_TRUE(loc.readBool("GEN_20", "View_14", false));
    EXPECT_EQ(loc.readInteger("GEN_21", "Range_1", -1), 8000);
}

TEST_F(DashboardFixture, OnlyPicturesThatChangedArePaintedAndNothingOnHiddenPages) {
    writeSettings();
    writeLayout("[GEN_1]\nTag=1\nPage=1\nWidth_1=200\nHeight_1=100\nPos_X_1=10\nPos_Y_1=10\n"
                "Obj=2\nObj1_Type=9\nObj2_Type=12\n"
                "[GEN_2]\nTag=1\nPage=1\nWidth_1=200\nHeight_1=100\nPos_X_1=10\nPos_Y_1=120\n"
                "Obj=1\nObj1_Type=11\n"
                "[GEN_3]\nTag=1\nPage=2\nWidth_1=200\nHeight_1=100\nPos_X_1=10\nPos_Y_1=10\n"
                "Obj=1\nObj1_Type=9\n");
    start();
    window->places().tabs->setCurrentIndex(0); // page 1 in front, page 2 behind it
    QCoreApplication::processEvents();
    std::vector<GenImage*> images(pages().GEN_Images.begin(), pages().GEN_Images.end());
    ASSERT_EQ(images.size(), 4u);
    const GenImage* peak = images[0];
    const GenImage* range = images[1];
    const GenImage* trend = images[2];
    const GenImage* hiddenPeak = images[3];
    ASSERT_TRUE(peak->isVisible());
    ASSERT_FALSE(hiddenPeak->isVisible());
    std::map<const QObject*, int> paints;
    struct Counter : QObject {
        std::map<const QObject*, int>& n;
        explicit Counter(std::map<const QObject*, int>& m) : n(m) {}
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                ++n[o];
            return false;
        }
    } counter(paints);
    for (GenImage* i : images)
        i->installEventFilter(&counter);
    TestFlags::of(*program).Link_Active = true;
    auto answer = [&](qint32 rpm) {
        program->Device.Channels[1].Value = rpm;
        pages().model().refresher().RefreshValues();
        QCoreApplication::processEvents();
    };
    answer(2500);
    answer(2500); // the peak marker settles on its held place
    paints.clear();
    answer(2500);
    EXPECT_EQ(paints[peak], 0) << "the same peak bar painted again";
    EXPECT_EQ(paints[range], 0) << "the same range bar painted again";
    EXPECT_EQ(paints[trend], 0) << "a history of the same readings painted again";
    answer(6000);
    EXPECT_EQ(paints[peak], 1);
    EXPECT_EQ(paints[range], 1);
    EXPECT_EQ(paints[trend], 1); // the history moved on
    EXPECT_EQ(paints[hiddenPeak], 0);
}

TEST_F(DashboardFixture, ABoxTheModelCarriesOntoTheStripIsShownThere) {
    writeSettings();
    writeLayout("[GEN_1]\nTag=1\nPage=2\nWidth_1=200\nHeight_1=100\nPos_X_1=10\nPos_Y_1=10\n"
                "Obj=1\nObj1_Type=3\n");
    start();
    ASSERT_EQ(pages().model().boxCount(), 1);
    GenBox* box = pages().GEN_Boxes[0];
    ASSERT_NE(box->parentWidget(), window->places().bottom);
    pages().model().fitter().moveBoxToPage(0, 0, QRect(4, 2, 120, 40));
    QCoreApplication::processEvents();
    EXPECT_EQ(box->parentWidget(), window->places().bottom);
    EXPECT_EQ(box->geometry(), QRect(4, 2, 120, 40));
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->page(), 0);
}
