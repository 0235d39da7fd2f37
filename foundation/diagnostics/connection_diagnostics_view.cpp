/*
 * Builds a fixed-width dialog that shows the recorder's state and turns clicks into model actions.
 * Clicks call the model, the model answers with change signals, and those lead to a refresh that
 * reads the model again, so the widgets keep no state of their own. The widgets are created once
 * with empty texts, then the fixed texts are filled in, and that pass ends in a refresh; creation
 * therefore has to come first. Export and deletion take a detour: a model signal opens a panel or
 * prompt, whose answer goes back to the model.
 */
#include "foundation/diagnostics/connection_diagnostics_view.h"

#include "foundation/diagnostics/diagnostics_texts.h"
#include "foundation/diagnostics/file_dialog_save_panel.h"
#include "foundation/diagnostics/message_box_confirmation_prompt.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace brimvale {

namespace {

namespace texts = diagnostics_texts;

constexpr int kWidth = 540;
constexpr int kMargin = 28;
constexpr int kSpacing = 20;
constexpr int kButtonSpacing = 12;

// Shared by the running status and the storage error line, so both stand out in the same way.
const QColor kOrange(255, 149, 0);

// Plain text format shows the string literally; the QLabel default would interpret anything that
// looks like markup. Wrapping lets long texts grow downwards inside the fixed width.
QLabel* wrappingLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The callout style: a step smaller than the body text.
void makeCallout(QWidget* widget) {
    QFont font = widget->font();
    font.setPointSizeF(font.pointSizeF() * 0.92);
    widget->setFont(font);
}

// Changes only the WindowText role, the one a QLabel draws its text with, on a copy of the
// palette, so the other colours stay as they were.
void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

QColor secondaryColor(const QWidget* widget) {
    return widget->palette().color(QPalette::PlaceholderText);
}

// A ring with a dot (recording) or two bars (paused), drawn so that no icon theme is needed.
QPixmap statusSymbol(bool recording, const QColor& color, int size, qreal devicePixelRatio) {
    // The size is in logical pixels. At a ratio of 2, a size of 16 allocates 32 by 32 device
    // pixels, and because the ratio is set before the painter opens, the drawing below still works
    // in 16 by 16 coordinates.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap has undefined content, so it needs clearing before the ring is drawn over it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of 1 leaves room for the outer half of the 1.5 wide pen, 0.75, which would
    // otherwise be cut off at the edge.
    const QRectF bounds(1, 1, size - 2, size - 2);
    painter.setPen(QPen(color, 1.5));
    painter.drawEllipse(bounds);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const QPointF centre = bounds.center();
    if (recording) {
        painter.drawEllipse(centre, size * 0.22, size * 0.22);
    } else {
        // For size 16 the centre is 8 and a bar is 1.92 wide: the left one spans 5.12 to 7.04 and
        // the right one 8.96 to 10.88, so the gap equals one bar width.
        const qreal barWidth = size * 0.12;
        const qreal barHeight = size * 0.4;
        painter.drawRect(
            QRectF(centre.x() - barWidth * 1.5, centre.y() - barHeight / 2, barWidth, barHeight));
        painter.drawRect(
            QRectF(centre.x() + barWidth * 0.5, centre.y() - barHeight / 2, barWidth, barHeight));
    }
    return pixmap;
}

}  // namespace

ConnectionDiagnosticsView::Services ConnectionDiagnosticsView::Services::standard(std::function<void()> afterStart) {
    return {std::make_shared<FileDialogSavePanel>(), std::make_shared<MessageBoxConfirmationPrompt>(),
            std::move(afterStart)};
}

ConnectionDiagnosticsView::ConnectionDiagnosticsView(QWidget* parent)
    : ConnectionDiagnosticsView(ConnectionDiagnostics::shared(), Services::standard(), parent) {}

