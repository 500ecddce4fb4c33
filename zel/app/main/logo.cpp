#include "zel/app/main/logo.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <string>

namespace zel_app::main {

std::string_view app_logo() {
  static const std::string png = [] {
    QImage image(1024, 1024, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x5F, 0x74, 0x34));
    painter.drawRoundedRect(QRectF(32, 32, 960, 960), 220, 220);

    QPen letter(QColor(0xED, 0xF2, 0xE1));
    letter.setWidthF(120);
    letter.setCapStyle(Qt::RoundCap);
    letter.setJoinStyle(Qt::RoundJoin);
    painter.setPen(letter);
    painter.setBrush(Qt::NoBrush);
    QPolygonF z;
    z << QPointF(300, 420) << QPointF(710, 420) << QPointF(300, 790) << QPointF(724, 790);
    painter.drawPolyline(z);

    QPen accent(QColor(0x9C, 0xBB, 0x52));
    accent.setWidthF(96);
    accent.setCapStyle(Qt::RoundCap);
    painter.setPen(accent);
    painter.drawLine(QPointF(560, 290), QPointF(690, 190));
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
  }();
  return png;
}

}  // namespace zel_app::main
