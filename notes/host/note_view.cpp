#include "notes/host/note_view.h"

#include "foundation/localization/app_language.h"
#include "foundation/localization/localizer.h"
#include "notes/host/local_notes.h"
#include "platform/web/page_text.h"
#include "platform/web/web_message_bridge.h"

#include <QEvent>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace brimvale {

NoteView::NoteView(LocalNotes& notes, QWidget* parent) : QWidget(parent), notes_(notes) {
    setObjectName(QStringLiteral("noteView"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    takeEditorView();
}

NoteView::~NoteView() {
    // The page belongs to its host: it is handed back, not destroyed with this view.
    if (shown_ && shown_->parentWidget() == this) {
        layout_->removeWidget(shown_);
        shown_->hide();
        shown_->setParent(nullptr);
    }
}

void NoteView::takeEditorView() {
    NoteHost* editor = notes_.currentEditor();
    QWebEngineView* view = editor != nullptr && !editor->isClosed() ? editor->view() : nullptr;
    if (view == shown_) {
        return;
    }
    if (shown_ && shown_->parentWidget() == this) {
        layout_->removeWidget(shown_);
    }
    shown_ = view;
    if (view != nullptr) {
        layout_->addWidget(view);
        view->show();
    }
}

void NoteView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Coming back to the tool after the login changed shows the new login's page.
    takeEditorView();
    sendLanguage();
}

void NoteView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        sendLanguage();
    }
}

void NoteView::sendLanguage() {
    NoteHost* editor = notes_.editor();
    if (editor == nullptr) {
        return;
    }
    // The editor's view outlives the pages that show it: its name follows the language here too.
    if (QWidget* view = editor->view()) {
        view->setAccessibleName(Localizer::tr("Note"));
    }
    if (!editor->isReady()) {
        return;
    }
    editor->bridge().run(QStringLiteral("window.Note?.setLanguage(%1)")
                             .arg(jsonStringLiteral(pageLanguage(AppLanguage::current().locale()))));
}

}  // namespace brimvale
