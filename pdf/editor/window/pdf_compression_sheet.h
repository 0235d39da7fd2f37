#pragma once

#include "pdf/editor/pdf_editor_types.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace brimvale {

class PDFEditorModel;

// "Reduce File Size": compresses the open document in the background at the chosen quality as
// soon as it opens and again whenever the quality changes, shows both sizes and saves the
// compressed bytes as a separate copy. The open document is never changed. Window-modal over its
// parent; main thread (only the compression itself runs on a worker).
class PDFCompressionSheet : public QDialog {
    Q_OBJECT

public:
    // Asks where to save, with a suggested name; none when cancelled.
    using ChooseSavePath = std::function<std::optional<QString>(const QString& suggestedName)>;

    PDFCompressionSheet(PDFEditorModel& model, ChooseSavePath chooseSavePath, QWidget* parent = nullptr);

    PDFCompressionQuality quality() const { return quality_; }
    void setQuality(PDFCompressionQuality quality);
    // The compressed bytes when the last run for the chosen quality has finished.
    std::optional<QByteArray> currentResult() const;
    QString error() const { return error_; }
    // Whether a run is going.
    bool running() const;
    // The name offered in the save panel: the document's name with "-compressed.pdf".
    static QString suggestedName(const QString& displayName);
    void saveCopy();

Q_SIGNALS:
    // A run ended, with bytes or an error; dropped runs do not count.
    void runFinished();

protected:
    void changeEvent(QEvent* event) override;

private:
    void start();
    void refresh();
    void retranslate();

    PDFEditorModel& model_;
    ChooseSavePath chooseSavePath_;
    PDFCompressionQuality quality_ = PDFCompressionQuality::balanced;
    std::optional<QByteArray> result_;
    std::optional<PDFCompressionQuality> completedQuality_;
    QString error_;
    // Counts runs, so that a run that ends after a newer one started is dropped.
    quint64 generation_ = 0;

    QLabel* title_ = nullptr;
    QLabel* qualityLabel_ = nullptr;
    QPushButton* qualityButtons_[2] = {nullptr, nullptr};
    QLabel* originalLabel_ = nullptr;
    QLabel* originalSize_ = nullptr;
    QLabel* compressedLabel_ = nullptr;
    QLabel* compressedSize_ = nullptr;
    QProgressBar* spinner_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
};

}  // namespace brimvale
