#pragma once

// The application icon's resource id, shared by resources.rc and the window class. The lowest
// icon id is the one the shell shows for the executable.
#define IDI_APP_ICON 1
