#pragma once

#include "testing/standin/standin_service.h"

#include <QPointer>
#include <QSet>
#include <QString>

#include <deque>
#include <cstdint>
#include <map>
#include <optional>

class QWebSocket;

namespace brimvale::testing {

struct StandInRefreshUse {
    QString requestId;
    nlohmann::json reply;  // the tokens the use produced, given again for the same request
    QString producedRefreshToken;
};

// One sign-in: its tokens, and the device registered under it.
struct StandInLoginSession {
    QString id;
    QString userId;
    QString accessToken;
    double accessExpiresAt = 0;
    QString refreshToken;
    double refreshExpiresAt = 0;
    std::map<QString, StandInRefreshUse> usedRefreshTokens;
    QString deviceId;  // once registered
    bool revoked = false;
};

// One account deletion, from its preview to its receipt.
struct StandInDeletion {
    StandInService::DeletionPreview preview;
    QString userId;
    std::optional<nlohmann::json> receipt;
    QString submittedRequestId;  // lower-case
};

// One account's tasks board at the service: every record with the sequence number of its last
// change, so a pull pages through the records changed after a cursor in sequence order.
struct StandInTaskBoard {
    struct Record {
        std::int64_t seq = 0;
        QString kind;
        QString id;
        std::int64_t version = 0;
        std::optional<nlohmann::json> data;  // none: deleted
    };
    std::int64_t lastSeq = 0;
    std::map<QString, Record> records;  // by "kind/id"
    bool resetRequested = false;        // the next pull answers reset_required
    int refusalsRequested = 0;          // the next operations are refused with refusalText
    QString refusalText;
};

// An open task-events socket and the login session that opened it.
struct StandInTaskSocket {
    QPointer<QWebSocket> socket;
    QString sessionId;
};

// The stand-in service's memory. Only StandInService uses it, always under its lock.
struct StandInState {
    struct User {
        QString id;
        QString email;
        bool deleted = false;
    };

    using LoginSession = StandInLoginSession;

    struct EmailChallenge {
        QString id;
        QString email;
        QString nonce;
        QString code;
        double expiresAt = 0;
        int failures = 0;
    };

    struct ProviderChallenge {
        QString id;
        QString provider;
        QString clientNonce;
        QString nonce;
        QString state;
        double expiresAt = 0;
        std::optional<StandInService::ProviderIdentity> identity;  // once the provider vouched
        QString ticket;
        QString identityToken;
        QString authorizationCode;
        bool used = false;
    };

    struct DeviceChallenge {
        QString id;
        QString sessionId;
        QByteArray publicKey;
        QString signingText;
        double expiresAt = 0;
        bool used = false;
    };

    struct RemoteSession {
        nlohmann::json permit;  // snake_case keys as sent
        QString ticket;
        bool ticketUsed = false;
        double ticketExpiresAt = 0;
        bool revoked = false;
    };

    using Deletion = StandInDeletion;

    struct Fault {
        int status = 0;
        QString code;
        std::chrono::milliseconds delay{0};
        bool cut = false;  // close the connection without a reply
    };

    double clockOffset = 0;
    std::map<QString, User> users;                                         // by id
    std::map<QString, LoginSession> sessions;                              // by id
    std::map<QString, std::map<QString, StandInService::Device>> devices;  // user id → device id →
    std::map<QString, EmailChallenge> emailChallenges;                     // by id
    std::map<QString, ProviderChallenge> providerChallenges;
    std::map<QString, DeviceChallenge> deviceChallenges;
    std::map<QString, RemoteSession> remoteSessions;         // by remote session id
    std::map<QString, double> signalingTickets;              // ticket → expiry
    std::map<QString, StandInService::SignalingIdentity> signalingTicketHolders;  // by ticket
    std::map<QString, Deletion> deletions;                   // by operation proof
    std::map<QString, std::optional<bool>> onlineOverrides;  // "<user>/<device>"
    QSet<QString> verificationTokens;
    std::vector<StandInService::SentCode> sentCodes;
    std::vector<StandInService::Feedback> feedback;
    QStringList refreshRequestIds;
    std::map<QString, std::deque<Fault>> faults;               // by path
    std::multimap<QString, StandInTaskSocket> taskSockets;  // by user id
    std::map<QString, StandInTaskBoard> taskBoards;          // by user id
};

}  // namespace brimvale::testing
