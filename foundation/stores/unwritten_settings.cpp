#include "foundation/stores/unwritten_settings.h"

#include "core/user_defaults.h"
#include "foundation/stores/unwritten_stores.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace brimvale {

void askAboutUnwrittenSettings() {
    UserDefaults::watchUnwritten([](UserDefaults& defaults, bool unwritten) {
        if (QCoreApplication::instance() == nullptr) {
            return;  // the standard settings going at the process's end, after the quit asked
        }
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
