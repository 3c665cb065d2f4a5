// The About box's picture in AboutPicture.rc; read by the resource compiler too.
#pragma once

#define IDB_ABOUT_PICTURE 2100
