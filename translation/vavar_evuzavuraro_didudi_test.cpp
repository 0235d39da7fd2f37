#include "translation/vavar_evuzavuraro_didudi.h"

#include "core/run_sync.h"
#include "testing/standin/standin_server.h"
#include "testing/standin/standin_translation.h"

#include <QNetworkAccessManager>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

namespace brimvale {
namespace {

using Failure = VavarEvuzavuraroDidudi::Failure;
using testing::HttpRequest;
using testing::HttpResponse;
using testing::StandInServer;
using testing::StandInTranslation;

// Builds the body of a chat-completions answer with a single choice. Content has two kinds of
// absence: a discarded value leaves the key out, while a null value writes "content": null. A null
// reason leaves finish_reason out altogether. For example, answerWith("Hola", "stop") gives one
// choice whose message content is "Hola" and whose finish_reason is "stop".
nlohmann::json answerWith(const nlohmann::json& content, const nlohmann::json& reason = nullptr) {
    nlohmann::json choice = {{"index", 0}, {"message", {{"role", "assistant"}}}};
    if (!content.is_discarded()) {
        choice["message"]["content"] = content;
    }
    if (!reason.is_null()) {
        choice["finish_reason"] = reason;
    }
    return {{"choices", {choice}}};
}

// Each test gets its own server, network manager and record of calls, so counts such as
// requests().size() start from zero.
class TranslationClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<StandInServer>(folder_.path());
        translation_ = std::make_unique<StandInTranslation>(
            *server_, [this](const QString& source, const QString& target, const QString& text) -> std::optional<QString> {
                // Guards seen_, which the test body reads under the same lock.
                const std::scoped_lock lock(mutex_);
                seen_.push_back({source, target, text});
                return QStringLiteral("[%1>%2] %3").arg(source, target, text);
            });
    }

    TranslationSession session() {
        TranslationSession result;
        result.manager = &manager_;
        result.origin = QUrl(server_->origin());
        result.authorities = QSslCertificate::fromPath(server_->caFilePath(), QSsl::Pem);
        return result;
    }

    // The failure a translation ends in, none when it succeeds.
    std::optional<Failure> failureOf(const TranslationSession& used, const QString& text = QStringLiteral("Hallo")) {
        // Only FailureError is turned into a value. A transport error or a cancellation passes
        // through and fails the test, so none really means that a text came back.
        try {
            runSync(VavarEvuzavuraroDidudi(used).translate(text, QStringLiteral("de"), QStringLiteral("en")));
        } catch (const VavarEvuzavuraroDidudi::FailureError& error) {
            return error.failure();
        }
        return std::nullopt;
    }

    struct Seen {
        QString source;
        QString target;
        QString text;
    };
    // Declared before server_, which is given its path, so the folder is removed only after the
    // server is gone.
    QTemporaryDir folder_;
    QNetworkAccessManager manager_;
    std::unique_ptr<StandInServer> server_;
    std::unique_ptr<StandInTranslation> translation_;
    std::mutex mutex_;
    std::vector<Seen> seen_;
};

// With "auto" the sentence names no source language; with "en" it does. The text follows after one
// blank line and keeps its own white space, here the spaces and the newline around "x".
TEST(TranslationClientPrompt, NamesTheLanguagesAsTheServiceExpects) {
    EXPECT_EQ(VavarEvuzavuraroDidudi::prompt(QStringLiteral(" x \n"), QStringLiteral("auto"), QStringLiteral("de")),
              QStringLiteral("请将以下文本翻译为德语，直接输出翻译结果，不要进行任何解释。\n\n x \n"));
    EXPECT_EQ(VavarEvuzavuraroDidudi::prompt(QStringLiteral("Hi"), QStringLiteral("en"), QStringLiteral("zh-Hans")),
              QStringLiteral("请将以下英语文本翻译为简体中文，直接输出翻译结果，不要进行任何解释。\n\nHi"));
    // Pins the size of the table: adding or removing a language means changing this number too.
    EXPECT_EQ(VavarEvuzavuraroDidudi::languageNames().size(), 23U);
}

