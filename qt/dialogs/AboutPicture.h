#pragma once

#include <QColor>
#include <QImage>

namespace dialogs {

// The About box's background colour; the picture fades into it on its right side.
inline const QColor kAboutBackground{0x4D, 0x7D, 0xAD};

// The About box's picture: 500 x 200, 8 bits per pixel with a 256-colour palette. Broadcast
// rings spreading from a station to a few appliances.
QImage MakeAboutPicture();

}  // namespace dialogs
