/*
 * Shows a picture stretched over a given rectangle in a frameless window, or a blank label when
 * the file is absent.
 */
#include "app/logo_window.h"

#include <QFileInfo>

namespace vodash {

LogoWindow::LogoWindow(const QString& picturePath, const QRect& place)
    : QLabel(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen) {
    setObjectName(QStringLiteral("Form_LOGO"));
    setAlignment(Qt::AlignCenter);
    if (QFileInfo(picturePath).isFile())
        m_picture.load(picturePath);
    setGeometry(place);
}

void LogoWindow::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    // Scaled from the loaded original each time, so repeated resizes don't add blur.
    if (!m_picture.isNull())
        setPixmap(m_picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace vodash
