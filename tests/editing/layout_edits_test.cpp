// The editor's changes undone and redone on a real display model and its layout file.

#include "display/model_room.h"
#include "editing/layout_edits.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace vodash;

namespace {

struct Edits : test::ModelRoom {
    std::unique_ptr<LayoutEdits> edits;

    void SetUp() override {
        ModelRoom::SetUp();
        settings.edit()->GEN_Snap = false;
        edits = std::make_unique<LayoutEdits>(*model);
        Layout layout;
        LayoutBox box;
        box.channel = 1;
        box.page = 1;
        box.set[1] = {300, 200, 10, 10};
        LayoutElement value;
        value.type = int(ElementType::CurrentData);
        value.set[1] = {280, 60, 10, 10};
        box.elements.push_back(value);
        layout.boxes.push_back(box);
        ASSERT_TRUE(Layout_Save(paths.layoutFile, layout));
        model->layouts().LoadLayout();
    }
};

} // namespace

TEST_F(Edits, EachChangeIsUndoneAndRedoneInTurnFileAndAll) {
    const BoxPlacement start = model->fitter().placement(0);
    // Taken before the first edit, as the reference for the file after the last undo.
    const QByteArray startFile = layoutBytes();
    edits->drop(0, QPoint(200, 150));
    const BoxPlacement moved = model->fitter().placement(0);
    edits->resize(0, QSize(600, 400));
    const BoxPlacement grown = model->fitter().placement(0);
    // Page 0 is the strip, so this step changes the page as well as the geometry.
    edits->carry(0, 0, QRect(4, 0, 200, 60));
    ASSERT_EQ(model->fitter().placement(0).page, 0);
    EXPECT_EQ(edits->stack().count(), 3);

    edits->undo();
    EXPECT_EQ(model->fitter().placement(0), grown);
    edits->undo();
    EXPECT_EQ(model->fitter().placement(0), moved);
    edits->undo();
    EXPECT_EQ(model->fitter().placement(0), start);
    EXPECT_FALSE(edits->canUndo());
    // The box's section on disk is back too (the rest of the file was never touched).
    Layout now;
    Layout before;
    ASSERT_TRUE(Layout_Load(paths.layoutFile, &now, sts.FNT_Color));
    // The saved bytes go to a file of their own so that Layout_Load parses both states the same
    // way.
    QFile kept(dir.path() + "/start.loc");
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write(startFile);
    kept.close();
    ASSERT_TRUE(Layout_Load(kept.fileName(), &before, sts.FNT_Color));
    EXPECT_EQ(now.boxes.front().set[1], before.boxes.front().set[1]);
    EXPECT_EQ(now.boxes.front().page, before.boxes.front().page);

    // Two of three undone steps come back, the drop and the resize; the carry is still waiting, so
    // canRedo holds.
    edits->redo();
    edits->redo();
    EXPECT_EQ(model->fitter().placement(0), grown);
    EXPECT_TRUE(edits->canRedo());
}

TEST_F(Edits, AChangeThatChangesNothingLeavesNothingToUndoAndClosingForgetsTheRest) {
    // Dropped on its own top left corner, the box keeps its placement and no step is recorded.
    edits->drop(0, model->fitter().placement(0).geometry.topLeft());
    EXPECT_FALSE(edits->canUndo());
    edits->drop(0, QPoint(40, 40));
    ASSERT_TRUE(edits->canUndo());
    // Clearing empties the history only: the box stays at (40, 40).
    edits->clear();
    EXPECT_FALSE(edits->canUndo());
    EXPECT_EQ(model->fitter().placement(0).geometry.topLeft(), QPoint(40, 40));
}
