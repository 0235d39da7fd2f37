#pragma once

#include "canvas/canvas_tool_host.h"
#include "canvas/canvas_tool_kind.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace brimvale {

// The one owner of the web tool pages: at most one host per kind, made on first use and kept for
// the process, so a tool's page keeps its state while another is shown. It also does what
// concerns all tools at once: moving them to a new storage folder and asking them to save before
// the application quits. Main thread.
class CanvasTools : public QObject {
    Q_OBJECT

public:
    using HostFactory = std::function<CanvasToolHost*(CanvasToolKind kind, QObject* parent)>;
    // A page that could not finish saving, and why, as the page or the time-out said it.
    struct UnsavedEditor {
        CanvasToolKind kind;
        QString reason;
        friend bool operator==(const UnsavedEditor&, const UnsavedEditor&) = default;
    };
    // Asked when some pages could not finish saving: those pages in the tools' order. True when
    // the user chose to quit anyway.
    using QuitConfirmation = std::function<bool(const std::vector<UnsavedEditor>&)>;
    // The utilities settings' storage folder: read it, and store a new one (which makes its
    // folders; throws when it cannot).
    struct StorageSettings {
        std::function<QString()> root;
        std::function<void(const QString&)> setRoot;
    };

    static constexpr std::chrono::seconds kFolderChangeTimeout{30};

    // The application's registry; the application defines it.
    static CanvasTools& shared();

    explicit CanvasTools(HostFactory makeHost = {}, QObject* parent = nullptr);
    ~CanvasTools() override;

    // The hosts made so far, by kind. Not empty: quitting has to wait for them.
    virtual std::map<CanvasToolKind, CanvasToolHost*> hosts() const;
    // The host of `kind`, made and kept when there is none yet.
    virtual CanvasToolHost& host(CanvasToolKind kind);
    // The process ends: every tool's page goes while the web engine still runs.
    void releasePages();
    // Asks every page to save within `timeout`, all at once; true when all did, or when the user
    // chose to quit without saving. Otherwise every page is back to editing.
    virtual QCoro::Task<bool> prepareToQuit(std::chrono::milliseconds timeout);
    // The question prepareToQuit asks; the application hands its own in at launch.
    virtual void setQuitConfirmation(QuitConfirmation confirmation) {
        confirmation_ = std::move(confirmation);
    }

    // Moves the tools of the current storage folder to `root`, after every change asked for
    // earlier. A page that does not finish its work within 30 seconds, or settings that refuse
    // the folder, fail the change; the pages then take input again and keep their folder.
    QCoro::Task<> changeStorageRoot(QString root, StorageSettings settings);

private:
    struct FolderChange;
    QCoro::Task<> applyStorageRoot(QString root, StorageSettings settings);

    HostFactory makeHost_;
    std::map<CanvasToolKind, CanvasToolHost*> hosts_;
    QuitConfirmation confirmation_;
    std::shared_ptr<FolderChange> folderChange_;
};

}  // namespace brimvale
