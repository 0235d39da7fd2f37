#include "app/lifetime/canvas_tools.h"

#include "app/lifetime/shared_instance.h"

namespace brimvale {

CanvasTools& CanvasTools::shared() {
    static CanvasTools* const instance = makeSharedInstance<NullMacCanvasTools>();
    return *instance;
}

CanvasToolHost& NullMacCanvasTools::host(CanvasToolKind kind) {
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
