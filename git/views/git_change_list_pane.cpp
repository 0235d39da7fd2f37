#include "git/views/git_change_list_pane.h"

#include "core/path_bytes.h"
#include "foundation/controls/accessible_role.h"
#include "foundation/controls/tab_order_in_place.h"
#include "foundation/keyboard/focus_ring.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localized_format.h"
#include "foundation/localization/localized_string.h"
#include "foundation/theme/app_theme.h"
#include "git/views/git_symbol_icon.h"

#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace brimvale {
namespace {

QString changeListText(const char* key) {
    return localizedStringForLocale(QString::fromUtf8(key), AppLanguage::current().locale());
}

QFont captionFont(const QFont& base) {
    QFont font = base;
    font.setPixelSize(11);
    return font;
}

QFont headlineFont(const QFont& base) {
    QFont font = base;
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    return font;
}

}  // namespace

// One change: its path as a button that previews it, "Discard" while hovered (unstaged rows),
// and the stage toggle. Tinted while it is the previewed side of its file.
class GitChangeRowWidget : public QFrame {
public:
    GitChangeRowWidget(std::function<void(bool)> hover, std::function<void(QContextMenuEvent*)> menu,
                       QWidget* parent)
        : QFrame(parent), hover_(std::move(hover)), menu_(std::move(menu)) {
        setAttribute(Qt::WA_Hover);
    }

