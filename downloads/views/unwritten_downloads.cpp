/*
 * Keeps the shared registry of unwritten stores in step with the model's unwritten changes, under
 * the model's address as key, from the first call until the model is destroyed.
 */
#include "downloads/views/unwritten_downloads.h"

#include "downloads/queue/downloads_model.h"
#include "foundation/stores/unwritten_stores.h"

#include <QPointer>

namespace brimvale {

void askAboutUnwrittenDownloads(DownloadsModel& model) {
    const QPointer<DownloadsModel> weak(&model);
    const void* key = &model;
    const auto follow = [weak, key] {
        if (weak.isNull()) {
            return;
        }
        if (!weak->hasUnwrittenChanges()) {
            UnwrittenStores::shared().release(key);
            return;
        }
        UnwrittenStores::shared().hold(key, LocalizedText::tr("Downloads"),
                                       [weak] { return weak.isNull() || weak->writeUnwritten(); });
    };
    QObject::connect(&model, &DownloadsModel::unwrittenChanged, &model, follow);
    QObject::connect(&model, &QObject::destroyed, &UnwrittenStores::shared(),
                     [key] { UnwrittenStores::shared().release(key); });
    // The signal tells of later changes only, so changes already unwritten at this call are taken
    // up here.
    follow();
}

}  // namespace brimvale
