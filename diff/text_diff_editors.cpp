#include "diff/text_diff_editors.h"

#include "diff/text_diff_line_breaks.h"

#include <QLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {
namespace {

constexpr QChar kBlockSeparator(0x2029);

qsizetype separatorsIn(QStringView text) {
    return text.count(kBlockSeparator);
}

QString editorForm(const TextDiffLineBreaks& split) {
    QString form;
    for (std::size_t i = 0; i < split.lines.size(); ++i) {
        if (i > 0) {
            form += QLatin1Char('\n');
        }
        form += split.lines[i];
    }
    return form;
}

}  // namespace

TextDiffEditorSurface::TextDiffEditorSurface(const QString& identifier, QObject* parent)
    : QObject(parent), textView_(new TextDiffTextView()) {
    textView_->setObjectName(identifier);
    textView_->setAccessibleName(identifier);
    connect(textView_->document(), &QTextDocument::contentsChange, this, [this](int position, int, int) {
        editStart_ = editStart_ ? std::min(*editStart_, position) : position;
    });
    connect(textView_, &QPlainTextEdit::textChanged, this, &TextDiffEditorSurface::editorChanged);
    QPointer<TextDiffEditorSurface> self(this);
    textView_->onLayout = [self] {
        if (self) {
            self->revealPendingLine();
        }
    };
    textView_->onVisibleTextChange = [self](TextDiffTextView*) {
        if (self) {
            self->publish(self->text());
        }
    };
}

TextDiffEditorSurface::~TextDiffEditorSurface() {
    // The view may sit in a page that outlives the surface or be gone with its page.
    if (textView_ && !textView_->parent()) {
        delete textView_;
    }
}

QString TextDiffEditorSurface::text() const {
    QString out;
    out.reserve(raw_.size() + static_cast<qsizetype>(breaks_.size()));
    std::size_t next = 0;
    for (const QChar c : raw_) {
        if (c == kBlockSeparator && next < breaks_.size()) {
            out += breaks_[next++];
        } else {
            out += c;
        }
    }
    return out;
}

void TextDiffEditorSurface::editorChanged() {
    if (applying_ || !textView_) {
        return;
    }
    const QString raw = textView_->document()->toRawText();
    if (incomingBreaks_) {
        breaks_ = std::move(*incomingBreaks_);
        incomingBreaks_.reset();
    } else {
        // Find the edited stretch by common prefix and suffix; breaks inside it are replaced by
        // those typed, which are line feeds.
        qsizetype prefix = 0;
        const qsizetype shorter = std::min(raw.size(), raw_.size());
        while (prefix < shorter && raw[prefix] == raw_[prefix]) {
            ++prefix;
        }
        if (editStart_) {
            prefix = std::min<qsizetype>(prefix, std::max(0, *editStart_));
        }
        qsizetype suffix = 0;
        while (suffix < shorter - prefix && raw[raw.size() - 1 - suffix] == raw_[raw_.size() - 1 - suffix]) {
            ++suffix;
        }
        const auto first = static_cast<std::size_t>(separatorsIn(QStringView(raw_).left(prefix)));
        const auto removed = static_cast<std::size_t>(
            separatorsIn(QStringView(raw_).mid(prefix, raw_.size() - suffix - prefix)));
        const auto added = static_cast<std::size_t>(
            separatorsIn(QStringView(raw).mid(prefix, raw.size() - suffix - prefix)));
        const auto begin = breaks_.begin() + static_cast<std::ptrdiff_t>(std::min(first, breaks_.size()));
        const auto end = begin + static_cast<std::ptrdiff_t>(
                                     std::min(removed, static_cast<std::size_t>(breaks_.end() - begin)));
        const auto at = breaks_.erase(begin, end);
        breaks_.insert(at, added, QStringLiteral("\n"));
    }
    editStart_.reset();
    raw_ = raw;
    // Guard against any drift: one break per block boundary.
    breaks_.resize(static_cast<std::size_t>(separatorsIn(raw_)), QStringLiteral("\n"));
    keepBreaksApart();
    textView_->ruler()->update();
    publish(text());
}

// A line feed right after a lone carriage return would read back as one CR LF break, and the
// model would see one line fewer than the editor shows. That happens when an edit empties the
// line between them or puts a new line there; such a line feed becomes CR LF.
void TextDiffEditorSurface::keepBreaksApart() {
    qsizetype previousSeparator = -2;
    std::size_t index = 0;
    for (qsizetype i = 0; i < raw_.size(); ++i) {
        if (raw_[i] != kBlockSeparator) {
            continue;
        }
        if (index > 0 && previousSeparator == i - 1 && breaks_[index - 1] == u"\r" &&
            breaks_[index] == u"\n") {
            breaks_[index] = QStringLiteral("\r\n");
        }
        previousSeparator = i;
        ++index;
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
    syncedText_ = text;
    if (!textView_ || this->text() == text) {
        return;
    }
    const int location = textView_->textCursor().position();
    const auto split = TextDiffLineBreaks::split(text);
    applying_ = true;
    editStart_.reset();
    // setPlainText also clears the undo history: the model's text is not the user's edit.
    textView_->setPlainText(editorForm(split));
    applying_ = false;
    editStart_.reset();
    raw_ = textView_->document()->toRawText();
    breaks_ = split.breaks;
    breaks_.resize(static_cast<std::size_t>(separatorsIn(raw_)), QStringLiteral("\n"));
    QTextCursor cursor = textView_->textCursor();
    cursor.setPosition(std::min(location, static_cast<int>(raw_.size())));
    textView_->setTextCursor(cursor);
    textView_->setRulerThickness(TextDiffTextView::kRulerThickness);
    textView_->ruler()->update();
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
    if (textView_->isReadOnly()) {
        return;
    }
    const auto split = TextDiffLineBreaks::split(text);
    incomingBreaks_ = split.breaks;
    QTextCursor cursor(textView_->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(editorForm(split));
    cursor.endEditBlock();
    if (incomingBreaks_) {
        // Nothing changed (the same text), so no change notice consumed the breaks.
        incomingBreaks_.reset();
    }
    QTextCursor start = textView_->textCursor();
    start.setPosition(0);
    textView_->setTextCursor(start);
    textView_->ensureCursorVisible();
    textView_->setRulerThickness(TextDiffTextView::kRulerThickness);
}

bool TextDiffEditorSurface::revealPendingLine() {
    if (!pendingReveal || !textView_ || !textView_->window() || !textView_->isVisible() ||
        textView_->viewport()->height() <= 0) {
        return false;
    }
    const int line = std::max(1, *pendingReveal);
    pendingReveal.reset();
    QTextDocument* document = textView_->document();
    QTextBlock block = document->findBlockByNumber(std::min(line, document->blockCount()) - 1);
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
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
      original_(new TextDiffEditorSurface(QStringLiteral("textDiffOriginalEditor"), this)),
      changed_(new TextDiffEditorSurface(QStringLiteral("textDiffChangedEditor"), this)) {}

void TextDiffEditors::bind(TextDiffModel* model,
                           std::function<void(TextDiffModel::Side, bool)> onDropTargetChange) {
    const QPointer<TextDiffModel> weakModel(model);
    const QPointer<TextDiffEditors> weakEditors(this);
    for (const auto side : {TextDiffModel::Side::original, TextDiffModel::Side::changed}) {
        TextDiffEditorSurface* each = surface(side);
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
