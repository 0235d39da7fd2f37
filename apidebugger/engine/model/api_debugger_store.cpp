/*
 * Turns one owner's debugger library into a JSON file and back, with the masked secrets held apart
 * in a vault record. save moves token, password and API key value out of a copy of the library
 * into an object keyed by request id, stores that object in the vault, then writes the stripped
 * copy to disk. load parses the file, sets a damaged one aside, and fills empty secret fields by
 * the same ids. Vault trouble becomes a notice for the caller, while a file that cannot be written
 * throws.
 */
#include "apidebugger/engine/model/api_debugger_store.h"

#include "core/atomic_file.h"
#include "core/data_folder.h"
#include "core/file_error.h"
#include "core/json.h"
#include "core/json_error.h"
#include "core/json_reader.h"
#include "platform/crypto/sha256.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brimvale {

namespace {

// The limit load hands to readFile: 2^31 is 2,147,483,648 bytes. The cast comes before the shift
// because a 32-bit int cannot hold that result.
constexpr qint64 kMaxLibraryBytes = qint64(1) << 31;

// English keys of the tables: the page says them in the app's language.
QString secretsNoticeText(bool reading) {
    return QString::fromUtf8(
        reading
            ? QT_TRANSLATE_NOOP(
                  "Localizable",
                  "Saved passwords, tokens and API keys could not be read from the credential vault.")
            : QT_TRANSLATE_NOOP("Localizable",
                                "Saved passwords, tokens and API keys could not be stored in the credential "
                                "vault, so they were not saved."));
}

struct RequestSecrets {
    QString token;
    QString password;
    QString apiKeyValue;

    bool isEmpty() const { return token.isEmpty() && password.isEmpty() && apiKeyValue.isEmpty(); }
};

template <typename T>
nlohmann::json arrayOf(const std::vector<T>& items) {
    // Starting from an explicit array makes an empty list come out as [], where a
    // default-constructed json would be null.
    nlohmann::json array = nlohmann::json::array();
    for (const T& item : items) {
        array.push_back(item);
    }
    return array;
}

// Forward slashes only occur inside strings in JSON text, so escaping every one is safe.
QByteArray libraryText(const nlohmann::json& json) {
    return json::dump(json).replace("/", "\\/");
}

}  // namespace

// Gives a copy. An id that matches none of the environments counts as no active environment, not
// as an error.
std::optional<ApiEnvironment> ApiDebuggerLibrary::activeEnvironment() const {
    if (!activeEnvironmentID) {
        return std::nullopt;
    }
    for (const ApiEnvironment& environment : environments) {
        if (environment.id == *activeEnvironmentID) {
            return environment;
        }
    }
    return std::nullopt;
}

void to_json(nlohmann::json& json, const ApiDebuggerLibrary& library) {
    json = nlohmann::json{{"version", library.version},
                          {"requests", arrayOf(library.requests)},
                          {"environments", arrayOf(library.environments)},
                          {"history", arrayOf(library.history)}};
    if (library.activeEnvironmentID) {
        json["activeEnvironmentID"] = apiUuidText(*library.activeEnvironmentID);
    }
}

// Absent members fall back to defaults, so {} reads as an empty library of version 1. A bad value,
// such as an activeEnvironmentID of "nope", throws, and load then treats the whole file as
// damaged. The reset clears whatever the target held before.
void from_json(const nlohmann::json& json, ApiDebuggerLibrary& library) {
    json::requireObject(json, "");
    library = ApiDebuggerLibrary{};
    library.version = json::optional<qint64>(json, "version").value_or(1);
    library.requests = json::optional<std::vector<ApiRequest>>(json, "requests").value_or(std::vector<ApiRequest>{});
    library.environments =
        json::optional<std::vector<ApiEnvironment>>(json, "environments").value_or(std::vector<ApiEnvironment>{});
    if (const nlohmann::json* active = json::optionalMember(json, "activeEnvironmentID")) {
        library.activeEnvironmentID = readApiUuid(*active, "activeEnvironmentID");
    }
    library.history =
        json::optional<std::vector<ApiHistoryEntry>>(json, "history").value_or(std::vector<ApiHistoryEntry>{});
}

