#include "diff/text_diff_editors.h"

#include "diff/text_diff_document_layout.h"
#include "diff/text_diff_line_parts.h"
#include "foundation/localization/localizer.h"
#include "tasks/editor_break_keeper.h"
#include "tasks/editor_line_breaks.h"

#include <QEvent>
#include <QLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

namespace {

// What assistive tools call each side's editor.
const char* const kOriginalName = QT_TRANSLATE_NOOP("Localizable", "Original");
const char* const kChangedName = QT_TRANSLATE_NOOP("Localizable", "Changed");

// Every page's editors, so that a page made anew can take the documents of the page it replaces.
std::vector<TextDiffEditors*>& liveEditors() {
    static std::vector<TextDiffEditors*> editors;
    return editors;
}

}  // namespace

TextDiffEditorSurface::TextDiffEditorSurface(const QString& identifier, QObject* parent, const char* nameKey)
    : QObject(parent), textView_(new TextDiffTextView()), nameKey_(nameKey), heldKeys_(textView_) {
    textView_->setObjectName(identifier);
    fill_.beforeSlice = [this] {
        // The text is the model's, not an edit to report; the find bar counts once, at the end.
        applying_ = true;
        if (textView_) {
            textView_->blockSignals(true);
        }
    };
    fill_.afterSlice = [this](bool done) { filled(done); };
    nameEditor();
    textView_->installEventFilter(this);
    watchDocument();
    connect(textView_, &QPlainTextEdit::textChanged, this, &TextDiffEditorSurface::editorChanged);
    QPointer<TextDiffEditorSurface> self(this);
    textView_->onLayout = [self] {
        if (self) {
            self->revealPendingLine();
        }
    };
    // Pasted and dropped text keeps its CR LF and lone CR breaks, as text from a file does.
    textView_->onInsertText = [self](const QString& text) { return self && self->insertAtCaret(text); };
    textView_->continuesLine = [self](int block) {
        if (!self || block <= 0) {
            return false;
        }
        return self->breaks_.continuesLine(static_cast<std::size_t>(block - 1));
    };
    textView_->onVisibleTextChange = [self](TextDiffTextView*) {
        if (self) {
            self->publish(self->visibleText());
        }
    };
}

void TextDiffEditorSurface::watchDocument() {
    disconnect(editStarts_);
    changesSinceRaw_ = 0;
    editStarts_ = connect(textView_->document(), &QTextDocument::contentsChange, this,
                          [this](int position, int removed, int added) {
                              // Its block's number: the separators before it, known without counting them.
                              breaks_.noteEditStart(position, textView_->document()->findBlock(position).blockNumber());
                              ++changesSinceRaw_;
                              lastChange_ = {position, removed, added};
                          });
}

void TextDiffEditorSurface::noteLineParts() {
    if (!textView_) {
        return;
    }
    textView_->setHasLineParts(breaks_.hasLineParts());
}

void TextDiffEditorSurface::nameEditor() {
    if (textView_ && nameKey_ != nullptr) {
        textView_->setAccessibleName(Localizer::tr(nameKey_));
    }
}

bool TextDiffEditorSurface::eventFilter(QObject* watched, QEvent* event) {
    // The type first: while the view is being destroyed it is no longer one to look at.
    if (event->type() == QEvent::LanguageChange && watched == textView_) {
        nameEditor();
    }
    const QEvent::Type type = event->type();
    const bool typed = type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::InputMethod;
    if (typed && watched == textView_ && heldKeys_.take(event)) {
        return true;
    }
    return QObject::eventFilter(watched, event);
}

TextDiffEditorSurface::~TextDiffEditorSurface() {
    if (fill_.running()) {
        fill_.cancel();
        // Nobody shows the text now; the side's load is over all the same. Told in a later turn:
        // the page the editor sits in may be halfway gone.
        if (onFilled) {
            QTimer::singleShot(0, std::move(onFilled));
        }
    }
    // The view may sit in a page that outlives the surface or be gone with its page.
    if (textView_ && !textView_->parent()) {
        delete textView_;
    }
}

