// Writes the application icon as the build installs it: a PNG at a given size, or the scalable
// SVG, both from the drawing the window uses.
//
//     icon-render OUTPUT.png SIZE
//     icon-render OUTPUT.svg
#include <QFile>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/AppIcon.h"
#include "tools/icon-render/SvgDocument.h"

int main(int argc, char** argv) {
    const std::string output = argc > 1 ? argv[1] : "";
    if (argc == 2 && output.ends_with(".svg")) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        const QByteArray svg = SvgDocument(app_icon::DrawingFor(256));
        if (file.open(QIODevice::WriteOnly) && file.write(svg) == svg.size() && file.flush()) {
            return EXIT_SUCCESS;
        }
    } else if (argc == 3 && output.ends_with(".png")) {
        const int size = std::atoi(argv[2]);
        if (size > 0 && app_icon::Render(size).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
            return EXIT_SUCCESS;
        }
    } else {
        std::fprintf(stderr, "usage: icon-render OUTPUT.png SIZE | OUTPUT.svg\n");
        return 2;
    }
    std::fprintf(stderr, "icon-render: could not write %s\n", argv[1]);
    return EXIT_FAILURE;
}
