/*
 * Connects one editor window to its document, its view and the caller's handlers. The view's two
 * callbacks lead to save() and close(), and a save that succeeds also ends in close(), so
 * closeEvent is where the close notice is sent. A render that gives no image and a handler that
 * throws both end in the same alert, which leaves the window and its edits in place.
 */
#include "utilities/annotation/annotation_editor_session.h"

#include "core/error.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "utilities/annotation/annotation_editor_view.h"
#include "utilities/annotation/annotation_renderer.h"
#include "utilities/annotation/utility_annotation_document.h"
#include "utilities/model/utility_capture_error.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QPointer>
#include <QVBoxLayout>

namespace brimvale {
namespace {

// Tries the types that carry a translatable sentence first; the raw what() text, read as UTF-8, is
// the last resort.
QString descriptionOf(const std::exception& error) {
    if (const auto* capture = dynamic_cast<const UtilityCaptureError*>(&error)) {
        return capture->localizedMessage();
    }
    if (const auto* known = dynamic_cast<const Error*>(&error)) {
        return localizedStringForAppLanguage(known->message());
    }
    return QString::fromUtf8(error.what());
}

}  // namespace

UtilityAnnotationEditorSession::UtilityAnnotationEditorSession(QImage image, SaveHandler onSave,
                                                               std::function<void()> didClose,
                                                               Pasteboard& pasteboard)
    : document_(std::make_unique<UtilityAnnotationDocument>(std::move(image))),
      onSave_(std::move(onSave)),
      didClose_(std::move(didClose)) {
    setObjectName(QStringLiteral("annotationEditorWindow"));
    setWindowTitle(Localizer::tr("Annotate Screenshot"));
    setWindowFlags(Qt::Window);
    resize(960, 680);
    setMinimumSize(720, 480);
    // The guard turns null when the session is destroyed, so a callback that runs late does
    // nothing.
    const QPointer<UtilityAnnotationEditorSession> self(this);
    view_ = new UtilityAnnotationEditorView(
        *document_, pasteboard,
        [self] {
            if (self) {
                self->save();
            }
        },
        [self] {
            if (self) {
                self->close();
            }
        },
        this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
}

// Defaulted here, where the document type is complete, because unique_ptr needs that to delete it.
UtilityAnnotationEditorSession::~UtilityAnnotationEditorSession() = default;

void UtilityAnnotationEditorSession::save() {
    const QImage image = renderAnnotatedImage(document_->image(), document_->state(), true);
    QString failure;
    if (image.isNull()) {
        failure = UtilityCaptureError(
                      QT_TRANSLATE_NOOP("Localizable", "The image could not be exported. Try again."))
                      .localizedMessage();
    } else {
        try {
            // A throw skips close(), so the window only closes after the handler has returned
            // normally.
            onSave_(image);
            close();
            return;
        } catch (const std::exception& error) {
            failure = descriptionOf(error);
        }
    }
    auto* alert = new QMessageBox(QMessageBox::Warning, Localizer::tr("Could Not Save Screenshot"), QString(),
                                  QMessageBox::Ok, this);
    alert->setObjectName(QStringLiteral("annotationSaveAlert"));
    alert->setText(Localizer::tr("Could Not Save Screenshot"));
    alert->setInformativeText(failure);
    alert->setWindowModality(Qt::WindowModal);
    // open() returns at once, so the alert must live on the heap and delete itself when dismissed.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->open();
}

void UtilityAnnotationEditorSession::closeEvent(QCloseEvent* event) {
    event->accept();
    // Emptying the member before the call makes a second close event silent, and the local copy
    // keeps the function alive while it runs.
    if (const auto notify = std::exchange(didClose_, nullptr)) {
        notify();
    }
}

}  // namespace brimvale