QString TextDiffEditorSurface::text() const {
    return breaks_.text();
}

QString TextDiffEditorSurface::visibleText() const {
    if (!textView_ || !textView_->hasMarkedText()) {
        return text();
    }
    return breaks_.withBreaks(textView_->textCursor().position(), textView_->markedText());
}

QString TextDiffEditorSurface::rawAfterChange() const {
    QTextDocument* document = textView_->document();
    const QString& before = breaks_.raw();
    const qsizetype length = document->characterCount() - 1;
    if (changesSinceRaw_ == 1) {
        qsizetype position = lastChange_.position;
        qsizetype removed = lastChange_.removed;
        qsizetype added = lastChange_.added;
        // Qt may count the document's closing separator into both.
        const qsizetype over = std::max<qsizetype>(0, position + removed - before.size());
        if (over > 0 && added >= over) {
            removed -= over;
            added -= over;
        }
        if (position >= 0 && removed >= 0 && added >= 0 && position + removed <= before.size() &&
            before.size() - removed + added == length && position + added <= length) {
            QTextCursor stretch(document);
            stretch.setPosition(static_cast<int>(position));
            stretch.setPosition(static_cast<int>(position + added), QTextCursor::KeepAnchor);
            QString raw;
            raw.reserve(length);
            raw += QStringView(before).left(position);
            raw += stretch.selectedText();
            raw += QStringView(before).mid(position + removed);
            if (raw.size() == length) {
                return raw;
            }
        }
    }
    return document->toRawText();
}

void TextDiffEditorSurface::editorChanged() {
    if (applying_ || !textView_) {
        changesSinceRaw_ = 0;
        return;
    }
    const QString raw = rawAfterChange();
    changesSinceRaw_ = 0;
    breaks_.documentChanged(raw);
    noteLineParts();
    textView_->ruler()->update();
    if (!textView_->isHandlingInputMethod()) {
        publish(visibleText());
    }
}

void TextDiffEditorSurface::update(const QString& text) {
    if (text == syncedText_) {
        pendingText_.reset();
        return;
    }
    if (textView_ && !textView_->hasMarkedText()) {
        apply(text);
    } else {
        pendingText_ = text;
    }
}

void TextDiffEditorSurface::apply(const QString& text) {
    pendingText_.reset();
    if (gaveAway_ && pageShown && !pageShown()) {
        return;
    }
    gaveAway_ = false;
    syncedText_ = text;
    if (!textView_ || this->text() == text) {
        return;
    }
    const int location = textView_->textCursor().position();
    if (takePrepared) {
        if (const auto prepared = takePrepared(text); prepared && adopt(*prepared, location)) {
            return;
        }
    }
    stopFill();
    const auto split = editorLines(text);
    applying_ = true;
    // setPlainText also clears the undo history: the model's text is not the user's edit.
    textView_->setPlainText(EditorBreakKeeper::editorForm(split));
    applying_ = false;
    breaks_.reset(textView_->document()->toRawText(), EditorBreakKeeper::lettersOf(split.breaks), text);
    noteLineParts();
    placeCaret(location);
    textView_->setRulerThickness(TextDiffTextView::kRulerThickness);
    textView_->ruler()->update();
}

void TextDiffEditorSurface::placeCaret(int location) {
    QTextCursor cursor = textView_->textCursor();
    cursor.setPosition(std::min(location, textView_->document()->characterCount() - 1));
    textView_->setTextCursor(cursor);
}

