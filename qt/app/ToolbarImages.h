#pragma once

#include <QIcon>

// ImageList1: the toolbar's six 16 x 16 images, drawn by the program itself, with a 32 x 32
// version of each for screens scaled by two.
namespace toolbar_images {

enum Index { Rescan, Connect, Configure, Reboot, PowerOff, FactoryDefaults };

QIcon Image(Index index);

}  // namespace toolbar_images
