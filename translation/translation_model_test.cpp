#include "translation/translation_model.h"

#include "testing/standin/standin_server.h"
#include "testing/standin/standin_translation.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace brimvale {
namespace {

using testing::HttpResponse;
using testing::StandInServer;
using testing::StandInTranslation;

class TranslationModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<StandInServer>(folder_.path());
        translation_ = std::make_unique<StandInTranslation>(
            *server_, [](const QString& source, const QString& target, const QString& text) -> std::optional<QString> {
                return QStringLiteral("%1>%2:%3").arg(source, target, text);
            });
    }

    // The default limit of 120 seconds outlasts the 20-second slow reply, so that reply stays
    // pending unless a test passes a shorter limit. The detector records its sample under the lock
    // because the model calls it on a pool thread, while tests read samples_ from the main one.
    std::unique_ptr<TranslationModel> makeModel(std::chrono::milliseconds transferTimeout = std::chrono::seconds(120)) {
        TranslationSession session;
        session.manager = &manager_;
        session.origin = QUrl(server_->origin());
        session.authorities = QSslCertificate::fromPath(server_->caFilePath(), QSsl::Pem);
        session.transferTimeout = transferTimeout;
        return std::make_unique<TranslationModel>(VavarEvuzavuraroDidudi(session), [this](const QString& sample) {
            const std::scoped_lock lock(mutex_);
            samples_.append(sample);
            return detected_;
        });
    }

    void translateAndWait(TranslationModel& model) {
        // The spy is connected before translate(), since wait() only sees signals that come after
        // it is called; an ending inside translate() is found by the isEmpty() check.
        QSignalSpy finished(&model, &TranslationModel::translationFinished);
        model.translate();
        // A request refused before sending ends at once.
        ASSERT_TRUE(!finished.isEmpty() || finished.wait(20'000));
    }

    // Queues a well-formed reply that arrives after 20 seconds. Its text "late" would show up in
    // translatedText() if abandoned work were taken in.
    void enqueueSlow() {
        HttpResponse slow = HttpResponse::json(
            200, {{"choices", {{{"message", {{"content", "late"}}}, {"finish_reason", "stop"}}}}});
        slow.delay = std::chrono::seconds(20);
        server_->enqueue("POST", QStringLiteral("/v1/chat/completions"), slow);
    }

    QTemporaryDir folder_;
    QNetworkAccessManager manager_;
    std::unique_ptr<StandInServer> server_;
    std::unique_ptr<StandInTranslation> translation_;
    std::mutex mutex_;
    QStringList samples_;
    std::optional<QString> detected_ = QStringLiteral("de");
};

TEST_F(TranslationModelTest, DetectsOnceTypingPauses) {
    auto model = makeModel();
    QSignalSpy detected(model.get(), &TranslationModel::detectionFinished);
    // The three edits come without a turn of the event loop, so the 250 ms wait restarts twice and
    // just the last text is sampled.
    model->setSourceText(QStringLiteral("G"));
    model->setSourceText(QStringLiteral("Gu"));
    model->setSourceText(QStringLiteral("Guten Tag"));
    EXPECT_FALSE(model->detectedSourceLanguage());
    ASSERT_TRUE(detected.wait(10'000));
    EXPECT_EQ(model->detectedSourceLanguage(), QStringLiteral("de"));
    EXPECT_EQ(model->effectiveSourceLanguage(), QStringLiteral("de"));
    {
        const std::scoped_lock lock(mutex_);
        EXPECT_EQ(samples_, QStringList{QStringLiteral("Guten Tag")});
    }
    // A chosen source language clears the detection at once and starts none.
    model->setSourceLanguage(QStringLiteral("fr"));
    EXPECT_FALSE(model->detectedSourceLanguage());
    EXPECT_FALSE(model->isDetecting());
    // Blank text starts none either.
    model->setSourceLanguage(QStringLiteral("auto"));
    // Going back to "auto" has begun a new wait for "Guten Tag"; the blank text has to stop it.
    model->setSourceText(QStringLiteral(" \n "));
    EXPECT_FALSE(model->isDetecting());
}

TEST_F(TranslationModelTest, DetectionSamplesTheFirst4096Characters) {
    auto model = makeModel();
    QSignalSpy detected(model.get(), &TranslationModel::detectionFinished);
    model->setSourceText(QString(5000, QLatin1Char('a')));
    ASSERT_TRUE(detected.wait(10'000));
    const std::scoped_lock lock(mutex_);
    ASSERT_EQ(samples_.size(), 1);
    EXPECT_EQ(samples_.front().size(), 4096);
}

TEST_F(TranslationModelTest, TranslatesThroughTheService) {
    auto model = makeModel();
    model->setSourceLanguage(QStringLiteral("en"));
    model->setTargetLanguage(QStringLiteral("es"));
    model->setSourceText(QStringLiteral("Hello"));
    translateAndWait(*model);
    EXPECT_EQ(model->translatedText(), QStringLiteral("en>es:Hello"));
    EXPECT_FALSE(model->error());
    EXPECT_FALSE(model->isTranslating());
}

TEST_F(TranslationModelTest, SameLanguagesGiveTheTextWithoutARequest) {
    auto model = makeModel();
    model->setSourceLanguage(QStringLiteral("ja"));
    model->setTargetLanguage(QStringLiteral("ja"));
    model->setSourceText(QStringLiteral(" こんにちは "));
    // No wait is needed: with equal codes translate() fills in the result before it returns. The
    // surrounding spaces must survive, as text is trimmed only for the blank check.
    model->translate();
    EXPECT_EQ(model->translatedText(), QStringLiteral(" こんにちは "));
    EXPECT_FALSE(model->isTranslating());
    EXPECT_TRUE(server_->requests().empty());
}

TEST_F(TranslationModelTest, BlankTextAndASecondTranslateDoNothing) {
    auto model = makeModel();
    model->setSourceText(QStringLiteral(" \n\t"));
    EXPECT_FALSE(model->canTranslate());
    model->translate();
    EXPECT_FALSE(model->isTranslating());

    enqueueSlow();
    model->setSourceText(QStringLiteral("Hallo"));
    model->translate();
    // Requests compare by id as well as by content, so equality after the second translate() shows
    // that the same request is still in flight, not a new one with the same text.
    const auto first = model->request();
    ASSERT_TRUE(first);
    model->translate();
    EXPECT_EQ(model->request(), first);
    model->cancel();
    EXPECT_FALSE(model->isTranslating());
    EXPECT_TRUE(model->translatedText().isEmpty());
    EXPECT_FALSE(model->error());
}

TEST_F(TranslationModelTest, AChangeWhileTranslatingDropsTheLateAnswer) {
    auto model = makeModel();
    enqueueSlow();
    model->setSourceText(QStringLiteral("Hallo"));
    model->translate();
    ASSERT_TRUE(model->isTranslating());
    // Without this wait the slow reply could still be queued when the second request arrives, and
    // that request would get it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return server_->requests().size() == 1; }, 10'000));
    model->setTargetLanguage(QStringLiteral("en"));
    EXPECT_FALSE(model->isTranslating());
    // The next translation is answered at once; the abandoned one never shows.
    translateAndWait(*model);
    // The source is sent as chosen, "auto", and not as a detected code.
    EXPECT_EQ(model->translatedText(), QStringLiteral("auto>en:Hallo"));
    EXPECT_FALSE(model->error());
}

TEST_F(TranslationModelTest, FailuresShowTheirSentence) {
    // Each row is the reply to one request. The 200 row is a well-formed answer with no choice in
    // it, which counts as a failure too. One model serves all rows, so each round also shows that
    // translating works again after an error.
    const std::pair<int, const char*> cases[] = {
        {429, "The translation server is busy. Please wait a moment and try again."},
        {503, "The translation server is unavailable. Please try again later."},
        {404, "The translation request was rejected. Please try again later."},
        {200, "The server did not return a translation. Please try again."},
    };
    auto model = makeModel();
    model->setSourceText(QStringLiteral("Hallo"));
    for (const auto& [status, sentence] : cases) {
        SCOPED_TRACE(status);
        server_->enqueue("POST", QStringLiteral("/v1/chat/completions"),
                         HttpResponse::json(status, {{"choices", nlohmann::json::array()}}));
        translateAndWait(*model);
        EXPECT_EQ(model->error(), QString::fromUtf8(sentence));
        EXPECT_TRUE(model->translatedText().isEmpty());
        EXPECT_EQ(model->sourceText(), QStringLiteral("Hallo"));
    }
    // A new translation clears the error.
    translateAndWait(*model);
    EXPECT_FALSE(model->error());
}

TEST_F(TranslationModelTest, ATimeOutShowsTheConnectionSentence) {
    // The limit is 300 ms and the reply is due after 20 seconds, so the transfer limit ends the
    // request. It must read as a failed connection and not as a cancellation, which would show
    // nothing.
    auto model = makeModel(std::chrono::milliseconds(300));
    enqueueSlow();
    model->setSourceText(QStringLiteral("Hallo"));
    translateAndWait(*model);
    EXPECT_EQ(model->error(), QStringLiteral("The translation request failed. Check your connection and try again."));
}

TEST_F(TranslationModelTest, UnsupportedLanguagesAreRefusedWithoutARequest) {
    auto model = makeModel();
    model->setSourceText(QStringLiteral("Hallo"));
    // The model has not asked for the offered pairs, so canTranslate() lets "xx" through and the
    // refusal comes from the client.
    model->setTargetLanguage(QStringLiteral("xx"));
    translateAndWait(*model);
    EXPECT_EQ(model->error(), QStringLiteral("Choose a supported source and target language."));
    EXPECT_TRUE(server_->requests().empty());
}

TEST_F(TranslationModelTest, SwapKeepsTheTextsAndExchangesTheLanguages) {
    detected_ = QStringLiteral("en");
    auto model = makeModel();
    QSignalSpy detected(model.get(), &TranslationModel::detectionFinished);
    model->setSourceText(QStringLiteral("Hello"));
    EXPECT_FALSE(model->canSwap());
    model->swap();
    EXPECT_EQ(model->sourceLanguage(), QStringLiteral("auto"));
    ASSERT_TRUE(detected.wait(10'000));
    translateAndWait(*model);
    ASSERT_EQ(model->translatedText(), QStringLiteral("auto>zh-Hans:Hello"));
    model->swap();
    EXPECT_EQ(model->sourceLanguage(), QStringLiteral("zh-Hans"));
    EXPECT_EQ(model->targetLanguage(), QStringLiteral("en"));
    EXPECT_EQ(model->sourceText(), QStringLiteral("Hello"));
    EXPECT_EQ(model->translatedText(), QStringLiteral("auto>zh-Hans:Hello"));
    EXPECT_FALSE(model->error());
}

TEST_F(TranslationModelTest, SwapNeedsALanguageOfTheTable) {
    // "eo" is not in the client's table: it is kept as the recognised language but cannot become a
    // target.
    detected_ = QStringLiteral("eo");
    auto model = makeModel();
    QSignalSpy detected(model.get(), &TranslationModel::detectionFinished);
    model->setSourceText(QStringLiteral("Saluton mondo"));
    ASSERT_TRUE(detected.wait(10'000));
    EXPECT_EQ(model->detectedSourceLanguage(), QStringLiteral("eo"));
    EXPECT_FALSE(model->canSwap());
    model->swap();
    EXPECT_EQ(model->sourceLanguage(), QStringLiteral("auto"));
    EXPECT_EQ(model->targetLanguage(), QStringLiteral("zh-Hans"));
}

TEST_F(TranslationModelTest, ClearEmptiesTextResultAndError) {
    auto model = makeModel();
    model->setSourceText(QStringLiteral("Hallo"));
    translateAndWait(*model);
    // A successful translation leaves no error, so one is added to have all three to clear.
    model->setError(QStringLiteral("x"));
    model->clear();
    EXPECT_TRUE(model->sourceText().isEmpty());
    EXPECT_TRUE(model->translatedText().isEmpty());
    EXPECT_FALSE(model->error());
    EXPECT_FALSE(model->isDetecting());
}

TEST_F(TranslationModelTest, AModelGoneBeforeItsAnswerIsLeftAlone) {
    enqueueSlow();
    {
        auto model = makeModel();
        model->setSourceText(QStringLiteral("Hallo"));
        model->translate();
        // The request must have reached the server before the model goes at the end of the block.
        // The destructor then cancels it, and the slow reply is already used up.
        ASSERT_TRUE(QTest::qWaitFor([this] { return server_->requests().size() == 1; }, 10'000));
    }
    // The next request still gets its answer from the same service.
    auto model = makeModel();
    model->setSourceText(QStringLiteral("Hallo"));
    translateAndWait(*model);
    EXPECT_EQ(model->translatedText(), QStringLiteral("auto>zh-Hans:Hallo"));
}

TEST(TranslationLanguageDetection, AppliesTheConfidenceRules) {
    using Guess = std::optional<std::pair<QString, double>>;
    const auto guess = [](const char* code, double share) { return Guess(std::pair{QString::fromLatin1(code), share}); };
    struct Case {
        Guess best;
        Guess second;
        std::optional<QString> result;
    };
    // The rows lie on both sides of the limits: 0.75 passes and 0.74 does not; a lead of 0.25 over
    // the second guess passes and one of 0.19 does not. Further rows cover codes that are mapped,
    // "tl" to "fil" and "zh" to "zh-Hans", and "un", which gives none even at 0.99.
    const Case cases[] = {
        {guess("en", 0.99), {}, QStringLiteral("en")},
        {guess("en", 0.75), guess("fr", 0.5), QStringLiteral("en")},
        {guess("en", 0.74), {}, std::nullopt},
        {guess("en", 0.80), guess("fr", 0.61), std::nullopt},
        {guess("tl", 0.90), {}, QStringLiteral("fil")},
        {guess("zh", 0.90), {}, QStringLiteral("zh-Hans")},
        {guess("zh-Hant", 0.90), {}, QStringLiteral("zh-Hant")},
        {guess("un", 0.99), {}, std::nullopt},
        {{}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseDetectedLanguage(c.best, c.second), c.result) << (c.best ? c.best->first.toStdString() : "none");
    }
}

TEST(TranslationLanguageDetection, RecognisesSentencesWithCld2) {
    // These go through the real detector. Too little text, or digits and signs alone, must give no
    // language rather than a guess.
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"Guten Morgen, wie geht es dir heute? Ich hoffe, das Wetter bleibt schön.", QStringLiteral("de")},
        {"The quick brown fox jumps over the lazy dog while the children watch.", QStringLiteral("en")},
        {"今天天气很好，我们一起去公园散步吧。我们可以在湖边坐一会儿。", QStringLiteral("zh-Hans")},
        {"Magandang umaga po sa inyong lahat. Kumain na ba kayo ng almusal ngayong araw?", QStringLiteral("fil")},
        {"ab 12 !!", std::nullopt},
        {"1234 5678 +-*/", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, language] : cases) {
        EXPECT_EQ(detectTranslationLanguage(QString::fromUtf8(text)), language) << text;
    }
}

}  // namespace
}  // namespace brimvale
