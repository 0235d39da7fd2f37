#include "foundation/stores/unwritten_settings.h"

#include "core/user_defaults.h"
#include "foundation/stores/unwritten_stores.h"

#include <QMetaObject>

namespace brimvale {

void askAboutUnwrittenSettings() {
    UserDefaults::watchUnwritten([](UserDefaults& defaults, bool unwritten) {
        UserDefaults* held = &defaults;
        // A setting may change on any thread; the registry is the main thread's.
        QMetaObject::invokeMethod(&UnwrittenStores::shared(), [held, unwritten] {
            if (!unwritten) {
                UnwrittenStores::shared().release(held);
                return;
            }
            UnwrittenStores::shared().hold(held, LocalizedText::tr("Settings"),
                                           [held] { return held->writeUnwritten(); });
        });
    });
}

}  // namespace brimvale
