#pragma once

#include "core/cancellation_token.h"
#include "core/error.h"
#include "translation/translation_pairs.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <chrono>
#include <map>
#include <optional>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace brimvale {

// The session every translation request goes through: the network manager (the caller's, on the
// caller's thread; no cache and no cookie jar are used), where the service is, whom to trust,
// and the limits of one request.
struct TranslationSession {
    QPointer<QNetworkAccessManager> manager;
    // Scheme and authority of the service; empty when this build knows no service, and then
    // nothing is sent and every translation fails as unavailable.
    QUrl origin;
    // Certificate authorities trusted for the service, besides none: the system's when empty.
    QList<QSslCertificate> authorities;
    // Without a byte moving for this long the transfer ends.
    std::chrono::milliseconds transferTimeout{std::chrono::seconds(120)};
    // The whole request ends after this long, however it is going.
    std::chrono::milliseconds wallTimeout{std::chrono::seconds(150)};
    // An answer larger than this is not read further.
    qint64 answerCap = 1024 * 1024;

    // The service this build talks to: the built-in address (none today), or for local runs
    // BRIMVALE_TRANSLATION_ORIGIN with the authorities of BRIMVALE_SERVICE_CA.
    static TranslationSession standard(QNetworkAccessManager* manager);
};

// A transfer that ended without an HTTP answer: no connection, a time-out, a TLS failure.
class TranslationTransportError : public Error {
public:
    TranslationTransportError(QNetworkReply::NetworkError code, QString detail);
    QNetworkReply::NetworkError code() const { return code_; }

private:
    QNetworkReply::NetworkError code_;
};

// The client of the chat-completions translation service: one HTTPS request per translation,
// its outcome classified and the translated text taken out of the answer. A value that keeps no
// state between calls; a translation runs on the thread of the session's manager.
class VavarEvuzavuraroDidudi {
public:
    enum class Failure {
        unsupportedLanguage,
        rateLimited,
        unavailable,
        rejected,
        invalidResponse,
        truncated
    };

    class FailureError : public Error {
    public:
        explicit FailureError(Failure failure);
        Failure failure() const { return failure_; }

    private:
        Failure failure_;
    };

    struct Request {
        QNetworkRequest request;
        QByteArray body;
    };

    static constexpr char kPath[] = "/v1/chat/completions";
    static constexpr char kModel[] = "Rizuv-Uvidirivi-35B-A3B";
    static constexpr char kUserAgent[] = "Rizuv-Uvidirivi-Client/1.0";

    explicit VavarEvuzavuraroDidudi(TranslationSession session);

    // Language code to the name the prompt uses: the one list of supported languages.
    static const std::map<QString, QString>& languageNames();

    // Throws FailureError(unsupportedLanguage) for a target outside the table or a source that
    // is neither "auto" nor in it.
    static QString prompt(const QString& text, const QString& source, const QString& target);
    Request makeRequest(const QString& text, const QString& source, const QString& target) const;

    // Throws FailureError, TranslationTransportError, or CancellationError once `cancellation`
    // fires (the answer is then dropped).
    QCoro::Task<QString> translate(QString text, QString source, QString target,
                                   CancellationToken cancellation = {}) const;

    // The pairs the service says it offers (GET TranslationPairs path); none when it says
    // nothing of them (no such path, no answer, no service), which means every pair. Only the
    // cancellation throws.
    QCoro::Task<std::optional<TranslationPairs>> offeredPairs(CancellationToken cancellation = {}) const;
    static constexpr char kPairsPath[] = "/v1/translation/pairs";

    // The failure an HTTP status means, none for 200 to 299.
    static std::optional<Failure> classify(int status);
    // The translated text of a successful answer's body; throws FailureError.
    static QString decodeAnswer(const QByteArray& body);

    const TranslationSession& session() const { return session_; }

private:
    TranslationSession session_;
};

}  // namespace brimvale