// The services member is declared before the model, so it is already filled when the model takes
// its callback from it; the parameter itself has been moved from by then. The dialog is the
// model's QObject parent and deletes it.
ConnectionDiagnosticsView::ConnectionDiagnosticsView(ConnectionDiagnostics& diagnostics, Services services,
                                                     QWidget* parent)
    : QDialog(parent),
      services_(std::move(services)),
      model_(new ConnectionDiagnosticsModel(diagnostics, services_.afterStart, this)) {
    build();
    connect(model_, &ConnectionDiagnosticsModel::recorderChanged, this, &ConnectionDiagnosticsView::refresh);
    connect(model_, &ConnectionDiagnosticsModel::messageChanged, this, &ConnectionDiagnosticsView::refresh);
    // Only the change to true opens the panel. The change back to false needs no action here.
    connect(model_, &ConnectionDiagnosticsModel::exportingChanged, this, [this](bool exporting) {
        if (exporting) {
            showSavePanel();
        }
    });
    connect(model_, &ConnectionDiagnosticsModel::confirmClearChanged, this, [this](bool asking) {
        if (asking) {
            showConfirmation();
        }
    });
    connect(model_, &ConnectionDiagnosticsModel::dismissRequested, this, &QDialog::accept);
    // Comes last because it writes to widgets that must already exist, and it brings the first
    // state onto the screen through its refresh.
    retranslate();
}

void ConnectionDiagnosticsView::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void ConnectionDiagnosticsView::build() {
    // Only the width is fixed, which leaves the height free to follow the content on each refresh.
    setFixedWidth(kWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kSpacing);

    auto* header = new QHBoxLayout;
    title_ = new QLabel(this);
    QFont titleFont = title_->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    done_ = new QPushButton(this);
    done_->setObjectName(QStringLiteral("connection-diagnostics-done"));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Return could trigger
    // one of them. It is switched off for every button in this dialog.
    done_->setAutoDefault(false);
    connect(done_, &QPushButton::clicked, model_, &ConnectionDiagnosticsModel::done);
    header->addWidget(title_, 0, Qt::AlignVCenter);
    header->addStretch();
    header->addWidget(done_, 0, Qt::AlignVCenter);
    layout->addLayout(header);

    introduction_ = wrappingLabel(QString(), this);
    layout->addWidget(introduction_);

    auto* status = new QHBoxLayout;
    status->setSpacing(6);
    statusIcon_ = new QLabel(this);
    statusText_ = new QLabel(this);
    statusText_->setObjectName(QStringLiteral("connection-diagnostics-status"));
    status->addWidget(statusIcon_);
    status->addWidget(statusText_);
    status->addStretch();
    layout->addLayout(status);

    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("connection-diagnostics-count"));
    makeCallout(count_);
    setTextColor(count_, secondaryColor(this));
    layout->addWidget(count_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(kButtonSpacing);
    stop_ = new QPushButton(this);
    stop_->setObjectName(QStringLiteral("connection-diagnostics-stop"));
    start_ = new QPushButton(this);
    start_->setObjectName(QStringLiteral("connection-diagnostics-start"));
    export_ = new QPushButton(this);
    export_->setObjectName(QStringLiteral("connection-diagnostics-export"));
    // Stop and start are never visible together, so whichever is shown takes the same leading
    // place in the row.
    for (QPushButton* button : {stop_, start_, export_}) {
        button->setAutoDefault(false);
        buttons->addWidget(button, 0, Qt::AlignVCenter);
    }
    buttons->addStretch();
    connect(stop_, &QPushButton::clicked, model_, &ConnectionDiagnosticsModel::stop);
    connect(start_, &QPushButton::clicked, model_, &ConnectionDiagnosticsModel::start);
    // The click does not open the panel itself. The model decides whether to export, and the panel
    // follows from its exportingChanged signal.
    connect(export_, &QPushButton::clicked, model_, &ConnectionDiagnosticsModel::exportRecording);
    layout->addLayout(buttons);

    retention_ = wrappingLabel(QString(), this);
    privacy_ = wrappingLabel(QString(), this);
    for (QLabel* label : {retention_, privacy_}) {
        makeCallout(label);
        setTextColor(label, secondaryColor(this));
        layout->addWidget(label);
    }

    storageError_ = wrappingLabel(QString(), this);
    storageError_->setObjectName(QStringLiteral("connection-diagnostics-storage-error"));
    makeCallout(storageError_);
    setTextColor(storageError_, kOrange);
    layout->addWidget(storageError_);

    message_ = wrappingLabel(QString(), this);
    message_->setObjectName(QStringLiteral("connection-diagnostics-message"));
    makeCallout(message_);
    layout->addWidget(message_);

    delete_ = new QPushButton(this);
    delete_->setObjectName(QStringLiteral("connection-diagnostics-delete"));
    delete_->setAutoDefault(false);
    QPalette deletePalette = delete_->palette();
    // Buttons draw their label with the ButtonText role, so the WindowText helper used for the
    // labels would not colour this one.
    deletePalette.setColor(QPalette::ButtonText, QColor(215, 0, 21));
    delete_->setPalette(deletePalette);
    connect(delete_, &QPushButton::clicked, model_, &ConnectionDiagnosticsModel::requestDelete);
    layout->addWidget(delete_, 0, Qt::AlignLeft);
}

