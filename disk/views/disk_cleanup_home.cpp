/*
 * Lays out the first clean-up screen: a panel of volumes above two large cards that act as
 * buttons. The cards and the panel are made once, while present() empties and refills the panel
 * each time it is called, so keyboard focus on a card survives a refresh. The volume list's height
 * depends on both the number of volumes and the height of the screen, and is therefore set after
 * each refill and each resize. Clicks and keys on a card end in its `clicked` signal, which runs
 * the callback given to the constructor.
 */
#include "disk/views/disk_cleanup_home.h"

#include "disk/views/disk_volume_label.h"
#include "foundation/controls/accessible_button.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/tool_palette.h"
#include "tasks/tasks_separator.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

namespace {

// fitVolumeList counts 53 for each volume, one more than this height, so the two numbers have to
// change together.
constexpr int kRowHeight = 52;

// Makes a label in the secondary text colour, its size given relative to the default label font.
// The colour is resolved here once and doesn't follow later theme changes.
QLabel* mutedLabel(const QString& text, qreal scale, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ToolPalette::secondaryText.resolved());
    label->setPalette(palette);
    return label;
}

// A panel drawn like the clean-up cards: surface colour, 1-point border, rounded corners.
class RoundedPanel : public QWidget {
public:
    RoundedPanel(qreal radius, QWidget* parent) : QWidget(parent), radius_(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ToolPalette::border.resolved(), 1));
        painter.setBrush(ToolPalette::panelBackground.resolved());
        // Half a point in from each edge keeps the 1-point border inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
    }

private:
    qreal radius_;
};

// Builds one line of the volume list: name, usage bar and capacity text. The name gets twice the
// bar's share of the width, and the text has a minimum width so that the columns line up from row
// to row.
QWidget* volumeRow(const ZizuzOzarVolume& volume, bool distinguish, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setFixedHeight(kRowHeight);
    row->setObjectName(QStringLiteral("diskVolumeRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(new DiskVolumeLabel(volume, distinguish, row), 2);
    // The bar needs both figures, and a total of at least 1 keeps the division below from dividing
    // by zero.
    if (volume.totalBytes && *volume.totalBytes >= 1 && volume.usedBytes) {
        auto* bar = new QProgressBar(row);
        bar->setTextVisible(false);
        bar->setRange(0, 1000);
        // The progress bar takes int values, too small for byte counts, so the share is given in
        // thousandths: 250 GB used of 1000 GB sets 250. Used space above the total counts as full.
        bar->setValue(static_cast<int>(1000.0 * static_cast<double>(std::min(*volume.usedBytes, *volume.totalBytes)) /
                                       static_cast<double>(*volume.totalBytes)));
        bar->setMinimumWidth(38);
        bar->setFixedHeight(6);
        QPalette palette = bar->palette();
        palette.setColor(QPalette::Highlight, QColor(0x30, 0xB0, 0xC7));
        bar->setPalette(palette);
        bar->setAccessibleName(QString());
        layout->addWidget(bar, 1);
    } else {
        // Takes the bar's share of the width, so the capacity text stays in its column.
        layout->addStretch(1);
    }
    const CapacityText capacity = capacityText(volume);
    auto* text = new QLabel(capacity.text, row);
    text->setTextFormat(Qt::PlainText);
    text->setObjectName(QStringLiteral("diskVolumeCapacity"));
    text->setToolTip(capacity.toolTip);
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text->setMinimumWidth(148);
    layout->addWidget(text);
    // Lets a screen reader announce the volume and its capacity together; the bar itself is given
    // an empty name.
    row->setAccessibleName(volume.name + u' ' + capacity.text);
    return row;
}

}  // namespace

DiskCleanupCard::DiskCleanupCard(Art art, const QString& title, const QString& detail, QWidget* parent)
    : QWidget(parent), art_(art), warning_(nullptr) {
    // Before anything asks assistive tools about it (a name set tells them).
    readAsButton(this);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title);
    setMaximumHeight(340);
    setMinimumHeight(170);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    // The stretch pushes the texts to the bottom of the card, leaving the height above them to the
    // picture drawn in paintEvent.
    column->addStretch(1);
    auto* titleRow = new QHBoxLayout;
    auto* heading = new QLabel(title, this);
    QFont big = heading->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setWeight(QFont::DemiBold);
    heading->setFont(big);
    titleRow->addWidget(heading);
    titleRow->addStretch(1);
    titleRow->addWidget(mutedLabel(QStringLiteral("›"), 1.6, this));
    column->addLayout(titleRow);
    column->addWidget(mutedLabel(detail, 0.95, this));
    warning_ = mutedLabel(QString(), 0.85, this);
    warning_->setObjectName(QStringLiteral("diskCleanupAccessWarning"));
    // A hidden widget takes no room in the layout, so the card has no gap until setWarning gets a
    // text.
    warning_->hide();
    column->addWidget(warning_);
}

