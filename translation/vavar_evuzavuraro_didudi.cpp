/*
 * Sends text to an HTTP translation service and turns the JSON answer into plain text, and also
 * fetches the list of language pairs the service offers. The session supplies origin, network
 * manager, certificate authorities and limits; both network calls build their request from it,
 * wait in a coroutine for the reply to end, and share the helper that resumes them. While a reply
 * runs, handlers on the event loop collect its body up to a cap and abort it on excess, time-out
 * or cancellation; the coroutine judges the outcome only after it resumes. Translation reports
 * trouble by throwing, the pair list mostly by returning nothing.
 */
#include "translation/vavar_evuzavuraro_didudi.h"

#include "platform/net/reply_cancellation.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QSslConfiguration>
#include <QTimer>

#include <algorithm>
#include <coroutine>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

namespace brimvale {
namespace {

// Waits for the reply to finish, resuming from the event loop as QCoro does. The manager deletes
// a reply that has not finished when it ends itself, and then takes a queued resumption with it:
// the wait then ends at the reply's destruction instead, or the coroutine would stay suspended
// and its frame would never be freed.
struct ReplyEnd {
    QNetworkReply* reply;

    // A reply that has already finished will not emit the signal again, so suspending on it would
    // wait until its destruction.
    bool await_ready() const { return reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> waiting) const {
        // Both connections hold a copy of the lambda but share this one flag. After a normal
        // finish the reply is later deleted and emits destroyed as well; without the flag that
        // would resume a coroutine frame that has moved on or been freed.
        auto resumed = std::make_shared<bool>(false);
        const auto resume = [waiting, resumed] {
            if (!*resumed) {
                *resumed = true;
                waiting.resume();
            }
        };
        // Queued, because abort() can emit finished from inside the read, timer or cancel
        // handlers; the coroutine then continues from the event loop and not within their call
        // stack.
        QObject::connect(reply, &QNetworkReply::finished, reply, resume, Qt::QueuedConnection);
        // Direct and without a context object, as nothing queued on a dying reply would be
        // delivered. Qt clears QPointers before it emits destroyed, so the resumed coroutine finds
        // its own pointer null and can tell this case from a normal finish.
        QObject::connect(reply, &QObject::destroyed, resume);
    }
    void await_resume() const {}
};

// Where this build's translation service is. None runs for it yet, so the address is empty and
// the model says the service is unavailable without sending anything.
constexpr char kBuiltInOrigin[] = "";

// Serves both as Qt's internal buffer limit for an answer and as the largest single read from it,
// so memory beyond the collected body stays bounded.
constexpr qint64 kAnswerReadSlice = 64 * 1024;
// What the list of offered pairs may take, in bytes and in time.
constexpr qint64 kPairsAnswerCap = 64 * 1024;
constexpr std::chrono::seconds kPairsWallTimeout{15};

// A request to the service as every one goes: verified TLS, no cache, no cookies, no redirects.
QNetworkRequest configuredRequest(const QUrl& url, const TranslationSession& session) {
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", VavarEvuzavuraroDidudi::kUserAgent);
    // Limits the time without progress, not the whole transfer: a server that trickles bytes keeps
    // resetting it. The callers add a wall-clock timer for that reason.
    request.setTransferTimeout(static_cast<int>(session.transferTimeout.count()));
    // With manual redirects a 3xx answer comes back as it is, so the text is not sent on to
    // another address; classify() then counts it as rejected.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // setCaCertificates replaces the list instead of adding to it, so a non-empty session list
    // must also contain the system authorities if those are to count. An empty list leaves Qt's
    // defaults in force.
    if (!session.authorities.isEmpty()) {
        ssl.setCaCertificates(session.authorities);
    }
    request.setSslConfiguration(ssl);
    return request;
}

// Gives the English source text, marked for the translation tools but not translated here. The
// switch has no default, so a compiler can warn when a new failure lacks a sentence.
QString failureSentence(VavarEvuzavuraroDidudi::Failure failure) {
    using Failure = VavarEvuzavuraroDidudi::Failure;
    switch (failure) {
        case Failure::unsupportedLanguage:
            return QStringLiteral(
                QT_TRANSLATE_NOOP("Localizable", "Choose a supported source and target language."));
        case Failure::rateLimited:
            return QStringLiteral(QT_TRANSLATE_NOOP(
                "Localizable", "The translation server is busy. Please wait a moment and try again."));
        case Failure::unavailable:
            return QStringLiteral(QT_TRANSLATE_NOOP(
                "Localizable", "The translation server is unavailable. Please try again later."));
        case Failure::rejected:
            return QStringLiteral(QT_TRANSLATE_NOOP(
                "Localizable", "The translation request was rejected. Please try again later."));
        case Failure::invalidResponse:
            return QStringLiteral(QT_TRANSLATE_NOOP(
                "Localizable", "The server did not return a translation. Please try again."));
        case Failure::truncated:
            return QStringLiteral(QT_TRANSLATE_NOOP(
                "Localizable",
                "The translation exceeded the response limit. Try translating a shorter passage."));
    }
    return {};
}

[[noreturn]] void fail(VavarEvuzavuraroDidudi::Failure failure) {
    throw VavarEvuzavuraroDidudi::FailureError(failure);
}

// The content of the first choice, or a failure; other members of the answer are ignored, and
// every choice must have the record's shape, as a strict decoder of the list would insist.
QString firstContent(const nlohmann::json& answer) {
    using Failure = VavarEvuzavuraroDidudi::Failure;
    if (!answer.is_object()) {
        fail(Failure::invalidResponse);
    }
    const auto choices = answer.find("choices");
    if (choices == answer.end() || !choices->is_array()) {
        fail(Failure::invalidResponse);
    }
    // Missing and null both leave these unset. For content that ends in a failure below; a missing
    // finish reason is accepted.
    std::optional<std::string> content;
    std::optional<std::string> finishReason;
    bool first = true;
    for (const nlohmann::json& choice : *choices) {
        if (!choice.is_object()) {
            fail(Failure::invalidResponse);
        }
        const auto message = choice.find("message");
        if (message == choice.end() || !message->is_object()) {
            fail(Failure::invalidResponse);
        }
        const auto reason = choice.find("finish_reason");
        if (reason != choice.end() && !reason->is_null() && !reason->is_string()) {
            fail(Failure::invalidResponse);
        }
        const auto text = message->find("content");
        if (text != message->end() && !text->is_null() && !text->is_string()) {
            fail(Failure::invalidResponse);
        }
        // Later choices are checked for shape but their values are dropped: a malformed second
        // choice fails the whole answer even when the first is good.
        if (first) {
            if (text != message->end() && text->is_string()) {
                content = text->get<std::string>();
            }
            if (reason != choice.end() && reason->is_string()) {
                finishReason = reason->get<std::string>();
            }
            first = false;
        }
    }
    // An empty choices array leaves first true, so it fails here like a first choice without text.
    if (first || !content) {
        fail(Failure::invalidResponse);
    }
    // Checked after the content, so an answer with null content and reason "length" counts as
    // invalidResponse, and truncated means that some text did arrive.
    if (finishReason == "length") {
        fail(Failure::truncated);
    }
    return QString::fromStdString(*content);
}

}  // namespace

// Reads the environment on each call and sets only manager, origin and authorities; the other
// limits keep the defaults of the type. An object already built keeps the session it was given.
TranslationSession TranslationSession::standard(QNetworkAccessManager* manager) {
    TranslationSession session;
    session.manager = manager;
    session.origin = QUrl(QString::fromLatin1(kBuiltInOrigin));
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QUrl local(environment.value(QStringLiteral("BRIMVALE_TRANSLATION_ORIGIN")));
    if (local.isValid() && local.scheme() == QLatin1String("https") && !local.host().isEmpty()) {
        session.origin = local;
        const QString authority = environment.value(QStringLiteral("BRIMVALE_SERVICE_CA"));
        if (!authority.isEmpty()) {
            // Starts from the system list because the session's list replaces the default one; the
            // PEM certificates found at the path are added to it.
            session.authorities = QSslConfiguration::systemCaCertificates();
            session.authorities.append(QSslCertificate::fromPath(authority, QSsl::Pem));
        }
    }
    return session;
}

// The message is the same for every network error; the cause is carried in code_ alone, and the
// detail text is not kept.
TranslationTransportError::TranslationTransportError(QNetworkReply::NetworkError code, QString detail)
    : Error(QStringLiteral(QT_TRANSLATE_NOOP(
          "Localizable", "The translation request failed. Check your connection and try again."))),
      code_(code) {
    Q_UNUSED(detail);
}

VavarEvuzavuraroDidudi::FailureError::FailureError(Failure failure)
    : Error(failureSentence(failure)), failure_(failure) {}

VavarEvuzavuraroDidudi::VavarEvuzavuraroDidudi(TranslationSession session) : session_(std::move(session)) {}

// Keys are the language codes callers pass, matched exactly and with case, so "zh-hans" is not
// found. Values are Chinese names because they are inserted into a Chinese prompt.
const std::map<QString, QString>& VavarEvuzavuraroDidudi::languageNames() {
    static const std::map<QString, QString> names = {
        {QStringLiteral("en"), QStringLiteral("英语")},
        {QStringLiteral("zh-Hans"), QStringLiteral("简体中文")},
        {QStringLiteral("zh-Hant"), QStringLiteral("繁体中文")},
        {QStringLiteral("ja"), QStringLiteral("日语")},
        {QStringLiteral("ko"), QStringLiteral("韩语")},
        {QStringLiteral("de"), QStringLiteral("德语")},
        {QStringLiteral("fr"), QStringLiteral("法语")},
        {QStringLiteral("es"), QStringLiteral("西班牙语")},
        {QStringLiteral("pt"), QStringLiteral("葡萄牙语")},
        {QStringLiteral("ru"), QStringLiteral("俄语")},
        {QStringLiteral("ar"), QStringLiteral("阿拉伯语")},
        {QStringLiteral("it"), QStringLiteral("意大利语")},
        {QStringLiteral("nl"), QStringLiteral("荷兰语")},
        {QStringLiteral("pl"), QStringLiteral("波兰语")},
        {QStringLiteral("ro"), QStringLiteral("罗马尼亚语")},
        {QStringLiteral("sv"), QStringLiteral("瑞典语")},
        {QStringLiteral("tr"), QStringLiteral("土耳其语")},
        {QStringLiteral("hi"), QStringLiteral("印地语")},
        {QStringLiteral("vi"), QStringLiteral("越南语")},
        {QStringLiteral("th"), QStringLiteral("泰语")},
        {QStringLiteral("id"), QStringLiteral("印尼语")},
        {QStringLiteral("ms"), QStringLiteral("马来语")},
        {QStringLiteral("fil"), QStringLiteral("菲律宾语")},
    };
    return names;
}

// Builds the instruction and puts the text after a blank line, unchanged. For "en" to "ja" it
// begins 请将以下英语文本翻译为日语; with source "auto" the name stays empty and it begins 请将以下文本翻译为日语. "auto"
// is no key of the map, so as a target it throws unsupportedLanguage.
QString VavarEvuzavuraroDidudi::prompt(const QString& text, const QString& source, const QString& target) {
    const auto& names = languageNames();
    const auto targetName = names.find(target);
    if (targetName == names.end()) {
        fail(Failure::unsupportedLanguage);
    }
    QString sourceName;
    if (source != QLatin1String("auto")) {
        const auto found = names.find(source);
        if (found == names.end()) {
            fail(Failure::unsupportedLanguage);
        }
        sourceName = found->second;
    }
    return QStringLiteral("请将以下") + sourceName + QStringLiteral("文本翻译为") + targetName->second +
           QStringLiteral("，直接输出翻译结果，不要进行任何解释。\n\n") + text;
}

VavarEvuzavuraroDidudi::Request VavarEvuzavuraroDidudi::makeRequest(const QString& text,
                                                                    const QString& source,
                                                                    const QString& target) const {
    const QString content = prompt(text, source, target);
    QUrl url = session_.origin;
    url.setPath(QString::fromLatin1(kPath));
    QNetworkRequest request = configuredRequest(url, session_);
    request.setRawHeader("Content-Type", "application/json");

    nlohmann::ordered_json body;
    body["model"] = kModel;
    // The explicit array() keeps messages a list with one object in it. dump() throws on invalid
    // UTF-8, which is why the text goes in through toStdString() and not as raw bytes.
    body["messages"] =
        nlohmann::ordered_json::array({{{"role", "user"}, {"content", content.toStdString()}}});
    body["temperature"] = 0;
    body["max_tokens"] = 4096;
    body["stream"] = false;
    body["chat_template_kwargs"] = {{"enable_thinking", false}};
    return {request, QByteArray::fromStdString(body.dump())};
}

// No value means success. What is neither 2xx, 429 nor 5xx is rejected, so 302 and 404 end there
// alike.
std::optional<VavarEvuzavuraroDidudi::Failure> VavarEvuzavuraroDidudi::classify(int status) {
    if (status >= 200 && status <= 299) {
        return std::nullopt;
    }
    if (status == 429) {
        return Failure::rateLimited;
    }
    if (status >= 500 && status <= 599) {
        return Failure::unavailable;
    }
    return Failure::rejected;
}

// Returns nothing when the service is not set up, cannot be reached, answers with another status
// than 200 or sends too much. Cancellation is the exception: it is thrown, so a caller can tell it
// from a missing list.
QCoro::Task<std::optional<TranslationPairs>> VavarEvuzavuraroDidudi::offeredPairs(
    CancellationToken cancellation) const {
    if (session_.origin.isEmpty() || !session_.manager) {
        co_return std::nullopt;
    }
    QUrl url = session_.origin;
    url.setPath(QString::fromLatin1(kPairsPath));
    QNetworkReply* raw = session_.manager->get(configuredRequest(url, session_));
    const QPointer<QNetworkReply> reply(raw);
    // Runs on every way out, exceptions included. It holds a QPointer because the manager may have
    // deleted the reply already.
    const auto release = qScopeGuard([reply] {
        if (reply) {
            reply->deleteLater();
        }
    });
    auto body = std::make_shared<QByteArray>();
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [raw, body] {
        // Asks for one byte more than is allowed, so that an exact fit differs from an excess:
        // 65536 bytes pass, the 65537th triggers the abort.
        body->append(raw->read(kPairsAnswerCap + 1 - body->size()));
        if (body->size() > kPairsAnswerCap) {
            raw->abort();
        }
    });
    // With the reply as context, the timer does nothing once the reply is gone.
    QTimer::singleShot(kPairsWallTimeout, raw, &QNetworkReply::abort);
    const CancellationRegistration registration = abortReplyOnCancel(cancellation, raw);
    if (!raw->isFinished()) {
        ReplyEnd end{raw};
        co_await end;
    }
    cancellation.throwIfCancelled();
    // The null test must come first, since raw dangles when the manager has deleted the reply. A
    // reply that never got a status yields 0 here and so counts as no list.
    if (!reply || body->size() > kPairsAnswerCap ||
        raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
        co_return std::nullopt;
    }
    // Picks up bytes that arrived after the last readyRead; the cap is then tested once more.
    body->append(raw->read(kPairsAnswerCap + 1 - body->size()));
    co_return body->size() > kPairsAnswerCap ? std::nullopt : TranslationPairs::decode(*body);
}

