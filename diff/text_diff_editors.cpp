#include "diff/text_diff_editors.h"

#include "tasks/editor_line_breaks.h"

#include <QLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {
namespace {

constexpr QChar kBlockSeparator(0x2029);
// Enough states for a long run of undo steps over pasted text; each costs a byte per line.
constexpr std::size_t kRememberedStates = 64;

char letterOf(const QString& lineBreak) {
    if (lineBreak == u"\r\n") {
        return 'c';
    }
    if (lineBreak == u"\r") {
        return 'r';
    }
    return lineBreak == u"\u2029" ? 'p' : 'n';
}

QString breakOf(char letter) {
    switch (letter) {
        case 'c':
            return QStringLiteral("\r\n");
        case 'r':
            return QStringLiteral("\r");
        case 'p':
            return QString(QChar(0x2029));
        default:
            return QStringLiteral("\n");
    }
}

std::size_t hashOf(const QString& raw) {
    return qHash(raw, 0x62726d76);
}

qsizetype separatorsIn(QStringView text) {
    return text.count(kBlockSeparator);
}

QString editorForm(const EditorLineBreaks& split) {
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
            self->publish(self->visibleText());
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
    return withBreaks(raw_, -1, {});
}

QString TextDiffEditorSurface::visibleText() const {
    if (!textView_ || !textView_->hasMarkedText()) {
        return text();
    }
    return withBreaks(raw_, textView_->textCursor().position(), textView_->markedText());
}

QString TextDiffEditorSurface::withBreaks(const QString& raw, qsizetype insertAt,
                                          const QString& inserted) const {
    QString out;
    out.reserve(raw.size() + static_cast<qsizetype>(breaks_.size()) + inserted.size());
    std::size_t next = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (i == insertAt) {
            out += inserted;
        }
        const QChar c = raw[i];
        if (c == kBlockSeparator && next < breaks_.size()) {
            out += breaks_[next++];
        } else {
            out += c;
        }
    }
    if (insertAt >= raw.size()) {
        out += inserted;
    }
    return out;
}

void TextDiffEditorSurface::rememberBreaks() {
    const bool allLineFeeds =
        std::all_of(breaks_.begin(), breaks_.end(), [](const QString& each) { return each == u"\n"; });
    if (allLineFeeds) {
        return;
    }
    RememberedBreaks state{hashOf(raw_), raw_.size(), QByteArray()};
    state.letters.reserve(static_cast<qsizetype>(breaks_.size()));
    for (const QString& each : breaks_) {
        state.letters += letterOf(each);
    }
    std::erase_if(history_, [&state](const RememberedBreaks& each) {
        return each.hash == state.hash && each.length == state.length;
    });
    if (history_.size() >= kRememberedStates) {
        history_.erase(history_.begin());
    }
    history_.push_back(std::move(state));
}

bool TextDiffEditorSurface::recallBreaks(const QString& raw) {
    const std::size_t hash = hashOf(raw);
    const auto separators = separatorsIn(raw);
    for (auto each = history_.rbegin(); each != history_.rend(); ++each) {
        if (each->hash == hash && each->length == raw.size() && each->letters.size() == separators) {
            breaks_.clear();
            breaks_.reserve(static_cast<std::size_t>(separators));
            for (const char letter : each->letters) {
                breaks_.push_back(breakOf(letter));
            }
            return true;
        }
    }
    return false;
}

void TextDiffEditorSurface::editorChanged() {
    if (applying_ || !textView_) {
        return;
    }
    const QString raw = textView_->document()->toRawText();
    if (incomingBreaks_) {
        breaks_ = std::move(*incomingBreaks_);
        incomingBreaks_.reset();
    } else if (recallBreaks(raw)) {
        // A state the editor had before (undo, redo, or an edit taken back): its own breaks.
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
    rememberBreaks();
    textView_->ruler()->update();
    if (!textView_->isHandlingInputMethod()) {
        publish(visibleText());
    }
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
    const auto split = EditorLineBreaks::split(text);
    applying_ = true;
    editStart_.reset();
    // setPlainText also clears the undo history: the model's text is not the user's edit.
    textView_->setPlainText(editorForm(split));
    applying_ = false;
    editStart_.reset();
    raw_ = textView_->document()->toRawText();
    breaks_ = split.breaks;
    breaks_.resize(static_cast<std::size_t>(separatorsIn(raw_)), QStringLiteral("\n"));
    // The history the remembered states served is gone with the undo history.
    history_.clear();
    rememberBreaks();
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
    const auto split = EditorLineBreaks::split(text);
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
