/*
 * Searches the view's document for the field's text, ignoring case, and moves the view's own
 * cursor onto matches. Edits of the field or the document lead to recount(), which rebuilds the
 * sorted list of start positions, the status and the highlights. The stepping functions then look
 * up the cursor's place in that list by binary search and wrap at both ends. The current match is
 * not stored: it is simply what the view has selected, so moving the caret also moves the point
 * from which stepping goes on.
 */
#include "diff/text_diff_find_bar.h"

#include "diff/text_diff_text_view.h"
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
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace brimvale {

TextDiffFindBar::TextDiffFindBar(TextDiffTextView* view)
    : QWidget(view),
      view_(view),
      field_(new QLineEdit(this)),
      status_(new QLabel(this)),
      previous_(new TasksIconButton(QStringLiteral("chevron.up"),
                                       QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Previous")), this)),
      next_(new TasksIconButton(QStringLiteral("chevron.down"),
                                   QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Next")), this)),
      done_(new QPushButton(Localizer::tr("Done"), this)) {
    setObjectName(QStringLiteral("textDiffFindBar"));
    field_->setObjectName(QStringLiteral("textDiffFindField"));
    field_->setPlaceholderText(Localizer::tr("Find"));
    field_->setClearButtonEnabled(true);
    // The filter sees Escape and Return before the line edit does.
    field_->installEventFilter(this);
    status_->setObjectName(QStringLiteral("textDiffFindStatus"));
    status_->setFont(tasksFont(11));
    QPalette statusColors = status_->palette();
    statusColors.setColor(QPalette::WindowText, tasksSecondaryText.resolved());
    status_->setPalette(statusColors);
    previous_->setObjectName(QStringLiteral("textDiffFindPrevious"));
    next_->setObjectName(QStringLiteral("textDiffFindNext"));
    done_->setObjectName(QStringLiteral("textDiffFindDone"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 5);
    row->setSpacing(6);
    row->addWidget(field_, 1);
    row->addWidget(status_);
    row->addWidget(previous_);
    row->addWidget(next_);
    row->addWidget(done_);

    // textChanged also fires for setText(), so text set from code is searched just like typed
    // text.
    connect(field_, &QLineEdit::textChanged, this, &TextDiffFindBar::searchTextEdited);
    connect(previous_, &QAbstractButton::clicked, this, &TextDiffFindBar::findPrevious);
    connect(next_, &QAbstractButton::clicked, this, &TextDiffFindBar::findNext);
    connect(done_, &QPushButton::clicked, this, &TextDiffFindBar::hideBar);
    // A hidden bar that still holds text is recounted too, since findNext() and findPrevious() use
    // matches_ without asking whether the bar is shown.
    connect(view_->document(), &QTextDocument::contentsChanged, this, [this] {
        if (!isHidden() || !field_->text().isEmpty()) {
            recount();
        }
    });
    // Highlights cover only the visible blocks, so scrolling has to build them again.
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TextDiffFindBar::highlightVisibleMatches);
    // An explicit hide keeps the bar closed when the parent view is shown, and showBar() tests
    // this state through isHidden().
    hide();
}

std::vector<int> TextDiffFindBar::matchPositions(const QString& text, const QString& needle) {
    std::vector<int> positions;
    // An empty needle is found at every position without moving from on, so the loop below would
    // not end.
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
        // Going on after the whole match keeps matches from overlapping: "aa" in "aaaa" gives 0
        // and 2, not 1. It also leaves the list in ascending order, which the binary searches
        // need.
        from = found + needle.size();
    }
    return positions;
}

QString TextDiffFindBar::searchText() const {
    return field_->text();
}

void TextDiffFindBar::setSearchText(const QString& text) {
    field_->setText(text);
}

QString TextDiffFindBar::statusText() const {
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

// On a bar that is already open this only refocuses the field and selects its text, so the anchor
// of a running search stays.
void TextDiffFindBar::showBar() {
    if (isHidden()) {
        anchor_ = view_->textCursor().selectionStart();
        show();
        view_->findBarVisibilityChanged();
        // Comes after show(), because highlightVisibleMatches() draws nothing while the bar is
        // hidden.
        recount();
    }
    field_->setFocus(Qt::ShortcutFocusReason);
    field_->selectAll();
}

// The field's text and matches_ are kept, so stepping still works with the bar closed.
void TextDiffFindBar::hideBar() {
    if (!isHidden()) {
        hide();
        view_->findBarVisibilityChanged();
    }
    view_->setExtraSelections({});
    view_->setFocus(Qt::OtherFocusReason);
}

void TextDiffFindBar::searchTextEdited() {
    // Clearing the field ends one search, so the next begins at the present selection and no
    // longer at the old anchor.
    if (field_->text().isEmpty()) {
        anchor_ = view_->textCursor().selectionStart();
    }
    recount();
    if (matches_.empty()) {
        return;
    }
    // The anchor stays put while the user types, so a longer needle is tried from the same place.
    // With matches at 0, 11 and 23 and the anchor at 3, 11 is selected; an anchor past 23 wraps to
    // 0.
    const auto at = std::lower_bound(matches_.begin(), matches_.end(), anchor_);
    select(at == matches_.end() ? matches_.front() : *at);
}

void TextDiffFindBar::recount() {
    // Indexes into the raw text serve directly as cursor positions in select(). The list must be
    // filled before statusText() and the highlighting read it.
    matches_ = matchPositions(view_->document()->toRawText(), field_->text());
    status_->setText(statusText());
    highlightVisibleMatches();
}

bool TextDiffFindBar::findNext() {
    if (matches_.empty()) {
        return false;
    }
    const QTextCursor cursor = view_->textCursor();
    // A selection that is the current match steps past it; otherwise the search goes on from
    // the caret.
    const int from = cursor.hasSelection() ? cursor.selectionStart() + 1 : cursor.position();
    const auto at = std::lower_bound(matches_.begin(), matches_.end(), from);
    select(at == matches_.end() ? matches_.front() : *at);
    return true;
}

bool TextDiffFindBar::findPrevious() {
    if (matches_.empty()) {
        return false;
    }
    // The last match starting before the selection is wanted. From 11 in 0, 11, 23 that is 0; from
    // 0 there is none, so it wraps to 23.
    const int before = view_->textCursor().selectionStart();
    const auto at = std::lower_bound(matches_.begin(), matches_.end(), before);
    select(at == matches_.begin() ? matches_.back() : *(at - 1));
    return true;
}

void TextDiffFindBar::useSelectionForFind() {
    const QString selected = view_->textCursor().selectedText();
    // selectedText() marks a paragraph break with U+2029. The single-line field cannot search
    // across lines, so such a selection leaves the current search alone.
    if (selected.isEmpty() || selected.contains(QChar(0x2029))) {
        return;
    }
    // Must be set before setText(), which runs searchTextEdited() at once; the search then lands
    // on the selection itself.
    anchor_ = view_->textCursor().selectionStart();
    field_->setText(selected);
}

// Expects a position from matches_ as counted for the field's present text, because the length
// selected is taken from the field.
void TextDiffFindBar::select(int position) {
    QTextCursor cursor(view_->document());
    cursor.setPosition(position);
    cursor.setPosition(position + static_cast<int>(field_->text().size()), QTextCursor::KeepAnchor);
    view_->setTextCursor(cursor);
    view_->ensureCursorVisible();
    highlightVisibleMatches();
}

// Only the matches on screen are highlighted, so a text with a great many matches costs no
// more than one screenful.
void TextDiffFindBar::highlightVisibleMatches() {
    if (isHidden() || matches_.empty()) {
        view_->setExtraSelections({});
        return;
    }
    const QRect area = view_->viewport()->rect();
    const int first = view_->cursorForPosition(area.topLeft()).block().position();
    // After the last block, next() is invalid and its position is 0; the loop reads that as having
    // no lower edge.
    const int last = view_->cursorForPosition(area.bottomRight()).block().next().position();
    const int length = static_cast<int>(field_->text().size());
    QColor fill = tasksAmber.resolved();
    fill.setAlphaF(0.3F);
    QList<QTextEdit::ExtraSelection> highlights;
    // Starting one needle length early takes in a match that begins before the first visible block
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
    view_->setExtraSelections(highlights);
}

bool TextDiffFindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            hideBar();
            return true;
        }
        // Return and keypad Enter arrive as different keys. Both are consumed even when there is
        // nothing to step to.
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

void TextDiffFindBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), tasksControlBackground.resolved());
    painter.fillRect(QRect(0, height() - 1, width(), 1), tasksBorder.resolved());
}

}  // namespace brimvale
