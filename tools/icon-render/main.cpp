// Writes the application icon as the builds install it: a PNG at a given size, the scalable SVG,
// or the Windows program's icon file, all from the drawing the window uses.
//
//     icon-render OUTPUT.png SIZE
//     icon-render OUTPUT.svg
//     icon-render OUTPUT.ico
#include <QFile>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AppIcon.h"
#include "tools/icon-render/IcoFile.h"
#include "tools/icon-render/SvgDocument.h"

namespace {

// Windows' small and large icon sizes at 100 to 200 % scaling, and the shell's largest view.
constexpr int kWindowsIconSizes[] = {16, 20, 24, 32, 40, 48, 64, 256};

bool WriteFile(const char* path, const QByteArray& bytes) {
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string output = argc > 1 ? argv[1] : "";
    if (argc == 2 && output.ends_with(".svg")) {
        if (WriteFile(argv[1], SvgDocument(app_icon::DrawingFor(256)))) {
            return EXIT_SUCCESS;
        }
    } else if (argc == 2 && output.ends_with(".ico")) {
        std::vector<QImage> images;
        for (const int size : kWindowsIconSizes) {
            images.push_back(app_icon::Render(size));
        }
        if (WriteFile(argv[1], IcoFile(images))) {
            return EXIT_SUCCESS;
        }
    } else if (argc == 3 && output.ends_with(".png")) {
        const int size = std::atoi(argv[2]);
        if (size > 0 && app_icon::Render(size).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
            return EXIT_SUCCESS;
        }
    } else {
        std::fprintf(stderr, "usage: icon-render OUTPUT.png SIZE | OUTPUT.svg | OUTPUT.ico\n");
        return 2;
    }
    std::fprintf(stderr, "icon-render: could not write %s\n", argv[1]);
    return EXIT_FAILURE;
}