// The same stem names the file and the vault record, so changing it would cut an owner off from
// both. Hex digits keep the characters of the owner text out of the path.
QString apiLibraryFileStem(const QString& owner) {
    return QString::fromLatin1(Sha256::hash(owner.toUtf8()).left(12).toHex());
}

QString ApiDebuggerStore::secretRecordName(const QString& owner) {
    return QStringLiteral("api-debugger-secrets-v1-") + apiLibraryFileStem(owner);
}

ApiDebuggerStore::ApiDebuggerStore(const QString& baseFolder, const QString& owner,
                                   std::shared_ptr<SecureDataStore> secrets)
    : path_(QDir(baseFolder).filePath(QStringLiteral("APIDebugger/") + apiLibraryFileStem(owner) +
                                      QStringLiteral(".json"))),
      secrets_(std::move(secrets)) {}

ApiDebuggerStore::Loaded ApiDebuggerStore::load() const {
    Loaded loaded;
    const std::optional<QByteArray> data = readFile(path_, kMaxLibraryBytes);
    if (!data) {
        return loaded;
    }
    try {
        loaded.library = json::parse(*data).get<ApiDebuggerLibrary>();
    } catch (const json::JsonError&) {
        // "<24 hex digits>.corrupt-<8 characters of a new UUID>.json"; throws when it cannot move.
        loaded.movedTo = setAsideDamaged(path_, 8);
        return loaded;
    }
    if (!secrets_) {
        return loaded;
    }
    try {
        const std::optional<QByteArray> record = secrets_->read();
        if (!record) {
            return loaded;
        }
        const nlohmann::json stored = json::parse(*record);
        for (ApiRequest& request : loaded.library.requests) {
            // Ids link the file to the record; a request without an entry there keeps the fields
            // the file gave it.
            const auto found = stored.find(apiUuidText(request.id).toStdString());
            if (found == stored.end() || !found->is_object()) {
                continue;
            }
            // A file written before secrets moved to the vault still holds them; those win.
            const auto fill = [&](QString& field, const char* key) {
                if (field.isEmpty() && found->contains(key) && (*found)[key].is_string()) {
                    field = QString::fromStdString((*found)[key].get<std::string>());
                }
            };
            fill(request.auth.token, "token");
            fill(request.auth.password, "password");
            fill(request.auth.apiKeyValue, "apiKeyValue");
        }
    } catch (const std::exception&) {
        // A locked vault or an unparsable record does not cost the library, which is still
        // returned, now with the notice.
        loaded.secretsNotice = secretsNoticeText(true);
    }
    return loaded;
}

std::optional<QString> ApiDebuggerStore::save(const ApiDebuggerLibrary& library) const {
    // The secrets are cleared in a copy, so the caller's library keeps them.
    ApiDebuggerLibrary withoutSecrets = library;
    nlohmann::json stored = nlohmann::json::object();
    for (ApiRequest& request : withoutSecrets.requests) {
        const RequestSecrets secrets{request.auth.token, request.auth.password, request.auth.apiKeyValue};
        request.auth.token.clear();
        request.auth.password.clear();
        request.auth.apiKeyValue.clear();
        if (!secrets.isEmpty()) {
            stored[apiUuidText(request.id).toStdString()] = {
                {"token", secrets.token}, {"password", secrets.password}, {"apiKeyValue", secrets.apiKeyValue}};
        }
    }
    std::optional<QString> notice;
    if (secrets_) {
        try {
            // With no secrets left the record is removed, so values cleared since the last save do
            // not linger in the vault.
            if (stored.empty()) {
                secrets_->remove();
            } else {
                secrets_->write(json::dump(stored));
            }
        } catch (const std::exception&) {
            notice = secretsNoticeText(false);
        }
    } else if (!stored.empty()) {
        // Without a vault, a notice is due just when there was a secret to keep.
        notice = secretsNoticeText(false);
    }
    // The text is built before the disk is touched, so a failing dump leaves the old file as it
    // was. The folder must exist before the atomic write.
    const QByteArray text = libraryText(withoutSecrets);
    ensureFolder(QFileInfo(path_).path(), kPrivateFolderMode);
    AtomicFile::write(path_, text, AtomicFile::kOwnerOnly);
    return notice;
}

}  // namespace brimvale
