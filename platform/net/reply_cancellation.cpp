/*
 * Ties a token to a reply through a QPointer, so neither the registration nor the queued call
 * keeps the reply alive.
 */
#include "platform/net/reply_cancellation.h"

#include <QNetworkReply>
#include <QPointer>

namespace brimvale {

CancellationRegistration abortReplyOnCancel(const CancellationToken& cancellation, QNetworkReply* reply) {
    return cancellation.onCancel([guarded = QPointer<QNetworkReply>(reply)] {
        if (!guarded) {
            return;
        }
        // Queued even on the reply's own thread, so abort() never runs inside the cancelling call.
        QMetaObject::invokeMethod(
            guarded.data(),
            [guarded] {
                if (guarded) {
                    guarded->abort();
                }
            },
            Qt::QueuedConnection);
    });
}

}  // namespace brimvale
