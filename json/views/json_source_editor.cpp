/*
 * Edits JSON source in one of two widgets: a text view for ordinary texts and a canvas for those
 * of at least kLargeTextUnits, with large_ telling which is in use. The model's text and error
 * mark come in through update(), and edits go out through onChange. Positions passed in count
 * units of the real text; for the view, breaks_ converts them to document positions, since the
 * document holds its own form of the line breaks. Error, find and flash highlights are kept apart
 * and joined in applySelections().
 */
#include "json/views/json_source_editor.h"

#include "foundation/localization/localized_string.h"
#include "json/engine/json_palette.h"
#include "json/views/json_text_canvas.h"
#include "tasks/tasks_find_bar.h"
#include "tasks/tasks_palette.h"

#include <QCoreApplication>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

// Without an editor the request is dropped.
void JSONEditorActions::reveal(qsizetype location, qsizetype length) const {
    if (editor) {
        editor->reveal(location, length);
    }
}

JSONSourceEditor::JSONSourceEditor(QWidget* parent) : QWidget(parent), view_(makeJSONTextView(this)) {
    setObjectName(QStringLiteral("jsonFormatterEditorPane"));
    view_->setObjectName(QStringLiteral("jsonFormatterEditor"));
    view_->setAccessibleName(localizedStringForAppLanguage(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "JSON input"))));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    ruler_ = new JSONLineNumberRuler(view_);
    canvas_ = new JSONTextCanvas(this);
    canvas_->setObjectName(QStringLiteral("jsonFormatterEditorCanvas"));
    canvas_->setAccessibleName(view_->accessibleName());
    canvas_->hide();
    layout->addWidget(canvas_);
    // A mark refers to the text before the edit, so it goes before the owner hears of the change.
    canvas_->onChange = [this](const QString& text) {
        clearMark();
        if (onChange) {
            onChange(text);
        }
    };
    canvas_->onDropFile = [this](const QString& path) {
        if (onDropFile) {
            onDropFile(path);
        }
    };
    view_->takeInsert = [this](const QString& inserted) { return takeLargeInsert(inserted); };
    view_->installFindBar(QStringLiteral("jsonFormatterEditor"))->onHighlights =
        [this](const QList<QTextEdit::ExtraSelection>& highlights) {
            // The highlights are stored and not set on the view directly, because setting them
            // there would replace the error mark and the flash.
            findSelections_ = highlights;
            applySelections();
        };
    ruler_->lineOfBlock = [this](int block) { return lineOfBlock(block); };
    breaks_.reset(view_->document()->toRawText(), EditorBreakLetters{});
    // The document sends contentsChange before the view sends textChanged, so breaks_ knows where
    // an edit began by the time editorChanged() hands it the new text.
    connect(view_->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int) { breaks_.noteEditStart(position); });
    connect(view_, &QPlainTextEdit::textChanged, this, &JSONSourceEditor::editorChanged);
    view_->onDropFile = [this](const QString& path) {
        if (onDropFile) {
            onDropFile(path);
        }
    };
}

int JSONSourceEditor::lineOfBlock(int block) const {
    const auto before = std::upper_bound(paragraphBlocks_.begin(), paragraphBlocks_.end(), block);
    return block + 1 - static_cast<int>(before - paragraphBlocks_.begin());
}

void JSONSourceEditor::rebuildParagraphBlocks() {
    paragraphBlocks_.clear();
    const auto& breaks = breaks_.letters();
    // Break i stands between blocks i and i + 1, so a 'p' at index 1 makes block 2 a continuation.
    for (std::size_t i = 0; i < breaks.size(); ++i) {
        if (breaks[i] == 'p') {
            // The block after this break continues the same line.
            paragraphBlocks_.push_back(static_cast<int>(i) + 1);
        }
    }
}

QString JSONSourceEditor::text() const {
    return large_ ? canvas_->text() : breaks_.text();
}

int JSONSourceEditor::lineOfTextPosition(qsizetype position) const {
    if (large_) {
        return static_cast<int>(canvas_->lines().lineOf(position));
    }
    const auto editorPosition = static_cast<int>(breaks_.editorPosition(position));
    return lineOfBlock(view_->document()->findBlock(editorPosition).blockNumber());
}

void JSONSourceEditor::editorChanged() {
    // Set while showLarge() empties the view; otherwise the owner would be told that the text is
    // now empty.
    if (applying_) {
        return;
    }
    // breaks_ has to take in the new text first: the continuation blocks, the ruler's numbers and
    // the text reported below are all derived from it.
    breaks_.documentChanged(view_->document()->toRawText());
    rebuildParagraphBlocks();
    ruler_->refresh();
    clearMark();
    if (onChange) {
        onChange(breaks_.text());
    }
}

