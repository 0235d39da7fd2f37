/*
 * Searches a plain-text editor and shows the result as a selection, a count and highlights. A
 * change of the search text runs searchTextEdited(), which recounts and selects a match; a change
 * of the document only recounts, so the caret stays where the user is typing. The sorted list
 * matches_ is shared by the status text, the stepping and the highlighting, and recount() must
 * refresh it before any of them reads it. Hiding the bar keeps the search text and the matches, so
 * the find keys go on working without it.
 */
#include "tasks/tasks_find_bar.h"

#include "foundation/localization/localizer.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_font.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace brimvale {

TasksFindBar::TasksFindBar(QPlainTextEdit* view, const QString& namePrefix)
    : QWidget(view),
      view_(view),
      field_(new QLineEdit(this)),
      status_(new QLabel(this)),
      previous_(new TasksIconButton(QStringLiteral("chevron.up"),
                                       QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Previous")), this)),
      next_(new TasksIconButton(QStringLiteral("chevron.down"),
                                   QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Next")), this)),
      done_(new QPushButton(Localizer::tr("Done"), this)) {
    setObjectName(namePrefix + QStringLiteral("FindBar"));
    field_->setObjectName(namePrefix + QStringLiteral("FindField"));
    field_->setPlaceholderText(Localizer::tr("Find"));
    field_->setClearButtonEnabled(true);
    field_->installEventFilter(this);
    status_->setObjectName(namePrefix + QStringLiteral("FindStatus"));
    status_->setFont(tasksFont(11));
    QPalette statusColors = status_->palette();
    statusColors.setColor(QPalette::WindowText, tasksSecondaryText.resolved());
    status_->setPalette(statusColors);
    previous_->setObjectName(namePrefix + QStringLiteral("FindPrevious"));
    next_->setObjectName(namePrefix + QStringLiteral("FindNext"));
    done_->setObjectName(namePrefix + QStringLiteral("FindDone"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 5);
    row->setSpacing(6);
    row->addWidget(field_, 1);
    row->addWidget(status_);
    row->addWidget(previous_);
    row->addWidget(next_);
    row->addWidget(done_);

    // textChanged, unlike textEdited, also fires for setText(), so setSearchText() and
    // useSelectionForFind() start a search simply by filling the field.
    connect(field_, &QLineEdit::textChanged, this, &TasksFindBar::searchTextEdited);
    connect(previous_, &QAbstractButton::clicked, this, &TasksFindBar::findPrevious);
    connect(next_, &QAbstractButton::clicked, this, &TasksFindBar::findNext);
    connect(done_, &QPushButton::clicked, this, &TasksFindBar::hideBar);
    // The editor's signal, not its document's: an editor may be given a new document.
    connect(view_, &QPlainTextEdit::textChanged, this, [this] {
        // A hidden bar with a search text still needs fresh positions, because the find keys step
        // through matches_ without showing the bar. With no text there is nothing to count.
        if (!isHidden() || !field_->text().isEmpty()) {
            recount();
        }
    });
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TasksFindBar::highlightVisibleMatches);
    view_->installEventFilter(this);
    addShortcuts();
    // An explicit hide keeps the bar down when the editor is first shown; otherwise a child widget
    // appears along with its parent.
    hide();
}

void TasksFindBar::addShortcuts() {
    // Registers a key in keys_ and as a shortcut together. eventFilter() looks keys up in that
    // list, so a shortcut made any other way could lose to the editor's own binding.
    const auto add = [this](const QKeySequence& sequence, auto action) {
        keys_.append(sequence);
        auto* shortcut = new QShortcut(sequence, view_);
        // The editor and its find bar, not the whole window: each editor searches itself.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_F), [this] { showBar(); });
    for (const QKeySequence& sequence : {QKeySequence(Qt::CTRL | Qt::Key_G), QKeySequence(Qt::Key_F3)}) {
        add(sequence, [this] {
            if (searchText().isEmpty()) {
                showBar();
            } else {
                findNext();
            }
        });
    }
    for (const QKeySequence& sequence :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), QKeySequence(Qt::SHIFT | Qt::Key_F3)}) {
        add(sequence, [this] { findPrevious(); });
    }
    add(QKeySequence(Qt::CTRL | Qt::Key_E), [this] {
        // Without a usable selection the previous search text stays, and the bar then opens with
        // that; it stays closed only if there is no text at all.
        useSelectionForFind();
        if (!searchText().isEmpty()) {
            showBar();
        }
    });
}

void TasksFindBar::setHighlights(const QList<QTextEdit::ExtraSelection>& highlights) {
    if (onHighlights) {
        onHighlights(highlights);
    } else {
        view_->setExtraSelections(highlights);
    }
}

// Matches do not overlap, since the search resumes after the end of each one: "aa" in "aaaa" gives
// 0 and 2, not 1. The result is in ascending order, which the binary searches below rely on. An
// empty needle returns early, as it would match everywhere without moving forward.
std::vector<int> TasksFindBar::matchPositions(const QString& text, const QString& needle) {
    std::vector<int> positions;
    if (needle.isEmpty()) {
        return positions;
    }
    qsizetype from = 0;
    while (true) {
        const qsizetype found = text.indexOf(needle, from, Qt::CaseInsensitive);
        if (found < 0) {
            break;
        }
        positions.push_back(static_cast<int>(found));
        from = found + needle.size();
    }
    return positions;
}

QString TasksFindBar::searchText() const {
    return field_->text();
}

void TasksFindBar::setSearchText(const QString& text) {
    field_->setText(text);
}

QString TasksFindBar::statusText() const {
    if (field_->text().isEmpty()) {
        return {};
    }
    if (matches_.empty()) {
        return Localizer::tr("Not found");
    }
    if (matches_.size() == 1) {
        return Localizer::tr("1 match");
    }
    return Localizer::tr("%lld matches", static_cast<qlonglong>(matches_.size()));
}

void TasksFindBar::showBar() {
    if (isHidden()) {
        // Set only when the bar was hidden, so pressing the key again while it is open does not
        // move the place the search began.
        anchor_ = view_->textCursor().selectionStart();
        show();
        if (onVisibilityChanged) {
            onVisibilityChanged();
        }
        // Comes after show(), because highlightVisibleMatches() draws nothing while the bar is
        // hidden.
        recount();
    }
    field_->setFocus(Qt::ShortcutFocusReason);
    field_->selectAll();
}

void TasksFindBar::hideBar() {
    if (!isHidden()) {
        hide();
        if (onVisibilityChanged) {
            onVisibilityChanged();
        }
    }
    setHighlights({});
    view_->setFocus(Qt::OtherFocusReason);
}

void TasksFindBar::searchTextEdited() {
    if (field_->text().isEmpty()) {
        anchor_ = view_->textCursor().selectionStart();
    }
    recount();
    if (matches_.empty()) {
        return;
    }
    // Searching from anchor_ rather than from the current selection keeps the start fixed while
    // the user types. With the anchor at 10 and matches at 4, 12 and 30, 12 is selected; if a
    // longer text matches only at 4 and 30, 30 follows. Past the last match it wraps to the first.
    const auto at = std::lower_bound(matches_.begin(), matches_.end(), anchor_);
    select(at == matches_.end() ? matches_.front() : *at);
}

void TasksFindBar::recount() {
    // toRawText() keeps one character for each document position, paragraph separators included,
    // so an index in this string can be used directly as a cursor position.
    matches_ = matchPositions(view_->document()->toRawText(), field_->text());
    status_->setText(statusText());
    highlightVisibleMatches();
}

bool TasksFindBar::findNext() {
    if (matches_.empty()) {
        return false;
    }
    const QTextCursor cursor = view_->textCursor();
    // A selection that is the current match steps past it; otherwise the search goes on from
    // the caret.
    const int from = cursor.hasSelection() ? cursor.selectionStart() + 1 : cursor.position();
    // With matches at 0 and 2 and the first selected, the search starts from 1 and finds 2; from
    // there it starts at 3, finds none and wraps to 0.
    const auto at = std::lower_bound(matches_.begin(), matches_.end(), from);
    select(at == matches_.end() ? matches_.front() : *at);
    return true;
}

bool TasksFindBar::findPrevious() {
    if (matches_.empty()) {
        return false;
    }
    const int before = view_->textCursor().selectionStart();
    // lower_bound gives the first match at or after the selection, so the one before it is the
    // previous match. With matches at 3, 10 and 20 and the selection at 10, that is 3; from 3
    // there is none before, and it wraps to 20.
    const auto at = std::lower_bound(matches_.begin(), matches_.end(), before);
    select(at == matches_.begin() ? matches_.back() : *(at - 1));
    return true;
}

void TasksFindBar::useSelectionForFind() {
    const QString selected = view_->textCursor().selectedText();
    // selectedText() marks a paragraph break with U+2029, so a selection across lines is turned
    // down here; the search field holds one line.
    if (selected.isEmpty() || selected.contains(QChar(0x2029))) {
        return;
    }
    // Must be set before setText(), which runs searchTextEdited() at once and starts from this
    // position.
    anchor_ = view_->textCursor().selectionStart();
    field_->setText(selected);
}

// position must come from an up-to-date matches_, so that the match's full length still lies
// inside the document.
void TasksFindBar::select(int position) {
    QTextCursor cursor(view_->document());
    cursor.setPosition(position);
    cursor.setPosition(position + static_cast<int>(field_->text().size()), QTextCursor::KeepAnchor);
    view_->setTextCursor(cursor);
    view_->ensureCursorVisible();
    highlightVisibleMatches();
}

// Only the matches on screen are highlighted, so a text with a great many matches costs no
// more than one screenful.
void TasksFindBar::highlightVisibleMatches() {
    if (isHidden() || matches_.empty()) {
        setHighlights({});
        return;
    }
    const QRect area = view_->viewport()->rect();
    const int first = view_->cursorForPosition(area.topLeft()).block().position();
    // In the last block next() is invalid and its position is 0, which the loop below takes as no
    // upper limit.
    const int last = view_->cursorForPosition(area.bottomRight()).block().next().position();
    const int length = static_cast<int>(field_->text().size());
    QColor fill = tasksAmber.resolved();
    fill.setAlphaF(0.3F);
    QList<QTextEdit::ExtraSelection> highlights;
    // Starts one search length early to include a match that begins above the first visible block
    // and reaches into it.
    for (auto at = std::lower_bound(matches_.begin(), matches_.end(), first - length);
         at != matches_.end() && (last <= 0 || *at <= last); ++at) {
        QTextEdit::ExtraSelection highlight;
        highlight.cursor = QTextCursor(view_->document());
        highlight.cursor.setPosition(*at);
        highlight.cursor.setPosition(*at + length, QTextCursor::KeepAnchor);
        highlight.format.setBackground(fill);
        highlights.append(highlight);
    }
    setHighlights(highlights);
}

bool TasksFindBar::eventFilter(QObject* watched, QEvent* event) {
    // The find keys win over the editor's own bindings (on X11 Ctrl+E also moves to the end of
    // the line): an override left unaccepted lets the shortcut run.
    if (watched == view_ && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (keys_.contains(QKeySequence(key->keyCombination()))) {
            event->ignore();
            return true;
        }
        return false;
    }
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            hideBar();
            return true;
        }
        // Key_Enter is the one on the numeric keypad. Returning true keeps the key from the line
        // edit and from a dialog's default button.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ShiftModifier) {
                findPrevious();
            } else {
                findNext();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TasksFindBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), tasksControlBackground.resolved());
    painter.fillRect(QRect(0, height() - 1, width(), 1), tasksBorder.resolved());
}

}  // namespace brimvale
