#pragma once

#include "foundation/localization/localized_text.h"

#include "apidebugger/engine/grpc/process_runner.h"
#include "apidebugger/engine/http/http_executor.h"
#include "apidebugger/engine/model/api_debugger_store.h"
#include "apidebugger/engine/session/request_session.h"
#include "foundation/secure_storage/secure_data_store.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

class AccountSession;

// The one model behind the debugger workspace of a main window: the signed-in account's library
// (saved requests, environments, history), the open tabs and the selected one, and a storage
// notice. Edits of saved tabs reach the library at once and the file 350 ms after the last
// change. Main thread only.
class ApiDebuggerModel : public QObject {
    Q_OBJECT

public:
    static constexpr int kHistoryLimit = 100;

    struct Options {
        QString root;  // the folder handed to the store ("<data folder>/Utilities")
        ApiSessionConfiguration configuration;
        ApiGrpcurlLocator locator;
        // The owner's secret record; null keeps no secrets.
        std::function<std::shared_ptr<SecureDataStore>(const QString& owner)> secrets;
        std::chrono::milliseconds saveDelay{350};
    };

    // The owner, when given, wins over the account for the first load; later account changes
    // follow the account alone.
    ApiDebuggerModel(AccountSession* account, std::optional<QString> owner, Options options,
                     QObject* parent = nullptr);
    // Flushes a pending write, so nothing typed within the delay is lost.
    ~ApiDebuggerModel() override;

    const ApiDebuggerLibrary& library() const { return library_; }
    const std::vector<ApiRequestSession*>& sessions() const { return sessions_; }
    const std::optional<QUuid>& selectedSessionID() const { return selectedSessionID_; }
    // In the app language of the moment it is read.
    std::optional<QString> storageNotice() const {
        return storageNotice_ ? std::optional(storageNotice_->text()) : std::nullopt;
    }
    // The damaged library the notice names, set aside at load: the only place of what it held.
    const std::optional<QString>& storageCopy() const { return storageCopy_; }
    const std::optional<QString>& owner() const { return owner_; }
    bool hasStore() const { return store_.has_value(); }
    bool hasPendingSave() const { return saveTimer_.isActive(); }
    // The last write failed: the library holds changes that are only in memory. They are written
    // again every few seconds, at the next change and at the quit, which asks while they stay.
    bool hasUnwrittenChanges() const { return unwritten_; }

    ApiRequestSession* selectedTab() const;
    bool isSaved(const QUuid& requestID) const;
    // Saved, and on disk as it is now: false while a failed write keeps it in memory only.
    bool isWritten(const QUuid& requestID) const;
    void selectTab(const QUuid& sessionID);
    void openTab(const ApiRequest& request);
    void openSavedRequest(const QUuid& requestID);
    void openHistoryEntry(const QUuid& entryID);
    void closeTab(ApiRequestSession* tab);
    void saveRequest(ApiRequestSession* tab, const QString& name);
    void renameRequest(const QUuid& requestID, const QString& name);
    void duplicateRequest(const QUuid& requestID);
    void deleteRequest(const QUuid& requestID);
    void deleteHistoryEntry(const QUuid& entryID);
    void clearHistory();
    void selectEnvironment(const std::optional<QUuid>& environmentID);
    ApiEnvironment addEnvironment(const QString& name);
    void updateEnvironment(const ApiEnvironment& environment);
    void deleteEnvironment(const QUuid& environmentID);
    void refreshUnresolvedVariables();
    void dismissStorageNotice();

    void scheduleSave();
    void saveNow();
    void loadLibrary(const std::optional<QString>& owner);
    // On quit: writes a pending change at once and stops every tab (they stay open).
    void prepareForTermination();

Q_SIGNALS:
    void libraryChanged();
    void sessionsChanged();
    void selectionChanged();
    void storageNoticeChanged();

private:
    void syncSavedRequest(const ApiRequest& request);
    void recordHistory(const ApiHistoryEntry& entry);
    void accountChanged();
    void flushPendingSave();
    // Writes the library; true once it is on disk.
    bool write();
    void setUnwritten(bool unwritten);
    void setStorageNotice(std::optional<LocalizedText> notice);
    std::optional<QString> ownerOfAccount() const;

    QPointer<AccountSession> account_;
    Options options_;
    ApiDebuggerLibrary library_;
    std::vector<ApiRequestSession*> sessions_;
    std::optional<QUuid> selectedSessionID_;
    std::optional<LocalizedText> storageNotice_;
    std::optional<QString> storageCopy_;
    std::optional<QString> owner_;
    std::optional<ApiDebuggerStore> store_;
    // The library as the store last read or wrote it, which the unsaved marks compare with.
    ApiDebuggerLibrary written_;
    bool unwritten_ = false;
    QTimer saveTimer_;
};

}  // namespace brimvale
