// The toolbar's image strips in ToolbarImages.rc, one per size; read by the resource compiler too.
#pragma once

#define IDB_TOOLBAR_16 2016
#define IDB_TOOLBAR_24 2024
#define IDB_TOOLBAR_32 2032
