/*
 * Keeps one null tool host per canvas kind, made when that kind is first asked for.
 */
#include "app/lifetime/mac_canvas_tools.h"

#include "app/lifetime/shared_instance.h"

namespace brimvale {

MacCanvasTools& MacCanvasTools::shared() {
    static MacCanvasTools* const instance = makeSharedInstance<NullMacCanvasTools>();
    return *instance;
}

MacCanvasToolHost& NullMacCanvasTools::host(CanvasToolKind kind) {
    // Held by reference so the new host lands in hosts_ and later calls return it.
    auto& host = hosts_[kind];
    if (host == nullptr) {
        host = new NullMacCanvasToolHost(this);
    }
    return *host;
}

QCoro::Task<bool> NullMacCanvasTools::prepareForQuit(std::chrono::milliseconds) {
    co_return true;
}

}  // namespace brimvale
