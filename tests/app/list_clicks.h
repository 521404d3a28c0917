#pragma once

// A row of a side form's list chosen as the user chooses it: scrolled into view and clicked.

#include <QCoreApplication>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace vodash::test {

inline void clickRow(QListWidget* list, int row) {
    ASSERT_LT(row, list->count());
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QCoreApplication::processEvents();
}

} // namespace vodash::test