bool TextDiffEditorSurface::adopt(TextDiffPreparedDocument& prepared, int location, bool discardOwn) {
    QTextDocument* document = prepared.takeDocument();
    if (document == nullptr) {
        return false;
    }
    stopFill();
    QTextDocument* previous = textView_->document();
    // The find bar's highlights hold cursors into the old document, which is deleted elsewhere.
    textView_->setExtraSelections({});
    applying_ = true;
    document->setParent(textView_);
    // A new document has no undo history: the model's text is not the user's edit.
    textView_->setDocument(document);
    if (auto* layout = qobject_cast<TextDiffDocumentLayout*>(document->documentLayout())) {
        // The width the editor has just given the document's layout, not another editor's.
        layout->setWrapWidth(textView_->viewport()->width());
    }
    applying_ = false;
    watchDocument();
    if (discardOwn) {
        TextDiffPreparedDocument::discard(previous);
    }
    breaks_.reset(prepared.raw(), prepared.takeBreaks(), prepared.text());
    noteLineParts();
    textView_->setRulerThickness(TextDiffTextView::kRulerThickness);
    textView_->ruler()->update();
    if (QString unfilled = prepared.takeUnfilled(); !unfilled.isEmpty()) {
        startFill(std::move(unfilled), location);
    } else {
        placeCaret(location);
    }
    return true;
}

void TextDiffEditorSurface::startFill(QString text, int location) {
    fillLocation_ = location;
    readOnlyBeforeFill_ = textView_->isReadOnly();
    // Nothing may edit a text half in (a cut or a paste from the context menu, a dropped text);
    // keys typed meanwhile are kept and typed in at the end, at the caret.
    textView_->setReadOnly(true);
    heldKeys_.hold();
    // The fill's insertions are no edits for the breaks to follow.
    disconnect(editStarts_);
    fill_.start(textView_->document(), std::move(text));
}

void TextDiffEditorSurface::filled(bool done) {
    if (!textView_) {
        applying_ = false;
        return;
    }
    textView_->blockSignals(false);
    textView_->ruler()->update();
    // An insertion at the caret carries it along to the document's end; one the user placed stays.
    const QTextCursor caret = textView_->textCursor();
    if (!caret.hasSelection() && caret.position() > fillLocation_ &&
        caret.position() == textView_->document()->characterCount() - 1) {
        placeCaret(fillLocation_);
    }
    if (!done) {
        applying_ = false;
        return;
    }
    textView_->setReadOnly(readOnlyBeforeFill_);
    watchDocument();
    // The editor's text changed as a whole, once: the find bar counts its matches again. The
    // breaks already hold the whole text.
    Q_EMIT textView_->textChanged();
    applying_ = false;
    heldKeys_.release();
    if (onFilled) {
        onFilled();
    }
}

void TextDiffEditorSurface::stopFill() {
    if (!fill_.running()) {
        return;
    }
    fill_.cancel();
    if (textView_) {
        textView_->setReadOnly(readOnlyBeforeFill_);
    }
    watchDocument();
    // The keys go to the text that replaces the one that was filling.
    heldKeys_.release();
}

std::shared_ptr<TextDiffPreparedDocument> TextDiffEditorSurface::giveDocument() {
    if (!textView_ || textView_->hasMarkedText() || pendingText_) {
        return nullptr;
    }
    // Handed on whole: the other editor taking it walks its blocks in any case.
    fill_.finishNow();
    QTextDocument* document = textView_->document();
    auto given = TextDiffPreparedDocument::wrap(document, breaks_.raw(), breaks_.letters(), breaks_.text());
    // Unowned by the view now, so that setting another document does not delete it.
    auto blank = TextDiffPreparedDocument::make(QString(), textView_->font());
    adopt(*blank, 0, false);
    syncedText_.clear();
    gaveAway_ = true;
    return given;
}

void TextDiffEditorSurface::takeSide(const QString& identifier, const char* nameKey) {
    nameKey_ = nameKey;
    if (textView_) {
        textView_->setObjectName(identifier);
    }
    nameEditor();
}

void TextDiffEditorSurface::publish(const QString& text) {
    if (pendingText_) {
        if (textView_ && !textView_->hasMarkedText()) {
            apply(*pendingText_);
        }
        return;
    }
    if (text == syncedText_) {
        return;
    }
    syncedText_ = text;
    if (onChange) {
        onChange(text);
    }
}

