/*
 * Runs the compression of the model's current bytes on the thread pool and keeps the widgets in
 * step with its outcome. start() takes a snapshot, clears the previous outcome and hands the work
 * to a worker; the answer returns as a queued call on the main thread, which stores bytes or an
 * error text. refresh() then derives the sizes, spinner, status line and Save Copy button from
 * that state, so code that changes the state must call it afterwards. saveCopy() writes the stored
 * bytes and does not compress again.
 */
#include "pdf/editor/window/pdf_compression_sheet.h"

#include "core/error.h"
#include "foundation/controls/accessible_choice.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localized_data_size.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "pdf/editor/pdf_editor_model.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>

#include <memory>

namespace brimvale {

namespace {

QString byteCount(qint64 bytes) {
    return localizedDataSize(bytes);
}

// Carries one run's outcome from the worker to the main thread: either bytes is set, or error
// holds the text to show.
struct CompressionOutcome {
    std::optional<QByteArray> bytes;
    QString error;
};

}  // namespace

PDFCompressionSheet::PDFCompressionSheet(PDFEditorModel& model, ChooseSavePath chooseSavePath, QWidget* parent)
    : QDialog(parent), model_(model), chooseSavePath_(std::move(chooseSavePath)) {
    setObjectName(QStringLiteral("pdfCompressionSheet"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(420);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    title_ = new QLabel(this);
    QFont titleFont = title_->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    column->addWidget(title_);

    // The segmented picker: one checkable button per quality.
    auto* picker = new QHBoxLayout;
    picker->setSpacing(0);
    qualityLabel_ = new QLabel(this);
    picker->addWidget(qualityLabel_);
    picker->addSpacing(12);
    auto* group = new QButtonGroup(this);
    for (int index = 0; index < 2; ++index) {
        const PDFCompressionQuality quality = kCompressionQualities[index];
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("quality-%1").arg(index));
        button->setCheckable(true);
        readAsOneOfAChoice(button);
        // Auto-default buttons would take the Return key when focused; switching that off leaves
        // Return to Save Copy.
        button->setAutoDefault(false);
        button->setChecked(quality == quality_);
        group->addButton(button);
        connect(button, &QPushButton::clicked, this, [this, quality] { setQuality(quality); });
        qualityButtons_[index] = button;
        picker->addWidget(button);
    }
    picker->addStretch(1);
    column->addLayout(picker);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(10);
    originalLabel_ = new QLabel(this);
    originalSize_ = new QLabel(this);
    originalSize_->setObjectName(QStringLiteral("originalSize"));
    compressedLabel_ = new QLabel(this);
    compressedSize_ = new QLabel(this);
    compressedSize_->setObjectName(QStringLiteral("compressedSize"));
    spinner_ = new QProgressBar(this);
    spinner_->setObjectName(QStringLiteral("compressing"));
    spinner_->setRange(0, 0);
    spinner_->setTextVisible(false);
    spinner_->setFixedSize(80, 10);
    // Digits of equal width, so that the two sizes line up.
    QFont digits = originalSize_->font();
    digits.setStyleHint(QFont::Monospace);
    digits.setFamily(QStringLiteral("monospace"));
    originalSize_->setFont(digits);
    compressedSize_->setFont(digits);
    grid->addWidget(originalLabel_, 0, 0);
    grid->addWidget(originalSize_, 0, 1);
    grid->addWidget(compressedLabel_, 1, 0);
    auto* cell = new QHBoxLayout;
    cell->setContentsMargins(0, 0, 0, 0);
    cell->addWidget(compressedSize_);
    cell->addWidget(spinner_);
    cell->addStretch(1);
    grid->addLayout(cell, 1, 1);
    grid->setColumnStretch(2, 1);
    column->addLayout(grid);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);
    status_->setTextFormat(Qt::PlainText);
    column->addWidget(status_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancelButton_ = new QPushButton(this);
    cancelButton_->setObjectName(QStringLiteral("cancel"));
    cancelButton_->setAutoDefault(false);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    saveButton_ = new QPushButton(this);
    saveButton_->setObjectName(QStringLiteral("saveCopy"));
    saveButton_->setDefault(true);
    connect(saveButton_, &QPushButton::clicked, this, &PDFCompressionSheet::saveCopy);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(saveButton_);
    column->addLayout(buttons);

    // The widgets must all exist by now, because retranslate() ends in refresh(), which touches
    // them.
    retranslate();
    start();
}

void PDFCompressionSheet::setQuality(PDFCompressionQuality quality) {
    // Runs before the early return so that the buttons match even when nothing else changes. The
    // exclusive group refuses to uncheck its checked button directly; checking the other one does
    // that. setChecked() emits no clicked signal, so this does not call back here.
    for (int index = 0; index < 2; ++index) {
        qualityButtons_[index]->setChecked(kCompressionQualities[index] == quality);
    }
    if (quality == quality_) {
        return;
    }
    quality_ = quality;
    start();
}

std::optional<QByteArray> PDFCompressionSheet::currentResult() const {
    // Bytes count only for the quality they were made at, so nothing from an earlier choice is
    // shown or offered.
    if (result_ && completedQuality_ == quality_) {
        return result_;
    }
    return std::nullopt;
}

bool PDFCompressionSheet::running() const {
    // An empty error_ without a result reads as still running, so a failed run has to leave a
    // text.
    return !currentResult() && error_.isEmpty();
}

QString PDFCompressionSheet::suggestedName(const QString& displayName) {
    // Only the last suffix goes: "notes.v2.pdf" becomes "notes.v2-compressed.pdf".
    return QFileInfo(displayName).completeBaseName() + QStringLiteral("-compressed.pdf");
}

void PDFCompressionSheet::start() {
    // The first run is 1; a change of quality starts run 2, and when run 1 then ends, 1 != 2 drops
    // its outcome. Earlier runs are not cancelled and still work to their end.
    const quint64 generation = ++generation_;
    const QByteArray data = model_.snapshot().data;
    const PDFCompressionQuality quality = quality_;
    result_.reset();
    completedQuality_.reset();
    error_.clear();
    refresh();
    // Only the compression leaves the main thread; its outcome comes back only to the run that
    // is still wanted (a newer quality, or the sheet gone, drops it).
    QThreadPool::globalInstance()->start([self = QPointer(this), generation, data, quality] {
        // Shared ownership lets the queued call move the bytes out, although a non-mutable lambda
        // sees its own captures as const.
        auto outcome = std::make_shared<CompressionOutcome>();
        try {
            outcome->bytes = PDFEditorModel::compressedData(data, quality);
        } catch (const Error& error) {
            outcome->error = error.message();
        } catch (const std::exception&) {
            outcome->error = localizedStringForAppLanguage(QStringLiteral("The compressed PDF could not be written."));
        }
        // qApp is the receiver since the sheet may be gone by now. The worker only carries the
        // QPointer; it is first tested on the main thread, where the sheet also lives, so the
        // sheet cannot vanish between test and use.
        QMetaObject::invokeMethod(qApp, [self, generation, quality, outcome] {
            if (!self || self->generation_ != generation) {
                return;
            }
            if (outcome->bytes) {
                self->result_ = std::move(outcome->bytes);
                self->completedQuality_ = quality;
            } else {
                self->error_ = outcome->error;
            }
            // Widgets are updated before the signal, so whoever handles it finds the sheet already
            // showing the outcome.
            self->refresh();
            Q_EMIT self->runFinished();
        }, Qt::QueuedConnection);
    });
}

void PDFCompressionSheet::saveCopy() {
    if (!result_) {
        return;
    }
    const std::optional<QString> target = chooseSavePath_ ? chooseSavePath_(suggestedName(model_.displayName()))
                                                         : std::nullopt;
    if (!target) {
        return;
    }
    try {
        PDFEditorModel::exportCopy(*result_, *target, model_.path());
    } catch (const Error& error) {
        // result_ stays, so another target can be tried without compressing again.
        error_ = error.message();
        refresh();
        return;
    }
    accept();
}

void PDFCompressionSheet::refresh() {
    const qint64 documentSize = model_.snapshot().data.size();
    originalSize_->setText(byteCount(documentSize));
    const std::optional<QByteArray> current = currentResult();
    // Hidden while a run is going, so that no size from an earlier quality stands beside the new
    // choice.
    compressedSize_->setVisible(current.has_value());
    if (current) {
        compressedSize_->setText(byteCount(current->size()));
    }
    spinner_->setVisible(!current && error_.isEmpty());
    QPalette palette = status_->palette();
    // An error wins over the notice: after a failed save both a result and error_ are present.
    if (!error_.isEmpty()) {
        status_->setText(error_);
        palette.setColor(QPalette::WindowText, QColor(0xd7, 0x00, 0x15));
        status_->setVisible(true);
    } else if (current && current->size() == documentSize) {
        status_->setText(Localizer::tr("This PDF is already compact at this quality."));
        palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::PlaceholderText));
        status_->setVisible(true);
    } else {
        status_->clear();
        status_->setVisible(false);
    }
    status_->setPalette(palette);
    // Equal sizes mean nothing was gained: 1,000,000 bytes in and out show the notice and keep the
    // button off, while 400,000 out enable it.
    saveButton_->setEnabled(current && current->size() != documentSize);
}

void PDFCompressionSheet::retranslate() {
    title_->setText(Localizer::tr("Reduce File Size"));
    setWindowTitle(title_->text());
    qualityLabel_->setText(Localizer::tr("Image quality"));
    for (int index = 0; index < 2; ++index) {
        qualityButtons_[index]->setText(localizedStringForAppLanguage(rawValue(kCompressionQualities[index])));
        qualityButtons_[index]->setAccessibleDescription(qualityLabel_->text());
    }
    originalLabel_->setText(Localizer::tr("Original size"));
    compressedLabel_->setText(Localizer::tr("Compressed size"));
    cancelButton_->setText(Localizer::tr("Cancel"));
    saveButton_->setText(Localizer::tr("Save Copy…"));
    // The sizes and the notice are texts too, so they are rebuilt in the new language; error_ was
    // translated when it arose and is shown as it stands.
    refresh();
}

void PDFCompressionSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QDialog::changeEvent(event);
}

}  // namespace brimvale
