#include "apidebugger/controls/api_code_view.h"

#include "apidebugger/engine/session/background_work.h"
#include "foundation/keyboard/text_box_tab_moves_on.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"

#include <QFutureWatcher>
#include <QInputMethodEvent>
#include <QPointer>
#include <QTextBlock>

namespace brimvale {

namespace {

constexpr std::chrono::milliseconds kColouringPause{120};

// Folds one text for matching: each code point decomposed, its marks dropped, its case folded;
// `origins` gives for every folded unit the text position it came from.
QString foldedForSearch(const QString& text, std::vector<qsizetype>* origins) {
    QString folded;
    folded.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const char32_t codePoint = text.at(i).isHighSurrogate() && i + 1 < text.size()
                                       ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                       : text.at(i).unicode();
        const qsizetype width = codePoint > 0xFFFF ? 2 : 1;
        const QString decomposed = text.mid(i, width).normalized(QString::NormalizationForm_D);
        for (QChar unit : decomposed) {
            const auto category = unit.category();
            if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
                category == QChar::Mark_Enclosing) {
                continue;
            }
            const QString caseFolded = QString(unit).toCaseFolded();
            for (QChar foldedUnit : caseFolded) {
                folded.append(foldedUnit);
                if (origins != nullptr) {
                    origins->push_back(i);
                }
            }
        }
        i += width;
    }
    return folded;
}

}  // namespace

void configureApiCodeTextView(QPlainTextEdit* view) {
    view->setFont(tasksMonospacedFont(12.5));
    QPalette colors = view->palette();
    colors.setColor(QPalette::Text, tasksPrimaryText.resolved());
    view->setPalette(colors);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    typeTabAsText(*view);  // a code editor: Tab is a character
    view->setFrameShape(QFrame::NoFrame);
    // Qt's document margin is one value for all sides: 6 around, 2 more above and below.
    view->document()->setDocumentMargin(6);
    view->setContentsMargins(0, 2, 0, 2);
    // Plain text only: pasted rich text keeps its characters and nothing else.
    view->setWordWrapMode(QTextOption::NoWrap);
}

ApiHighlighter::ApiHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    // Any change but the colours' own makes the colours stale until the next result.
    connect(document, &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (!applying_ && (removed != 0 || added != 0)) {
            valid_ = false;
        }
    });
}

void ApiHighlighter::applyNow(std::vector<GitSyntaxHighlighter::Highlight> highlights) {
    highlights_ = std::move(highlights);
    valid_ = true;
    applying_ = true;
    rehighlight();
    applying_ = false;
    Q_EMIT applied();
}

void ApiHighlighter::schedule(std::optional<GitSyntaxHighlighter::Language> language) {
    const int generation = ++generation_;
    const QString text = document()->toPlainText();
    if (!language || text.size() > kApiColouredTextLimit) {
        applyNow({});
        return;
    }
    ++pending_;
    auto* watcher = new QFutureWatcher<std::vector<GitSyntaxHighlighter::Highlight>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, text] {
        --pending_;
        watcher->deleteLater();
        // Only the newest request counts, and only for the text it was made for.
        if (generation != generation_ || document()->toPlainText() != text) {
            return;
        }
        applyNow(watcher->result());
    });
    QFuture<std::vector<GitSyntaxHighlighter::Highlight>> work =
        apiInBackground([text, language] { return GitSyntaxHighlighter::highlights(text, *language); });
    watcher->setFuture(work);
}

void ApiHighlighter::highlightBlock(const QString& text) {
    if (!valid_ || highlights_.empty()) {
        return;
    }
    const qsizetype start = currentBlock().position();
    const qsizetype end = start + text.size();
    auto first = std::lower_bound(highlights_.begin(), highlights_.end(), start,
                                  [](const GitSyntaxHighlighter::Highlight& highlight, qsizetype position) {
                                      return highlight.location + highlight.length <= position;
                                  });
    for (auto highlight = first; highlight != highlights_.end() && highlight->location < end; ++highlight) {
        const qsizetype from = std::max(highlight->location, start);
        const qsizetype to = std::min(highlight->location + highlight->length, end);
        if (to > from) {
            setFormat(static_cast<int>(from - start), static_cast<int>(to - from),
                      GitSyntaxHighlighter::color(highlight->token));
        }
    }
}

ApiCodeEditor::ApiCodeEditor(QWidget* parent) : QPlainTextEdit(parent) {
    configureApiCodeTextView(this);
    highlighter_ = new ApiHighlighter(document());
    pause_.setSingleShot(true);
    pause_.setInterval(kColouringPause);
    connect(&pause_, &QTimer::timeout, this, [this] {
        if (!composing_) {
            highlighter_->schedule(language_);
        }
    });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // Applied colours announce a change too; only a different text is an edit.
        if (loading_) {
            return;
        }
        QString text = toPlainText();
        if (text == committed_) {
            return;
        }
        committed_ = std::move(text);
        Q_EMIT textEdited(committed_);
        pause_.start();
    });
}

