#pragma once

// A display model on its own: real settings, language and layout file in a temporary folder,
// virtual time, and the room a window would give it.

#include "core/manual_scheduler.h"
#include "display/display_model.h"
#include "display/layout_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace vodash::test {

struct ModelRoom : ::testing::Test, DisplayHost {
    QTemporaryDir dir;
    ManualScheduler clock;
    ManualClock wall;
    Paths paths = Paths_Resolve(dir.path() + "/opt/V/P/vodash", dir.path() + "/docs");
    SettingsStore settings;
    const STS_Record& sts = settings.sts(); // changed through settings.edit()
    DeviceState device;
    ProgramFlags flags;
    std::unique_ptr<Language> lang;
    std::unique_ptr<DisplayModel> model;
    DisplayAreas room{QSize(1280, 700), 30, QSize(1280, 70), 72, QSize(1276, 664)};
    int tab = 0;

    DisplayAreas displayAreas() const override { return room; }
    int shownPage() const override { return tab; }
    void showPage(int t, bool) override { tab = t; }

    void SetUp() override {
        QDir().mkpath(paths.userDataFolder);
        settings.Settings_AssignDefaults(paths, QRect(0, 0, 1280, 800));
        lang = std::make_unique<Language>(settings, paths, [] { return QStringLiteral("en"); });
        model = std::make_unique<DisplayModel>(
            DisplayContext{clock, wall, paths, settings, device, flags, *lang});
        model->setHost(this);
    }
    QByteArray layoutBytes() const {
        QFile f(paths.layoutFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// A model with one box to look at, and what its elements told their views.
struct Model : ModelRoom {
    std::map<std::pair<int, int>, int> changes; // (type, index) -> what changed, or-ed

    void SetUp() override {
        ModelRoom::SetUp();
        QObject::connect(model.get(), &DisplayModel::elementChanged, [this](ElementRef r, int c) {
            changes[{r.type, r.index}] |= c;
        });
    }
    std::vector<QRect> geometries() const {
        std::vector<QRect> out;
        for (const auto& b : model->boxes())
            if (b)
                out.push_back(b->geometry);
        return out;
    }
    // One box on channel 1 (engine speed) on page 1 with the given element types.
    void loadOneBox(const std::vector<int>& types) {
        Layout layout;
        LayoutBox box;
        box.channel = 1;
        box.page = 1;
        box.set[1] = {300, 200, 10, 10};
        int y = 2;
        for (int type : types) {
            LayoutElement e;
            e.type = type;
            e.set[1] = {280, 30, 4, y};
            y += 32;
            box.elements.push_back(e);
        }
        layout.boxes.push_back(box);
        ASSERT_TRUE(Layout_Save(paths.layoutFile, layout));
        model->layouts().LoadLayout();
        ASSERT_EQ(model->boxCount(), 1);
    }
    int changed(ElementType type) { return changes[{int(type), item(type).number}]; }
    ElementItem& item(ElementType type) {
        const BoxItem& box = *model->boxes().front();
        const int at = findElement(box.elements, int(type));
        return *model->element({int(type), at});
    }
};

} // namespace vodash::test
