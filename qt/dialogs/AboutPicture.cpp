#include "dialogs/AboutPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace dialogs {

namespace {

constexpr int kWidth = 500;
constexpr int kHeight = 200;
constexpr double kStationX = 88.0;
constexpr double kStationY = 72.0;
constexpr double kRingSpacing = 17.0;
// From here to the right the picture is the plain window colour.
constexpr int kFadeEnd = 200;
constexpr uchar kWindowColourIndex = 128;

struct Point {
    double x, y;
};
// Appliances answering the broadcast, each sitting on a ring.
constexpr std::array<Point, 5> kNodes{{{40, 30}, {150, 42}, {128, 120}, {30, 108}, {92, 6}}};

double SmoothStep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

QColor Mix(const QColor& a, const QColor& b, double t) {
    const auto channel = [t](int from, int to) {
        return static_cast<int>(std::lround(from + (to - from) * t));
    };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()));
}

// Dark navy through the window colour (exactly at index 128) to a pale sky blue.
QList<QRgb> Palette() {
    const QColor dark(0x0E, 0x1D, 0x33);
    const QColor light(0xE4, 0xEF, 0xFA);
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i) {
        colours.append(i <= 128 ? Mix(dark, kAboutBackground, i / 128.0).rgb()
                                : Mix(kAboutBackground, light, (i - 128) / 127.0).rgb());
    }
    return colours;
}

// Brightness 0..1 of one pixel; 0.5 is the window colour.
double Brightness(double x, double y) {
    const double r = std::hypot(x - kStationX, y - kStationY);
    double value = 0.30 + 0.12 * (y / kHeight);
    if (r > 12.0) {
        const double ring = std::cos(2.0 * std::numbers::pi * (r - 12.0) / kRingSpacing);
        const double crest = std::max(0.0, ring);
        const double crest2 = crest * crest;
        const double crest4 = crest2 * crest2;
        value += 0.45 * crest4 * crest4 * std::exp(-(r - 12.0) / 95.0);
    }
    value += 0.55 * (1.0 - SmoothStep(6.0, 9.0, r));
    for (const Point& node : kNodes) {
        value += 0.5 * (1.0 - SmoothStep(2.5, 4.5, std::hypot(x - node.x, y - node.y)));
    }
    const double fade = SmoothStep(150.0, kFadeEnd, x);
    return std::clamp(value * (1.0 - fade) + 0.5 * fade, 0.0, 1.0);
}

}  // namespace

QImage MakeAboutPicture() {
    QImage image(kWidth, kHeight, QImage::Format_Indexed8);
    image.setColorTable(Palette());
    for (int y = 0; y < kHeight; ++y) {
        uchar* line = image.scanLine(y);
        // The picture is made at start-up, so the plain part is filled rather than computed.
        for (int x = 0; x < kFadeEnd; ++x) {
            line[x] = static_cast<uchar>(std::lround(255.0 * Brightness(x, y)));
        }
        std::fill(line + kFadeEnd, line + kWidth, kWindowColourIndex);
    }
    return image;
}

}  // namespace dialogs
