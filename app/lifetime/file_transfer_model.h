#pragma once

#include <QObject>

namespace brimvale {

// The file transfer of one side of a connection. The shell only hands it to the file-transfer
// page; everything else about it belongs to the file-transfer subsystem.
class FileTransferModel : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
};

}  // namespace brimvale
