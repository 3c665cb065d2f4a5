/*
 * Draws the toolbar's six icons with QPainter rather than loading files. Each Draw function paints
 * one picture in 16-unit coordinates, and kPainters lists them in the order of Index so Render can
 * pick one by index. Render scales the painter so the same drawing fills a transparent 16 or 32
 * pixel pixmap, and Image puts both sizes into one QIcon.
 */
#include "app/ToolbarImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>
#include <numbers>

namespace toolbar_images {

namespace {

constexpr int kSize = 16;

QPen Stroke(const QColor& color, qreal width) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// An arc around the centre with an arrowhead at its end; `span` in degrees, counter-clockwise
// when positive.
void CircularArrow(QPainter& p, const QColor& color, qreal startAngle, qreal span) {
    const QRectF circle(3, 3, 10, 10);
    p.setPen(Stroke(color, 2));
    p.setBrush(Qt::NoBrush);
    // QPainter takes arc angles in sixteenths of a degree, with 0 at three o'clock and positive
    // counter-clockwise.
    p.drawArc(circle, qRound(startAngle * 16), qRound(span * 16));
    const qreal end = (startAngle + span) * std::numbers::pi / 180;
    // The tip lies on the arc's radius of 5 about (8, 8); y is subtracted because screen y grows
    // downward, so an end at 90 degrees gives (8, 3).
    const QPointF tip(8 + 5 * std::cos(end), 8 - 5 * std::sin(end));
    // The head points along the arc's direction at its end.
    const qreal direction = span > 0 ? end + std::numbers::pi / 2 : end - std::numbers::pi / 2;
    const QPointF along(std::cos(direction), -std::sin(direction));
    // This is along turned a quarter turn, so the triangle's base spans 6 units across the arc,
    // with its point 3 units ahead of the tip.
    const QPointF across(-along.y(), along.x());
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(QPolygonF{tip + along * 3, tip + across * 3, tip - across * 3});
}

void DrawRescan(QPainter& p) {
    p.setPen(Stroke(QColor(0x1f, 0x5f, 0xa8), 2));
    p.setBrush(QColor(0xd8, 0xe8, 0xf8));
    p.drawEllipse(QRectF(2, 2, 8.5, 8.5));
    p.setPen(Stroke(QColor(0x50, 0x50, 0x50), 3));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
}

void DrawConnect(QPainter& p) {
    const QColor blue(0x1f, 0x6f, 0xb8);
    p.setPen(Stroke(blue, 1.2));
    p.setBrush(QColor(0xcf, 0xe6, 0xfa));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(5, 1.5, 6, 13));
    p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
}

void DrawConfigure(QPainter& p) {
    const QColor grey(0x55, 0x5f, 0x6a);
    p.setPen(Qt::NoPen);
    p.setBrush(grey);
    for (int tooth = 0; tooth < 8; ++tooth) {
        p.save();
        p.translate(8, 8);
        p.rotate(tooth * 45.0);
        // Teeth reach from radius 3.5 to 7.5; the body disc of radius 5.5 then covers their inner
        // ends, leaving 2 units showing.
        p.drawRect(QRectF(-1.5, -7.5, 3, 4));
        p.restore();
    }
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
}

void DrawReboot(QPainter& p) {
    // The clockwise sweep from 120 degrees ends at 180, putting the head at (3, 8) and leaving a
    // 60-degree gap at the upper left.
    CircularArrow(p, QColor(0x2e, 0x8b, 0x2e), 120, -300);
}

void DrawPowerOff(QPainter& p) {
    const QColor red(0xc8, 0x1e, 0x1e);
    p.setPen(Stroke(red, 2));
    p.setBrush(Qt::NoBrush);
    // The arc ends at 60 degrees, so the gap is centred on 90, where the stem below is drawn.
    p.drawArc(QRectF(2.5, 3, 11, 11), 120 * 16, 300 * 16);  // open at the top
    p.drawLine(QPointF(8, 1.5), QPointF(8, 8));
}

void DrawFactoryDefaults(QPainter& p) {
    const QColor brick(0xa0, 0x52, 0x2d);
    QPainterPath building;
    building.moveTo(1, 15);
    building.lineTo(1, 7);
    building.lineTo(5, 9.5);
    building.lineTo(5, 7);
    building.lineTo(9, 9.5);
    building.lineTo(9, 7);
    building.lineTo(11, 8.2);
    building.lineTo(11, 2);
    building.lineTo(14, 2);
    building.lineTo(14, 15);
    building.closeSubpath();
    // darker(140) divides the brightness by 1.4 for the outline.
    p.setPen(Stroke(brick.darker(140), 1));
    p.setBrush(brick);
    p.drawPath(building);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xe0, 0x80));
    p.drawRect(QRectF(3, 11, 2, 2));
    p.drawRect(QRectF(7, 11, 2, 2));
}

using Painter = void (*)(QPainter&);
// Render indexes this array by Index, so the order must match the enum.
constexpr Painter kPainters[] = {DrawRescan, DrawConnect,  DrawConfigure,
                                 DrawReboot, DrawPowerOff, DrawFactoryDefaults};

QPixmap Render(Index index, int scale) {
    QPixmap pixmap(kSize * scale, kSize * scale);
    // A new pixmap's contents are undefined, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // At scale 2 the same 16-unit drawing fills 32 x 32 pixels.
    painter.scale(scale, scale);
    kPainters[index](painter);
    return pixmap;
}

}  // namespace

QIcon Image(Index index) {
    QIcon icon;
    icon.addPixmap(Render(index, 1));
    icon.addPixmap(Render(index, 2));
    return icon;
}

}  // namespace toolbar_images
