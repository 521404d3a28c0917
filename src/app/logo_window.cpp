#include "app/logo_window.h"

#include <QFileInfo>
#include <QImage>

namespace vodash {

LogoWindow::LogoWindow(const QString& picturePath, const QRect& place)
    : QLabel(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen) {
    setObjectName(QStringLiteral("Form_LOGO"));
    setAlignment(Qt::AlignCenter);
    // Read as an image, not with QPixmap::load: that keeps a copy of the decoded picture in
    // the program-wide pixmap cache long after the logo has gone.
    if (QFileInfo(picturePath).isFile())
        m_picture = QPixmap::fromImage(QImage(picturePath));
    setGeometry(place);
}

void LogoWindow::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    if (!m_picture.isNull())
        setPixmap(m_picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace vodash
