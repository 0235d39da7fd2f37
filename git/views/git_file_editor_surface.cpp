/*
 * Holds the text being edited and guards what goes into it. Typed, pasted and input-method text is
 * measured by accepts before Qt applies it, and an edit that lands reaches the owner as the whole
 * text through changed_. load replaces the text with loading_ set, so the replacement is not
 * reported as an edit. Colouring runs from scheduleHighlight, which cancels the pass in flight and
 * restarts a timer, to startHighlight, which works on a copy in the thread pool and queues the
 * result back to the main thread. composing_ holds colouring back while an input method has
 * uncommitted text.
 */
#include "git/views/git_file_editor_surface.h"

#include "foundation/keyboard/text_box_tab_moves_on.h"
#include "foundation/theme/app_theme.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QTextBlock>
#include <QThreadPool>

#include <utility>

namespace brimvale {

namespace {

// The side column that numbers the visible lines; lines never wrap, so one block is one line.
class GitFileLineNumbers : public QWidget {
public:
    // Painting goes back to the surface because the block geometry it needs is protected in
    // QPlainTextEdit and cannot be reached from here.
    explicit GitFileLineNumbers(GitFileEditorSurface* surface) : QWidget(surface), surface_(surface) {
        setObjectName(QStringLiteral("gitFileLineNumbers"));
    }
    QSize sizeHint() const override { return {surface_->lineNumberWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { surface_->paintLineNumbers(event); }

private:
    GitFileEditorSurface* surface_;
};

// Counts encoded bytes, not UTF-16 units: "é" is one QChar but two bytes. Each call encodes the
// whole text it is given.
qsizetype utf8Length(QStringView text) {
    return text.toUtf8().size();
}

}  // namespace

GitFileEditorSurface::GitFileEditorSurface(std::function<void(const QString&)> changed, QWidget* parent)
    : QPlainTextEdit(parent), changed_(std::move(changed)) {
    setObjectName(QStringLiteral("gitFileText"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(10);
    setFont(mono);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setReadOnly(true);
    typeTabAsText(*this);  // a file in its editor: Tab is a character
    // Comes after setReadOnly, which picks interaction flags of its own. Text that cannot be
    // edited can still be selected with the keyboard.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    document()->setDocumentMargin(9);
    lineNumbers_ = new GitFileLineNumbers(this);
    setViewportMargins(lineNumberWidth(), 0, 0, 0);
    // A scroll moves the painted numbers by the same distance, so only the uncovered strip is
    // drawn again. Without a scroll, just the changed band is repainted.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        if (dy != 0) {
            lineNumbers_->scroll(0, dy);
        } else {
            lineNumbers_->update(0, rect.y(), lineNumbers_->width(), rect.height());
        }
    });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (loading_) {
            return;
        }
        if (changed_) {
            changed_(toPlainText());
        }
        lineNumbers_->update();
        scheduleHighlight(kHighlightDelayMs);
    });
    // Each edit restarts the timer, so a burst of typing ends in one colouring pass, not one per
    // key.
    highlightTimer_.setSingleShot(true);
    connect(&highlightTimer_, &QTimer::timeout, this, &GitFileEditorSurface::startHighlight);
}

GitFileEditorSurface::~GitFileEditorSurface() {
    // A pass may still be running in the pool; it is told to stop, and its guarded pointer to this
    // view reads null afterwards.
    highlightCancel_.cancel();
}

void GitFileEditorSurface::load(const QString& text, const std::optional<QString>& fileName) {
    // A composition belonged to the old text. Left set, the flag would keep the new text from
    // being coloured.
    composing_ = false;
    language_ = fileName ? GitSyntaxHighlighter::language(*fileName) : std::nullopt;
    // A screen reader names the editor by the file it holds, as the title above it does.
    setAccessibleName(fileName.value_or(QString()));
    // setPlainText emits textChanged. Without the flag the loaded text would go back to the owner
    // as if the user had typed it.
    loading_ = true;
    // setPlainText starts a fresh undo history.
    setPlainText(text);
    loading_ = false;
    GitSyntaxHighlighter::apply({}, this);
    // No typing to wait for here: the pass starts on the next turn of the event loop.
    scheduleHighlight(0);
    moveCursor(QTextCursor::Start);
    ensureCursorVisible();
    lineNumbers_->update();
}

void GitFileEditorSurface::commitComposition() {
    if (!composing_) {
        return;
    }
    // The input method hands over what it holds; the commit lands as an ordinary edit.
    QGuiApplication::inputMethod()->commit();
    // The owner is told directly, even if the commit has already raised textChanged, so it holds
    // the full text when this returns. It may therefore get the same text twice. Colouring is
    // scheduled again because it was held back while composing_ was set.
    composing_ = false;
    if (changed_) {
        changed_(toPlainText());
    }
    scheduleHighlight(kHighlightDelayMs);
}

