/*
 * Turns edits of text and languages into detections, translation requests and the state a page
 * shows for them. A setter of text or language stores its value, drops the old result and, where
 * the source is affected, restarts the detection wait; changed() then tells the page to read the
 * state again. translate() starts a coroutine that comes back through finish() or fail(), while a
 * detection runs on the thread pool and returns through runOnMain. Both can outlive the work they
 * belong to, so they check that the model still exists and that the request id or detection
 * generation is the current one before writing.
 */
#include "translation/translation_model.h"

#include "core/launch.h"
#include "platform/dispatch/main_thread.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <utility>

namespace brimvale {
namespace {

// The source code that stands for recognising the language from the text. The header's default and
// TranslationPairs::offers() spell the same word and must change with it.
const QString kAuto = QStringLiteral("auto");

// Whitespace alone counts as blank; other text is handed on untrimmed.
bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

}  // namespace

TranslationModel::TranslationModel(VavarEvuzavuraroDidudi client, TranslationLanguageDetector detectLanguage,
                                   QObject* parent)
    : QObject(parent), client_(std::move(client)), detectLanguage_(std::move(detectLanguage)) {
    for (const auto& entry : VavarEvuzavuraroDidudi::languageNames()) {
        languages_.append(entry.first);
    }
    detectionDelay_.setSingleShot(true);
    detectionDelay_.setInterval(kDetectionDelay);
    connect(&detectionDelay_, &QTimer::timeout, this, &TranslationModel::startDetection);
}

TranslationModel::~TranslationModel() {
    if (task_) {
        task_->cancel();
    }
}

void TranslationModel::setSourceText(const QString& text) {
    if (text == sourceText_) {
        return;
    }
    sourceText_ = text;
    resetResult();
    scheduleDetection();
    Q_EMIT changed();
}

void TranslationModel::setSourceLanguage(const QString& code) {
    if (code == sourceLanguage_) {
        return;
    }
    // Set by a real change of either language, swap() included, and never lowered, so a later
    // answer about pairs leaves the choice alone.
    languagesChosen_ = true;
    sourceLanguage_ = code;
    resetResult();
    scheduleDetection();
    Q_EMIT changed();
}

void TranslationModel::setTargetLanguage(const QString& code) {
    if (code == targetLanguage_) {
        return;
    }
    languagesChosen_ = true;
    targetLanguage_ = code;
    resetResult();
    Q_EMIT changed();
}

void TranslationModel::setError(const std::optional<QString>& error) {
    if (error == error_) {
        return;
    }
    error_ = error;
    Q_EMIT changed();
}

bool TranslationModel::canTranslate() const {
    // A pair the service said it does not offer could only fail; the page says why instead.
    return !isBlank(sourceText_) && !isTranslating() && !unofferedPair();
}

std::optional<QString> TranslationModel::effectiveSourceLanguage() const {
    if (sourceLanguage_ == kAuto) {
        return detectedSourceLanguage_;
    }
    return sourceLanguage_;
}

bool TranslationModel::canSwap() const {
    const auto source = effectiveSourceLanguage();
    const auto& names = VavarEvuzavuraroDidudi::languageNames();
    return source && names.contains(*source) && names.contains(targetLanguage_);
}

void TranslationModel::loadOfferedPairs() {
    if (pairsAsked_) {
        return;
    }
    // Raised before the question goes out and not lowered on failure, so the model asks once. If
    // asking throws, offered_ stays empty and no pair is refused.
    pairsAsked_ = true;
    launch(askForPairs(QPointer<TranslationModel>(this), client_), [](std::exception_ptr) {});
}

QCoro::Task<> TranslationModel::askForPairs(QPointer<TranslationModel> model, VavarEvuzavuraroDidudi client) {
    QCoro::Task<std::optional<TranslationPairs>> asking = client.offeredPairs();
    std::optional<TranslationPairs> pairs = co_await std::move(asking);
    if (model) {
        model->takeOfferedPairs(std::move(pairs));
    }
}

void TranslationModel::takeOfferedPairs(std::optional<TranslationPairs> pairs) {
    offered_ = std::move(pairs);
    // Only untouched defaults are replaced. With en to es as the one pair offered, "auto" to
    // "zh-Hans" is not covered, so the model moves to en and es. An empty list has no first pair
    // and leaves the languages as they are.
    if (offered_ && !languagesChosen_ && !offered_->offers(sourceLanguage_, targetLanguage_)) {
        if (const auto start = offered_->first()) {
            sourceLanguage_ = start->first;
            targetLanguage_ = start->second;
            resetResult();
            scheduleDetection();
        }
    }
    Q_EMIT changed();
    Q_EMIT offeredPairsLoaded();
}

std::optional<TranslationPairs::Pair> TranslationModel::unofferedPair() const {
    if (!offered_) {
        return std::nullopt;
    }
    const std::optional<QString> source = effectiveSourceLanguage();
    // Text already in the target language needs no pair: it is the translation (chosen so, it is
    // shown as it is; recognised so, the service hands it back).
    if (sourceLanguage_ == targetLanguage_ || source == targetLanguage_) {
        return std::nullopt;
    }
    // Before anything is recognised, any source into the target will do. With only en to es
    // offered and target es, "auto" passes until the text is recognised as de; then {de, es} is
    // returned and canTranslate() turns false.
    if (source ? offered_->offers(*source, targetLanguage_) : offered_->offers(kAuto, targetLanguage_)) {
        return std::nullopt;
    }
    return TranslationPairs::Pair{source.value_or(QString()), targetLanguage_};
}

bool TranslationModel::isDetecting() const {
    return detectionDelay_.isActive() || detectionRunning_;
}

void TranslationModel::resetResult() {
    cancel();
    translatedText_.clear();
    error_.reset();
}

void TranslationModel::scheduleDetection() {
    detectionDelay_.stop();
    // Outdates a detection already running, which cannot be stopped: its result carries a lower
    // number and is dropped without detectionFinished().
    ++detectionGeneration_;
    detectionRunning_ = false;
    detectedSourceLanguage_.reset();
    if (sourceLanguage_ != kAuto || isBlank(sourceText_)) {
        return;
    }
    detectionSample_ = translationDetectionSample(sourceText_);
    // Each change restarts the wait, so detection runs once typing pauses.
    detectionDelay_.start();
}

void TranslationModel::startDetection() {
    const quint64 generation = ++detectionGeneration_;
    detectionRunning_ = true;
    QPointer<TranslationModel> self(this);
    // The worker gets copies of the detector and the sample and touches no member of the model;
    // self is tested only in the main-thread part, where the model lives. An empty or throwing
    // detector counts as nothing recognised.
    QThreadPool::globalInstance()->start(
        [self, generation, detect = detectLanguage_, sample = detectionSample_] {
            std::optional<QString> detected;
            try {
                detected = detect ? detect(sample) : std::nullopt;
            } catch (...) {
                detected.reset();
            }
            runOnMain([self, generation, detected] {
                if (!self || self->detectionGeneration_ != generation) {
                    return;
                }
                self->detectionRunning_ = false;
                self->detectedSourceLanguage_ = detected;
                Q_EMIT self->changed();
                Q_EMIT self->detectionFinished();
            });
        });
}

void TranslationModel::translate() {
    if (!canTranslate()) {
        return;
    }
    error_.reset();
    translatedText_.clear();
    if (sourceLanguage_ == targetLanguage_) {
        translatedText_ = sourceText_;
        Q_EMIT changed();
        Q_EMIT translationFinished();
        return;
    }
    // The request and its cancellation source must be in place before run() is called. A QCoro
    // task starts at once, so a refusal without sending can reach fail() before launch() returns,
    // and fail() ignores an id that request_ does not hold.
    Request request{QUuid::createUuid(), sourceText_, sourceLanguage_, targetLanguage_};
    request_ = request;
    task_.emplace();
    launch(run(QPointer<TranslationModel>(this), client_, std::move(request), task_->token()),
           [](std::exception_ptr) {});
    Q_EMIT changed();
}

QCoro::Task<> TranslationModel::run(QPointer<TranslationModel> model, VavarEvuzavuraroDidudi client,
                                    Request request, CancellationToken cancellation) {
    std::optional<QString> sentence;
    QString text;
    try {
        text = co_await client.translate(request.text, request.source, request.target, cancellation);
    } catch (...) {
        if (cancellation.isCancelled()) {
            co_return;
        }
        sentence = failureSentence(std::current_exception());
        if (!sentence) {
            co_return;
        }
    }
    if (cancellation.isCancelled() || !model) {
        co_return;
    }
    if (sentence) {
        model->fail(request.id, *sentence);
    } else {
        model->finish(request.id, text);
    }
}

std::optional<QString> TranslationModel::failureSentence(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const CancellationError&) {
        return std::nullopt;
    } catch (const VavarEvuzavuraroDidudi::FailureError& error) {
        return error.message();
    } catch (const TranslationTransportError& error) {
        if (error.code() == QNetworkReply::OperationCanceledError) {
            return std::nullopt;
        }
    } catch (...) {
    }
    // An untranslated key, which the page localises when showing it. Transport errors other than a
    // cancelled one and unknown exceptions end up here.
    return QStringLiteral(QT_TRANSLATE_NOOP(
        "Localizable", "The translation request failed. Check your connection and try again."));
}

