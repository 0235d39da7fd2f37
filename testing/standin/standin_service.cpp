#include "testing/standin/standin_service.h"

#include "core/error.h"
#include "testing/standin/standin_release.h"
#include "testing/standin/standin_state.h"
#include "testing/standin/standin_state_file.h"
#include "testing/standin/standin_support.h"

#include <QDateTime>
#include <QWebSocket>

#include <iostream>

namespace brimvale::testing {

using namespace standin;

StandInService::StandInService(StandInServer& server, Options options)
    : server_(server),
      options_(std::move(options)),
      accessLifetime_(options_.accessLifetime),
      state_(std::make_unique<StandInState>()) {
    origin_ = options_.origin.isEmpty() ? server_.origin() : options_.origin;
    if (!options_.stateFile.isEmpty()) {
        loadStandInState(*state_, options_.stateFile);
    }
    routeAll();
    routeReleaseFeed();
}

// The update feed: one release for the platform and architecture asked for, its package and the
// package's signature, all answered without a token as the real feed is.
void StandInService::routeReleaseFeed() {
    const QString version = options_.releaseVersion;
    serve(
        "GET", QStringLiteral("/v1/app-updates"),
        [this, version](const HttpRequest& request, const nlohmann::json&) {
            const QString platform = request.query.queryItemValue(QStringLiteral("platform"));
            const QString architecture = request.query.queryItemValue(QStringLiteral("arch"));
            if (platform != QStringLiteral("linux") || architecture.isEmpty()) {
                return ok({{"release", nullptr}});
            }
            const QByteArray package = StandInRelease::package(version);
            return ok({{"release",
                        {{"platform", "linux"},
                         {"latest_version", version.toStdString()},
                         {"download_url",
                          (server_.origin() + StandInRelease::packagePath(version, architecture)).toStdString()},
                         {"sha256", StandInRelease::sha256Hex(package).toStdString()},
                         {"release_notes", "A release of the stand-in service."}}}});
        },
        false);
    for (const QString& architecture : {QStringLiteral("x86_64"), QStringLiteral("arm64"), QStringLiteral("i386")}) {
        const QString path = StandInRelease::packagePath(version, architecture);
        const QByteArray package = StandInRelease::package(version);
        server_.route("GET", path, [package](const HttpRequest&) {
            HttpResponse reply;
            reply.headers.emplace_back("Content-Type", "application/octet-stream");
            reply.body = package;
            return reply;
        });
        server_.route("GET", path + QStringLiteral(".sig"), [package](const HttpRequest&) {
            HttpResponse reply;
            reply.headers.emplace_back("Content-Type", "text/plain");
            reply.body = StandInRelease::signatureFile(package);
            return reply;
        });
    }
}

StandInService::~StandInService() {
    // The server may outlive the service: requests still arriving find it gone.
    const std::scoped_lock lock(liveness_->mutex);
    liveness_->alive = false;
}

void StandInService::routeAll() {
    const auto bind = [this](auto member) {
        return [this, member](const HttpRequest& request, const nlohmann::json& body) {
            return (this->*member)(request, body);
        };
    };
    const auto bodyOnly = [this](auto member) {
        return
            [this, member](const HttpRequest&, const nlohmann::json& body) { return (this->*member)(body); };
    };
    const auto requestOnly = [this](auto member) {
        return [this, member](const HttpRequest& request, const nlohmann::json&) {
            return (this->*member)(request);
        };
    };

    serve("POST", QStringLiteral("/v1/auth/email/request"), bind(&StandInService::emailRequest), false);
    serve("POST", QStringLiteral("/v1/auth/email/verify"), bodyOnly(&StandInService::emailVerify), false);
    for (const QString& provider : {QStringLiteral("apple"), QStringLiteral("google")}) {
        const QString base = QStringLiteral("/v1/auth/") + provider;
        serve(
            "POST", base + QStringLiteral("/challenge"),
            [this, provider](const HttpRequest&, const nlohmann::json& body) {
                return providerChallenge(provider, body);
            },
            false);
        serve(
            "POST", base,
            [this, provider](const HttpRequest&, const nlohmann::json& body) {
                return providerNative(provider, body);
            },
            false);
        serve(
            "POST", base + QStringLiteral("/complete"),
            [this, provider](const HttpRequest&, const nlohmann::json& body) {
                return providerComplete(provider, body);
            },
            false);
    }
    serve("POST", QStringLiteral("/v1/auth/refresh"), bodyOnly(&StandInService::refresh), false);
    serve("POST", QStringLiteral("/v1/auth/logout"), requestOnly(&StandInService::logout), true);
    serve("GET", QStringLiteral("/v1/me"), requestOnly(&StandInService::me), true);
    serve("GET", QStringLiteral("/v1/devices"), requestOnly(&StandInService::deviceList), true);
    serve("POST", QStringLiteral("/v1/devices/challenge"), bind(&StandInService::deviceChallenge), true);
    serve("POST", QStringLiteral("/v1/devices/register"), bind(&StandInService::deviceRegister), true);
    serve("POST", QStringLiteral("/v1/devices/context"), bind(&StandInService::deviceContext), true);
    serve("POST", QStringLiteral("/v1/devices/heartbeat"), bind(&StandInService::heartbeat), true);
    serve("POST", QStringLiteral("/v1/devices/sign-out"), bind(&StandInService::deviceSignOut), true);
    serve("POST", QStringLiteral("/v1/devices/rename"), bind(&StandInService::deviceRename), true);
    serve("POST", QStringLiteral("/v1/feedback"), bind(&StandInService::feedbackUpload), true);
    serve("POST", QStringLiteral("/v1/remote/prepare"), bind(&StandInService::remotePrepare), true);
    serve("POST", QStringLiteral("/v1/remote/redeem"), bind(&StandInService::remoteRedeem), true);
    serve("POST", QStringLiteral("/v1/remote/renew"), bind(&StandInService::remoteRenew), true);
    serve("POST", QStringLiteral("/v1/signaling/ticket"), bind(&StandInService::signalingTicket), true);
    serve("POST", QStringLiteral("/v1/account/delete"), bind(&StandInService::deletionSubmit), false);
    serve("GET", QStringLiteral("/v1/tasks/pull"), requestOnly(&StandInService::tasksPull), true);
    serve("POST", QStringLiteral("/v1/tasks/push"), bind(&StandInService::tasksPush), true);
    serve("POST", QStringLiteral("/v1/tasks/import"), bind(&StandInService::tasksImport), true);
    serve("POST", QStringLiteral("/v1/account/deletion/status"), bodyOnly(&StandInService::deletionStatus),
          false);

    // Pages a browser opens: no environment header, no envelope.
    server_.route("GET", QStringLiteral("/v1/auth/turnstile"), guarded([this](const HttpRequest&) {
                      const std::scoped_lock lock(mutex_);
                      return turnstilePage();
                  }));
    server_.routeWebSocket(
        QStringLiteral("/v1/tasks/events"),
        {.admit = [this, liveness = liveness_](const HttpRequest& request) -> std::optional<HttpResponse> {
             const std::scoped_lock lock(liveness->mutex);
             if (!liveness->alive) {
                 return refuse(503, QStringLiteral("service_unavailable"));
             }
             return admitTaskEvents(request);
         },
         .accept =
             [this, liveness = liveness_](QWebSocket* socket, const HttpRequest& request) {
                 const std::scoped_lock lock(liveness->mutex);
                 if (!liveness->alive) {
                     socket->close();
                     return;
                 }
                 acceptTaskEvents(socket, request);
             }});
    server_.setFallback(guarded([this](const HttpRequest& request) {
        const std::scoped_lock lock(mutex_);
        if (request.path.startsWith(QStringLiteral("/v1/")) &&
            request.header("X-Brimvale-Environment") != options_.environmentName.toUtf8()) {
            return refuse(400, QStringLiteral("environment_mismatch"));
        }
        return refuse(404, QStringLiteral("not_found"));
    }));
}

StandInServer::Handler StandInService::guarded(StandInServer::Handler handler) {
    return [liveness = liveness_, handler = std::move(handler)](const HttpRequest& request) {
        const std::scoped_lock lock(liveness->mutex);
        if (!liveness->alive) {
            return refuse(503, QStringLiteral("service_unavailable"));
        }
        return handler(request);
    };
}

void StandInService::serve(const QByteArray& method, const QString& path, Handler handler, bool authorised) {
    server_.route(method, path,
                  guarded([this, handler = std::move(handler), authorised](const HttpRequest& request) {
                      return dispatch(request, handler, authorised);
                  }));
}

HttpResponse StandInService::dispatch(const HttpRequest& request, const Handler& handler, bool authorised) {
    const std::scoped_lock lock(mutex_);
    std::chrono::milliseconds delay{0};
    if (auto found = state_->faults.find(request.path);
        found != state_->faults.end() && !found->second.empty()) {
        const StandInState::Fault fault = found->second.front();
        found->second.pop_front();
        if (fault.cut) {
            HttpResponse cut;
            cut.cut = HttpResponse::Cut::BeforeReply;
            cut.delay = fault.delay;
            return cut;
        }
        if (fault.status != 0) {
            HttpResponse failure = refuse(fault.status, fault.code);
            failure.delay = fault.delay;
            return failure;
        }
        delay = fault.delay;
    }
    HttpResponse response = [&] {
        if (request.header("X-Brimvale-Environment") != options_.environmentName.toUtf8()) {
            return refuse(400, QStringLiteral("environment_mismatch"));
        }
        if (authorised && sessionOf(request) == nullptr) {
            return refuse(401, QStringLiteral("unauthorized"));
        }
        nlohmann::json body = nlohmann::json::object();
        if (request.method == "POST") {
            const std::optional<nlohmann::json> parsed = request.json();
            if (!parsed || !parsed->is_object()) {
                return refuse(400, QStringLiteral("invalid_request"));
            }
            body = *parsed;
        }
        return handler(request, body);
    }();
    response.delay = delay;
    if (!options_.stateFile.isEmpty() && request.method != "GET") {
        try {
            saveStandInState(*state_, options_.stateFile);
        } catch (const Error& error) {
            std::cerr << "standin: the state could not be kept: " << error.what() << std::endl;
        }
    }
    return response;
}

StandInLoginSession* StandInService::sessionOf(const HttpRequest& request) {
    const QByteArray authorization = request.header("Authorization");
    if (!authorization.startsWith("Bearer ")) {
        return nullptr;
    }
    const QString token = QString::fromUtf8(authorization.mid(7));
    for (auto& [id, session] : state_->sessions) {
        if (session.accessToken == token) {
            if (session.revoked || session.accessExpiresAt <= clock()) {
                return nullptr;
            }
            const auto user = state_->users.find(session.userId);
            return user == state_->users.end() || user->second.deleted ? nullptr : &session;
        }
    }
    return nullptr;
}

double StandInService::clock() const {
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0 + state_->clockOffset;
}

bool StandInService::isOnline(const Device& device) const {
    const auto override = state_->onlineOverrides.find(device.userId + QLatin1Char('/') + device.id);
    if (override != state_->onlineOverrides.end() && override->second.has_value()) {
        return *override->second;
    }
    return clock() - device.lastSeenAt <= static_cast<double>(options_.onlineWindow.count());
}

nlohmann::json StandInService::tokensJson(const StandInLoginSession& session) const {
    const StandInState::User& user = state_->users.at(session.userId);
    nlohmann::json userJson = {{"id", toJson(user.id)}};
    if (!user.email.isEmpty()) {
        userJson["email"] = toJson(user.email);
    }
    return {{"access_token", toJson(session.accessToken)},
            {"refresh_token", toJson(session.refreshToken)},
            {"expires_in", static_cast<double>(accessLifetime_.count())},
            {"refresh_expires_at", session.refreshExpiresAt},
            {"session_id", toJson(session.id)},
            {"user", userJson}};
}

StandInLoginSession& StandInService::startSession(const QString& userId) {
    StandInLoginSession session;
    session.id = QStringLiteral("ses_") + randomHex(12);
    session.userId = userId;
    session.accessToken = randomToken();
    session.accessExpiresAt = clock() + static_cast<double>(accessLifetime_.count());
    session.refreshToken = randomToken();
    session.refreshExpiresAt = clock() + static_cast<double>(options_.refreshLifetime.count());
    return state_->sessions[session.id] = session;
}

QString StandInService::userFor(const QString& email) {
    for (const auto& [id, user] : state_->users) {
        if (!user.deleted && !email.isEmpty() && user.email == email) {
            return id;
        }
    }
    StandInState::User user{QStringLiteral("usr_") + randomHex(8), email, false};
    state_->users[user.id] = user;
    return user.id;
}

void StandInService::endSession(StandInLoginSession& session) {
    session.revoked = true;
    if (session.deviceId.isEmpty()) {
        return;
    }
    // A device leaves the account's list once no login session of it is left.
    for (const auto& [id, other] : state_->sessions) {
        if (!other.revoked && other.userId == session.userId && other.deviceId == session.deviceId) {
            return;
        }
    }
    state_->devices[session.userId].erase(session.deviceId);
}

// ---- What it recorded ----

std::vector<StandInService::SentCode> StandInService::sentCodes() const {
    const std::scoped_lock lock(mutex_);
    return state_->sentCodes;
}

std::optional<QString> StandInService::lastCode(const QString& email) const {
    const std::scoped_lock lock(mutex_);
    for (auto sent = state_->sentCodes.rbegin(); sent != state_->sentCodes.rend(); ++sent) {
        if (sent->email == email) {
            return sent->code;
        }
    }
    return std::nullopt;
}

std::optional<QString> StandInService::userIdForEmail(const QString& email) const {
    const std::scoped_lock lock(mutex_);
    for (const auto& [id, user] : state_->users) {
        if (!user.deleted && user.email == email) {
            return id;
        }
    }
    return std::nullopt;
}

std::vector<StandInService::Device> StandInService::devices(const QString& userId) const {
    const std::scoped_lock lock(mutex_);
    std::vector<Device> result;
    const auto found = state_->devices.find(userId);
    if (found != state_->devices.end()) {
        for (const auto& [id, device] : found->second) {
            Device copy = device;
            copy.online = isOnline(device);
            result.push_back(copy);
        }
    }
    return result;
}

std::optional<StandInService::Device> StandInService::device(const QString& userId,
                                                             const QString& deviceId) const {
    for (const Device& candidate : devices(userId)) {
        if (candidate.id == deviceId) {
            return candidate;
        }
    }
    return std::nullopt;
}

QStringList StandInService::liveSessions(const QString& userId) const {
    const std::scoped_lock lock(mutex_);
    QStringList result;
    for (const auto& [id, session] : state_->sessions) {
        if (session.userId == userId && !session.revoked) {
            result.append(id);
        }
    }
    return result;
}

std::vector<StandInService::Feedback> StandInService::feedback() const {
    const std::scoped_lock lock(mutex_);
    return state_->feedback;
}

QStringList StandInService::refreshRequestIds() const {
    const std::scoped_lock lock(mutex_);
    return state_->refreshRequestIds;
}

// ---- Controls ----

void StandInService::failPath(const QString& path, int status, const QString& code, int times) {
    const std::scoped_lock lock(mutex_);
    for (int i = 0; i < times; ++i) {
        state_->faults[path].push_back({status, code, {}});
    }
}

void StandInService::cutPath(const QString& path, int times) {
    const std::scoped_lock lock(mutex_);
    for (int i = 0; i < times; ++i) {
        state_->faults[path].push_back({0, {}, {}, true});
    }
}

void StandInService::delayPath(const QString& path, std::chrono::milliseconds delay, int times) {
    const std::scoped_lock lock(mutex_);
    for (int i = 0; i < times; ++i) {
        state_->faults[path].push_back({0, {}, delay});
    }
}

void StandInService::advanceClock(std::chrono::seconds by) {
    const std::scoped_lock lock(mutex_);
    state_->clockOffset += static_cast<double>(by.count());
}

double StandInService::now() const {
    const std::scoped_lock lock(mutex_);
    return clock();
}

void StandInService::setAccessLifetime(std::chrono::seconds lifetime) {
    const std::scoped_lock lock(mutex_);
    accessLifetime_ = lifetime;
}

void StandInService::expireAccessTokens(const QString& sessionId) {
    const std::scoped_lock lock(mutex_);
    for (auto& [id, session] : state_->sessions) {
        if (sessionId.isEmpty() || id == sessionId) {
            session.accessExpiresAt = clock() - 1;
        }
    }
}

void StandInService::expireRefreshTokens(const QString& sessionId) {
    const std::scoped_lock lock(mutex_);
    for (auto& [id, session] : state_->sessions) {
        if (sessionId.isEmpty() || id == sessionId) {
            session.refreshExpiresAt = clock() - 1;
        }
    }
}

void StandInService::revokeSession(const QString& sessionId) {
    const std::scoped_lock lock(mutex_);
    if (const auto found = state_->sessions.find(sessionId); found != state_->sessions.end()) {
        endSession(found->second);
    }
}

void StandInService::revokeDevice(const QString& userId, const QString& deviceId) {
    const std::scoped_lock lock(mutex_);
    for (auto& [id, session] : state_->sessions) {
        if (session.userId == userId && session.deviceId == deviceId) {
            session.revoked = true;
        }
    }
    state_->devices[userId].erase(deviceId);
}

void StandInService::revokeRemoteSession(const QString& remoteSessionId) {
    const std::scoped_lock lock(mutex_);
    if (const auto found = state_->remoteSessions.find(remoteSessionId);
        found != state_->remoteSessions.end()) {
        found->second.revoked = true;
    }
}

void StandInService::setDeviceOnline(const QString& userId, const QString& deviceId,
                                     std::optional<bool> online) {
    const std::scoped_lock lock(mutex_);
    state_->onlineOverrides[userId + QLatin1Char('/') + deviceId] = online;
}

// ---- Acting as others ----

QString StandInService::issueVerificationToken() {
    const std::scoped_lock lock(mutex_);
    const QString token = randomToken();
    state_->verificationTokens.insert(token);
    return token;
}

QString StandInService::createUser(const QString& email) {
    const std::scoped_lock lock(mutex_);
    return userFor(email);
}

StandInService::Tokens StandInService::signIn(const QString& userId) {
    const std::scoped_lock lock(mutex_);
    const StandInLoginSession& session = startSession(userId);
    return {session.accessToken,
            session.refreshToken,
            session.id,
            session.userId,
            static_cast<double>(accessLifetime_.count()),
            session.refreshExpiresAt};
}

StandInService::Device StandInService::addDevice(const QString& sessionId, const QByteArray& rawPublicKey,
                                                 const QString& name, const QString& platform) {
    const std::scoped_lock lock(mutex_);
    StandInLoginSession& session = state_->sessions.at(sessionId);
    Device device;
    device.id = deviceIdOf(rawPublicKey);
    device.userId = session.userId;
    device.name = name;
    device.platform = platform;
    device.publicKey = rawPublicKey;
    device.lastSeenAt = clock();
    state_->devices[session.userId][device.id] = device;
    session.deviceId = device.id;
    device.online = isOnline(device);
    return device;
}

void StandInService::sendTaskEvent(const QString& userId, const QString& text) {
    std::vector<QPointer<QWebSocket>> sockets;
    {
        const std::scoped_lock lock(mutex_);
        const auto [begin, end] = state_->taskSockets.equal_range(userId);
        for (auto it = begin; it != end; ++it) {
            sockets.push_back(it->second.socket);
        }
    }
    for (const QPointer<QWebSocket>& socket : sockets) {
        if (socket) {
            QMetaObject::invokeMethod(socket, [socket, text] {
                if (socket) {
                    socket->sendTextMessage(text);
                }
            });
        }
    }
}

int StandInService::taskEventSocketCount(const QString& userId) const {
    const std::scoped_lock lock(mutex_);
    int count = 0;
    const auto [begin, end] = state_->taskSockets.equal_range(userId);
    for (auto it = begin; it != end; ++it) {
        count += it->second.socket ? 1 : 0;
    }
    return count;
}

bool StandInService::isValidSignalingTicket(const QString& ticket) const {
    const std::scoped_lock lock(mutex_);
    const auto found = state_->signalingTickets.find(ticket);
    return found != state_->signalingTickets.end() && found->second > clock();
}

}  // namespace brimvale::testing
