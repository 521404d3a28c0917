/*
 * Builds the start-up picture window from a file just written and again from a path with no file,
 * then compares its place, flags and picture state.
 */
#include "app/logo_window.h"
#include "gui_support.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vodash;

TEST(LogoWindow, CoversTheSavedPlaceWithThePictureBesideTheProgram) {
    guiApp();
    QTemporaryDir dir;
    QImage img(40, 100, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    ASSERT_TRUE(img.save(dir.path() + "/vodash.jpg"));
    LogoWindow logo(dir.path() + "/vodash.jpg", QRect(10, 20, 300, 200));
    EXPECT_TRUE(logo.hasPicture());
    EXPECT_EQ(logo.geometry(), QRect(10, 20, 300, 200));
    EXPECT_TRUE(logo.windowFlags() & Qt::WindowStaysOnTopHint);
    // Without a file the window is still built, only without a picture.
    LogoWindow empty(dir.path() + "/missing.jpg", QRect(0, 0, 100, 100));
    EXPECT_FALSE(empty.hasPicture());
}