    void setSelected(bool selected) {
        if (selected_ != selected) {
            selected_ = selected;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (selected_) {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath shape;
            shape.addRoundedRect(QRectF(rect()), 6, 6);
            QColor tint = AppTheme::accent.resolved();
            tint.setAlphaF(0.16);
            painter.fillPath(shape, tint);
        }
        QFrame::paintEvent(event);
    }
    void enterEvent(QEnterEvent* event) override {
        if (hover_) {
            hover_(true);
        }
        QFrame::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        if (hover_) {
            hover_(false);
        }
        QFrame::leaveEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override { menu_(event); }

private:
    bool selected_ = false;
    std::function<void(bool)> hover_;
    std::function<void(QContextMenuEvent*)> menu_;
};

namespace {

// The label's inner room: 8 points around, the document symbol and 6 points after it.
constexpr int kPathPadding = 8;
constexpr int kPathIcon = 14;
constexpr int kPathIconGap = 6;

}  // namespace

GitChangePathButton::GitChangePathButton(const QString& path, QWidget* parent)
    : QPushButton(parent), path_(visiblePath(path)) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setToolTip(path_);
    setAccessibleName(path_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    setMinimumWidth(40);
}

int GitChangePathButton::textWidth(int width) const {
    return std::max(1, width - 2 * kPathPadding - kPathIcon - kPathIconGap);
}

QStringList GitChangePathButton::linesFor(int width) const {
    const QFontMetrics metrics = fontMetrics();
    if (metrics.horizontalAdvance(path_) <= width) {
        return {path_};
    }
    // The longest start that fits, ended at a break character when one stands in its second half.
    qsizetype fits = 1;
    while (fits < path_.size() && metrics.horizontalAdvance(path_.left(fits + 1)) <= width) {
        ++fits;
    }
    qsizetype cut = fits;
    for (qsizetype at = fits; at > fits / 2; --at) {
        if (QStringView(u"/.-_ ").contains(path_.at(at - 1))) {
            cut = at;
            break;
        }
    }
    return {path_.left(cut), metrics.elidedText(path_.mid(cut), Qt::ElideMiddle, width)};
}

QSize GitChangePathButton::sizeHint() const {
    return {120, std::max(minimumHeight(), heightFor(120))};
}

QSize GitChangePathButton::minimumSizeHint() const {
    return {40, fontMetrics().height() + 2 * kPathPadding};
}

int GitChangePathButton::heightFor(int width) const {
    const int lines = static_cast<int>(linesFor(textWidth(width)).size());
    return fontMetrics().lineSpacing() * lines + 2 * kPathPadding;
}

void GitChangePathButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    // Its width comes from the row alone, so a change of height cannot change it again.
    const int wanted = heightFor(width());
    if (minimumHeight() != wanted) {
        setMinimumHeight(wanted);
    }
}

void GitChangePathButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor text = palette().color(QPalette::WindowText);
    const QRect box = rect().adjusted(kPathPadding, kPathPadding, -kPathPadding, -kPathPadding);
    painter.drawPixmap(
        box.left(), box.center().y() - kPathIcon / 2,
        gitSymbolIcon(QStringLiteral("doc.text"), text, kPathIcon).pixmap(kPathIcon, kPathIcon));
    painter.setPen(text);
    const int left = box.left() + kPathIcon + kPathIconGap;
    const int room = textWidth(width());
    painter.drawText(QRect(left, box.top(), room, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     linesFor(room).join(QLatin1Char('\n')));
    // The keyboard's mark only: a row clicked with the mouse takes the focus too.
    if (FocusRing::marksFocus(*this)) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

GitChangeListPane::GitChangeListPane(QWidget* parent) : QScrollArea(parent) {
    readInRole(this, QAccessible::List);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMinimumWidth(190);
    setMaximumWidth(320);
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("gitChangeLists"));
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(12, 12, 12, 12);
    column_->setSpacing(0);
    setWidget(content_);
    rebuild();
}

void GitChangeListPane::setState(const GitChangeListState& state) {
    if (built_ && state == state_) {
        return;
    }
    // The same files keep their rows: a row under the pointer stays the one the window system
    // knows is entered, and a click that selects a row is not answered by deleting it.
    const bool sameRows = built_ && state.lists == state_.lists;
    state_ = state;
    if (sameRows) {
        updateRows();
    } else {
        rebuild();
    }
}

void GitChangeListPane::setHovered(const std::optional<QString>& path) {
    if (hovered_ == path) {
        return;
    }
    hovered_ = path;
    // Only "Discard" comes and goes. Rows made anew here, while the window system is still
    // delivering the entering or leaving, would leave it holding the row it delivered to, which
    // is then deleted: it would report no more entering or leaving until the pointer crossed
    // some other widget.
    updateRows();
}

void GitChangeListPane::retranslate() {
    rebuild();
}

void GitChangeListPane::arrangeHeaders() {
    // Title and actions on one row when they fit, else the actions below the title.
    const int room =
        viewport()->width() - column_->contentsMargins().left() - column_->contentsMargins().right();
    for (const Header& header : headers_) {
        const int needed = header.title->sizeHint().width() + 8 + header.actions->sizeHint().width();
        const bool fits = needed <= room;
        header.box->setDirection(fits ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        header.box->setSpacing(fits ? 8 : 6);
    }
}

void GitChangeListPane::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    arrangeHeaders();
}

void GitChangeListPane::rebuild() {
    built_ = true;
    headers_.clear();
    rows_.clear();
    // Rows go away later: the one that reported a click may still be on the stack. Hiding the
    // row under the pointer tells it the pointer left, and showing the new one under it that the
    // pointer entered, so the hovered row carries over.
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    column_->addWidget(makeSection(true));
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setStyleSheet(
        QStringLiteral("color: rgba(128,128,128,60); margin-top: 12px; margin-bottom: 12px;"));
    divider->setFixedHeight(25);
    column_->addWidget(divider);
    column_->addWidget(makeSection(false));
    column_->addStretch(1);
    keepTabOrderInPlace(content_);
    updateRows();
    arrangeHeaders();
    // A layout shows widgets added to a shown parent only at the next pass of the event loop,
    // after the pane has been painted without its old rows: the pane would show blank meanwhile
    // (and does in any picture taken before then).
    if (content_->isVisible()) {
        for (int i = 0; i < column_->count(); ++i) {
            if (QWidget* widget = column_->itemAt(i)->widget()) {
                widget->show();
            }
        }
    }
}

void GitChangeListPane::updateRows() {
    for (const Header& header : headers_) {
        const bool empty = header.staged ? state_.lists.staged.empty() : state_.lists.unstaged.empty();
        header.all->setEnabled(!state_.busy && !empty);
        if (header.discardAll != nullptr) {
            header.discardAll->setEnabled(!state_.busy && state_.fileDiscardOffered &&
                                          state_.lists.unstagedCount > 0);
            header.discardAll->setToolTip(
                state_.supportsDiscard
                    ? changeListText(QT_TRANSLATE_NOOP("Localizable", "Discard all unstaged changes"))
                    : changeListText(QT_TRANSLATE_NOOP(
                          "Localizable", "Discard requires a remote computer with an updated Brimvale app")));
        }
    }
    for (const Row& row : rows_) {
        row.widget->setSelected(state_.selectedPath == row.path && state_.selectedStaged == row.staged);
        row.widget->setEnabled(!state_.busy);
        if (row.discard != nullptr) {
            row.discard->setVisible(state_.fileDiscardOffered && hovered_ == row.path);
        }
    }
}

QWidget* GitChangeListPane::makeSection(bool staged) {
    auto* section = new QWidget;
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    const std::vector<GitChange>& rows = staged ? state_.lists.staged : state_.lists.unstaged;
    const std::int64_t count = staged ? state_.lists.stagedCount() : state_.lists.unstagedCount;

    auto* header = new QBoxLayout(QBoxLayout::LeftToRight);
    header->setSpacing(8);
    auto* title =
        new QLabel(formatLocalized(staged ? changeListText(QT_TRANSLATE_NOOP("Localizable", "Staged %lld"))
                                          : changeListText(QT_TRANSLATE_NOOP("Localizable", "Unstaged %lld")),
                                   {LocalizedArgument(static_cast<qint64>(count))}));
    title->setFont(headlineFont(font()));
    title->setObjectName(staged ? QStringLiteral("gitStagedTitle") : QStringLiteral("gitUnstagedTitle"));
    header->addWidget(title);
    auto* actions = new QWidget;
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(6);
    std::vector<QString> paths;
    for (const GitChange& change : rows) {
        paths.push_back(change.path);
    }
    auto* all = new QPushButton(staged ? changeListText(QT_TRANSLATE_NOOP("Localizable", "Unstage all"))
                                       : changeListText(QT_TRANSLATE_NOOP("Localizable", "Stage all")));
    all->setObjectName(staged ? QStringLiteral("gitUnstageAll") : QStringLiteral("gitStageAll"));
    all->setFont(captionFont(font()));
    connect(all, &QPushButton::clicked, this,
            [this, paths, staged] { Q_EMIT stageRequested(paths, !staged); });
    actionRow->addWidget(all);
    QPushButton* discardAll = nullptr;
    if (!staged) {
        discardAll = new QPushButton(changeListText(QT_TRANSLATE_NOOP("Localizable", "Discard all")));
        discardAll->setObjectName(QStringLiteral("gitDiscardAll"));
        discardAll->setFont(captionFont(font()));
        connect(discardAll, &QPushButton::clicked, this, [this] { Q_EMIT discardRequested(std::nullopt); });
        actionRow->addWidget(discardAll);
    }
    actions->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    header->addStretch(1);
    header->addWidget(actions, 0, Qt::AlignRight);
    headers_.push_back(Header{header, title, actions, all, discardAll, staged});
    layout->addLayout(header);

    for (const GitChange& change : rows) {
        layout->addWidget(makeRow(change, staged));
    }
    if (count == 0) {
        auto* none = new QLabel(changeListText(QT_TRANSLATE_NOOP("Localizable", "No files")));
        none->setFont(captionFont(font()));
        QPalette palette = none->palette();
        palette.setColor(QPalette::WindowText, AppTheme::secondaryText.resolved());
        none->setPalette(palette);
        none->setContentsMargins(0, 8, 0, 8);
        layout->addWidget(none);
    }
    return section;
}

QWidget* GitChangeListPane::makeRow(const GitChange& change, bool staged) {
    const QString path = change.path;
    std::function<void(bool)> hover;
    if (!staged) {
        hover = [this, path](bool entered) {
            if (entered) {
                setHovered(path);
            } else if (hovered_ == path) {
                setHovered(std::nullopt);
            }
        };
    }
    auto menu = [this, path, staged](QContextMenuEvent* event) {
        if (staged || !state_.fileDiscardOffered || state_.busy) {
            return;
        }
        QMenu context;
        QAction* discard = context.addAction(changeListText(QT_TRANSLATE_NOOP("Localizable", "Discard")));
        connect(discard, &QAction::triggered, this, [this, path] { Q_EMIT discardRequested(path); });
        context.exec(event->globalPos());
    };
    auto* row = new GitChangeRowWidget(std::move(hover), std::move(menu), nullptr);
    row->setObjectName((staged ? QStringLiteral("gitStagedRow:") : QStringLiteral("gitUnstagedRow:")) + path);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 4, 0);
    layout->setSpacing(4);
    auto* open = new GitChangePathButton(path, row);
    open->setObjectName(QStringLiteral("gitOpenChange"));
    connect(open, &QPushButton::clicked, this,
            [this, path, staged] { Q_EMIT selectRequested(path, staged); });
    layout->addWidget(open, 1);
    QToolButton* discard = nullptr;
    if (!staged) {
        // Borderless and as wide as its word: a push button is at least 80 pixels wide here,
        // which the row's path paid for ("RE…md"). Shown while the row is hovered.
        discard = new QToolButton(row);
        discard->hide();
        discard->setText(changeListText(QT_TRANSLATE_NOOP("Localizable", "Discard")));
        discard->setToolButtonStyle(Qt::ToolButtonTextOnly);
        discard->setAutoRaise(true);
        discard->setObjectName(QStringLiteral("gitDiscardFile"));
        discard->setAccessibleName(formatLocalized(
            changeListText(QT_TRANSLATE_NOOP("Localizable", "Discard %@")), {LocalizedArgument(path)}));
        discard->setFont(captionFont(font()));
        QPalette palette = discard->palette();
        palette.setColor(QPalette::ButtonText, QColor(215, 0, 21));
        discard->setPalette(palette);
        connect(discard, &QToolButton::clicked, this, [this, path] { Q_EMIT discardRequested(path); });
        layout->addWidget(discard);
    }
    rows_.push_back(Row{row, path, staged, discard});
    auto* toggle = new QToolButton(row);
    toggle->setObjectName(staged ? QStringLiteral("gitUnstageFile") : QStringLiteral("gitStageFile"));
    toggle->setAutoRaise(true);
    toggle->setIcon(gitSymbolIcon(staged ? QStringLiteral("minus.circle") : QStringLiteral("plus.circle"),
                                  palette().color(QPalette::WindowText)));
    toggle->setToolTip(staged ? changeListText(QT_TRANSLATE_NOOP("Localizable", "Unstage"))
                              : changeListText(QT_TRANSLATE_NOOP("Localizable", "Stage")));
    // Named with its file: every row has one, and a reader hears them apart.
    toggle->setAccessibleName(
        formatLocalized(staged ? changeListText(QT_TRANSLATE_NOOP("Localizable", "Unstage %@"))
                               : changeListText(QT_TRANSLATE_NOOP("Localizable", "Stage %@")),
                        {LocalizedArgument(path)}));
    connect(toggle, &QToolButton::clicked, this,
            [this, path, staged] { Q_EMIT stageRequested(std::vector<QString>{path}, !staged); });
    layout->addWidget(toggle);
    return row;
}

}  // namespace brimvale