void ApiCodeEditor::setLanguage(std::optional<GitSyntaxHighlighter::Language> language) {
    if (language == language_) {
        return;
    }
    language_ = language;
    highlighter_->schedule(language_);
}

void ApiCodeEditor::setText(const QString& text) {
    if (toPlainText() == text) {
        return;
    }
    loading_ = true;
    setPlainText(text);
    committed_ = text;
    loading_ = false;
    highlighter_->schedule(language_);
}

void ApiCodeEditor::inputMethodEvent(QInputMethodEvent* event) {
    QPlainTextEdit::inputMethodEvent(event);
    const bool composing = !event->preeditString().isEmpty();
    if (composing_ && !composing) {
        pause_.start();
    }
    if (composing_ != composing) {
        composing_ = composing;
        Q_EMIT compositionChanged(composing_);
    }
}

ApiTextViewer::ApiTextViewer(QWidget* parent) : QPlainTextEdit(parent) {
    configureApiCodeTextView(this);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    highlighter_ = new ApiHighlighter(document());
}

void ApiTextViewer::setContent(const QString& contentID, const QString& text,
                               std::optional<GitSyntaxHighlighter::Language> language) {
    if (contentID_ == contentID) {
        return;
    }
    contentID_ = contentID;
    setPlainText(text);
    query_.reset();
    matches_.clear();
    matchIndex_ = -1;
    setExtraSelections({});
    highlighter_->schedule(language);
}

void ApiTextViewer::setSearch(const QString& query, int matchIndex) {
    if (query_ != query) {
        query_ = query;
        matches_ = findMatches(toPlainText(), query);
        matchIndex_ = -1;
        Q_EMIT matchesChanged(static_cast<int>(matches_.size()));
    }
    if (matchIndex != matchIndex_ || extraSelections().size() != static_cast<int>(matches_.size())) {
        matchIndex_ = matches_.empty() ? -1 : std::clamp(matchIndex, 0, static_cast<int>(matches_.size()) - 1);
        paintMatches();
    }
}

void ApiTextViewer::paintMatches() {
    QList<QTextEdit::ExtraSelection> selections;
    selections.reserve(static_cast<qsizetype>(matches_.size()));
    QColor mark = paletteColor(u"yellow").resolved();
    mark.setAlphaF(0.3F);
    const QColor current = palette().color(QPalette::Highlight);
    for (int i = 0; i < static_cast<int>(matches_.size()); ++i) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(document());
        selection.cursor.setPosition(static_cast<int>(matches_[static_cast<std::size_t>(i)].location));
        selection.cursor.setPosition(
            static_cast<int>(matches_[static_cast<std::size_t>(i)].location + matches_[static_cast<std::size_t>(i)].length),
            QTextCursor::KeepAnchor);
        selection.format.setBackground(i == matchIndex_ ? current : mark);
        if (i == matchIndex_) {
            selection.format.setForeground(palette().color(QPalette::HighlightedText));
        }
        selections.append(selection);
    }
    setExtraSelections(selections);
    if (matchIndex_ >= 0) {
        QTextCursor cursor(document());
        cursor.setPosition(static_cast<int>(matches_[static_cast<std::size_t>(matchIndex_)].location));
        setTextCursor(cursor);
        ensureCursorVisible();
    }
}

std::vector<ApiTextViewer::Match> ApiTextViewer::findMatches(const QString& text, const QString& query, int limit) {
    std::vector<Match> found;
    const QString needle = foldedForSearch(query, nullptr);
    if (needle.isEmpty()) {
        return found;
    }
    std::vector<qsizetype> origins;
    const QString haystack = foldedForSearch(text, &origins);
    qsizetype from = 0;
    while (static_cast<int>(found.size()) < limit) {
        const qsizetype at = haystack.indexOf(needle, from);
        if (at < 0) {
            break;
        }
        const qsizetype lastUnit = at + needle.size() - 1;
        const qsizetype start = origins[static_cast<std::size_t>(at)];
        qsizetype end = origins[static_cast<std::size_t>(lastUnit)];
        // The match ends after the whole character its last folded unit came from, marks included.
        end += text.at(end).isHighSurrogate() ? 2 : 1;
        while (end < text.size() &&
               (text.at(end).category() == QChar::Mark_NonSpacing ||
                text.at(end).category() == QChar::Mark_SpacingCombining ||
                text.at(end).category() == QChar::Mark_Enclosing)) {
            ++end;
        }
        found.push_back({start, end - start});
        from = at + needle.size();
    }
    return found;
}

}  // namespace brimvale
