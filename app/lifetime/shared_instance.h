#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <type_traits>

namespace brimvale {

// Makes the one process-wide instance behind a `shared()` accessor. The instance is never
// deleted: services outlive every window and may be reached while the application object is
// already gone. A first call from another thread still leaves the object on the main thread,
// where its signals and properties belong.
template <typename T>
T* makeSharedInstance() {
    auto* instance = new T;
    if constexpr (std::is_base_of_v<QObject, T>) {
        const auto* application = QCoreApplication::instance();
        if (application != nullptr && instance->thread() != application->thread()) {
            instance->moveToThread(application->thread());
        }
    }
    return instance;
}

}  // namespace brimvale