// An empty text hides the line again.
void DiskCleanupCard::setWarning(const QString& warning) {
    warning_->setText(warning);
    warning_->setVisible(!warning.isEmpty());
}

// Draws the card, then the picture for its kind, scaled to the room left above the texts. The
// border takes the accent colour while the card has the keyboard focus.
void DiskCleanupCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(hasFocus() ? ToolPalette::accent.resolved() : ToolPalette::border.resolved(), 1));
    painter.setBrush(ToolPalette::panelBackground.resolved());
    painter.drawRoundedRect(card, 11, 11);

    // The picture takes the free height above the texts.
    const int textTop = childrenRect().top();
    // The picture starts 28 from the top and ends 12 above the texts: with the texts at 200 it is
    // 160 high and reaches 188. The minimum of 36 keeps it from vanishing on a low card.
    const QRectF art = QRectF(28, 28, width() - 56.0, std::max(36.0, textTop - 40.0));
    const qreal side = std::min(art.width(), art.height());
    const QRectF square(art.center().x() - side / 2, art.top(), side, side);
    const QColor accent = ToolPalette::accent.resolved();
    QColor tint = accent;
    tint.setAlphaF(0.16);
    painter.setPen(Qt::NoPen);
    if (art_ == Art::scan) {
        // Stacked category bars, the longest first.
        const qreal barHeight = side / 7;
        // The widths are 1.0, 0.8, 0.6 and 0.4 of the square. With a step of 1.6 bar heights the
        // last bar ends at 5.8 of the 7 that fit.
        for (int i = 0; i < 4; ++i) {
            const qreal widthShare = 1.0 - i * 0.2;
            painter.setBrush(i == 0 ? accent : tint);
            painter.drawRoundedRect(QRectF(square.left(), square.top() + i * barHeight * 1.6,
                                           square.width() * widthShare, barHeight),
                                    barHeight / 2, barHeight / 2);
        }
    } else {
        // Tiles under a magnifying glass.
        const qreal cell = side / 3;
        // Two rows of three tiles, each drawn 2 in from its cell so that neighbours stand 4 apart;
        // the first one takes the full accent colour.
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 3; ++c) {
                painter.setBrush(r == 0 && c == 0 ? accent : tint);
                painter.drawRoundedRect(QRectF(square.left() + c * cell + 2, square.top() + r * cell + 2, cell - 4,
                                               cell - 4),
                                        4, 4);
            }
        }
        painter.setPen(QPen(accent, std::max(2.0, side / 30)));
        painter.setBrush(Qt::NoBrush);
        const QPointF lens(square.center().x() + cell / 2, square.top() + cell * 1.6);
        painter.drawEllipse(lens, cell * 0.6, cell * 0.6);
        // The handle starts 0.42 of a cell along both axes, about 0.59 from the centre, which
        // meets the ring of radius 0.6.
        painter.drawLine(lens + QPointF(cell * 0.42, cell * 0.42), lens + QPointF(cell * 0.95, cell * 0.95));
    }
}

void DiskCleanupCard::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the card cancels the click, as with an ordinary button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT clicked();
    }
}

