/*
 * Describes the application icon as lists of filled and stroked paths on a square grid and paints
 * them with QPainter. DrawingFor picks a plain 16-unit drawing below 24 pixels and a detailed
 * 48-unit one otherwise. Render scales the chosen grid to the requested size and paints the shapes
 * in list order, so later shapes cover earlier ones. DrawnIconEngine calls Render each time Qt
 * asks for a pixmap or a paint, and Icon wraps that engine in a QIcon.
 */
#include "app/AppIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace app_icon {

namespace {

// The toolbar's Rescan colours for the glass, a slate for the appliances.
const QColor kLensRim(0x1f, 0x5f, 0xa8);
const QColor kLens(0xd8, 0xe8, 0xf8, 0xe0);
const QColor kHandle(0x50, 0x50, 0x50);
const QColor kCase(0x3c, 0x4a, 0x5a);
const QColor kCaseEdge(0x24, 0x2e, 0x38);
const QColor kVent(0x6a, 0x7a, 0x8c);
const QColor kLinkLed(0x4c, 0xd9, 0x64);
const QColor kActivityLed(0xf5, 0xb0, 0x2e);

// Without an edge colour the stroke width is forced to 0, so Render draws no outline.
Shape Filled(QPainterPath path, const QColor& fill, const QColor& edge = {}, qreal width = 0) {
    return Shape{std::move(path), fill, edge, edge.isValid() ? width : 0};
}

Shape Stroked(QPainterPath path, const QColor& colour, qreal width) {
    // The transparent fill leaves lines and arcs as outlines only.
    return Shape{std::move(path), Qt::transparent, colour, width};
}

QPainterPath RoundedRect(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath Circle(QPointF centre, qreal radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

QPainterPath Line(QPointF from, QPointF to) {
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

// An arc of the circle around `centre`, `span` degrees centred on straight up.
QPainterPath UpwardArc(QPointF centre, qreal radius, qreal span) {
    // The bounding square of the circle, which is the form arcMoveTo and arcTo take.
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path;
    // Qt measures angles counter-clockwise from three o'clock, so 90 is straight up. A span of 90
    // runs from 45 to 135 degrees.
    path.arcMoveTo(circle, 90 - span / 2);
    path.arcTo(circle, 90 - span / 2, span);
    return path;
}

// One rack appliance: case, link and activity lights on the left, vents on the right.
void AddAppliance(std::vector<Shape>& shapes, qreal top) {
    // The case spans x from 3 to 37 and 10 units down from top. The lights sit on its middle line
    // at top + 5.
    shapes.push_back(Filled(RoundedRect({3, top, 34, 10}, 2), kCase, kCaseEdge, 1.5));
    shapes.push_back(Filled(Circle({8.5, top + 5}, 1.6), kLinkLed));
    shapes.push_back(Filled(Circle({13.5, top + 5}, 1.6), kActivityLed));
    for (const qreal x : {20.0, 24.0, 28.0}) {
        // Three short vertical strokes, from top + 3 to top + 7.
        shapes.push_back(Stroked(Line({x, top + 3}, {x, top + 7}), kVent, 1.5));
    }
}

Drawing Detailed() {
    Drawing drawing{48, {}};
    auto& shapes = drawing.shapes;
    // Two cases 10 units high, at y 23 and 35, leaving a 2-unit gap between them.
    AddAppliance(shapes, 23);
    AddAppliance(shapes, 35);
    const QPointF lens(30, 15);
    // The handle is drawn before the lens, so the lens rim, reaching 12.75 units from the centre,
    // covers the handle's inner end about 12 units away.
    shapes.push_back(Stroked(Line({38.5, 23.5}, {44.5, 29.5}), kHandle, 5.5));
    // The lens fill has alpha 0xe0, so the upper appliance shows faintly through where the lens
    // overlaps it.
    shapes.push_back(Filled(Circle(lens, 11), kLens, kLensRim, 3.5));
    // The discovery request going out: a source and two waves.
    shapes.push_back(Filled(Circle({lens.x(), lens.y() + 4}, 2), kLensRim));
    // Both arcs are centred on the dot 4 units below the lens centre, with radii 5 and 9.
    shapes.push_back(Stroked(UpwardArc({lens.x(), lens.y() + 4}, 5, 90), kLensRim, 2));
    shapes.push_back(Stroked(UpwardArc({lens.x(), lens.y() + 4}, 9, 80), kLensRim, 2));
    return drawing;
}

Drawing Small() {
    Drawing drawing{16, {}};
    auto& shapes = drawing.shapes;
    // At 16 units there is one case with a single square light, and only the dot in the lens, with
    // no waves.
    shapes.push_back(Filled(RoundedRect({0.5, 9.5, 11, 5}, 1), kCase, kCaseEdge, 1));
    shapes.push_back(Filled(RoundedRect({2, 11, 2, 2}, 0.5), kLinkLed));
    const QPointF lens(10, 5.5);
    shapes.push_back(Stroked(Line({13, 8.5}, {15, 10.5}), kHandle, 2.5));
    shapes.push_back(Filled(Circle(lens, 4.25), kLens, kLensRim, 1.5));
    shapes.push_back(Filled(Circle({lens.x(), lens.y() + 1.5}, 1), kLensRim));
    return drawing;
}

}  // namespace

Drawing DrawingFor(int pixels) {
    // Sizes up to 23 use the small drawing, and 24 and up the detailed one.
    return pixels < 24 ? Small() : Detailed();
}

QImage Render(int pixels) {
    const Drawing drawing = DrawingFor(pixels);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // grid is a qreal, so the division is in floating point: 32 pixels on the 48-unit grid scale
    // by about 0.667.
    painter.scale(pixels / drawing.grid, pixels / drawing.grid);
    for (const Shape& shape : drawing.shapes) {
        // Shapes with a transparent fill still get a brush, which paints nothing.
        painter.setBrush(shape.fill);
        if (shape.strokeWidth > 0) {
            painter.setPen(
                QPen(shape.stroke, shape.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        } else {
            painter.setPen(Qt::NoPen);
        }
        painter.drawPath(shape.path);
    }
    return image;
}

namespace {

// Draws the icon at the size asked for, when it is asked for: nothing is rendered up front.
class DrawnIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        // The image is rendered at the shorter side, and drawImage scales it to fill rect.
        painter->drawImage(rect, Render(std::min(rect.width(), rect.height())));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        return QPixmap::fromImage(Render(std::min(size.width(), size.height())));
    }

    // What the window system is offered; a larger one is drawn when asked for.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    }

    // The engine holds no state, so a fresh engine serves as the clone.
    QIconEngine* clone() const override { return new DrawnIconEngine; }
    QString key() const override { return QStringLiteral("app_icon"); }
};

}  // namespace

QIcon Icon() {
    // QIcon takes ownership of the engine.
    return QIcon(new DrawnIconEngine);
}

}  // namespace app_icon
