#pragma once

#include <QByteArray>

#include "app/AppIcon.h"

// The drawing as a standalone SVG document, one <path> per shape.
QByteArray SvgDocument(const app_icon::Drawing& drawing);
