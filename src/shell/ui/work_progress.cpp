#include "shell/ui/work_progress.h"

#include "shell/program.h"

#include <QProgressDialog>

namespace vodash {

namespace {

constexpr int kSteps = 1000;

} // namespace

WorkProgress::WorkProgress(Program& program, const QString& textKey, QWidget* parent)
    : m_dialog(std::make_unique<QProgressDialog>(program.lang().Lang_Text(textKey),
                                                 program.lang().Lang_Text(QStringLiteral("Cancel")),
                                                 0, kSteps, parent)) {
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumDuration(kShowAfterMs);
}

WorkProgress::~WorkProgress() {
    m_dialog->reset();
}

bool WorkProgress::step(qint64 done, qint64 total) {
    m_dialog->setValue(total > 0 ? int(std::min(done, total) * kSteps / total) : kSteps);
    return !m_dialog->wasCanceled();
}

bool WorkProgress::canceled() const {
    return m_dialog->wasCanceled();
}

} // namespace vodash
