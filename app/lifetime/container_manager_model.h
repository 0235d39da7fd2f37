#pragma once

#include <QObject>

namespace brimvale {

// The container manager's model, handed to the main window's container page.
class ContainerManagerModel : public QObject {
    Q_OBJECT

public:
    static ContainerManagerModel& shared();

    using QObject::QObject;
};

}  // namespace brimvale