void JSONSourceEditor::update(const QString& text, int revision, const std::optional<JSONEditorMark>& mark) {
    // The texts are compared just when the revision moves, sizes first as the cheap test. Equal
    // text is left in place, which keeps the caret and undo history when the editor's own edit
    // comes back.
    if (revision != revision_) {
        revision_ = revision;
        const QString current = this->text();
        if (current.size() != text.size() || current != text) {
            replaceText(text);
        }
    }
    // This runs after the text is replaced because the mark's positions refer to the new text.
    // mark_ holds the last mark requested, not the one on screen: clearMark() does not touch it.
    if (mark_ != mark) {
        mark_ = mark;
        showMark(mark);
    }
}

// A large text goes to the canvas, which shares the model's string; the text shown before stays
// one undo step away there too.
void JSONSourceEditor::showLarge(const QString& before, const QString& text) {
    if (!large_) {
        canvas_->clearHistory();
        // The earlier text goes in right after the history is cleared, and the new one follows at
        // the end as a recorded change, so undo leads back to it.
        canvas_->setText(before, false);
        large_ = true;
        view_->hide();
        canvas_->show();
        if (view_->hasFocus()) {
            canvas_->setFocus(Qt::OtherFocusReason);
        }
        // The small editor's document and breaks would hold a second copy for nothing.
        applying_ = true;
        view_->clear();
        applying_ = false;
        // Starts again from the emptied document; the highlights cleared next hold cursors into
        // its former text.
        breaks_.reset(view_->document()->toRawText(), EditorBreakLetters{});
        paragraphBlocks_.clear();
        markSelections_.clear();
        findSelections_.clear();
        flashSelections_.clear();
        applySelections();
    }
    canvas_->setText(text, true);
}

// Empties the canvas so that it no longer holds the large text. The view is still empty from
// showLarge(), so the caller has to fill it.
void JSONSourceEditor::showSmall() {
    if (large_) {
        large_ = false;
        canvas_->clearHistory();
        canvas_->setText(QString(), false);
        canvas_->hide();
        view_->show();
    }
}

// A paste or drop that makes the text large goes to the canvas instead of the text document.
bool JSONSourceEditor::takeLargeInsert(const QString& inserted) {
    const QString current = breaks_.text();
    if (current.size() + inserted.size() < JSONTextCanvas::kLargeTextUnits) {
        return false;
    }
    const QTextCursor cursor = view_->textCursor();
    // The selection has to be read and converted now, since showLarge() empties the document and
    // resets breaks_. With nothing selected both ends are equal and the text is simply inserted.
    const qsizetype from = breaks_.textPosition(cursor.selectionStart());
    const qsizetype to = breaks_.textPosition(cursor.selectionEnd());
    QString text = current;
    text.replace(from, to - from, inserted);
    showLarge(current, text);
    canvas_->select(from + inserted.size(), from + inserted.size());
    canvas_->scrollToPosition(from + inserted.size(), true);
    clearMark();
    // The view was emptied with applying_ set, so editorChanged() reported nothing; the owner
    // learns of the new text here.
    if (onChange) {
        onChange(text);
    }
    return true;
}

