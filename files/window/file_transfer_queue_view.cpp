/*
 * Draws the transfer card and rebuilds its changing parts from one set of inputs. New inputs, a
 * changed fold and a language change lead to refresh(), which rewrites the header, swaps the
 * folded progress bar and replaces the rows through makeRow(). Pausing and cancelling change
 * nothing here: they leave as signals carrying the item's id, and the card looks different once
 * its owner sends new inputs. A click in a row can therefore end in the rebuilding of that same
 * row, which is why old widgets are hidden, detached and deleted later rather than at once.
 */
#include "files/window/file_transfer_queue_view.h"

#include "files/window/elided_label.h"
#include "files/window/file_window_texts.h"
#include "files/window/reveal_in_file_manager.h"
#include "foundation/controls/tolm_icon.h"
#include "foundation/localization/localizer.h"
#include "foundation/localization/peer_texts.h"
#include "foundation/theme/app_theme.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace brimvale {

namespace {

// Colours through the palette rather than a style sheet, and takes the colour at the moment the
// label is made. Callers add their own text, wrapping and object name.
QLabel* queueCaption(QWidget* parent, qreal points) {
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setPointSizeF(points);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, AppTheme::secondaryText.resolved());
    label->setPalette(palette);
    return label;
}

// The bar is a picture of one moment: nothing updates it afterwards, so refresh() makes a new one
// each time.
QProgressBar* queueProgress(const FileTransferItem& item, QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setTextVisible(false);
    bar->setFixedHeight(6);
    // Progress bars count in int: large items are drawn in thousandths.
    const double total = static_cast<double>(std::max<std::int64_t>(item.size, 1));
    // The fixed range keeps sizes beyond the reach of int out of the bar; only the ratio is handed
    // over.
    bar->setRange(0, 1000);
    // The ratio is worked out in double and cut to a whole number: 1 of 3 bytes gives 333, 3 of 4
    // gives 750. An empty item divides by 1 instead of 0, and the clamp holds the bar at 1000 if
    // completed runs past size.
    bar->setValue(
        static_cast<int>(std::clamp(static_cast<double>(item.completed) / total * 1000, 0.0, 1000.0)));
    bar->setStyleSheet(
        QStringLiteral("QProgressBar { border: none; border-radius: 3px; background: rgba(127,127,127,0.2); }"
                       " QProgressBar::chunk { border-radius: 3px; background: %1; }")
            .arg(AppTheme::accent.resolved().name()));
    return bar;
}

// A 44-point button showing one of the application's own symbols: no font on the desktop need
// hold a glyph for it (none installed here has U+23F8 for pause).
QToolButton* rowButton(const QString& symbol, const QString& label, const QString& objectName,
                       QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAccessibleName(label);
    button->setToolTip(label);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setFixedSize(44, 44);
    // The icon is a child laid over the button, not the button's own icon, so it must let the
    // mouse through or it would take the clicks meant for the button.
    auto* icon = new TolmIcon(symbol, 20, button);
    icon->setObjectName(objectName + QStringLiteral("Symbol"));
    icon->setColor(AppTheme::accent.resolved());
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    // No layout places the icon. 10 on each side of a 24 square makes up the button's 44, so a
    // change of the button's size needs new numbers here.
    icon->setGeometry(10, 10, 24, 24);
    return button;
}

}  // namespace

