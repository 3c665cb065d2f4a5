#pragma once

// The platform's socket error numbers under their POSIX names: SOCKET_ERROR_NUMBER(EADDRINUSE) is
// Winsock's WSAEADDRINUSE (10048) on Windows and errno's EADDRINUSE elsewhere, so one table of
// descriptions serves both.
#ifdef _WIN32
#include <winsock2.h>
#define SOCKET_ERROR_NUMBER(name) WSA##name
#else
#include <cerrno>
#define SOCKET_ERROR_NUMBER(name) name
#endif
