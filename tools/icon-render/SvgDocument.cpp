/*
 * Writes a drawing as SVG text. The root element is sized to the drawing's square grid with a
 * matching viewBox, followed by one path element per shape in drawing order. PathData turns the
 * QPainterPath elements into M, L and C commands, appending Z when a subpath ends back at its
 * start point. Paint writes a colour as its #rrggbb name plus a separate opacity attribute when it
 * is not opaque. Number formats every value with six significant digits.
 */
#include "tools/icon-render/SvgDocument.h"

namespace {

// Six significant digits: 0.5 stays 0.5, 12.3456789 becomes 12.3457, and 1000000 becomes 1e+06,
// which SVG number syntax accepts.
QByteArray Number(qreal value) {
    return QByteArray::number(value, 'g', 6);
}

QByteArray Point(qreal x, qreal y) {
    return Number(x) + ' ' + Number(y);
}

// Path data: QPainterPath keeps lines and cubic curves only, each curve as three elements.
QByteArray PathData(const QPainterPath& path) {
    QByteArray data;
    QPointF subpathStart;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        switch (element.type) {
            case QPainterPath::MoveToElement:
                subpathStart = element;
                data += 'M' + Point(element.x, element.y);
                break;
            case QPainterPath::LineToElement:
                data += 'L' + Point(element.x, element.y);
                break;
            case QPainterPath::CurveToElement: {
                // A curve element is followed by two data elements, the second control point and
                // the end point; they are read here and skipped by the i += 2 below, which assumes
                // a well-formed path.
                const QPainterPath::Element c2 = path.elementAt(i + 1);
                const QPainterPath::Element end = path.elementAt(i + 2);
                data += 'C' + Point(element.x, element.y) + ' ' + Point(c2.x, c2.y) + ' ' +
                        Point(end.x, end.y);
                i += 2;
                break;
            }
            // Reached only for data elements not consumed by a curve; they add nothing.
            case QPainterPath::CurveToDataElement:
                break;
        }
        // After a curve, i points at its end point, so this compares the curve's end, not its
        // first control point, with the subpath start; M0 0 L10 0 L10 10 L0 0 ends in Z, while a
        // lone move never gets one.
        const bool subpathEnds = i + 1 == path.elementCount() || path.elementAt(i + 1).isMoveTo();
        if (subpathEnds && element.type != QPainterPath::MoveToElement &&
            QPointF(path.elementAt(i)) == subpathStart) {
            data += 'Z';
        }
    }
    return data;
}

QByteArray Paint(const char* attribute, const QColor& colour) {
    // name() drops alpha, which is why translucency needs its own attribute.
    QByteArray text = QByteArray(" ") + attribute + "=\"" + colour.name().toLatin1() + '"';
    if (colour.alpha() != 255) {
        // For example, alpha 128 gives an alphaF of about 0.501961, written as
        // fill-opacity="0.501961".
        text += QByteArray(" ") + attribute + "-opacity=\"" + Number(colour.alphaF()) + '"';
    }
    return text;
}

}  // namespace

QByteArray SvgDocument(const app_icon::Drawing& drawing) {
    // The grid size serves as width, height and viewBox alike, so one grid unit is one user unit
    // at natural size.
    const QByteArray grid = Number(drawing.grid);
    QByteArray svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        grid + "\" height=\"" + grid + "\" viewBox=\"0 0 " + grid + ' ' + grid + "\">\n";
    for (const app_icon::Shape& shape : drawing.shapes) {
        svg += "  <path d=\"" + PathData(shape.path) + '"';
        // A fully transparent fill is written as none rather than as zero opacity; shapes with no
        // stroke width get no stroke attributes, leaving the SVG default of none.
        svg += shape.fill.alpha() == 0 ? QByteArray(" fill=\"none\"") : Paint("fill", shape.fill);
        if (shape.strokeWidth > 0) {
            svg += Paint("stroke", shape.stroke) + " stroke-width=\"" + Number(shape.strokeWidth) +
                   "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
        }
        svg += "/>\n";
    }
    return svg + "</svg>\n";
}