// Space and both Enter keys do what a click does; other keys go on to the base class.
void DiskCleanupCard::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Both callbacks must hold a function, since calling an empty std::function throws. panelLayout_
// is built on panel_, so panel_ has to stay declared before it.
DiskCleanupHome::DiskCleanupHome(std::function<void()> scanMac, std::function<void()> openZizuzOzar, QWidget* parent)
    : QWidget(parent),
      panel_(new RoundedPanel(10, this)),
      panelLayout_(new QVBoxLayout(panel_)),
      scanCard_(new DiskCleanupCard(DiskCleanupCard::Art::scan, Localizer::tr("Scan Mac"),
                                    Localizer::tr("Scan for cleanup items by category."), this)) {
    setObjectName(QStringLiteral("diskCleanupHome"));
    panelLayout_->setContentsMargins(0, 0, 0, 0);
    panelLayout_->setSpacing(0);
    scanCard_->setObjectName(QStringLiteral("diskCleanupScanButton"));
    auto* lensCard = new DiskCleanupCard(DiskCleanupCard::Art::lens, QStringLiteral("Zizuz Ozar"),
                                         Localizer::tr("Explore disk usage by folder."), this);
    lensCard->setObjectName(QStringLiteral("zizuzOzarOpenButton"));
    lensCard_ = lensCard;
    connect(scanCard_, &DiskCleanupCard::clicked, this, [scanMac = std::move(scanMac)] { scanMac(); });
    connect(lensCard, &DiskCleanupCard::clicked, this, [openZizuzOzar = std::move(openZizuzOzar)] { openZizuzOzar(); });

    auto* cards = new QHBoxLayout;
    cards->setSpacing(12);
    cards->addWidget(scanCard_, 1);
    cards->addWidget(lensCard, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // The panel may not grow past its preferred height, so spare height goes to the cards.
    panel_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    column->addWidget(panel_);
    column->addLayout(cards, 1);
    column->addStretch(0);
}

// Shows the given state in place of the last one and can be called as often as needed. `isLoading`
// matters just while there are no volumes to show; otherwise the rows stay visible during a new
// reading.
void DiskCleanupHome::present(const std::vector<ZizuzOzarVolume>& volumes, bool isLoading, bool hasFullDiskAccess) {
    scanCard_->setWarning(hasFullDiskAccess ? QString() : Localizer::tr("Full Disk Access Required"));
    while (QLayoutItem* item = panelLayout_->takeAt(0)) {
        if (item->widget()) {
            // The old widget is hidden at once because deleteLater leaves it alive until control
            // returns to the event loop. The layout item isn't a QObject and is deleted directly.
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        delete item;
    }
    // The old list is about to be deleted, and the empty case returns early, so a later resize
    // must not find the old pointer.
    list_ = nullptr;
    volumeCount_ = volumes.size();
    auto* header = mutedLabel(Localizer::tr("Used / Total capacity"), 0.85, panel_);
    QFont medium = header->font();
    medium.setWeight(QFont::Medium);
    header->setFont(medium);
    header->setContentsMargins(15, 7, 15, 7);
    header->setAlignment(Qt::AlignRight);
    panelLayout_->addWidget(header);
    if (volumes.empty()) {
        auto* empty = mutedLabel(isLoading ? Localizer::tr("Reading disk capacity…") : Localizer::tr("No readable volumes"),
                                 1.0, panel_);
        empty->setObjectName(QStringLiteral("diskVolumesEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setMinimumHeight(50);
        panelLayout_->addWidget(empty);
        return;
    }
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(14, 0, 14, 0);
    rows->setSpacing(0);
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        rows->addWidget(volumeRow(volumes[i], hasDuplicateName(volumes[i], volumes), content));
        // A separator follows each row but the last, which is recognised by its id.
        if (volumes[i].id != volumes.back().id) {
            rows->addWidget(new TasksSeparator(content));
        }
    }
    list_ = new QScrollArea(panel_);
    list_->setObjectName(QStringLiteral("diskVolumeList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setWidgetResizable(true);
    list_->viewport()->setAutoFillBackground(false);
    list_->setWidget(content);
    // QScrollArea::setWidget switches the background filling on, so it has to be switched off
    // again after that call.
    content->setAutoFillBackground(false);
    panelLayout_->addWidget(list_);
    // Made after the cards, the list would follow them in the Tab order; it stands above them.
    QWidget::setTabOrder(list_, scanCard_);
    QWidget::setTabOrder(scanCard_, lensCard_);
    // The new list has no height of its own yet, and a refill needn't cause a resize.
    fitVolumeList();
}

void DiskCleanupHome::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitVolumeList();
}

// Gives the list the height of its rows, up to 32% of the screen, beyond which it scrolls. At a
// height of 600 the limit is 192: three volumes get their 159, while five would want 265 and get
// 192.
void DiskCleanupHome::fitVolumeList() {
    if (list_) {
        const int wanted = static_cast<int>(53 * volumeCount_);
        list_->setFixedHeight(std::min(static_cast<int>(0.32 * height()), wanted));
    }
}

}  // namespace brimvale
