// Writes the About box's picture as a BMP file with its 256-colour palette, 8 bits per pixel, as
// the Windows program's resources take it.
//
//     about-render FILE
#include <QGuiApplication>
#include <QImageWriter>
#include <cstdio>
#include <cstdlib>

#include "dialogs/AboutPicture.h"

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: about-render FILE\n");
        return 2;
    }
    QImageWriter writer(QString::fromLocal8Bit(argv[1]), "bmp");
    if (!writer.write(dialogs::MakeAboutPicture())) {
        std::fprintf(stderr, "about-render: could not write %s: %s\n", argv[1],
                     qPrintable(writer.errorString()));
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
