#pragma once

#include "apidebugger/engine/model/api_history.h"
#include "apidebugger/engine/model/api_request.h"
#include "foundation/secure_storage/secure_data_store.h"

#include <QString>
#include <QUuid>

#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace brimvale {

// Everything the debugger keeps for one owner.
struct ApiDebuggerLibrary {
    qint64 version = 1;
    std::vector<ApiRequest> requests;
    std::vector<ApiEnvironment> environments;
    std::optional<QUuid> activeEnvironmentID;
    std::vector<ApiHistoryEntry> history;

    std::optional<ApiEnvironment> activeEnvironment() const;
    bool operator==(const ApiDebuggerLibrary& other) const = default;
};

void to_json(nlohmann::json& json, const ApiDebuggerLibrary& library);
void from_json(const nlohmann::json& json, ApiDebuggerLibrary& library);

// The library file of one owner: "<base>/APIDebugger/<24 hex digits>.json", owner-only (0600 in a
// 0700 folder), written whole and atomically. The secrets the screens mask (bearer tokens,
// passwords, API key values of saved requests) are kept in one secret record per owner, never in
// the file. Blocking; used from the main thread.
class ApiDebuggerStore {
public:
    struct Loaded {
        ApiDebuggerLibrary library;
        std::optional<QString> movedTo;       // where a damaged file was set aside
        std::optional<QString> secretsNotice; // the secrets could not be read back
    };

    // `secrets` holds this owner's record (for the app: a credential-vault record, see
    // secretRecordName); may be null, then secrets are simply not kept.
    ApiDebuggerStore(const QString& baseFolder, const QString& owner, std::shared_ptr<SecureDataStore> secrets);

    const QString& path() const { return path_; }
    // The name of the owner's secret record in the credential vault.
    static QString secretRecordName(const QString& owner);

    // Throws FileError when the file cannot be read or a damaged file cannot be moved aside.
    Loaded load() const;
    // Throws FileError or JsonError. Returns a notice when the secrets could not be stored: the
    // file is then written without them all the same.
    std::optional<QString> save(const ApiDebuggerLibrary& library) const;

private:
    QString path_;
    std::shared_ptr<SecureDataStore> secrets_;
};

// The owner-only file name: the first 12 bytes of the SHA-256 of the owner's UTF-8, in hex.
QString apiLibraryFileStem(const QString& owner);

}  // namespace brimvale
