#include "git/views/git_change_list_pane.h"

#include "core/path_bytes.h"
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

// One change: its path as a button that previews it, "Discard" while hovered (unstaged rows),
// and the stage toggle. Tinted while it is the previewed side of its file.
class GitChangeRowWidget : public QFrame {
public:
    GitChangeRowWidget(bool selected, std::function<void(bool)> hover,
                       std::function<void(QContextMenuEvent*)> menu, QWidget* parent)
        : QFrame(parent), selected_(selected), hover_(std::move(hover)), menu_(std::move(menu)) {
        setAttribute(Qt::WA_Hover);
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
    bool selected_;
    std::function<void(bool)> hover_;
    std::function<void(QContextMenuEvent*)> menu_;
};

// The path button's label: cut in the middle to its width, at most two lines' worth.
class GitChangePathButton : public QPushButton {
public:
    // Bytes of a name that are not UTF-8 read as "\xE9", so two such names never look alike.
    GitChangePathButton(const QString& path, QWidget* parent)
        : QPushButton(parent), path_(visiblePath(path)) {
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setToolTip(path_);
        setAccessibleName(path_);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setMinimumWidth(40);
    }
    QSize sizeHint() const override { return {120, fontMetrics().height() + 16}; }
    QSize minimumSizeHint() const override { return {40, fontMetrics().height() + 16}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor text = palette().color(QPalette::WindowText);
        const int iconSide = 14;
        const QRect box = rect().adjusted(8, 8, -8, -8);
        painter.drawPixmap(
            box.left(), box.center().y() - iconSide / 2,
            gitSymbolIcon(QStringLiteral("doc.text"), text, iconSide).pixmap(iconSide, iconSide));
        painter.setPen(text);
        const int left = box.left() + iconSide + 6;
        painter.drawText(QRect(left, box.top(), box.right() - left, box.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(path_, Qt::ElideMiddle, box.right() - left));
        if (hasFocus()) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
            painter.drawRect(rect().adjusted(1, 1, -2, -2));
        }
    }

private:
    QString path_;
};

}  // namespace

GitChangeListPane::GitChangeListPane(QWidget* parent) : QScrollArea(parent) {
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
    state_ = state;
    if (!state_.fileDiscardOffered) {
        hovered_.reset();
    }
    rebuild();
}

void GitChangeListPane::setHoveredUnstagedPath(const std::optional<QString>& path) {
    if (hovered_ == path) {
        return;
    }
    hovered_ = path;
    rebuild();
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
    // Rows go away later: the one that reported a click may still be on the stack.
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
    all->setEnabled(!state_.busy && !rows.empty());
    connect(all, &QPushButton::clicked, this,
            [this, paths, staged] { Q_EMIT stageRequested(paths, !staged); });
    actionRow->addWidget(all);
    if (!staged) {
        auto* discardAll = new QPushButton(changeListText(QT_TRANSLATE_NOOP("Localizable", "Discard all")));
        discardAll->setObjectName(QStringLiteral("gitDiscardAll"));
        discardAll->setFont(captionFont(font()));
        discardAll->setEnabled(!state_.busy && state_.fileDiscardOffered && state_.lists.unstagedCount > 0);
        discardAll->setToolTip(
            state_.supportsDiscard
                ? changeListText(QT_TRANSLATE_NOOP("Localizable", "Discard all unstaged changes"))
                : changeListText(QT_TRANSLATE_NOOP(
                      "Localizable", "Discard requires a remote computer with an updated Brimvale app")));
        connect(discardAll, &QPushButton::clicked, this, [this] { Q_EMIT discardRequested(std::nullopt); });
        actionRow->addWidget(discardAll);
    }
    actions->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    header->addStretch(1);
    header->addWidget(actions, 0, Qt::AlignRight);
    headers_.push_back(Header{header, title, actions});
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
    const bool selected = state_.selectedPath == path && state_.selectedStaged == staged;
    std::function<void(bool)> hover;
    if (!staged) {
        hover = [this, path](bool entered) {
            if (entered) {
                setHoveredUnstagedPath(path);
            } else if (hovered_ == path) {
                setHoveredUnstagedPath(std::nullopt);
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
    auto* row = new GitChangeRowWidget(selected, std::move(hover), std::move(menu), nullptr);
    row->setObjectName((staged ? QStringLiteral("gitStagedRow:") : QStringLiteral("gitUnstagedRow:")) + path);
    row->setEnabled(!state_.busy);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 4, 0);
    layout->setSpacing(4);
    auto* open = new GitChangePathButton(path, row);
    open->setObjectName(QStringLiteral("gitOpenChange"));
    connect(open, &QPushButton::clicked, this,
            [this, path, staged] { Q_EMIT selectRequested(path, staged); });
    layout->addWidget(open, 1);
    if (!staged && state_.fileDiscardOffered && hovered_ == path) {
        auto* discard = new QPushButton(changeListText(QT_TRANSLATE_NOOP("Localizable", "Discard")), row);
        discard->setObjectName(QStringLiteral("gitDiscardFile"));
        discard->setFlat(true);
        discard->setFont(captionFont(font()));
        QPalette palette = discard->palette();
        palette.setColor(QPalette::ButtonText, QColor(215, 0, 21));
        discard->setPalette(palette);
        connect(discard, &QPushButton::clicked, this, [this, path] { Q_EMIT discardRequested(path); });
        layout->addWidget(discard);
    }
    auto* toggle = new QToolButton(row);
    toggle->setObjectName(staged ? QStringLiteral("gitUnstageFile") : QStringLiteral("gitStageFile"));
    toggle->setAutoRaise(true);
    toggle->setIcon(gitSymbolIcon(staged ? QStringLiteral("minus.circle") : QStringLiteral("plus.circle"),
                                  palette().color(QPalette::WindowText)));
    toggle->setToolTip(staged ? changeListText(QT_TRANSLATE_NOOP("Localizable", "Unstage"))
                              : changeListText(QT_TRANSLATE_NOOP("Localizable", "Stage")));
    toggle->setAccessibleName(toggle->toolTip());
    connect(toggle, &QToolButton::clicked, this,
            [this, path, staged] { Q_EMIT stageRequested(std::vector<QString>{path}, !staged); });
    layout->addWidget(toggle);
    return row;
}

}  // namespace brimvale
