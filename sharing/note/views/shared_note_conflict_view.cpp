#include "sharing/note/views/shared_note_conflict_view.h"

#include "foundation/localization/localizer.h"
#include "foundation/theme/app_theme.h"
#include "sharing/note/views/shared_note_conflict_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace brimvale {
namespace {

QWidget* makeBanner() {
    auto* banner = new QFrame;
    banner->setObjectName(QStringLiteral("sharedNoteConflictBanner"));
    banner->setStyleSheet(
        QStringLiteral("#sharedNoteConflictBanner { background: rgba(255, 149, 0, 26);"
                       " border: 1px solid rgba(255, 149, 0, 77); border-radius: 10px; }"));
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    auto* sign = new QLabel(QStringLiteral("⚠"));
    sign->setStyleSheet(QStringLiteral("color: #C45A00; font-size: 16pt;"));
    row->addWidget(sign);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* headline = new QLabel(Localizer::tr("Shared Clipboards Differ"));
    QFont bold = headline->font();
    bold.setBold(true);
    headline->setFont(bold);
    texts->addWidget(headline);
    auto* explanation = new QLabel(
        Localizer::tr("Choose which content to keep. The other device will be overwritten and synced."));
    explanation->setWordWrap(true);
    QPalette secondary = explanation->palette();
    secondary.setColor(QPalette::WindowText, AppTheme::secondaryText.resolved());
    explanation->setPalette(secondary);
    texts->addWidget(explanation);
    row->addLayout(texts, 1);
    return banner;
}

}  // namespace

int SharedNoteConflictView::stackedTextMaximum(int height) {
    return std::max(static_cast<int>((height - 200) * 0.5), 160);
}

SharedNoteConflictView::SharedNoteConflictView(const SharedNoteDocument& local,
                                               const SharedNoteDocument& remote, const QString& peerName,
                                               QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("sharedNoteConflictView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(makeBanner());

    cardArea_ = new QWidget;
    cardArea_->setObjectName(QStringLiteral("sharedNoteConflictCards"));
    cardArea_->installEventFilter(this);
    auto* stack = new QStackedLayout(cardArea_);
    row_ = new QWidget;
    auto* rowLayout = new QHBoxLayout(row_);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(12);
    column_ = new QScrollArea;
    column_->setWidgetResizable(true);
    column_->setFrameShape(QFrame::NoFrame);
    auto* columnContent = new QWidget;
    auto* columnLayout = new QVBoxLayout(columnContent);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(12);
    columnLayout->addStretch(1);
    column_->setWidget(columnContent);
    stack->addWidget(row_);
    stack->addWidget(column_);
    column->addWidget(cardArea_, 1);

    localCard_ = new SharedNoteConflictCard(SharedNoteConflictCard::Side::local, local, peerName);
    remoteCard_ = new SharedNoteConflictCard(SharedNoteConflictCard::Side::remote, remote, peerName);
    connect(localCard_, &SharedNoteConflictCard::keep, this, &SharedNoteConflictView::keepLocal);
    connect(remoteCard_, &SharedNoteConflictCard::keep, this, &SharedNoteConflictView::keepRemote);
    arrange(QSize(0, 0));
}

bool SharedNoteConflictView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cardArea_ && event->type() == QEvent::Resize) {
        arrange(static_cast<QResizeEvent*>(event)->size());
    }
    return QWidget::eventFilter(watched, event);
}

void SharedNoteConflictView::arrange(QSize area) {
    const bool wide = area.width() >= kSideBySideWidth && area.height() >= kSideBySideHeight;
    auto* stack = static_cast<QStackedLayout*>(cardArea_->layout());
    if (wide) {
        localCard_->setTextHeightRange(0, QWIDGETSIZE_MAX);
        remoteCard_->setTextHeightRange(0, QWIDGETSIZE_MAX);
    } else {
        const int maximum = stackedTextMaximum(area.height());
        localCard_->setTextHeightRange(std::min(120, maximum), maximum);
        remoteCard_->setTextHeightRange(std::min(120, maximum), maximum);
    }
    if (arranged_ && wide == sideBySide_) {
        return;
    }
    arranged_ = true;
    sideBySide_ = wide;
    if (wide) {
        auto* rowLayout = static_cast<QHBoxLayout*>(row_->layout());
        rowLayout->addWidget(localCard_, 1);
        rowLayout->addWidget(remoteCard_, 1);
        stack->setCurrentWidget(row_);
    } else {
        auto* columnLayout = static_cast<QVBoxLayout*>(column_->widget()->layout());
        columnLayout->insertWidget(0, localCard_);
        columnLayout->insertWidget(1, remoteCard_);
        stack->setCurrentWidget(column_);
    }
}

}  // namespace brimvale
