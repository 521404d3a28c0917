// The refresher on a model without a window: what the elements show after each answer.

#include "model_room.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vodash;
using test::Model;

TEST_F(Model, ARefreshShowsTheReadingsAndReportsOnlyWhatChanged) {
    using T = ElementType;
    loadOneBox({int(T::CurrentData), int(T::MinData), int(T::MaxData), int(T::BarHorizontal),
                int(T::RectHorizontal)});
    // Without a link: the held values say what they are, the pictures are idle and muted.
    model->refresher().RefreshValues();
    EXPECT_EQ(item(T::MinData).text, "Min");
    EXPECT_TRUE(item(T::RectHorizontal).idle);
    EXPECT_TRUE(item(T::CurrentData).muted);

    flags.Link_Active = true;
    device.Channels[1].Value = 2500;
    model->refresher().RefreshValues();
    EXPECT_EQ(item(T::CurrentData).text, "2500");
    EXPECT_EQ(item(T::MaxData).text, "2500");
    EXPECT_EQ(item(T::BarHorizontal).barValue, 2500);
    EXPECT_FALSE(item(T::RectHorizontal).idle);
    EXPECT_FALSE(item(T::CurrentData).muted);

    // The same reading again changes no text and no bar: nothing of them is drawn anew.
    changes.clear();
    model->refresher().RefreshValues();
    for (const auto& [ref, what] : changes)
        EXPECT_EQ(what & (ChangedText | ChangedBar | ChangedLook), 0) << "type " << ref.first;

    device.Channels[1].Value = 1200;
    changes.clear();
    model->refresher().RefreshValues();
    EXPECT_EQ(item(T::CurrentData).text, "1200");
    EXPECT_EQ(item(T::MinData).text, "1200");
    EXPECT_EQ(item(T::MaxData).text, "2500"); // held
    EXPECT_TRUE(changed(T::CurrentData) & ChangedText);
    EXPECT_FALSE(changed(T::MaxData) & ChangedText);
}