// Sets the texts that do not depend on state. The start button is missing here because its title
// comes from the model, and the closing refresh sets it together with the status, count and
// message.
void ConnectionDiagnosticsView::retranslate() {
    setWindowTitle(texts::localized(texts::kTitle));
    title_->setText(texts::localized(texts::kTitle));
    done_->setText(texts::localized(texts::kDone));
    introduction_->setText(texts::localized(texts::kIntroduction));
    stop_->setText(texts::localized(texts::kStopRecording));
    export_->setText(texts::localized(texts::kExport));
    retention_->setText(texts::localized(texts::kRetention));
    privacy_->setText(texts::localized(texts::kPrivacy));
    storageError_->setText(texts::localized(texts::kStorageError));
    delete_->setText(texts::localized(texts::kDeleteRecording));
    refresh();
}

// Rewrites everything that depends on the model, whichever signal fired, so it can be called
// repeatedly and in any order with the same result.
void ConnectionDiagnosticsView::refresh() {
    const bool recording = model_->isRecording();
    const QColor statusColor = recording ? kOrange : secondaryColor(this);
    // Drawn anew each time, since both the shape and the colour depend on the state and the pixel
    // ratio is read at this moment.
    statusIcon_->setPixmap(statusSymbol(recording, statusColor, 16, devicePixelRatioF()));
    statusText_->setText(texts::localized(recording ? texts::kRecordingOn : texts::kRecordingOff));
    setTextColor(statusText_, statusColor);

    count_->setText(texts::eventsSaved(model_->eventCount()));

    stop_->setVisible(recording);
    start_->setVisible(!recording);
    start_->setText(texts::localized(model_->startTitle()));
    export_->setEnabled(model_->canExport());
    delete_->setEnabled(model_->canDelete());

    storageError_->setVisible(model_->storageError());
    // An empty message means there is nothing to say, and the hidden label then takes no space in
    // the layout.
    message_->setVisible(!model_->message().isEmpty());
    message_->setText(texts::localized(model_->message()));
    // The height follows the content: lines come and go with the state.
    adjustSize();
}

void ConnectionDiagnosticsView::showSavePanel() {
    const SaveFilePanel::Request request{
        model_->proposedFileName(),
        QString::fromLatin1(ConnectionDiagnosticsDocument::kExtension),
        QStringLiteral("JSON (*.json)"),
    };
    // The answer may arrive after the dialog has gone and taken its model with it. The callback
    // therefore captures a QPointer, which turns null on deletion, and not the dialog. A path
    // leads to saving; no path cancels the export.
    services_.savePanel->chooseLocation(this, request,
                                        [model = QPointer(model_)](std::optional<QString> path) {
                                            if (!model) {
                                                return;
                                            }
                                            if (path) {
                                                model->saveDocument(*path);
                                            } else {
                                                model->cancelExport();
                                            }
                                        });
}

void ConnectionDiagnosticsView::showConfirmation() {
    // Uses the same guarded pointer as the save panel. The recording is deleted only on a true
    // answer, while false hands the request back to the model as cancelled.
    services_.confirmation->confirm(
        this, texts::localized(texts::kDeleteConfirmation), texts::localized(texts::kDeleteRecording),
        texts::localized(texts::kCancel), [model = QPointer(model_)](bool confirmed) {
            if (!model) {
                return;
            }
            if (confirmed) {
                model->confirmDelete();
            } else {
                model->cancelDelete();
            }
        });
}

}  // namespace brimvale