void TranslationModel::finish(const QUuid& id, const QString& text) {
    // cancel() empties request_ and a newer translate() puts another id there, so an answer to
    // older work stops here.
    if (!request_ || request_->id != id) {
        return;
    }
    translatedText_ = text;
    request_.reset();
    task_.reset();
    error_.reset();
    Q_EMIT changed();
    Q_EMIT translationFinished();
}

void TranslationModel::fail(const QUuid& id, const QString& sentence) {
    if (!request_ || request_->id != id) {
        return;
    }
    request_.reset();
    task_.reset();
    error_ = sentence;
    Q_EMIT changed();
    Q_EMIT translationFinished();
}

void TranslationModel::cancel() {
    if (task_) {
        task_->cancel();
        task_.reset();
    }
    // Remembered because request_ must be empty before the signals go out, as slots ask
    // isTranslating(). With no request in flight nothing is emitted.
    const bool wasTranslating = request_.has_value();
    request_.reset();
    if (wasTranslating) {
        Q_EMIT changed();
        Q_EMIT translationFinished();
    }
}

void TranslationModel::clear() {
    setSourceText(QString());
    // setSourceText() returns early when the text is already empty, yet an error, such as one
    // about the clipboard, may still stand, so the rest is cleared here.
    cancel();
    translatedText_.clear();
    error_.reset();
    Q_EMIT changed();
}

void TranslationModel::swap() {
    if (!canSwap()) {
        return;
    }
    const std::optional<QString> source = effectiveSourceLanguage();
    if (!source) {
        return;
    }
    // The two setters wipe the result through resetResult(), so the translation is put aside and
    // restored; the source text stays on its side. The source code was copied above because
    // setSourceLanguage() also drops the detected one.
    const QString kept = translatedText_;
    setSourceLanguage(targetLanguage_);
    setTargetLanguage(*source);
    translatedText_ = kept;
    error_.reset();
    Q_EMIT changed();
}

}  // namespace brimvale
