/*
 * Gives a poster that queues each work onto context's event loop.
 */
#include "app/QtPoster.h"

#include <QMetaObject>
#include <QObject>

net::Poster QtPoster(QObject& context) {
    return [&context](std::function<void()> work) {
        QMetaObject::invokeMethod(&context, std::move(work), Qt::QueuedConnection);
    };
}