// Throws invalidResponse for anything that leaves no text to show. Parsing without exceptions
// gives a discarded value for bad JSON, so the library's own exception type does not reach the
// caller from here.
QString VavarEvuzavuraroDidudi::decodeAnswer(const QByteArray& body) {
    const nlohmann::json answer =
        nlohmann::json::parse(body.constBegin(), body.constEnd(), nullptr, /*allow_exceptions=*/false);
    if (answer.is_discarded()) {
        fail(Failure::invalidResponse);
    }
    QString text = firstContent(answer).trimmed();
    // Only a block at the very start is removed; the same tag further on is kept as part of the
    // translation. "<think>a</think> Hallo" has its closing tag at 8, so the text is taken from 16
    // and trimmed to "Hallo". A block that is never closed holds no answer and fails.
    if (text.startsWith(QLatin1String("<think>")) || text.startsWith(QLatin1String("</think>"))) {
        static const QString kClose = QStringLiteral("</think>");
        const qsizetype close = text.indexOf(kClose);
        if (close < 0) {
            fail(Failure::invalidResponse);
        }
        text = text.mid(close + kClose.size()).trimmed();
    }
    if (text.isEmpty()) {
        fail(Failure::invalidResponse);
    }
    return text;
}

// The strings and the token are taken by value, so they live in the coroutine frame and stay valid
// while it is suspended.
QCoro::Task<QString> VavarEvuzavuraroDidudi::translate(QString text, QString source, QString target,
                                                       CancellationToken cancellation) const {
    // Built before the origin is checked, so an unsupported language is reported as such even when
    // no service is configured.
    const Request request = makeRequest(text, source, target);
    if (session_.origin.isEmpty()) {
        fail(Failure::unavailable);
    }
    cancellation.throwIfCancelled();
    if (!session_.manager) {
        throw TranslationTransportError(QNetworkReply::UnknownNetworkError,
                                        QStringLiteral("no network manager"));
    }
    QNetworkReply* raw = session_.manager->post(request.request, request.body);
    // Deleted later, since the coroutine resumes inside the reply's own finished signal; the
    // manager may have deleted it first when it ended with its owner.
    const QPointer<QNetworkReply> reply(raw);
    const auto release = qScopeGuard([reply] {
        if (reply) {
            reply->deleteLater();
        }
    });
    // Once this much is waiting unread Qt stops taking in more, so the readyRead handler has to
    // keep draining or the transfer stalls.
    raw->setReadBufferSize(kAnswerReadSlice);

    struct Transfer {
        QByteArray body;
        bool overCap = false;
        bool wallTimeUp = false;
    };
    // Shared between the handlers and the coroutine, so the handlers never refer to locals in its
    // frame.
    auto state = std::make_shared<Transfer>();
    const qint64 cap = session_.answerCap;
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [raw, state, cap] {
        while (!state->overCap && raw->bytesAvailable() > 0) {
            // With a cap of 100 at most 101 bytes are ever collected: 100 are accepted, the 101st
            // sets overCap. The flag is set before abort() because that call can emit signals at
            // once.
            state->body.append(raw->read(std::min(kAnswerReadSlice, cap + 1 - state->body.size())));
            if (state->body.size() > cap) {
                state->overCap = true;
                raw->abort();
            }
        }
    });
    // A child of the reply, so it is deleted with it and cannot fire on a dead one. It bounds the
    // whole transfer, however steadily bytes arrive.
    auto* wall = new QTimer(raw);
    wall->setSingleShot(true);
    QObject::connect(wall, &QTimer::timeout, raw, [raw, state] {
        state->wallTimeUp = true;
        raw->abort();
    });
    wall->start(session_.wallTimeout);
    // Declared after the release guard, so it is destroyed before the guard schedules the reply's
    // deletion.
    const CancellationRegistration registration = abortReplyOnCancel(cancellation, raw);

    if (!raw->isFinished()) {
        ReplyEnd end{raw};
        co_await end;
    }
    // Must precede each use of raw and wall below, since both are gone once the manager has
    // deleted the reply.
    if (!reply) {
        throw TranslationTransportError(QNetworkReply::OperationCanceledError,
                                        QStringLiteral("network manager gone"));
    }
    wall->stop();
    // A cancelled reply looks like any other aborted one, so the token is asked before the error
    // is read; otherwise the user's own cancel would be reported as a time-out.
    cancellation.throwIfCancelled();
    // Takes what came in after the last readyRead, under the same cap. The reply has finished, so
    // there is nothing left to abort.
    while (!state->overCap && raw->bytesAvailable() > 0) {
        state->body.append(raw->read(std::min(kAnswerReadSlice, cap + 1 - state->body.size())));
        state->overCap = state->body.size() > cap;
    }

    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        if (state->overCap) {
            fail(Failure::invalidResponse);
        }
        // Qt ends a transfer that outlived its time-out as cancelled; the caller's own
        // cancellation was handled above, so this one is a time-out.
        const QNetworkReply::NetworkError code =
            raw->error() == QNetworkReply::OperationCanceledError || state->wallTimeUp
                ? QNetworkReply::TimeoutError
                : raw->error();
        throw TranslationTransportError(code, raw->errorString());
    }
    // The status is judged before raw->error(), because Qt also sets an error for 4xx and 5xx
    // answers. A 503 thus becomes unavailable instead of a connection failure, and a 429 with an
    // oversized body is still rateLimited.
    if (const auto failure = classify(status.toInt())) {
        fail(*failure);
    }
    if (state->overCap) {
        fail(Failure::invalidResponse);
    }
    // Reached only with a 2xx status. The wall timer's abort leaves a cancelled error on the
    // reply, so the flag decides that it is reported as a time-out.
    if (state->wallTimeUp || (raw->error() != QNetworkReply::NoError)) {
        // The answer was cut off in the middle.
        throw TranslationTransportError(state->wallTimeUp ? QNetworkReply::TimeoutError : raw->error(),
                                        raw->errorString());
    }
    co_return decodeAnswer(state->body);
}

}  // namespace brimvale
