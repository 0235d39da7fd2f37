// The signed-in account: profile, devices and their registration, heartbeat, sign-out, rename and
// feedback.
#include "testing/standin/standin_service.h"
#include "testing/standin/standin_state.h"
#include "testing/standin/standin_support.h"

#include "platform/crypto/base64.h"
#include "platform/crypto/ed25519.h"

#include <QUuid>

namespace brimvale::testing {

using namespace standin;

namespace {

// Answers the signed-in client's calls about its own account. Each handler starts from the
// request's login session and looks things up under that session's user, so another account's
// device id is simply not found. Registration takes two calls: deviceChallenge stores a key with a
// text to sign, and deviceRegister checks the signature and ties the device to the session.
// deviceContext and heartbeat need that tie. The handlers dereference sessionOf without a null
// test, so they may run only once the request's session has been accepted.
constexpr double kDeviceChallengeLifetime = 300;
constexpr qsizetype kMaxFeedbackImageBytes = 3 * 1024 * 1024;
constexpr int kMaxFeedbackImages = 3;
constexpr qsizetype kMaxFeedbackScalars = 2000;

nlohmann::json userJson(const StandInState::User& user) {
    nlohmann::json json = {{"id", toJson(user.id)}};
    // Without an address the key is left out, not sent as an empty string.
    if (!user.email.isEmpty()) {
        json["email"] = toJson(user.email);
    }
    return json;
}

// Judges by the leading bytes alone. mid() returns a shorter array when data runs out, so short or
// empty input matches nothing and needs no length check.
bool isSupportedImage(const QByteArray& data) {
    const bool png = data.startsWith("\x89PNG\r\n\x1a\n");
    const bool jpeg = data.startsWith("\xff\xd8\xff");
    // Bytes 4 to 7 of a RIFF file hold its size, so the format name is read from offset 8.
    const bool webp = data.startsWith("RIFF") && data.mid(8, 4) == "WEBP";
    const QByteArray brand = data.mid(8, 4);
    // The box size fills the first four bytes, which puts "ftyp" at offset 4 and the major brand
    // at 8.
    const bool heic = data.mid(4, 4) == "ftyp" && (brand == "heic" || brand == "heix" || brand == "mif1" ||
                                                   brand == "msf1" || brand == "hevc");
    return png || jpeg || webp || heic;
}

}  // namespace

// The result depends on who asks: the same device is current for the session that registered it
// and not for a session on another device.
nlohmann::json StandInService::deviceJson(const Device& device, const StandInLoginSession& asking) const {
    nlohmann::json json = {{"id", toJson(device.id)},
                           {"name", toJson(device.name)},
                           {"platform", toJson(device.platform)},
                           {"last_seen_at", device.lastSeenAt},
                           {"is_current", device.id == asking.deviceId},
                           {"online", isOnline(device)},
                           {"public_key", toJson(Base64::encodeUrl(device.publicKey))},
                           {"auth_version", device.authVersion}};
    if (!device.hostServiceName.isEmpty()) {
        json["host_service_name"] = toJson(device.hostServiceName);
    }
    if (device.hostStatus) {
        json["host_status"] = toJson(*device.hostStatus);
    }
    return json;
}

HttpResponse StandInService::me(const HttpRequest& request) {
    const StandInLoginSession& session = *sessionOf(request);
    return ok({{"user", userJson(state_->users.at(session.userId))}});
}

HttpResponse StandInService::deviceList(const HttpRequest& request) {
    const StandInLoginSession& session = *sessionOf(request);
    // Starting from array() makes an account without devices answer [] instead of null.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [id, device] : state_->devices[session.userId]) {
        list.push_back(deviceJson(device, session));
    }
    return ok({{"devices", list}, {"user", userJson(state_->users.at(session.userId))}});
}

