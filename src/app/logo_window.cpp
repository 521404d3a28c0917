#include "app/logo_window.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>

namespace vodash {

LogoWindow::LogoWindow(const QString& picturePath, const QRect& place)
    : QLabel(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen) {
    setObjectName(QStringLiteral("Form_LOGO"));
    setAlignment(Qt::AlignCenter);
    if (QFileInfo(picturePath).isFile() && QImageReader(picturePath).canRead()) {
        m_picturePath = picturePath;
        m_hasPicture = true;
    }
    setGeometry(place);
}

void LogoWindow::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    if (!m_hasPicture || size().isEmpty())
        return;
    // Decoded straight at the window's size, and through a reader rather than QPixmap::load:
    // neither the picture at full size nor a copy in the program-wide pixmap cache outlives
    // the few seconds the logo is shown.
    QImageReader reader(m_picturePath);
    reader.setScaledSize(size());
    setPixmap(QPixmap::fromImage(reader.read()));
}

} // namespace vodash
