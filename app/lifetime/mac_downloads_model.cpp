#include "app/lifetime/mac_downloads_model.h"

#include <QPointer>

namespace brimvale {

namespace {

// Main thread only, like the page that makes the model.
QPointer<MacDownloadsModel>& current() {
    static QPointer<MacDownloadsModel> model;
    return model;
}

}  // namespace

MacDownloadsModel* MacDownloadsModel::instance() {
    return current().data();
}

void MacDownloadsModel::setInstance(MacDownloadsModel* model) {
    current() = model;
}

}  // namespace brimvale
