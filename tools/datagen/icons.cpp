// The application icon is drawn once, as SVG, and rendered to PNGs here.

#include "datagen.h"

#include <QImage>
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

} // namespace datagen
