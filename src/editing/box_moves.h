#pragma once

#include "display/display_items.h"
#include "display/page_handover.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

namespace vodash {

class DisplayHost;
class DisplayModel;

// What the editor's hand asks of the boxes it moves: where they are, where a dragged frame may
// go, and the moves themselves (each saved as any editor change is). It says when a box
// changed place or size, and when the boxes went, so that the selection follows.
class BoxMoves : public QObject {
    Q_OBJECT
public:
    ~BoxMoves() override = default;

    virtual const std::vector<std::unique_ptr<BoxItem>>& boxes() const = 0;
    virtual const BoxItem* box(int number) const = 0;
    virtual int shownPage() const = 0; // the tab shown, 0 to 4
    virtual QRect clampFrame(int number, QRect frame, bool pageTimerRunning) const = 0;
    virtual bool frameLeftPlace(int number, QRect frame) const = 0;
    virtual HandOver::Kind pageHandOver(int number, QRect frame) = 0;
    virtual void dropBox(int number, QPoint at) = 0;
    virtual void moveBoxToPage(int number, int page, QRect frame) = 0;
    virtual void saveBox(int number) = 0;
    // The page shown arranged (Center 0, LineUp 1), the strip fitted again, the layout saved.
    virtual void arrange(int command) = 0;
    // Whole-layout changes (the pages are built anew); false when they were not made.
    virtual bool deleteBox(int number) = 0;
    virtual bool addLogoBox(QString* why) = 0;

signals:
    void boxChanged(int number); // moved, sized or carried to another place
    void boxGone(int number);
    void cleared(); // every box went
};

// The display model's boxes, as the editor moves them.
class DisplayBoxMoves final : public BoxMoves {
    Q_OBJECT
public:
    DisplayBoxMoves(DisplayModel& model, const DisplayHost& host);

    const std::vector<std::unique_ptr<BoxItem>>& boxes() const override;
    const BoxItem* box(int number) const override;
    int shownPage() const override;
    QRect clampFrame(int number, QRect frame, bool pageTimerRunning) const override;
    bool frameLeftPlace(int number, QRect frame) const override;
    HandOver::Kind pageHandOver(int number, QRect frame) override;
    void dropBox(int number, QPoint at) override;
    void moveBoxToPage(int number, int page, QRect frame) override;
    void saveBox(int number) override;
    void arrange(int command) override;
    bool deleteBox(int number) override;
    bool addLogoBox(QString* why) override;

private:
    DisplayModel& m_model;
    const DisplayHost& m_host;
};

} // namespace vodash
