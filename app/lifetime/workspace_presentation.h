#pragma once

#include <QObject>

namespace brimvale {

// How the remote app streams are laid out (order, detached windows, selection). The app makes one
// and gives it to every remote-session window; the remote session screens fill it in.
class WorkspacePresentation : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
};

}  // namespace brimvale
