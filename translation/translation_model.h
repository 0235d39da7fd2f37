#pragma once

#include "core/cancellation_token.h"
#include "translation/translation_language_detector.h"
#include "translation/vavar_evuzavuraro_didudi.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUuid>

#include <optional>

namespace brimvale {

// The state behind the translation page: the source text and languages, the language recognised
// in the text, the translation in flight, its result and the error sentence. Lives on the main
// thread; the app shell keeps one per window. Answers are matched to the request that asked
// for them by id, detections by generation, so late results of abandoned work are dropped.
class TranslationModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString sourceText READ sourceText WRITE setSourceText NOTIFY changed)
    Q_PROPERTY(QString sourceLanguage READ sourceLanguage WRITE setSourceLanguage NOTIFY changed)
    Q_PROPERTY(QString targetLanguage READ targetLanguage WRITE setTargetLanguage NOTIFY changed)
    Q_PROPERTY(QString translatedText READ translatedText NOTIFY changed)
    Q_PROPERTY(bool isTranslating READ isTranslating NOTIFY changed)

public:
    struct Request {
        QUuid id;
        QString text;
        QString source;
        QString target;
        friend bool operator==(const Request&, const Request&) = default;
    };

    static constexpr auto kDetectionDelay = std::chrono::milliseconds(250);

    TranslationModel(VavarEvuzavuraroDidudi client, TranslationLanguageDetector detectLanguage,
                     QObject* parent = nullptr);
    ~TranslationModel() override;

    const QString& sourceText() const { return sourceText_; }
    void setSourceText(const QString& text);
    const QString& sourceLanguage() const { return sourceLanguage_; }
    void setSourceLanguage(const QString& code);
    const QString& targetLanguage() const { return targetLanguage_; }
    void setTargetLanguage(const QString& code);
    const std::optional<QString>& detectedSourceLanguage() const { return detectedSourceLanguage_; }
    const QString& translatedText() const { return translatedText_; }
    const std::optional<Request>& request() const { return request_; }
    const std::optional<QString>& error() const { return error_; }
    // The page's own clipboard failures are shown here too.
    void setError(const std::optional<QString>& error);
    const QStringList& languages() const { return languages_; }

    bool isTranslating() const { return request_.has_value(); }
    // Text to translate, nothing in flight, and a pair the service offers.
    bool canTranslate() const;
    std::optional<QString> effectiveSourceLanguage() const;
    bool canSwap() const;
    // Whether a detection is waiting for its delay or running.
    bool isDetecting() const;

    void translate();
    void cancel();
    void clear();
    void swap();

    // Asks the service once which pairs it offers. When it says, and the languages were not
    // chosen yet, a pair it does not offer gives way to the first it does, so the first
    // translation works.
    void loadOfferedPairs();
    const std::optional<TranslationPairs>& offeredPairs() const { return offered_; }
    // The languages chosen when the service said it does not offer them: the source (empty while
    // the source is being recognised) and the target; none otherwise, and none for text already
    // in the target language.
    std::optional<TranslationPairs::Pair> unofferedPair() const;

    // The sentence shown for a failed translation; none for a cancellation.
    static std::optional<QString> failureSentence(const std::exception_ptr& failure);

Q_SIGNALS:
    void changed();
    // A detection finished and its value (maybe none) was stored.
    void detectionFinished();
    // A translation ended: with a result, an error, or (cancelled) nothing shown.
    void translationFinished();
    // The service answered which pairs it offers, or that it says nothing of them.
    void offeredPairsLoaded();

private:
    static QCoro::Task<> run(QPointer<TranslationModel> model, VavarEvuzavuraroDidudi client, Request request,
                             CancellationToken cancellation);
    static QCoro::Task<> askForPairs(QPointer<TranslationModel> model, VavarEvuzavuraroDidudi client);
    void takeOfferedPairs(std::optional<TranslationPairs> pairs);
    void finish(const QUuid& id, const QString& text);
    void fail(const QUuid& id, const QString& sentence);
    void scheduleDetection();
    void startDetection();
    void resetResult();

    VavarEvuzavuraroDidudi client_;
    TranslationLanguageDetector detectLanguage_;
    QStringList languages_;
    QString sourceText_;
    QString sourceLanguage_ = QStringLiteral("auto");
    QString targetLanguage_ = QStringLiteral("zh-Hans");
    std::optional<QString> detectedSourceLanguage_;
    QString translatedText_;
    std::optional<Request> request_;
    std::optional<QString> error_;
    std::optional<CancellationSource> task_;
    QTimer detectionDelay_;
    QString detectionSample_;
    // Raised whenever a detection starts or is abandoned; a result of an older one is dropped.
    quint64 detectionGeneration_ = 0;
    bool detectionRunning_ = false;
    std::optional<TranslationPairs> offered_;
    bool pairsAsked_ = false;
    // Whether someone chose a language: the service's pairs then change nothing.
    bool languagesChosen_ = false;
};

}  // namespace brimvale