HttpResponse StandInService::deviceChallenge(const HttpRequest& request, const nlohmann::json& body) {
    const StandInLoginSession& session = *sessionOf(request);
    const std::optional<QByteArray> publicKey = decodeBase64Url(text(body, "public_key").value_or(QString()));
    // A missing key ends here as well, since an empty string cannot yield a key of the required
    // size.
    if (!publicKey || publicKey->size() != Ed25519::kKeySize) {
        return refuse(400, QStringLiteral("invalid_public_key"));
    }
    StandInState::DeviceChallenge challenge;
    challenge.id = newUuid();
    // The challenge remembers both session and key, so deviceRegister takes the key from here and
    // not from the second request.
    challenge.sessionId = session.id;
    challenge.publicKey = *publicKey;
    // Issued at 1000, a challenge can be used until just before 1300.
    challenge.expiresAt = clock() + kDeviceChallengeLifetime;
    // Six parts joined by line feeds. Environment, origin and session are among them, so a
    // signature made for one of these does not fit another, and the random last part makes each
    // text new. deviceRegister verifies against this stored copy, byte for byte.
    challenge.signingText = QStringList{QString::fromLatin1(kDeviceHeader),
                                        options_.environmentName,
                                        origin_,
                                        session.id,
                                        challenge.id,
                                        randomToken()}
                                .join(QLatin1Char('\n'));
    state_->deviceChallenges[challenge.id] = challenge;
    return ok({{"challenge_id", toJson(challenge.id)},
               {"device_id", toJson(deviceIdOf(*publicKey))},
               {"signing_text", toJson(challenge.signingText)}});
}

// Every check comes before the first change, so a refusal leaves the challenge unused: a client
// refused for its name can correct it and send the same challenge again until it expires.
HttpResponse StandInService::deviceRegister(const HttpRequest& request, const nlohmann::json& body) {
    StandInLoginSession& session = *sessionOf(request);
    const auto found = state_->deviceChallenges.find(text(body, "challenge_id").value_or(QString()));
    if (found == state_->deviceChallenges.end() || found->second.used ||
        found->second.sessionId != session.id || found->second.expiresAt <= clock()) {
        return refuse(400, QStringLiteral("invalid_challenge"));
    }
    StandInState::DeviceChallenge& challenge = found->second;
    const std::optional<QByteArray> signature = decodeBase64Url(text(body, "signature").value_or(QString()));
    if (!signature || !Ed25519::verify(challenge.publicKey, *signature, challenge.signingText.toUtf8())) {
        return refuse(401, QStringLiteral("invalid_signature"));
    }
    const std::optional<QString> name = normalizedDeviceName(text(body, "name").value_or(QString()));
    if (!name) {
        return refuse(400, QStringLiteral("invalid_device_name"));
    }
    const QString platform = text(body, "platform").value_or(QString());
    if (platform.isEmpty()) {
        return refuse(400, QStringLiteral("invalid_request"));
    }
    challenge.used = true;
    const QString deviceId = deviceIdOf(challenge.publicKey);
    // Registering the same key again for this user finds the existing entry, which keeps its host
    // service and context values while name, platform and last-seen time are renewed.
    Device& device = state_->devices[session.userId][deviceId];
    device.id = deviceId;
    device.userId = session.userId;
    device.name = *name;
    device.platform = platform;
    device.publicKey = challenge.publicKey;
    device.lastSeenAt = clock();
    // From here on deviceContext and heartbeat can find the device, and listings mark it as
    // current for this session.
    session.deviceId = deviceId;
    return ok();
}

// The device of the asking login session, when it has registered one that is still listed.
static StandInService::Device* registeredDevice(StandInState& state, const StandInLoginSession& session) {
    if (session.deviceId.isEmpty()) {
        return nullptr;
    }
    // The session's id alone does not prove that the device is still listed, so the map decides.
    // The returned pointer is good only while that entry exists.
    auto& devices = state.devices[session.userId];
    const auto found = devices.find(session.deviceId);
    return found == devices.end() ? nullptr : &found->second;
}

HttpResponse StandInService::deviceContext(const HttpRequest& request, const nlohmann::json& body) {
    const StandInLoginSession& session = *sessionOf(request);
    Device* device = registeredDevice(*state_, session);
    if (device == nullptr) {
        return refuse(404, QStringLiteral("device_not_found"));
    }
    const QString declared = text(body, "declared_platform").value_or(QString());
    const QString capabilities = text(body, "capabilities").value_or(QString());
    // Rebuilt from the values in the request and the service's own environment, origin and session
    // id, so a value altered after signing fails verification. Absent fields count as empty
    // strings in the payload too.
    const QByteArray payload = remotePayload(options_.environmentName, origin_, session.id,
                                             QStringLiteral("context"), {declared, capabilities});
    const std::optional<QByteArray> signature = decodeBase64Url(text(body, "signature").value_or(QString()));
    if (!signature || !Ed25519::verify(device->publicKey, *signature, payload)) {
        return refuse(401, QStringLiteral("invalid_signature"));
    }
    device->declaredPlatform = declared;
    device->capabilities = capabilities;
    return ok();
}

