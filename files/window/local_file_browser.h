#pragma once

#include "files/receiving_folders.h"
#include "files/shared_folders.h"
#include "platform/dispatch/serial_queue.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

// This device's side of the file window: the shared folder shown, listed on a serial queue off
// the main thread. Lives on the main thread, owned by its FileTransferModel. Each browse() is one
// request; only the latest request's result or failure is applied, so a slow listing of a folder
// the user has already left never replaces a newer one.
class LocalFileBrowser : public QObject {
    Q_OBJECT

public:
    // Reads one folder; runs on the browser's queue. Throws the engine's errors.
    using Lister = std::function<std::vector<RemoteFileEntry>(const QString& path, const SharedRoots& roots)>;

    LocalFileBrowser(SharedRoots roots, QString path, std::shared_ptr<FileReceivingFolders> receivingFolders,
                     QObject* parent = nullptr);
    ~LocalFileBrowser() override;

    const QString& path() const { return path_; }
    const std::vector<RemoteFileEntry>& entries() const { return entries_; }
    bool loading() const { return loading_; }
    const std::optional<QString>& error() const { return error_; }
    const SharedRoots& baseRoots() const { return baseRoots_; }

    // Lists `path`, or the current folder again when none is given; returns at once.
    void browse(std::optional<QString> path = std::nullopt);

    // Tests slow the reading down with a lister of their own.
    void setLister(Lister lister) { lister_ = std::move(lister); }

    // Called with the new path after each successful listing.
    std::function<void(const QString&)> onBrowse;

Q_SIGNALS:
    // Any of path, entries, loading or error changed.
    void changed();

private:
    struct Outcome;
    void apply(const QUuid& request, const QString& target, const Outcome& outcome);

    SharedRoots baseRoots_;
    std::shared_ptr<FileReceivingFolders> receivingFolders_;
    QString path_;
    std::vector<RemoteFileEntry> entries_;
    bool loading_ = false;
    std::optional<QString> error_;
    QUuid requestID_ = QUuid::createUuid();
    Lister lister_;
    SerialQueue queue_{QStringLiteral("Brimvale.files.window.local")};
    // Tells queued listings whether the browser still exists when they finish.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace brimvale
