#pragma once

// A display model on its own: real settings, language and layout file in a temporary folder,
// virtual time, and the room a window would give it.

#include "core/manual_scheduler.h"
#include "display/display_model.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace vodash::test {

struct ModelRoom : ::testing::Test, DisplayHost {
    QTemporaryDir dir;
    ManualScheduler clock;
    ManualClock wall;
    Paths paths = Paths_Resolve(dir.path() + "/opt/V/P/vodash", dir.path() + "/docs");
    STS_Record sts;
    ColorTables colors;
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
        Settings_AssignDefaults(sts, colors, paths, QRect(0, 0, 1280, 800));
        lang = std::make_unique<Language>(sts, paths, [] { return QStringLiteral("en"); });
        model = std::make_unique<DisplayModel>(
            DisplayContext{clock, wall, paths, sts, colors, device, flags, *lang});
        model->setHost(this);
    }
    QByteArray layoutBytes() const {
        QFile f(paths.layoutFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace vodash::test