void TextDiffEditorSurface::replaceAllText(const QString& text) {
    if (!textView_) {
        return;
    }
    if (textView_->hasMarkedText()) {
        textView_->unmarkText();
    }
    // The loaded text whole first, so that undo brings it back.
    fill_.finishNow();
    if (textView_->isReadOnly()) {
        return;
    }
    const auto split = editorLines(text);
    breaks_.expectBreaks(split.breaks);
    QTextCursor cursor(textView_->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(EditorBreakKeeper::editorForm(split));
    cursor.endEditBlock();
    // Nothing changed when the text was the same, so no change notice took the breaks.
    breaks_.dropExpectedBreaks();
    QTextCursor start = textView_->textCursor();
    start.setPosition(0);
    textView_->setTextCursor(start);
    textView_->ensureCursorVisible();
    textView_->setRulerThickness(TextDiffTextView::kRulerThickness);
}

bool TextDiffEditorSurface::insertAtCaret(const QString& text) {
    if (!textView_ || textView_->isReadOnly()) {
        return false;
    }
    const auto split = editorLines(text);
    QTextCursor cursor = textView_->textCursor();
    // An insertion that changes nothing sends no change notice to take the breaks.
    if (text.isEmpty() && !cursor.hasSelection()) {
        return true;
    }
    breaks_.expectInsertedBreaks(split.breaks);
    cursor.insertText(EditorBreakKeeper::editorForm(split));
    textView_->setTextCursor(cursor);
    return true;
}

bool TextDiffEditorSurface::revealPendingLine() {
    if (!pendingReveal || !textView_ || !textView_->window() || !textView_->isVisible() ||
        textView_->viewport()->height() <= 0) {
        return false;
    }
    const int line = std::max(1, *pendingReveal);
    pendingReveal.reset();
    QTextDocument* document = textView_->document();
    // The line's first block, and its last one when it is shown in parts.
    int first = line - 1;
    const auto& breaks = breaks_.letters();
    for (std::size_t i = 0, begun = 1; i < breaks.size() && begun < static_cast<std::size_t>(line); ++i) {
        if (breaks_.continuesLine(i)) {
            ++first;
        } else {
            ++begun;
        }
    }
    QTextBlock block = document->findBlockByNumber(std::min(first + 1, document->blockCount()) - 1);
    QTextBlock last = block;
    while (last.next().isValid() && breaks_.continuesLine(static_cast<std::size_t>(last.blockNumber()))) {
        last = last.next();
    }
    QTextCursor cursor(block);
    cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    textView_->setTextCursor(cursor);
    textView_->ensureCursorVisible();
    textView_->setFocus(Qt::OtherFocusReason);
    return true;
}

void TextDiffEditorSurface::attach(QWidget* container) {
    if (!textView_ || textView_->parentWidget() == container) {
        return;
    }
    if (!container->layout()) {
        auto* layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    container->layout()->addWidget(textView_);
    textView_->show();
}

TextDiffEditors::TextDiffEditors(QObject* parent)
    : QObject(parent),
      original_(new TextDiffEditorSurface(QStringLiteral("textDiffOriginalEditor"), this, kOriginalName)),
      changed_(new TextDiffEditorSurface(QStringLiteral("textDiffChangedEditor"), this, kChangedName)) {
    liveEditors().push_back(this);
    for (TextDiffEditorSurface* each : {original_, changed_}) {
        each->pageShown = [this] {
            const auto* page = qobject_cast<const QWidget*>(this->parent());
            return page != nullptr && page->isVisible();
        };
    }
}

TextDiffEditors::~TextDiffEditors() {
    auto& live = liveEditors();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

bool TextDiffEditors::swapEditors() {
    for (TextDiffEditorSurface* each : {original_, changed_}) {
        if (!each->textView() || each->textView()->hasMarkedText() || each->pendingText()) {
            return false;
        }
    }
    QWidget* const originalPane = original_->textView()->parentWidget();
    QWidget* const changedPane = changed_->textView()->parentWidget();
    std::swap(original_, changed_);
    original_->takeSide(QStringLiteral("textDiffOriginalEditor"), kOriginalName);
    changed_->takeSide(QStringLiteral("textDiffChangedEditor"), kChangedName);
    if (originalPane != nullptr && changedPane != nullptr) {
        original_->attach(originalPane);
        changed_->attach(changedPane);
        QWidget::setTabOrder(original_->textView(), changed_->textView());
    }
    // Each editor's exchange with the model now speaks for its new side.
    if (model_) {
        bind(model_, onDropTargetChange_);
    }
    return true;
}

void TextDiffEditors::leaveDocumentsWithModel() {
    if (!model_) {
        return;
    }
    for (const auto side : {TextDiffModel::Side::original, TextDiffModel::Side::changed}) {
        TextDiffEditorSurface* each = surface(side);
        const QString text = each->syncedText();
        if (text.isEmpty() || text != model_->text(side)) {
            continue;
        }
        model_->keepPrepared(side, text, std::static_pointer_cast<void>(each->giveDocument()));
    }
}

std::shared_ptr<TextDiffPreparedDocument> TextDiffEditors::documentFromHiddenPage(TextDiffModel::Side side,
                                                                                 const QString& text) {
    for (TextDiffEditors* other : liveEditors()) {
        if (other == this || other->model_ != model_ || model_ == nullptr) {
            continue;
        }
        const auto* page = qobject_cast<const QWidget*>(other->parent());
        TextDiffEditorSurface* donor = other->surface(side);
        if (page == nullptr || page->isVisible() || donor->syncedText() != text) {
            continue;
        }
        if (auto given = donor->giveDocument()) {
            return given;
        }
    }
    return nullptr;
}

void TextDiffEditors::bind(TextDiffModel* model,
                           std::function<void(TextDiffModel::Side, bool)> onDropTargetChange) {
    const QPointer<TextDiffModel> weakModel(model);
    const QPointer<TextDiffEditors> weakEditors(this);
    model_ = model;
    onDropTargetChange_ = onDropTargetChange;
    if (model) {
        model->setLoadPreparation([weakEditors](TextDiffModel::Side side) -> TextDiffModel::LoadWork {
            if (!weakEditors) {
                return {};
            }
            TextDiffTextView* view = weakEditors->surface(side)->textView();
            if (view == nullptr) {
                return {};
            }
            return [font = view->font()](const QString& text) {
                return std::static_pointer_cast<void>(TextDiffPreparedDocument::make(text, font));
            };
        });
    }
    if (model) {
        model->setLoadShowing([weakEditors](TextDiffModel::Side side) {
            return weakEditors && weakEditors->surface(side)->filling();
        });
    }
    for (const auto side : {TextDiffModel::Side::original, TextDiffModel::Side::changed}) {
        TextDiffEditorSurface* each = surface(side);
        each->onFilled = [weakModel, side] {
            if (weakModel) {
                weakModel->loadShown(side);
            }
        };
        each->takePrepared = [weakModel, weakEditors, side](const QString& text) {
            std::shared_ptr<TextDiffPreparedDocument> prepared;
            if (weakModel) {
                prepared = std::static_pointer_cast<TextDiffPreparedDocument>(weakModel->takePrepared(side, text));
            }
            if (!prepared && weakEditors) {
                prepared = weakEditors->documentFromHiddenPage(side, text);
            }
            return prepared;
        };
        each->onChange = [weakModel, side](const QString& text) {
            if (weakModel) {
                weakModel->updateText(text, side);
            }
        };
        each->textView()->onFileDrop = [weakModel, weakEditors, side](const QList<QUrl>& urls) {
            if (weakEditors) {
                weakEditors->commitMarkedText();
            }
            if (weakModel) {
                weakModel->openFiles(urls, side);
            }
        };
        each->textView()->onDropTargetChange = [onDropTargetChange, side](bool targeted) {
            if (onDropTargetChange) {
                onDropTargetChange(side, targeted);
            }
        };
    }
}

void TextDiffEditors::commitMarkedText() {
    for (TextDiffEditorSurface* each : {original_, changed_}) {
        if (each->textView()->hasMarkedText()) {
            each->textView()->unmarkText();
        }
    }
}

}  // namespace brimvale
