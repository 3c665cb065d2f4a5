#pragma once

#include <QByteArray>
#include <QImage>
#include <vector>

// A Windows icon file holding each square image as one entry: PNG for 256 px and up, as Windows
// Vista and later read it, and 32-bit BMP with its transparency mask below that, which every
// reader of icons takes.
QByteArray IcoFile(const std::vector<QImage>& images);
