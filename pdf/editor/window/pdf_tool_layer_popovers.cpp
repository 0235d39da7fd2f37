/*
 * Turns a click on a form field, a text run or an annotation into a popover, a menu or a direct
 * change, and carries the answer back to the model. Each popover callback holds copied page and
 * position numbers plus the snapshot id taken when it opened, and compares that id with the
 * model's current one before acting. Popovers share `popover_`, so opening one closes the one
 * before it. Model changes go through `guarded`, which turns a failure into the model's error; a
 * picked run's replacement goes to `textRuns_` instead.
 */
#include "pdf/editor/window/pdf_tool_layer.h"

#include "core/error.h"
#include "foundation/localization/localizer.h"
#include "pdf/bridge/form_fields.h"
#include "pdf/editor/pdf_editor_model.h"
#include "pdf/editor/pdf_text_run_editing.h"
#include "pdf/editor/window/pdf_choice_popover.h"
#include "pdf/editor/window/pdf_text_popover.h"

#include <QCoreApplication>
#include <QMenu>

// The tool layer's popovers and menu: what a click on a field, a note or a text run opens, and
// how its answer reaches the model.
namespace brimvale {

void PDFToolLayer::fillWidget(const Hit& hit) {
    const PdfAnnotationInfo& widget = *hit.annotation;
    // A read-only field ignores the click: no popover opens and no error is set.
    if (widget.fieldFlags & bv::kFieldReadOnly) {
        return;
    }
    // Copied out because the popover answers after this call has returned, when the cached layout
    // behind `hit.annotation` may have been replaced.
    const int page = hit.page;
    const int position = widget.position;
    const QPointF at = hit.user;
    if (widget.fieldType == QLatin1String("Tx")) {
        showTextPopover(
            QT_TRANSLATE_NOOP("Localizable", "Fill Text"), widget.fieldValue, false,
            [this, page, position, at](const QString& text) {
                model_.addText(text, page, position, false, at);
            },
            nullptr);
    } else if (widget.fieldType == QLatin1String("Ch")) {
        showChoicePopover(hit);
    } else if (widget.fieldType == QLatin1String("Btn")) {
        // A button has nothing to ask, so the click is applied at once with an empty value list;
        // the object number says which widget was clicked.
        const int object = widget.objectNumber;
        guarded([&] { model_.setFormValues(position, page, {}, object); });
    }
}

void PDFToolLayer::editTextRun(const Hit& hit) {
    PDFPickedTextRun run;
    // Caught here rather than through `guarded`, because a failed pick must also stop the popover
    // from opening.
    try {
        run = textRuns_.pickTextRun(hit.page, hit.user);
    } catch (const Error& error) {
        model_.setError(error.message());
        return;
    }
    const QUuid snapshot = model_.snapshot().id;
    const int page = hit.page;
    showTextPopover(
        QT_TRANSLATE_NOOP("Localizable", "Edit Original Text"), run.text, true,
        [this, run, page, snapshot](const QString& text) {
            textRuns_.replaceTextRun(run, text, page, snapshot);
        },
        nullptr);
}

void PDFToolLayer::showTextPopover(const char* title, const QString& value, bool singleLine,
                                   std::function<void(const QString&)> apply, std::function<void()> remove) {
    if (popover_) {
        popover_->close();
    }
    const QUuid snapshot = model_.snapshot().id;
    QPointer<PDFToolLayer> layer(this);
    // `remove` is copied, not moved like `apply`, because it is tested again below to decide
    // whether the popover can delete.
    auto finish = [layer, snapshot, apply = std::move(apply), remove](std::optional<QString> text,
                                                                      bool deleting) {
        // A result for a document that changed meanwhile (an edit, undo or redo) is dropped.
        if (!layer || layer->model_.snapshot().id != snapshot) {
            return;
        }
        // Deleting wins over any text; with neither, as after a cancel, nothing changes.
        if (deleting) {
            if (remove) {
                layer->guarded(remove);
            }
        } else if (text) {
            layer->guarded([&] { apply(*text); });
        }
    };
    auto* popover = new PDFTextPopover(title, value, singleLine, remove != nullptr, std::move(finish), this);
    popover_ = popover;
    popover->showAt(mapToGlobal(start_.value_or(QPointF()).toPoint()));
}

void PDFToolLayer::showChoicePopover(const Hit& hit) {
    const PdfAnnotationInfo& widget = *hit.annotation;
    const auto field =
        BVPDFFormFields(model_.snapshot().data, hit.page, widget.position, widget.objectNumber);
    // Checked before the open popover is closed, so a field that can't be read leaves that one in
    // place.
    if (!field) {
        return;
    }
    if (popover_) {
        popover_->close();
    }
    const QUuid snapshot = model_.snapshot().id;
    const int page = hit.page;
    const int position = widget.position;
    const int object = widget.objectNumber;
    QPointer<PDFToolLayer> layer(this);
    auto apply = [layer, snapshot, page, position, object](const QStringList& values) {
        if (!layer || layer->model_.snapshot().id != snapshot) {
            return;
        }
        layer->guarded([&] { layer->model_.setFormValues(position, page, values, object); });
    };
    QSet<QString> selected(field->selected.begin(), field->selected.end());
    auto* popover = new PDFChoiceController(field->titles, field->exports, field->flags, std::move(selected),
                                            std::move(apply), this);
    popover_ = popover;
    popover->showAt(mapToGlobal(start_.value_or(QPointF()).toPoint()));
}

void PDFToolLayer::contextMenu(const QPointF& point, const QPoint& globalPoint) {
    if (model_.document().encrypted) {
        return;
    }
    const auto hit = hitAt(point);
    // Form widgets are not in this list, so a right-click on a field offers no deletion.
    static const QStringList deletable{QStringLiteral("Text"),      QStringLiteral("FreeText"),
                                       QStringLiteral("Ink"),       QStringLiteral("Highlight"),
                                       QStringLiteral("Underline"), QStringLiteral("StrikeOut")};
    if (!hit || !hit->annotation || !deletable.contains(hit->annotation->subtype)) {
        return;
    }
    // `exec` runs its own event loop, so the action keeps plain numbers instead of a pointer into
    // the layout cache.
    const int page = hit->page;
    const int position = hit->annotation->position;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("annotationMenu"));
    menu.addAction(Localizer::tr("Delete Annotation"), this,
                   [this, page, position] { guarded([&] { model_.removeAnnotation(position, page); }); });
    menu.exec(globalPoint);
}

}  // namespace brimvale
