#pragma once

#include <QLabel>

namespace vodash {

// The start-up logo: borderless, on top, covering the main window's saved place until the
// program is ready. Empty when no picture file is beside the program.
class LogoWindow : public QLabel {
    Q_OBJECT
public:
    LogoWindow(const QString& picturePath, const QRect& place);
    bool hasPicture() const { return m_hasPicture; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QString m_picturePath;
    bool m_hasPicture = false;
};

} // namespace vodash