HttpResponse StandInService::heartbeat(const HttpRequest& request, const nlohmann::json& body) {
    const StandInLoginSession& session = *sessionOf(request);
    Device* device = registeredDevice(*state_, session);
    if (device == nullptr) {
        return refuse(404, QStringLiteral("device_not_found"));
    }
    const std::optional<QString> name = text(body, "host_service_name");
    // The name must be present but may be empty, in which case deviceJson leaves it out.
    if (!name) {
        return refuse(400, QStringLiteral("invalid_request"));
    }
    device->hostServiceName = *name;
    // Assigned even when absent, so a heartbeat without a status clears the one reported earlier.
    device->hostStatus = text(body, "host_status");
    device->lastSeenAt = clock();
    return ok();
}

// Works for any device of the account, including the asking one, whose own session is then revoked
// along with the others on that device.
HttpResponse StandInService::deviceSignOut(const HttpRequest& request, const nlohmann::json& body) {
    const StandInLoginSession& session = *sessionOf(request);
    const QString deviceId = text(body, "device_id").value_or(QString());
    auto& devices = state_->devices[session.userId];
    if (!devices.contains(deviceId)) {
        return refuse(404, QStringLiteral("device_not_found"));
    }
    for (auto& [id, other] : state_->sessions) {
        // Device ids derive from the key alone, so the user is compared too; otherwise the same
        // key under another account would lose its sessions.
        if (other.userId == session.userId && other.deviceId == deviceId) {
            other.revoked = true;
        }
    }
    devices.erase(deviceId);
    return ok();
}

HttpResponse StandInService::deviceRename(const HttpRequest& request, const nlohmann::json& body) {
    const StandInLoginSession& session = *sessionOf(request);
    auto& devices = state_->devices[session.userId];
    const auto found = devices.find(text(body, "device_id").value_or(QString()));
    if (found == devices.end()) {
        return refuse(404, QStringLiteral("device_not_found"));
    }
    // Names pass the same normalisation as at registration, and a refused one leaves the old name
    // in place.
    const std::optional<QString> name = normalizedDeviceName(text(body, "name").value_or(QString()));
    if (!name) {
        return refuse(400, QStringLiteral("invalid_device_name"));
    }
    found->second.name = *name;
    return ok();
}

HttpResponse StandInService::feedbackUpload(const HttpRequest& request, const nlohmann::json& body) {
    const StandInLoginSession& session = *sessionOf(request);
    const QString submissionId = text(body, "submission_id").value_or(QString());
    const std::optional<QString> message = text(body, "message");
    // QUuid also parses the form in braces, so the length of 36 admits only the plain one: 32
    // digits and 4 hyphens. The message is measured in code points, so an emoji stored as two
    // UTF-16 units counts once.
    if (QUuid::fromString(submissionId).isNull() || submissionId.size() != 36 || !message ||
        message->toUcs4().size() > kMaxFeedbackScalars || !body.contains("images") ||
        !body["images"].is_array()) {
        return refuse(400, QStringLiteral("invalid_request"));
    }
    QStringList images;
    // One bad image refuses the whole submission; nothing is stored until all have passed.
    for (const nlohmann::json& image : body["images"]) {
        const std::optional<QByteArray> bytes =
            image.is_string() ? decodeBase64Url(QString::fromStdString(image.get<std::string>()))
                              : std::nullopt;
        // The limit applies to the decoded bytes: exactly 3145728 still passes.
        if (!bytes || bytes->size() > kMaxFeedbackImageBytes || !isSupportedImage(*bytes)) {
            return refuse(400, QStringLiteral("invalid_feedback_image"));
        }
        images.append(QString::fromStdString(image.get<std::string>()));
    }
    // A blank message is fine with at least one image. The count is tested after the loop, so four
    // images with a broken one among them are answered "invalid_feedback_image".
    if (images.size() > kMaxFeedbackImages || (message->trimmed().isEmpty() && images.isEmpty())) {
        return refuse(400, QStringLiteral("invalid_request"));
    }
    // One submission id is one submission, however often it arrives.
    for (const Feedback& earlier : state_->feedback) {
        // A repeat is answered as a success and the first content stays, even if the message
        // differs. Ids are compared per user, so two accounts may use the same one.
        if (earlier.userId == session.userId &&
            earlier.submissionId.compare(submissionId, Qt::CaseInsensitive) == 0) {
            return ok({{"submitted", true}});
        }
    }
    state_->feedback.push_back(
        {session.userId, submissionId, text(body, "platform").value_or(QString()), *message, images});
    return ok({{"submitted", true}});
}

}  // namespace brimvale::testing
