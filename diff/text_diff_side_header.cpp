/*
 * Lays out the header strip for one side, keeps its subtitle readable at changing widths and
 * reports file drags. The full subtitle is stored apart from the label, which shows a copy cut to
 * its present width; a new subtitle and a resize of the label both lead to the same cutting step.
 * Drags and drops are passed on through two callbacks that may be left unset. The tint is a
 * separate switch: a drag changes the header's look only if whoever receives the report calls
 * setHighlighted().
 */
#include "diff/text_diff_side_header.h"

#include "diff/text_diff_text_view.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_font.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

namespace brimvale {

TextDiffSideHeader::TextDiffSideHeader(TextDiffModel::Side side, QWidget* parent) : QWidget(parent) {
    const bool original = side == TextDiffModel::Side::original;
    // Ends the object names below, as in "textDiffOpenOriginal"; it is not translated, so those
    // names are the same in every language.
    const QString suffix = original ? QStringLiteral("Original") : QStringLiteral("Changed");
    setAcceptDrops(true);
    setFixedHeight(48);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 0, 8, 0);
    layout->setSpacing(6);
    auto* titles = new QVBoxLayout();
    titles->setSpacing(2);
    title_ = new QLabel(original ? Localizer::tr("Original") : Localizer::tr("Changed"), this);
    title_->setFont(tasksFont(13, QFont::DemiBold));
    subtitleLabel_ = new QLabel(this);
    subtitleLabel_->setObjectName(QStringLiteral("textDiffSubtitle") + suffix);
    subtitleLabel_->setFont(tasksFont(11));
    QPalette secondary = subtitleLabel_->palette();
    secondary.setColor(QPalette::WindowText, tasksSecondaryText.resolved());
    subtitleLabel_->setPalette(secondary);
    subtitleLabel_->setMinimumWidth(10);
    // With its size hint ignored, the label's width comes from the layout and not from its text.
    // Otherwise each cut text would ask for a new width, which would in turn call for another cut.
    subtitleLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The label's room changes without the header's (the busy mark shown or hidden), so the name
    // is cut again whenever the label itself is resized.
    subtitleLabel_->installEventFilter(this);
    titles->addWidget(title_);
    titles->addWidget(subtitleLabel_);
    layout->addLayout(titles, 1);
    layout->addSpacing(4);
    busy_ = new QProgressBar(this);
    // A range of 0 to 0 puts QProgressBar in its indeterminate state, which shows activity without
    // a share done.
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    busy_->setFixedSize(40, 6);
    busy_->hide();
    layout->addWidget(busy_);
    // Each side's buttons say which side they act on: a reader hears both sides' at once.
    open_ =
        new TasksIconButton(QStringLiteral("folder"),
                            original ? QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Open Original File…"))
                                     : QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Open Changed File…")),
                            this);
    open_->setObjectName(QStringLiteral("textDiffOpen") + suffix);
    // QT_TRANSLATE_NOOP only marks a string for translation and yields it unchanged, so the button
    // is handed the untranslated text.
    paste_ =
        new TasksIconButton(QStringLiteral("clipboard"),
                            original ? QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Paste as Original"))
                                     : QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Paste as Changed")),
                            this);
    paste_->setObjectName(QStringLiteral("textDiffPaste") + suffix);
    clear_ = new TasksIconButton(QStringLiteral("xmark.circle"),
                                 original ? QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Clear Original"))
                                          : QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Clear Changed")),
                                 this);
    clear_->setObjectName(QStringLiteral("textDiffClear") + suffix);
    layout->addWidget(open_);
    layout->addWidget(paste_);
    layout->addWidget(clear_);
}

void TextDiffSideHeader::setSubtitle(const QString& subtitle) {
    if (subtitle_ != subtitle) {
        subtitle_ = subtitle;
        elideSubtitle();
    }
}

void TextDiffSideHeader::elideSubtitle() {
    const QFontMetrics metrics = subtitleLabel_->fontMetrics();
    const int width = std::max(10, subtitleLabel_->width());
    // "name · 2000000 lines": the name is cut where room is short, never the line count.
    static const QString separator = QStringLiteral(" \u00B7 ");
    // The last separator is the one before the count, so a file name that itself contains " · "
    // stays in one piece.
    const qsizetype parted = subtitle_.lastIndexOf(separator);
    QString shown;
    if (parted < 0 || metrics.horizontalAdvance(subtitle_) <= width) {
        shown = metrics.elidedText(subtitle_, Qt::ElideMiddle, width);
    } else {
        const QString count = subtitle_.mid(parted + separator.size());
        // The name gets what the separator and count leave: at a width of 100 with 60 taken by
        // them, 40 remain. When nothing remains, the count stands alone.
        const int room = width - metrics.horizontalAdvance(separator + count);
        const QString name = metrics.elidedText(subtitle_.left(parted), Qt::ElideMiddle, room);
        shown = name.isEmpty() || room <= 0 ? count : name + separator + count;
    }
    subtitleLabel_->setText(shown);
    // The tooltip carries the uncut subtitle, so a shortened name can still be read in full.
    subtitleLabel_->setToolTip(subtitle_);
}

bool TextDiffSideHeader::eventFilter(QObject* watched, QEvent* event) {
    // The label already has its new width when Qt sends the resize event, so the cut can be made
    // here. The base call then lets the event go on to the label.
    if (watched == subtitleLabel_ && event->type() == QEvent::Resize) {
        elideSubtitle();
    }
    return QWidget::eventFilter(watched, event);
}

void TextDiffSideHeader::setLoading(bool loading) {
    busy_->setVisible(loading);
}

void TextDiffSideHeader::setHighlighted(bool highlighted) {
    if (highlighted_ != highlighted) {
        highlighted_ = highlighted;
        update();
    }
}

void TextDiffSideHeader::paintEvent(QPaintEvent*) {
    if (!highlighted_) {
        return;
    }
    QPainter painter(this);
    // Child widgets are painted after their parent, so this faint tint lies behind the labels and
    // buttons.
    QColor fill = tasksAccent.resolved();
    fill.setAlphaF(0.12F);
    painter.fillRect(rect(), fill);
}

// Accepting here is what makes Qt send the later move, leave and drop events, so a drag without
// file URLs is never reported as targeted.
void TextDiffSideHeader::dragEnterEvent(QDragEnterEvent* event) {
    if (TextDiffTextView::fileUrls(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    // Copy is forced because a drag source that is told "move" may delete its files afterwards.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (onTargeted) {
        onTargeted(true);
    }
}

void TextDiffSideHeader::dragMoveEvent(QDragMoveEvent* event) {
    if (TextDiffTextView::fileUrls(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TextDiffSideHeader::dragLeaveEvent(QDragLeaveEvent*) {
    if (onTargeted) {
        onTargeted(false);
    }
}

void TextDiffSideHeader::dropEvent(QDropEvent* event) {
    // Qt sends no leave event when a drag ends in a drop, so the targeted state is ended here,
    // before the URLs are looked at, and thus also when there are none.
    if (onTargeted) {
        onTargeted(false);
    }
    const QList<QUrl> urls = TextDiffTextView::fileUrls(event->mimeData());
    if (urls.isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (onDrop) {
        onDrop(urls);
    }
}

}  // namespace brimvale
