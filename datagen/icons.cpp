// The application icon is drawn once, as SVG, and rendered to PNGs here.

#include "datagen.h"

#include <QColor>
#include <QImage>
#include <QRadialGradient>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

namespace datagen {

QImage renderIcon(const QString& svgPath, int size)
{
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid())
        return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    renderer.render(&painter);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage renderMaskableIcon(const QString& svgPath, int size)
{
    // A launcher keeps at least the circle of 80% of the side; the fan of
    // cards spans about 75% of the icon, so the icon drawn at 72% keeps them
    // all inside it.
    const int inner = size * 72 / 100;
    const QImage icon = renderIcon(svgPath, inner);
    if (icon.isNull())
        return {};
    QImage image(size, size, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The icon's own felt, as its gradient runs from the middle out.
    QRadialGradient felt(size / 2.0, size * 0.42, size * 0.66);
    felt.setColorAt(0, QColor(0x3f, 0x9a, 0x62));
    felt.setColorAt(1, QColor(0x1c, 0x5a, 0x36));
    painter.fillRect(image.rect(), felt);
    painter.drawImage((size - inner) / 2, (size - inner) / 2, icon);
    painter.end();
    return image;
}

} // namespace datagen
