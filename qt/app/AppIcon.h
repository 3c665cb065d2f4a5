#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainterPath>
#include <vector>

// The application icon: appliances in a rack under a magnifying glass with a broadcast signal in
// its lens, in the colours of the toolbar images. The window uses it, and the build renders the
// installed image files from the same drawing (tools/icon-render).
namespace app_icon {

// The desktop entry's and the metainfo's name, and the icon files' name.
inline constexpr const char* kId = "com.quorradine.VantrielDiscovery";

// One filled and/or stroked outline, in the coordinates of its drawing's grid.
struct Shape {
    QPainterPath path;
    QColor fill;  // Qt::transparent: not filled
    QColor stroke;
    qreal strokeWidth = 0;  // 0: not stroked; strokes have round caps and joins
};

struct Drawing {
    qreal grid;  // the drawing spans grid x grid units
    std::vector<Shape> shapes;
};

// The drawing used at `pixels`: a plainer one on a 16-unit grid for the smallest sizes, where
// the detailed one would blur.
Drawing DrawingFor(int pixels);

// The icon at `pixels` x `pixels`, transparent around it.
QImage Render(int pixels);

// The icon at any size, each drawn when first asked for; the window system is offered the
// usual window and task-switcher sizes.
QIcon Icon();

}  // namespace app_icon