// Builds the parts that live as long as the card, then calls refresh() for texts, visibility and
// heights. refresh() uses these members without null checks, so it has to come last.
FileTransferQueueView::FileTransferQueueView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fileTransferQueue"));
    // A default the owner may replace at any time, as the row's button looks the function up when
    // it is clicked.
    reveal = [](const QString& path) { revealURLInFinder(path); };
    // refresh() gets this layout back through layout() and casts it to QVBoxLayout, so it must
    // stay of that type.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    header_ = new QPushButton(this);
    header_->setObjectName(QStringLiteral("fileTransferQueueHeader"));
    header_->setFlat(true);
    header_->setMinimumHeight(44);
    header_->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; }"));
    auto* headerRow = new QHBoxLayout(header_);
    headerRow->setContentsMargins(14, 14, 14, 14);
    auto* list = new QLabel(QStringLiteral("\u2630"), header_);
    title_ = new QLabel(header_);
    title_->setObjectName(QStringLiteral("fileTransferQueueTitle"));
    QFont bold = title_->font();
    bold.setWeight(QFont::DemiBold);
    title_->setFont(bold);
    firstName_ = queueCaption(header_, 10);
    firstPercent_ = queueCaption(header_, 9);
    firstPercent_->setObjectName(QStringLiteral("fileTransferQueuePercent"));
    chevron_ = new QLabel(header_);
    // The labels cover the header button. Made transparent to the mouse, they let a click anywhere
    // on the header reach it and fold or unfold the list.
    for (QLabel* label : {list, title_, firstName_, firstPercent_, chevron_}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    headerRow->addWidget(list);
    headerRow->addWidget(title_);
    headerRow->addWidget(firstName_);
    headerRow->addStretch(1);
    headerRow->addWidget(firstPercent_);
    headerRow->addWidget(chevron_);
    column->addWidget(header_);
    connect(header_, &QPushButton::clicked, this, [this] { setExpanded(!expanded_); });

    folded_ = new QProgressBar(this);
    column->addWidget(folded_);

    divider_ = new QFrame(this);
    static_cast<QFrame*>(divider_)->setFrameShape(QFrame::HLine);
    column->addWidget(divider_);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("fileTransferQueueList"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Viewport and rows leave their background unpainted so that the card drawn in paintEvent()
    // shows through.
    scroll_->viewport()->setAutoFillBackground(false);
    rows_ = new QWidget(scroll_);
    rows_->setAutoFillBackground(false);
    rowsLayout_ = new QVBoxLayout(rows_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    scroll_->setWidget(rows_);
    column->addWidget(scroll_, 1);
    refresh();
}

// Replaces the whole set, with no merging: an item missing from the new inputs loses its row.
void FileTransferQueueView::setInputs(Inputs inputs) {
    inputs_ = std::move(inputs);
    refresh();
}

// Emits only on a real change. An owner can therefore answer expandedChanged by setting the same
// value again without starting a loop.
void FileTransferQueueView::setExpanded(bool expanded) {
    if (expanded_ == expanded) {
        return;
    }
    expanded_ = expanded;
    refresh();
    Q_EMIT expandedChanged(expanded_);
}

// Brings every part in line with inputs_ and expanded_. It can be called at any time after
// construction, and it changes neither of the two.
void FileTransferQueueView::refresh() {
    // Pointers into inputs_.items, good for this call only: the next setInputs() replaces the
    // vector they point into.
    std::vector<const FileTransferItem*> active;
    for (const FileTransferItem& item : inputs_.items) {
        if (item.active) {
            active.push_back(&item);
        }
    }
    const bool page = inputs_.fillsAvailableHeight;
    header_->setVisible(!page);
    header_->setAccessibleName(expanded_ ? Localizer::tr("Collapse transfer queue")
                                         : Localizer::tr("Expand transfer queue"));
    // One unpaused item is enough to count as moving, but without a connection nothing does,
    // whatever the items say of themselves.
    const bool moving =
        inputs_.connected &&
        std::any_of(active.begin(), active.end(), [](const FileTransferItem* item) { return !item->paused; });
    // The number covers every active item, paused ones too: with three active, two of them paused,
    // and the link up, the title says 3 are transferring. With none active it is the history
    // title, connected or not.
    title_->setText(active.empty() ? Localizer::tr("Transfer history")
                    : moving       ? Localizer::tr("Transferring %lld", qint64(active.size()))
                                   : Localizer::tr("Paused %lld", qint64(active.size())));
    // Unfolded, the rows give the name and progress already; with nothing active there is no first
    // item, and front() below must not be reached.
    const bool showFirst = !expanded_ && !active.empty();
    firstName_->setVisible(showFirst);
    firstPercent_->setVisible(showFirst);
    if (showFirst) {
        const FileTransferItem& first = *active.front();
        const QString percent = percentText(first.completed, first.size);
        firstName_->setText(first.name);
        firstPercent_->setText(
            inputs_.connected && !first.paused ? percent : Localizer::tr("Paused \u00B7 %@", percent));
    }
    chevron_->setText(expanded_ ? QStringLiteral("\u2304") : QStringLiteral("\u2303"));

    const bool listShown = expanded_ || page;
    // The folded card's one progress bar follows the first running item in the engine's order.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // The index has to be read before the old bar leaves the layout; afterwards it could no longer
    // be found and the new bar would lose its place.
    const int foldedAt = layout->indexOf(folded_);
    layout->removeWidget(folded_);
    // Out of the layout but still a child until it is deleted: hidden now, or it shows at the
    // card's corner whenever the card is shown before the event loop gets to it.
    folded_->hide();
    folded_->setParent(nullptr);
    folded_->deleteLater();
    // With nothing active a plain bar is still made, and hidden below, so that folded_ is never
    // null and keeps its slot for the next refresh.
    folded_ = active.empty() ? new QProgressBar(this) : queueProgress(*active.front(), this);
    folded_->setObjectName(QStringLiteral("fileTransferQueueFoldedProgress"));
    folded_->setContentsMargins(14, 0, 14, 8);
    layout->insertWidget(foldedAt, folded_);
    folded_->setVisible(!listShown && !page && !active.empty());

    divider_->setVisible(listShown && !page);
    scroll_->setVisible(listShown);
    if (page) {
        // setFixedHeight() in the other branch sets both minimum and maximum, so both must be
        // undone here or a card turned into a page would stay at its old height.
        scroll_->setMinimumHeight(0);
        scroll_->setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        scroll_->setFixedHeight(inputs_.compact ? 160 : 168);
    }

    // takeAt() hands over the layout item but not its widget, so the two are disposed of
    // separately. The closing stretch is an item without a widget, hence the check.
    while (QLayoutItem* item = rowsLayout_->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            // A row may be the sender of the click that brought us here: it goes later, but out
            // of the card now.
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
        delete item;
    }
    if (inputs_.items.empty()) {
        auto* empty = queueCaption(rows_, 9);
        empty->setObjectName(QStringLiteral("fileTransferQueueEmpty"));
        empty->setText(
            Localizer::tr("No transfers yet \u00B7 Transfers continue when this window is closed"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        empty->setContentsMargins(20, 20, 20, 20);
        rowsLayout_->addWidget(empty);
    }
    // Newest first: the engine lists in the order the transfers began.
    for (auto it = inputs_.items.rbegin(); it != inputs_.items.rend(); ++it) {
        // Walking backwards puts the last item on top: items A, B, C become rows C, B, A. The
        // folded bar still follows the first active item in forward order, which may be a row
        // further down.
        rowsLayout_->addWidget(makeRow(*it));
    }
    // Takes up the spare height, so a few rows stay at the top instead of spreading over the list.
    rowsLayout_->addStretch(1);
    // Heights and visibility may have changed, so the layout around the card is told to ask for
    // its size again.
    updateGeometry();
}

// Builds one row from the item as it is now. The row is not kept up to date later; refresh()
// throws it away and calls this again.
QWidget* FileTransferQueueView::makeRow(const FileTransferItem& item) {
    auto* row = new QWidget(rows_);
    row->setObjectName(QStringLiteral("fileTransferRow:") + item.id);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(14, 10, 14, 10);
    line->setSpacing(12);
    auto* icon = new QLabel(item.sending ? QStringLiteral("\u2191") : QStringLiteral("\u2193"), row);
    icon->setStyleSheet(
        QStringLiteral("color: %1; font-size: 22px;").arg(AppTheme::accent.resolved().name()));
    line->addWidget(icon);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(5);
    auto* name = new ElidedLabel(row);
    name->setObjectName(QStringLiteral("fileTransferName"));
    name->setFullText(item.name);
    texts->addWidget(name);
    const QString thisDevice = Localizer::tr("This device");
    const QString route = item.sending ? thisDevice + QStringLiteral(" \u2192 ") + inputs_.peerName
                                       : inputs_.peerName + QStringLiteral(" \u2192 ") + thisDevice;
    // A missing path is not an error: the item simply goes to the default destination, and the row
    // says so.
    const QString destination = item.destinationPath
                                    ? joinedPathText(*item.destinationPath, QStringLiteral(" / "))
                                    : Localizer::tr("Default destination");
    auto* routeLine = new ElidedLabel(row);
    routeLine->setObjectName(QStringLiteral("fileTransferRoute"));
    routeLine->setFullText(route + QStringLiteral(" \u00B7 ") + destination);
    routeLine->setStyleSheet(
        QStringLiteral("color: %1; font-size: 11px;").arg(AppTheme::secondaryText.resolved().name()));
    texts->addWidget(routeLine);
    if (item.active) {
        texts->addWidget(queueProgress(item, row));
    }
    auto* status = queueCaption(row, 8);
    status->setObjectName(QStringLiteral("fileTransferStatus"));
    // A stopped item's sentence says what to do next; it wraps rather than lose its end.
    status->setWordWrap(true);
    // Only the status is language; the sizes are written in English everywhere.
    status->setText(localizedPeerText(transferStatusLabel(item.status)) + QStringLiteral(" \u00B7 ") +
                    byteCountText(item.completed) + QStringLiteral(" / ") + byteCountText(item.size));
    texts->addWidget(status);
    // Shown for a receipt that has stopped short and has a place on disk, such as 30 of 100 bytes.
    // A finished item fails the size test, and one still running or being sent fails the first
    // two.
    if (!item.active && !item.sending && item.url && item.completed < item.size) {
        // A batch that stopped midway keeps what arrived; the same item sent again goes on there.
        auto* kept = queueCaption(row, 8);
        kept->setObjectName(QStringLiteral("fileTransferKept"));
        kept->setWordWrap(true);
        kept->setText(
            Localizer::tr("What arrived is kept in \u201C%@\u201D, and the transfer goes on there when the "
                          "item is sent again.",
                          QFileInfo(*item.url).fileName()));
        texts->addWidget(kept);
    }
    line->addLayout(texts, 1);

    // The click handlers below hold copies of the id, since the item belongs to inputs_ and may be
    // replaced while the old row still waits for deletion.
    const QString id = item.id;
    if (item.active) {
        // An empty item gets no pause button, as there are no bytes to hold back. Cancel does not
        // depend on any of these conditions and is offered for each active item.
        if (inputs_.canPause && inputs_.connected && item.size >= 1) {
            // The value sent is the state wanted, not a toggle: a running item sends true and a
            // paused one false. It is fixed when the row is made, so a second click on the same
            // row asks for the same thing again.
            const bool pause = !item.paused;
            auto* toggle =
                rowButton(pause ? QStringLiteral("pause.circle") : QStringLiteral("play.circle"),
                          Localizer::tr("%@ transfer %@",
                                        pause ? Localizer::tr("Pause") : Localizer::tr("Resume"), item.name),
                          QStringLiteral("fileTransferPause"), row);
            connect(toggle, &QToolButton::clicked, this,
                    [this, id, pause] { Q_EMIT pauseRequested(id, pause); });
            line->addWidget(toggle);
        }
        auto* cancel =
            rowButton(QStringLiteral("xmark.circle"), Localizer::tr("Cancel transfer %@", item.name),
                      QStringLiteral("fileTransferCancel"), row);
        connect(cancel, &QToolButton::clicked, this, [this, id] { Q_EMIT cancelRequested(id); });
        line->addWidget(cancel);
    } else if (item.url) {
        auto* show = rowButton(QStringLiteral("folder"), Localizer::tr("Show in Finder"),
                               QStringLiteral("fileTransferReveal"), row);
        const QString path = *item.url;
        // The path is copied like the id above. An owner that empties reveal turns the click into
        // nothing instead of a call on an empty function, which would throw.
        connect(show, &QToolButton::clicked, this, [this, path] {
            if (reveal) {
                reveal(path);
            }
        });
        line->addWidget(show);
    }
    return row;
}

void FileTransferQueueView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        refresh();  // every word of the card and its rows comes from here
    }
}

// Only the rounded shape is filled; the corners outside it keep whatever the parent has painted.
void FileTransferQueueView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(card, AppTheme::cardBackground.resolved());
}

}  // namespace brimvale