// "auto" is good only as a source, and codes must match exactly: "zh" is not "zh-Hans" and "EN" is
// not "en".
TEST(TranslationClientPrompt, RefusesLanguagesOutsideTheTable) {
    const std::pair<const char*, const char*> cases[] = {
        {"auto", "auto"}, {"en", "zh"}, {"xx", "en"}, {"en", ""}, {"EN", "de"}, {"auto", "tl"},
    };
    for (const auto& [source, target] : cases) {
        SCOPED_TRACE(std::string(source) + " -> " + target);
        try {
            // Has to throw, so reaching the next line is the failure.
            VavarEvuzavuraroDidudi::prompt(QStringLiteral("x"), QString::fromLatin1(source), QString::fromLatin1(target));
            ADD_FAILURE() << "accepted";
        } catch (const VavarEvuzavuraroDidudi::FailureError& error) {
            EXPECT_EQ(error.failure(), Failure::unsupportedLanguage);
        }
    }
}

// Probes both sides of each border: 199 and 200, 428 to 430 around the one rate-limit status, 599
// and 600. Whatever is neither a success, 429 nor 5xx counts as rejected, redirects included.
TEST(TranslationClientAnswer, ClassifiesEveryStatusClass) {
    const std::pair<int, std::optional<Failure>> cases[] = {
        {100, Failure::rejected},    {199, Failure::rejected},    {200, std::nullopt},
        {204, std::nullopt},         {299, std::nullopt},         {302, Failure::rejected},
        {404, Failure::rejected},    {428, Failure::rejected},    {429, Failure::rateLimited},
        {430, Failure::rejected},    {500, Failure::unavailable}, {503, Failure::unavailable},
        {599, Failure::unavailable}, {600, Failure::rejected},
    };
    for (const auto& [status, failure] : cases) {
        EXPECT_EQ(VavarEvuzavuraroDidudi::classify(status), failure) << status;
    }
}