// The model's text replaces the whole text as one undo step of its own.
void JSONSourceEditor::replaceText(const QString& text) {
    if (text.size() >= JSONTextCanvas::kLargeTextUnits) {
        // If the canvas is already in use, breaks_ describes the emptied view, but showLarge()
        // then ignores its first argument.
        showLarge(breaks_.text(), text);
        return;
    }
    showSmall();
    const auto split = EditorLineBreaks::split(text);
    // The breaks are announced before the insertion because the document receives just the
    // editor's form of them. editorChanged() runs when the edit block ends, so they may be dropped
    // only after that.
    breaks_.expectBreaks(split.breaks);
    QTextCursor cursor(view_->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(EditorBreakKeeper::editorForm(split));
    cursor.endEditBlock();
    breaks_.dropExpectedBreaks();
    QTextCursor start = view_->textCursor();
    start.setPosition(0);
    view_->setTextCursor(start);
    view_->ensureCursorVisible();
}

void JSONSourceEditor::applySelections() {
    canvas_->setFlash(large_ && flashedRange_ ? flashedRange_ : std::nullopt);
    // setExtraSelections() replaces the whole list, so the three kinds are passed together each
    // time.
    view_->setExtraSelections(markSelections_ + findSelections_ + flashSelections_);
}

void JSONSourceEditor::clearMark() {
    if (!markSelections_.isEmpty()) {
        markSelections_.clear();
        applySelections();
    }
    shownMark_.reset();
    ruler_->setErrorLine(std::nullopt);
    canvas_->setMark(std::nullopt);
}

void JSONSourceEditor::showMark(const std::optional<JSONEditorMark>& mark) {
    clearMark();
    if (!mark) {
        return;
    }
    const QString text = this->text();
    const qsizetype n = text.size();
    // Both values are clamped to the text: in a text of 10 units, location 12 with length 3
    // becomes location 10 with length 0.
    qsizetype location = std::min(n, std::max<qsizetype>(0, mark->location));
    qsizetype length = std::min(n - location, std::max<qsizetype>(0, mark->length));
    // For "[1, " with an empty mark at 4, the search passes the space at 3 and marks the comma at
    // 2. If there is nothing but white space before it, the length stays 0 and just the line is
    // coloured.
    if (length == 0) {
        // An error at the end of a text marks the last thing written before it.
        for (qsizetype p = location - 1; p >= 0; --p) {
            const QChar c = text[p];
            if (c.isSurrogate() || !c.isSpace()) {
                location = p;
                length = 1;
                break;
            }
        }
    }
    if (large_) {
        canvas_->setMark(std::pair(location, length));
        shownMark_ = std::pair(location, length);
        return;
    }
    const int start = static_cast<int>(breaks_.editorPosition(location));
    const int end = static_cast<int>(breaks_.editorPosition(location + length));
    QList<QTextEdit::ExtraSelection> selections;
    QTextEdit::ExtraSelection line;
    line.cursor = QTextCursor(view_->document()->findBlock(start));
    line.format.setBackground(JSONPalette::errorLineBackground.resolved());
    // This property colours the full width of the line although the cursor selects nothing.
    line.format.setProperty(QTextFormat::FullWidthSelection, true);
    selections.append(line);
    if (length > 0) {
        QTextEdit::ExtraSelection range;
        range.cursor = QTextCursor(view_->document());
        range.cursor.setPosition(start);
        // At least one document position is covered, even if both ends convert to the same one.
        range.cursor.setPosition(std::max(end, start + 1), QTextCursor::KeepAnchor);
        range.format.setBackground(JSONPalette::errorRangeBackground.resolved());
        range.format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        range.format.setUnderlineColor(JSONPalette::error.resolved());
        selections.append(range);
    }
    markSelections_ = selections;
    applySelections();
    shownMark_ = std::pair(location, length);
    ruler_->setErrorLine(lineOfTextPosition(location));
}

void JSONSourceEditor::reveal(qsizetype location, qsizetype length) {
    const qsizetype n = text().size();
    location = std::min(n, std::max<qsizetype>(0, location));
    length = std::min(n - location, std::max<qsizetype>(0, length));
    // An empty range at 7 flashes the character at 6, and one at 0 flashes the first character; an
    // empty text flashes nothing.
    const qsizetype flashStart = length > 0 ? location : std::max<qsizetype>(location - 1, 0);
    const qsizetype flashLength = length > 0 ? length : (n == 0 ? 0 : 1);
    if (large_) {
        canvas_->setFocus(Qt::OtherFocusReason);
        canvas_->select(location, location + length);
        canvas_->scrollToPosition(location, true);
        flash(flashStart, flashLength);
        return;
    }
    view_->setFocus(Qt::OtherFocusReason);
    QTextCursor cursor(view_->document());
    cursor.setPosition(static_cast<int>(breaks_.editorPosition(location)));
    cursor.setPosition(static_cast<int>(breaks_.editorPosition(location + length)), QTextCursor::KeepAnchor);
    view_->setTextCursor(cursor);
    view_->ensureCursorVisible();
    // A brief highlight shows where the editor went: the range, or the character before an
    // empty one.
    flash(flashStart, flashLength);
}

void JSONSourceEditor::flash(qsizetype flashStart, qsizetype flashLength) {
    flashedRange_ = std::pair(flashStart, flashLength);
    flashSelections_.clear();
    if (flashLength > 0 && !large_) {
        QTextEdit::ExtraSelection flash;
        flash.cursor = QTextCursor(view_->document());
        flash.cursor.setPosition(static_cast<int>(breaks_.editorPosition(flashStart)));
        flash.cursor.setPosition(static_cast<int>(breaks_.editorPosition(flashStart + flashLength)),
                                 QTextCursor::KeepAnchor);
        flash.format.setBackground(tasksAmber.resolved());
        flash.format.setForeground(tasksPageBackground.resolved(Appearance::dark));
        flashSelections_.append(flash);
    }
    applySelections();
    // Each flash takes a new number, and its timer clears the highlight only if that number is
    // still the latest. With a second reveal after 300 ms, the first timer finds 1 against 2 and
    // leaves the newer flash its full 700 ms. Passing this as context cancels the timer if the
    // editor is destroyed.
    const int flash = ++flashes_;
    QTimer::singleShot(std::chrono::milliseconds(700), this, [this, flash] {
        if (flash == flashes_) {
            flashSelections_.clear();
            flashedRange_.reset();
            applySelections();
        }
    });
}

}  // namespace brimvale
