#pragma once

#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

namespace vodash {

class Program;

// The progress of a piece of work the user waits for (a listing, an export): a window-modal
// dialog with Cancel, shown only once the work has taken longer than half a second.
class WorkProgress {
public:
    static constexpr int kShowAfterMs = 500;

    // textKey: the language key of what is being done.
    WorkProgress(Program& program, const QString& textKey, QWidget* parent);
    ~WorkProgress();

    // `done` of `total` is done; false once the user pressed Cancel.
    bool step(qint64 done, qint64 total);
    bool canceled() const;

private:
    std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace vodash
