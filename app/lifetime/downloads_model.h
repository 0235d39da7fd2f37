#pragma once

#include <QObject>

namespace brimvale {

// The downloads queue, made the first time its page is shown.
class DownloadsModel : public QObject {
    Q_OBJECT

public:
    // The model once its page has been shown; none before.
    static DownloadsModel* instance();
    // The downloads subsystem sets the model it made; the shell never makes one.
    static void setInstance(DownloadsModel* model);

    using QObject::QObject;

    // Stops the download helpers and saves the queue, synchronously.
    virtual void shutdown() = 0;
};

}  // namespace brimvale
