#pragma once

#include "net/UdpListener.h"

class QObject;

// Queues the listener's hand-overs on the event queue of `context`'s thread (the GUI thread), so
// that they also run inside nested event loops: modal dialogs, message boxes, the Configure wait.
// Made on that thread; the poster may then be called from any thread while the context lives.
net::Poster QtPoster(QObject& context);