void GitFileEditorSurface::setEditable(bool editable) {
    setReadOnly(!editable);
    setTextInteractionFlags(editable ? Qt::TextEditorInteraction
                                     : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

// Works out the size after the edit without making it. With 49,150 bytes in the text and "ab"
// selected, inserting "éé" gives 49,150 - 2 + 4 = 49,152, which is just accepted; one more byte is
// refused. A NUL is refused at any size.
bool GitFileEditorSurface::accepts(const QString& insertion) const {
    if (insertion.contains(QChar(0))) {
        return false;
    }
    const QTextCursor cursor = textCursor();
    const QString current = toPlainText();
    const qsizetype start = cursor.selectionStart();
    const qsizetype end = cursor.selectionEnd();
    if (start < 0 || end > current.size()) {
        return false;
    }
    const qsizetype after = utf8Length(current) - utf8Length(QStringView(current).mid(start, end - start)) +
                            utf8Length(insertion);
    return after <= kLimit;
}

void GitFileEditorSurface::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Backspace, Delete and Escape can carry a control character as their text but insert nothing,
    // so they are not measured. Control shortcuts pass too; a paste made by one is measured in
    // insertFromMimeData.
    const bool inserts = !isReadOnly() && !text.isEmpty() && !(event->modifiers() & Qt::ControlModifier) &&
                         event->key() != Qt::Key_Backspace && event->key() != Qt::Key_Delete &&
                         event->key() != Qt::Key_Escape;
    if (inserts) {
        const QString insertion = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
                                      ? QStringLiteral("\n")
                                      : text;
        if (!accepts(insertion)) {
            // Accepting the event ends it here; an ignored key would travel on to the parent
            // widget.
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Too large a paste is refused whole, never cut to fit.
void GitFileEditorSurface::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr || !source->hasText() || !accepts(source->text())) {
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

void GitFileEditorSurface::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() && !accepts(event->commitString())) {
        // The composition ends without its characters.
        QInputMethodEvent dropped;
        QPlainTextEdit::inputMethodEvent(&dropped);
        composing_ = false;
        return;
    }
    // Set before the base class acts: when a commit leaves no preedit text, the textChanged it
    // raises already finds the flag clear and can schedule colouring.
    composing_ = !event->preeditString().isEmpty();
    QPlainTextEdit::inputMethodEvent(event);
}

void GitFileEditorSurface::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    // The column covers the left strip that setViewportMargins keeps free in the constructor, so
    // both must use the same width.
    lineNumbers_->setGeometry(QRect(area.left(), area.top(), lineNumberWidth(), area.height()));
}

void GitFileEditorSurface::paintLineNumbers(QPaintEvent* event) {
    QPainter painter(lineNumbers_);
    painter.fillRect(event->rect(), palette().color(QPalette::AlternateBase));
    QFont digits = font();
    digits.setPointSizeF(font().pointSizeF() * 0.85);
    painter.setFont(digits);
    painter.setPen(AppTheme::secondaryText.resolved());
    // Starts at the first visible block and stops below the area to repaint, so the cost follows
    // the rows on screen and not the length of the file. Block numbers count from 0, hence the +
    // 1.
    QTextBlock block = firstVisibleBlock();
    int number = block.blockNumber() + 1;
    // contentOffset turns document coordinates into viewport ones, which keeps each number level
    // with its line while scrolled.
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    const int lineHeight = fontMetrics().height();
    while (block.isValid() && top <= event->rect().bottom()) {
        const qreal height = blockBoundingRect(block).height();
        if (block.isVisible() && top + height >= event->rect().top()) {
            painter.drawText(QRectF(0, top, lineNumberWidth() - 7, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(number));
        }
        block = block.next();
        top += height;
        ++number;
    }
}

void GitFileEditorSurface::scheduleHighlight(int delayMs) {
    // Cancels first, even when no new pass follows, since a pass in flight was started for an
    // earlier state.
    highlightCancel_.cancel();
    highlightTimer_.stop();
    if (!language_ || composing_) {
        return;
    }
    highlightTimer_.start(delayMs);
}

void GitFileEditorSurface::startHighlight() {
    if (!language_ || composing_) {
        return;
    }
    // The last source was cancelled when this pass was scheduled, so the new pass gets its own.
    highlightCancel_ = CancellationSource();
    const CancellationToken cancel = highlightCancel_.token();
    // Text and language are copied here because the worker must not read a widget outside the main
    // thread.
    const QString text = toPlainText();
    const GitSyntaxHighlighter::Language language = *language_;
    QPointer<GitFileEditorSurface> self(this);
    QThreadPool::globalInstance()->start([self, text, language, cancel] {
        std::vector<GitSyntaxHighlighter::Highlight> found =
            text.isEmpty() ? std::vector<GitSyntaxHighlighter::Highlight>{}
                           : GitSyntaxHighlighter::highlights(text, language, cancel);
        if (cancel.isCancelled()) {
            return;
        }
        // Queued on the application object, which lives in the main thread and is there even if
        // the view is gone; the view is checked only on arrival. An edit made while the call waits
        // in the queue still cancels it.
        QMetaObject::invokeMethod(
            qApp,
            [self, text, cancel, found = std::move(found)] {
                // Applied only to the text it was computed for, outside a composition.
                if (!self || cancel.isCancelled() || self->composing_ || self->toPlainText() != text) {
                    return;
                }
                GitSyntaxHighlighter::apply(found, self);
                ++self->highlightPasses_;
            },
            Qt::QueuedConnection);
    });
}

}  // namespace brimvale