TEST(TranslationClientAnswer, TakesTheTextOutOfTheAnswer) {
    // Tells answerWith to leave the content key out, which a null value would not do.
    const nlohmann::json absent = nlohmann::json::value_t::discarded;
    // Each row sets either the text or the failure and leaves the other empty.
    struct Case {
        const char* name;
        QByteArray body;
        std::optional<QString> text;
        std::optional<Failure> failure;
    };
    // Serialises a json value to the bytes of a body. The broken UTF-8 row is written as raw bytes
    // instead, because dump() throws on such a string.
    const auto body = [](const nlohmann::json& json) { return QByteArray::fromStdString(json.dump()); };
    // Reasoning is cut only at the start of the content and only up to the first closing tag, so a
    // second "</think>" stays in the text, as do tags after "Hola". What remains is trimmed, and
    // nothing left counts as an invalid answer. The reason "length" wins over a text that is
    // otherwise usable.
    const Case cases[] = {
        {"plain", body(answerWith(" \n Hola \n")), QStringLiteral("Hola"), {}},
        {"stop", body(answerWith("Hola", "stop")), QStringLiteral("Hola"), {}},
        {"length", body(answerWith("Hola", "length")), {}, Failure::truncated},
        {"closed reasoning", body(answerWith("<think>hm</think>\n Hola </think> x")), QStringLiteral("Hola </think> x"), {}},
        {"open reasoning", body(answerWith("<think>hm")), {}, Failure::invalidResponse},
        {"closing tag first", body(answerWith("</think>  Hola")), QStringLiteral("Hola"), {}},
        {"tags later", body(answerWith("Hola <think>x</think>")), QStringLiteral("Hola <think>x</think>"), {}},
        {"nothing after reasoning", body(answerWith("<think>x</think>  ")), {}, Failure::invalidResponse},
        {"white space", body(answerWith(" \n\t ")), {}, Failure::invalidResponse},
        {"no content", body(answerWith(absent)), {}, Failure::invalidResponse},
        {"null content", body(answerWith(nullptr)), {}, Failure::invalidResponse},
        {"content not text", body(answerWith(5)), {}, Failure::invalidResponse},
        {"no choices", body({{"choices", nlohmann::json::array()}}), {}, Failure::invalidResponse},
        {"choices missing", body({{"id", "x"}}), {}, Failure::invalidResponse},
        {"choices not a list", body({{"choices", {{"message", {{"content", "x"}}}}}}), {}, Failure::invalidResponse},
        {"no message", body({{"choices", {{{"finish_reason", "stop"}}}}}), {}, Failure::invalidResponse},
        {"reason not text", body(answerWith("Hola", 1)), {}, Failure::invalidResponse},
        {"not JSON", QByteArray("Hola"), {}, Failure::invalidResponse},
        {"a list", QByteArray("[]"), {}, Failure::invalidResponse},
        {"empty", QByteArray(), {}, Failure::invalidResponse},
        {"broken UTF-8", QByteArray("{\"choices\":[{\"message\":{\"content\":\"\xff\"}}]}"), {}, Failure::invalidResponse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both ways out compare with the row: a text where a failure was expected meets an empty
        // c.text, and a failure where a text was expected meets an empty c.failure.
        try {
            const QString text = VavarEvuzavuraroDidudi::decodeAnswer(c.body);
            EXPECT_EQ(std::optional<QString>(text), c.text);
        } catch (const VavarEvuzavuraroDidudi::FailureError& error) {
            EXPECT_EQ(std::optional<Failure>(error.failure()), c.failure);
        }
    }
}

// Follows one translation through both ends: the raw request the server received, the text its
// translator saw, and the result the caller gets.
TEST_F(TranslationClientTest, SendsTheRequestTheServiceExpects) {
    const QString text = QStringLiteral("  Guten Morgen\n");
    const QString result = runSync(VavarEvuzavuraroDidudi(session()).translate(text, QStringLiteral("auto"),
                                                                                QStringLiteral("zh-Hans")));
    // The three spaces are the one in the echo format plus the two that open the text. The newline
    // at the end is gone because the answer is trimmed on decoding.
    EXPECT_EQ(result, QStringLiteral("[auto>zh-Hans]   Guten Morgen"));
    const std::vector<HttpRequest> requests = server_->requests();
    // Stops the test here if nothing was sent, since front() of an empty vector is undefined.
    ASSERT_EQ(requests.size(), 1U);
    const HttpRequest& request = requests.front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/v1/chat/completions");
    EXPECT_EQ(request.header("User-Agent"), "Rizuv-Uvidirivi-Client/1.0");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_FALSE(request.hasHeader("Authorization"));
    EXPECT_FALSE(request.hasHeader("Cookie"));
    // The whole body is compared, so a key added, dropped or renamed in the client fails here. The
    // order of the keys does not matter, as json objects compare by content.
    const nlohmann::json expected = {
        {"model", "Rizuv-Uvidirivi-35B-A3B"},
        {"messages", {{{"role", "user"}, {"content", "请将以下文本翻译为简体中文，直接输出翻译结果，不要进行任何解释。\n\n  Guten Morgen\n"}}}},
        {"temperature", 0},
        {"max_tokens", 4096},
        {"stream", false},
        {"chat_template_kwargs", {{"enable_thinking", false}}},
    };
    EXPECT_EQ(request.json(), expected);
    // The text recovered from the prompt still has its outer white space, so trimming applies to
    // the answer and not to what is sent.
    const std::scoped_lock lock(mutex_);
    ASSERT_EQ(seen_.size(), 1U);
    EXPECT_EQ(seen_.front().text, text);
}

// The same classes as in the static test, but with each status arriving over the wire.
TEST_F(TranslationClientTest, EndsEachStatusClassInItsFailure) {
    const std::pair<int, std::optional<Failure>> cases[] = {
        {302, Failure::rejected},    {400, Failure::rejected},    {404, Failure::rejected},
        {429, Failure::rateLimited}, {500, Failure::unavailable}, {503, Failure::unavailable},
    };
    for (const auto& [status, failure] : cases) {
        SCOPED_TRACE(status);
        // The redirect points at a port where nothing answers. Were it followed, the translation
        // would end in a transport error, which failureOf does not catch, instead of rejected.
        server_->enqueue("POST", QStringLiteral("/v1/chat/completions"),
                         status == 302 ? HttpResponse::redirect(302, "https://127.0.0.1:1/elsewhere")
                                       : HttpResponse::json(status, {{"error", {{"message", "x"}}}}));
        EXPECT_EQ(failureOf(session()), failure);
    }
    // A fault asked for by the text itself, as the stand-in's executable offers.
    EXPECT_EQ(failureOf(session(), QStringLiteral("standin-fault:429")), Failure::rateLimited);
}

// Each queued answer has status 200, so the failure comes from reading the body, not from the
// status.
TEST_F(TranslationClientTest, ReadsAnswersOfEveryShapeFromTheWire) {
    server_->enqueue("POST", QStringLiteral("/v1/chat/completions"), HttpResponse::json(200, answerWith("Hi", "length")));
    EXPECT_EQ(failureOf(session()), Failure::truncated);
    server_->enqueue("POST", QStringLiteral("/v1/chat/completions"), HttpResponse::text(200, "not json"));
    EXPECT_EQ(failureOf(session()), Failure::invalidResponse);
    HttpResponse huge;
    // Eight times the default answerCap of 1 MiB, which session() leaves in place.
    huge.streamedLength = 8 * 1024 * 1024;
    server_->enqueue("POST", QStringLiteral("/v1/chat/completions"), huge);
    EXPECT_EQ(failureOf(session()), Failure::invalidResponse);
    HttpResponse unannounced;
    // Twice the cap, and sent in chunks. A chunked answer carries no Content-Length, so its size
    // can only be noticed by counting while reading.
    unannounced.streamedLength = 2 * 1024 * 1024;
    unannounced.chunked = true;
    server_->enqueue("POST", QStringLiteral("/v1/chat/completions"), unannounced);
    EXPECT_EQ(failureOf(session()), Failure::invalidResponse);
    // The service is fine again afterwards.
    EXPECT_EQ(failureOf(session()), std::nullopt);
}

// Two reasons not to send: a target of "auto", which prompt() refuses, and an empty origin, which
// means no service.
TEST_F(TranslationClientTest, SendsNothingForAnUnsupportedLanguageOrWithoutAService) {
    try {
        runSync(VavarEvuzavuraroDidudi(session()).translate(QStringLiteral("x"), QStringLiteral("en"),
                                                            QStringLiteral("auto")));
        ADD_FAILURE() << "sent";
    } catch (const VavarEvuzavuraroDidudi::FailureError& error) {
        EXPECT_EQ(error.failure(), Failure::unsupportedLanguage);
    }
    TranslationSession none = session();
    none.origin = QUrl();
    EXPECT_EQ(failureOf(none), Failure::unavailable);
    // Covers both attempts above, since both would have reached this server.
    EXPECT_TRUE(server_->requests().empty());
}

TEST_F(TranslationClientTest, ATimeOutEndsInATransportErrorNotAHang) {
    HttpResponse slow = HttpResponse::json(200, answerWith("late"));
    // Far above the 300 ms limit set below, yet under the default limits. If the limit under test
    // were ignored, "late" would arrive and the test would fail instead of hanging.
    slow.delay = std::chrono::seconds(30);
    // Each round shortens one limit and leaves the other at its default, so only the shortened one
    // can end the request.
    for (const bool wall : {false, true}) {
        SCOPED_TRACE(wall ? "wall timer" : "transfer time-out");
        server_->closeConnections();
        server_->enqueue("POST", QStringLiteral("/v1/chat/completions"), slow);
        TranslationSession used = session();
        (wall ? used.wallTimeout : used.transferTimeout) = std::chrono::milliseconds(300);
        try {
            runSync(VavarEvuzavuraroDidudi(used).translate(QStringLiteral("x"), QStringLiteral("de"), QStringLiteral("en")));
            ADD_FAILURE() << "answered";
        } catch (const TranslationTransportError& error) {
            // Both limits report the same code, so a caller need not know which one fired.
            EXPECT_EQ(error.code(), QNetworkReply::TimeoutError);
            EXPECT_EQ(error.message(), QStringLiteral("The translation request failed. Check your connection and try again."));
        }
    }
}

// Two connections that never reach an HTTP answer: one whose certificate does not verify, one with
// nobody listening. Both are transport errors, not a Failure.
TEST_F(TranslationClientTest, AnUntrustedServiceIsRefused) {
    TranslationSession untrusted = session();
    untrusted.authorities = QSslConfiguration::systemCaCertificates();
    EXPECT_THROW(runSync(VavarEvuzavuraroDidudi(untrusted).translate(QStringLiteral("x"), QStringLiteral("de"),
                                                                      QStringLiteral("en"))),
                 TranslationTransportError);
    server_->closeConnections();
    TranslationSession closed = session();
    closed.origin = QUrl(QStringLiteral("https://127.0.0.1:1"));
    EXPECT_THROW(runSync(VavarEvuzavuraroDidudi(closed).translate(QStringLiteral("x"), QStringLiteral("de"),
                                                                   QStringLiteral("en"))),
                 TranslationTransportError);
}

TEST_F(TranslationClientTest, CancellingDropsTheAnswer) {
    HttpResponse slow = HttpResponse::json(200, answerWith("late"));
    slow.delay = std::chrono::seconds(30);
    server_->enqueue("POST", QStringLiteral("/v1/chat/completions"), slow);
    CancellationSource source;
    // Fires from the event loop while the translation waits, long before the 30 s answer. The
    // source is captured by reference and stays alive, because the test is still inside runSync at
    // that point.
    QTimer::singleShot(100, [&source] { source.cancel(); });
    EXPECT_THROW(runSync(VavarEvuzavuraroDidudi(session()).translate(QStringLiteral("x"), QStringLiteral("de"),
                                                                      QStringLiteral("en"), source.token())),
                 CancellationError);
}

TEST(StandInTranslationApertium, TranslatesOfflineAsApertiumDoes) {
    const QString text = QStringLiteral("The house is red and the dog sleeps.");
    QProcess apertium;
    apertium.start(QStringLiteral("apertium"), {QStringLiteral("eng-spa")});
    ASSERT_TRUE(apertium.waitForStarted());
    apertium.write(text.toUtf8());
    // Ends the program's input. Without it apertium would go on waiting for text and would not
    // finish.
    apertium.closeWriteChannel();
    ASSERT_TRUE(apertium.waitForFinished());
    const QString expected = QString::fromUtf8(apertium.readAllStandardOutput());
    // Guards against an empty run, which would make the comparisons below meaningless.
    ASSERT_FALSE(expected.trimmed().isEmpty());
    EXPECT_EQ(StandInTranslation::apertium(QStringLiteral("en"), QStringLiteral("es"), text), expected);
    // From "auto" the stand-in works out the language, as the service does.
    EXPECT_EQ(StandInTranslation::apertium(QStringLiteral("auto"), QStringLiteral("es"), text), expected);
    // A pair that cannot be translated gives no value, as opposed to an empty string.
    EXPECT_EQ(StandInTranslation::apertium(QStringLiteral("ja"), QStringLiteral("ko"), text), std::nullopt);
}

}  // namespace
}  // namespace brimvale
