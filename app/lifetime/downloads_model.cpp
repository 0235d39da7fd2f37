#include "app/lifetime/downloads_model.h"

#include <QPointer>

namespace brimvale {

namespace {

// Main thread only, like the page that makes the model.
QPointer<DownloadsModel>& current() {
    static QPointer<DownloadsModel> model;
    return model;
}

}  // namespace

DownloadsModel* DownloadsModel::instance() {
    return current().data();
}

void DownloadsModel::setInstance(DownloadsModel* model) {
    current() = model;
}

}  // namespace brimvale
