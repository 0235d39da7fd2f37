/*
 * Builds the text compare page as a view over TextDiffModel: a header with the mode switch, a
 * toolbar, a card with the editors, the comparison or an empty state, and a bottom line for notes
 * and errors. User actions go to the model or the editors, and the model's signals lead back to
 * refresh(), which sets the widgets from the model. shownMode_ can lag behind the model's mode,
 * because modeSwitched() puts off the turn to the comparison while the user types or a load is
 * unsettled. shownResult() decides whether rows and counts may be shown at all.
 */
#include "diff/text_diff_workspace_view.h"

#include "diff/text_diff_editors.h"
#include "diff/text_diff_overview.h"
#include "diff/text_diff_result_list.h"
#include "diff/text_diff_side_header.h"
#include "diff/text_diff_status_label.h"
#include "diff/text_diff_typing_hold.h"
#include "foundation/controls/accessible_choice.h"
#include "foundation/controls/file_dialog_folder.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "tasks/symbol_painter.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_palette.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace brimvale {
namespace {

using Side = TextDiffModel::Side;
using Mode = TextDiffModel::Mode;

// Original comes first, and bannerLines() relies on this order when it lists the file errors of
// both sides.
constexpr Side kSides[] = {Side::original, Side::changed};

// Changes only the WindowText role, which QLabel draws its text with, and keeps the rest of the
// widget's palette.
void setTextColor(QWidget* widget, AdaptiveColor color) {
    QPalette colors = widget->palette();
    colors.setColor(QPalette::WindowText, color.resolved());
    widget->setPalette(colors);
}

QLabel* label(const QString& text, qreal size, QFont::Weight weight, QWidget* parent) {
    auto* shown = new QLabel(text, parent);
    // Plain text is forced because QLabel otherwise guesses the format. Some labels show file
    // names, and a name such as "<b>a.txt" must appear as it is spelled.
    shown->setTextFormat(Qt::PlainText);
    shown->setFont(tasksFont(size, weight));
    return shown;
}

// The drop highlight: an accent outline over a faint accent fill, on the whole widget or on one
// half. It takes no clicks.
class DropHighlight : public QWidget {
public:
    explicit DropHighlight(QWidget* parent) : QWidget(parent) {
        // The highlight lies on top of the editors and the result list, so clicks have to pass
        // through it to the widgets below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    // None covers the whole widget.
    void setHalf(std::optional<Side> half) {
        half_ = half;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QRectF area = rect();
        if (half_) {
            const qreal halfWidth = area.width() / 2;
            // For a list 400 wide, the original side covers x from 0 to 200 and the changed side x
            // from 200 to 400.
            area = *half_ == Side::original ? QRectF(0, 0, halfWidth, area.height())
                                            : QRectF(halfWidth, 0, halfWidth, area.height());
        }
        QColor fill = tasksAccent.resolved();
        fill.setAlphaF(0.06F);
        painter.setPen(QPen(tasksAccent.resolved(), 2));
        painter.setBrush(fill);
        // The pen is 2 wide and centred on the path, so an inset of 1 keeps the whole outline
        // inside the widget, where it is not clipped.
        painter.drawRoundedRect(area.adjusted(1, 1, -1, -1), 4, 4);
    }

private:
    std::optional<Side> half_;
};

// The options menu button: symbol, "Options", the count of active ignore options, chevron.
class OptionsButton : public QPushButton {
public:
    explicit OptionsButton(QWidget* parent) : QPushButton(parent) {
        setObjectName(QStringLiteral("textDiffOptions"));
        setAccessibleName(Localizer::tr("Comparison options"));
        setFont(tasksFont(14, QFont::Medium));
        setFixedHeight(36);
    }
    void setBadge(int count) {
        badge_ = count;
        // The badge is part of sizeHint(), so the layout has to be told of a new width as well as
        // the button being repainted.
        updateGeometry();
        update();
    }
    int badge() const { return badge_; }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        // These are the widths that paintEvent() steps through: margin 14, symbol 16, gap 7,
        // title, gap 7, chevron 10, margin 14. That makes 68 plus the title, and a badge adds its
        // own width plus another gap of 7. Change a number here and in paintEvent() together, or
        // the chevron leaves its place.
        int width = 14 + 16 + 7 + metrics.horizontalAdvance(Localizer::tr("Options")) + 7 + 10 + 14;
        if (badge_ > 0) {
            width += badgeWidth() + 7;
        }
        return {width, 36};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Moving the path in by half a pixel centres the 1 pixel outline on whole pixels, which
        // keeps it sharp and inside the button.
        const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(tasksBorder.resolved(), 1));
        painter.setBrush(tasksControlBackground.resolved());
        painter.drawRoundedRect(shape, 6, 6);
        const QColor text = tasksPrimaryText.resolved();
        // x runs from left to right past each part that is drawn, so the badge pushes the chevron
        // along only when there is one.
        qreal x = 14;
        paintSymbol(painter, u"slider.horizontal.3", QRectF(x, 0, 16, height()), text, 14);
        x += 16 + 7;
        const QString title = Localizer::tr("Options");
        const int titleWidth = fontMetrics().horizontalAdvance(title);
        painter.setPen(text);
        painter.setFont(font());
        // The one extra pixel leaves room for rounding in the measured title width, so the last
        // letter is not cut.
        painter.drawText(QRectF(x, 0, titleWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, title);
        x += titleWidth + 7;
        if (badge_ > 0) {
            const QRectF capsule(x, height() / 2.0 - 9, badgeWidth(), 18);
            painter.setPen(Qt::NoPen);
            painter.setBrush(tasksAccent.resolved());
            painter.drawRoundedRect(capsule, 9, 9);
            painter.setPen(Qt::white);
            painter.setFont(tasksFont(11, QFont::DemiBold));
            painter.drawText(capsule, Qt::AlignCenter, QString::number(badge_));
            x += badgeWidth() + 7;
        }
        paintSymbol(painter, u"chevron.down", QRectF(x, 0, 10, height()), text, 10, true);
    }

private:
    // The width of the digits plus 12, so the capsule grows with the number. It measures with the
    // same 11 point font that paintEvent() draws the number with; the two must stay equal.
    int badgeWidth() const {
        return QFontMetrics(tasksFont(11, QFont::DemiBold)).horizontalAdvance(QString::number(badge_)) + 12;
    }
    int badge_ = 0;
};

// The rounded card that holds the headers and the content.
class Card : public QWidget {
public:
    explicit Card(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(tasksBorder.resolved(), 1));
        painter.setBrush(tasksCardBackground.resolved());
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
    }
};

class Divider : public QWidget {
public:
    // Vertical by default. buildCard() also uses one as a horizontal rule by lifting this width
    // and fixing the height instead.
    explicit Divider(QWidget* parent) : QWidget(parent) { setFixedWidth(1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), tasksBorder.resolved()); }
};

// Paints a symbol at a size in a colour.
class SymbolView : public QWidget {
public:
    SymbolView(QString symbol, qreal size, AdaptiveColor color, QWidget* parent)
        : QWidget(parent), symbol_(std::move(symbol)), size_(size), color_(color) {
        // The widget is 4 larger than the symbol each way, so a symbol of size 34 gets a 38 by 38
        // widget.
        setFixedSize(static_cast<int>(size) + 4, static_cast<int>(size) + 4);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintSymbol(painter, symbol_, QRectF(rect()), color_.resolved(), size_);
    }

private:
    QString symbol_;
    qreal size_;
    AdaptiveColor color_;
};

// Compare mode without a result: takes file drops for the original side, without a highlight.
class EmptyState : public QWidget {
public:
    explicit EmptyState(QWidget* parent) : QWidget(parent) { setAcceptDrops(true); }
    std::function<void(const QList<QUrl>&)> onDrop;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        // Only drags that carry files are taken; anything else is ignored here, so that a parent
        // widget may still handle it.
        if (TextDiffTextView::fileUrls(event->mimeData()).isEmpty()) {
            event->ignore();
            return;
        }
        // The action is set to copy whatever the source proposed, so a source that offers a move
        // is not led to remove its file.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
    void dropEvent(QDropEvent* event) override {
        // The urls are read again from the drop itself, since nothing is kept from the time the
        // drag entered.
        const auto urls = TextDiffTextView::fileUrls(event->mimeData());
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
};

// No result counts as zero hunks, so callers can test for "more than zero" without a null check of
// their own.
int hunkCountOf(const TextDiffResult* result) {
    return result ? static_cast<int>(result->hunks.size()) : 0;
}

std::optional<TextDiffRange> rowsOfHunk(const TextDiffResult* result, std::optional<int> hunk) {
    // The index is checked against this very result, because flashedHunk_, for one, is kept while
    // results change. An index of 5 left over from an earlier result gives no rows in a result
    // with 3 hunks.
    if (!result || !hunk || *hunk < 0 || *hunk >= hunkCountOf(result)) {
        return std::nullopt;
    }
    return result->hunks[static_cast<std::size_t>(*hunk)].rows;
}

}  // namespace

// ---- Construction ------------------------------------------------------------------------------

TextDiffWorkspaceView::TextDiffWorkspaceView(TextDiffModel* model, QWidget* parent)
    : QWidget(parent), model_(model), editors_(new TextDiffEditors(this)), shownMode_(model->mode()) {
    setObjectName(QStringLiteral("textDiffWorkspace"));
    setWindowTitle(
        localizedStringForAppLanguage(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Text Compare"))));
    setAutoFillBackground(false);
    // The card is the only part with a stretch factor, so spare height goes to it. All four parts
    // are built before the model's signals are connected, because refresh() uses widgets from each
    // of them.
    column_ = new QVBoxLayout(this);
    column_->addWidget(buildHeader());
    column_->addWidget(buildToolbar());
    column_->addWidget(buildCard(), 1);
    column_->addWidget(buildBottomLine());

    // After 0.7 seconds the flash ends and its highlight fades out, easing out over 0.6 seconds.
    flashTimer_.setSingleShot(true);
    flashFade_ = new QVariantAnimation(this);
    flashFade_->setStartValue(1.0);
    flashFade_->setEndValue(0.0);
    flashFade_->setDuration(600);
    flashFade_->setEasingCurve(QEasingCurve::OutCubic);
    connect(&flashTimer_, &QTimer::timeout, this, [this] {
        // The hunk moves from flashed to fading before the animation starts, since each value the
        // animation reports calls refreshList(), which needs to know by then which rows to fade.
        fadingHunk_ = flashedHunk_;
        flashedHunk_.reset();
        flashFade_->start();
        refreshList();
    });
    connect(flashFade_, &QVariantAnimation::valueChanged, this, [this] { refreshList(); });
    connect(flashFade_, &QVariantAnimation::finished, this, [this] {
        fadingHunk_.reset();
        refreshList();
    });

    // The braced list needs a single element type, so a signal added here must have the same
    // signature as the others. Signals that need more than a refresh, such as modeChanged and
    // focusChanged, are connected separately below.
    for (const auto signal :
         {&TextDiffModel::textsChanged, &TextDiffModel::namesChanged, &TextDiffModel::optionsChanged,
          &TextDiffModel::collapsesUnchangedChanged, &TextDiffModel::resultChanged,
          &TextDiffModel::itemsChanged, &TextDiffModel::isComparingChanged, &TextDiffModel::loadingChanged,
          &TextDiffModel::messageChanged, &TextDiffModel::fileErrorsChanged}) {
        connect(model, signal, this, &TextDiffWorkspaceView::refresh);
    }
    connect(model, &TextDiffModel::modeChanged, this, &TextDiffWorkspaceView::modeSwitched);
    // A load held the editors on screen until its text was compared.
    connect(model, &TextDiffModel::loadingChanged, this, [this] {
        // Makes up for a turn that modeSwitched() put off: the model is already in another mode
        // than the page, nothing is left to settle, and the user is not typing. If the typing hold
        // is still on, its own onRelease turns the page later.
        if (model_ && shownMode_ != model_->mode() && !loadUnsettled() && !typingHold_->holds()) {
            modeSwitched();
        }
    });
    connect(model, &TextDiffModel::focusChanged, this, &TextDiffWorkspaceView::onFocus);

    // Qt maps CTRL to the Command key on macOS, which gives the ⌥⌘↑ and ⌥⌘↓ named in the tooltips
    // and in the hint.
    auto* previousShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Up), this);
    auto* nextShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Down), this);
    // With this context the keys work while the focus is anywhere inside this page, and do nothing
    // while it is outside.
    previousShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    nextShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(previousShortcut, &QShortcut::activated, this, [this] {
        // The shortcuts stay active in edit mode too. refresh() hides the navigator there and when
        // there are no changes, so its visibility decides whether the keys may act.
        if (navigator_->isVisible() && model_->canGoToPreviousChange()) {
            model_->goToPreviousChange();
        }
    });
    connect(nextShortcut, &QShortcut::activated, this, [this] {
        if (navigator_->isVisible() && model_->canGoToNextChange()) {
            model_->goToNextChange();
        }
    });

    editors_->bind(model, [this](Side side, bool targeted) { setDropTarget(side, targeted); });
    // The hold must exist before the first refresh(), which asks it through showsCompare() as soon
    // as the model is in compare mode.
    typingHold_ = new TextDiffTypingHold(this);
    for (const Side side : kSides) {
        typingHold_->watch(editors_->surface(side)->textView());
    }
    // When the hold ends, the switch it delayed is tried again. modeSwitched() checks its
    // conditions anew, so a load that is still unsettled can keep the editors on screen further.
    typingHold_->onRelease = [this] { modeSwitched(); };
    arrangeForWidth();
    refresh();
}

TextDiffWorkspaceView::~TextDiffWorkspaceView() {
    // A page made later over the same model (after a change of language) takes them; freeing a
    // 10 MB document here and building it again there held the window for seconds.
    editors_->leaveDocumentsWithModel();
}

QWidget* TextDiffWorkspaceView::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto* titles = new QVBoxLayout();
    titles->setSpacing(6);
    titles->addWidget(label(Localizer::tr("Text Compare"), 30, QFont::Bold, header));
    QLabel* subtitle =
        label(Localizer::tr("Compare two texts or code snippets side by side."), 16, QFont::Normal, header);
    subtitle->setWordWrap(true);
    setTextColor(subtitle, tasksSecondaryText);
    titles->addWidget(subtitle);
    row->addLayout(titles, 1);

    auto* modeSwitch = new QWidget(header);
    modeSwitch->setObjectName(QStringLiteral("textDiffMode"));
    modeSwitch->setAccessibleName(Localizer::tr("View"));
    modeSwitch->setFixedWidth(180);
    auto* segments = new QHBoxLayout(modeSwitch);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    // A button group is exclusive by default, so checking one segment unchecks the other.
    auto* group = new QButtonGroup(modeSwitch);
    editSegment_ = new TasksButton(Localizer::tr("Edit"), {}, modeSwitch);
    compareSegment_ = new TasksButton(Localizer::tr("Compare"), {}, modeSwitch);
    for (QPushButton* segment : {editSegment_, compareSegment_}) {
        segment->setCheckable(true);
        readAsOneOfAChoice(segment);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        group->addButton(segment);
        segments->addWidget(segment);
    }
    editSegment_->setObjectName(QStringLiteral("textDiffModeEdit"));
    compareSegment_->setObjectName(QStringLiteral("textDiffModeCompare"));
    connect(editSegment_, &QPushButton::clicked, this, [this] { model_->setMode(Mode::edit); });
    connect(compareSegment_, &QPushButton::clicked, this, [this] {
        // The user's choice turns the page even while they were typing.
        const QScopedValueRollback choosing(choosingMode_, true);
        // Taken before setMode(), because that call can run modeSwitched(), which changes both the
        // hold and shownMode_. If the model was already in compare mode with the page merely held
        // back, there may be no mode change to signal, so the switch is run directly below.
        const bool held = typingHold_->holds() || shownMode_ != model_->mode();
        model_->setMode(Mode::compare);
        if (held) {
            modeSwitched();
        }
    });
    row->addWidget(modeSwitch, 0, Qt::AlignTop);
    return header;
}

QWidget* TextDiffWorkspaceView::buildToolbar() {
    auto* toolbar = new QWidget(this);
    toolbarLayout_ = new QBoxLayout(QBoxLayout::LeftToRight, toolbar);
    toolbarLayout_->setContentsMargins(0, 0, 0, 0);
    toolbarLayout_->setSpacing(10);

    // The buttons and the status parts sit in two separate groups so that arrangeForWidth() can
    // measure each one and put them side by side or one above the other.
    actionGroup_ = new QWidget(toolbar);
    auto* actions = new QHBoxLayout(actionGroup_);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(8);
    auto* options = new OptionsButton(actionGroup_);
    optionsButton_ = options;
    auto* menu = new QMenu(options);
    // Takes a pointer to the option's member, so one function serves all four ignore options. A
    // toggle copies the current options, changes the one flag and hands the whole set back, which
    // leaves the others as they were.
    const auto addToggle = [this, menu](const QString& title, bool TextDiffOptions::*flag) {
        QAction* action = menu->addAction(title);
        action->setCheckable(true);
        connect(action, &QAction::toggled, this, [this, flag](bool on) {
            TextDiffOptions changed = model_->options();
            changed.*flag = on;
            model_->setOptions(changed);
        });
        connect(menu, &QMenu::aboutToShow, action, [this, action, flag] {
            // The check mark is brought up to date each time the menu opens. Without the blocker,
            // setChecked() would emit toggled and write the options back to the model just for
            // opening the menu.
            const QSignalBlocker blocker(action);
            action->setChecked(model_->options().*flag);
        });
    };
    addToggle(Localizer::tr("Ignore leading and trailing whitespace"),
              &TextDiffOptions::ignoresLeadingTrailingWhitespace);
    addToggle(Localizer::tr("Ignore all whitespace"), &TextDiffOptions::ignoresAllWhitespace);
    addToggle(Localizer::tr("Ignore case"), &TextDiffOptions::ignoresCase);
    addToggle(Localizer::tr("Ignore blank lines"), &TextDiffOptions::ignoresBlankLines);
    menu->addSeparator();
    QAction* collapse = menu->addAction(Localizer::tr("Collapse unchanged lines"));
    collapse->setCheckable(true);
    connect(collapse, &QAction::toggled, this, [this](bool on) { model_->setCollapsesUnchanged(on); });
    connect(menu, &QMenu::aboutToShow, collapse, [this, collapse] {
        // Blocked for the same reason as the ignore options: showing the model's state must not
        // count as a choice by the user.
        const QSignalBlocker blocker(collapse);
        collapse->setChecked(model_->collapsesUnchanged());
    });
    options->setMenu(menu);
    actions->addWidget(options);

    swapButton_ =
        new TasksButton(QStringLiteral("arrow.left.arrow.right"), Localizer::tr("Swap"), {}, actionGroup_);
    swapButton_->setObjectName(QStringLiteral("textDiffSwap"));
    swapButton_->setToolTip(Localizer::tr("Swap Original and Changed"));
    connect(swapButton_, &QPushButton::clicked, this, [this] {
        commitMarkedText();
        // The placeholder labels are children of the editors' viewports. When the editors change
        // places, the pointers have to follow before swapSides(), or the refresh that comes with
        // it would show or hide the label of the wrong side.
        if (editors_->swapEditors()) {
            // Each editor's placeholder went with it.
            std::swap(originalPlaceholder_, changedPlaceholder_);
        }
        model_->swapSides();
    });
    clearButton_ = new TasksButton(QStringLiteral("xmark.circle"), Localizer::tr("Clear"), {}, actionGroup_);
    clearButton_->setObjectName(QStringLiteral("textDiffClear"));
    clearButton_->setToolTip(Localizer::tr("Clear both sides"));
    connect(clearButton_, &QPushButton::clicked, this, [this] {
        commitMarkedText();
        // No side given means both sides; clearSide() passes a single one.
        model_->clear(std::nullopt);
    });
    actions->addWidget(swapButton_);
    actions->addWidget(clearButton_);

    statusGroup_ = new QWidget(toolbar);
    auto* status = new QHBoxLayout(statusGroup_);
    status->setContentsMargins(0, 0, 0, 0);
    status->setSpacing(14);
    comparing_ = new QProgressBar(statusGroup_);
    // An empty range from 0 to 0 makes QProgressBar show a busy animation instead of a percentage.
    comparing_->setRange(0, 0);
    comparing_->setTextVisible(false);
    comparing_->setFixedSize(40, 6);
    comparing_->setAccessibleName(Localizer::tr("Comparing…"));
    status->addWidget(comparing_);

    summary_ = new QWidget(statusGroup_);
    summary_->setObjectName(QStringLiteral("textDiffSummary"));
    auto* counts = new QHBoxLayout(summary_);
    counts->setContentsMargins(0, 0, 0, 0);
    counts->setSpacing(12);
    added_ = new TextDiffStatusLabel(QStringLiteral("plus"), {}, tasksGreen, 13, summary_, true);
    removed_ = new TextDiffStatusLabel(QStringLiteral("minus"), {}, tasksRed, 13, summary_, true);
    modified_ = new TextDiffStatusLabel(QStringLiteral("pencil"), {}, tasksAccent, 13, summary_, true);
    noDifferences_ = new TextDiffStatusLabel(QStringLiteral("checkmark.circle.fill"),
                                             Localizer::tr("No differences"), tasksGreen, 13, summary_);
    for (QWidget* part : std::initializer_list<QWidget*>{added_, removed_, modified_, noDifferences_}) {
        counts->addWidget(part);
    }
    status->addWidget(summary_);

    navigator_ = new QWidget(statusGroup_);
    navigator_->setFixedHeight(36);
    auto* steps = new QHBoxLayout(navigator_);
    steps->setContentsMargins(4, 0, 4, 0);
    steps->setSpacing(2);
    previous_ = new TasksIconButton(QStringLiteral("chevron.up"),
                                    QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Previous Change (⌥⌘↑)")),
                                    navigator_);
    previous_->setObjectName(QStringLiteral("textDiffPrevious"));
    previous_->setAccessibleName(Localizer::tr("Previous Change"));
    next_ = new TasksIconButton(QStringLiteral("chevron.down"),
                                QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Next Change (⌥⌘↓)")),
                                navigator_);
    next_->setObjectName(QStringLiteral("textDiffNext"));
    next_->setAccessibleName(Localizer::tr("Next Change"));
    indicator_ = label({}, 13, QFont::Normal, navigator_);
    indicator_->setObjectName(QStringLiteral("textDiffChangeIndicator"));
    // A minimum width keeps the arrow buttons from shifting with every small change in the length
    // of the text between them.
    indicator_->setMinimumWidth(96);
    indicator_->setAlignment(Qt::AlignCenter);
    setTextColor(indicator_, tasksSecondaryText);
    connect(previous_, &QAbstractButton::clicked, this, [this] { model_->goToPreviousChange(); });
    connect(next_, &QAbstractButton::clicked, this, [this] { model_->goToNextChange(); });
    steps->addWidget(previous_);
    steps->addWidget(indicator_);
    steps->addWidget(next_);
    status->addWidget(navigator_);

    toolbarLayout_->addWidget(actionGroup_, 0, Qt::AlignLeft);
    // The stretch between the groups pushes the status to the right edge while the toolbar is a
    // single row.
    toolbarLayout_->addStretch(1);
    toolbarLayout_->addWidget(statusGroup_, 0, Qt::AlignLeft);
    return toolbar;
}

QWidget* TextDiffWorkspaceView::buildEditorPane(Side side) {
    // Made without a parent; the layout of the edit page takes ownership when buildCard() adds the
    // pane.
    auto* pane = new QWidget();
    TextDiffEditorSurface* surface = editors_->surface(side);
    // The surface comes from editors_ and is only placed in the pane here, which is what lets
    // swapEditors() exchange editors while the panes and their overlays stay.
    surface->attach(pane);
    QLabel* placeholder = label(Localizer::tr("Type or paste text, or drop a file here."), 13, QFont::Normal,
                                surface->textView()->viewport());
    // The label covers part of the text area, so a click on it must reach the editor underneath.
    placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    setTextColor(placeholder, tasksSecondaryText);
    placeholder->move(11 - 6, 10 - 4);
    placeholder->adjustSize();
    auto* overlay = new DropHighlight(pane);
    (side == Side::original ? originalPlaceholder_ : changedPlaceholder_) = placeholder;
    (side == Side::original ? originalPaneOverlay_ : changedPaneOverlay_) = overlay;
    return pane;
}

QWidget* TextDiffWorkspaceView::buildEmptyState() {
    auto* empty = new EmptyState(this);
    // With no side to point at, dropped files start from the original side.
    empty->onDrop = [this](const QList<QUrl>& urls) { handleDrop(urls, Side::original); };
    auto* stack = new QVBoxLayout(empty);
    stack->setSpacing(12);
    stack->addStretch(1);
    stack->addWidget(new SymbolView(QStringLiteral("arrow.left.arrow.right.square"), 34, tasksAccent, empty),
                     0, Qt::AlignHCenter);
    stack->addWidget(label(Localizer::tr("Add text to both sides to compare."), 15, QFont::Medium, empty), 0,
                     Qt::AlignHCenter);
    auto* edit = new TasksButton(Localizer::tr("Edit Texts"), {}, empty);
    edit->setObjectName(QStringLiteral("textDiffEditTexts"));
    connect(edit, &QPushButton::clicked, this, [this] { model_->setMode(Mode::edit); });
    stack->addWidget(edit, 0, Qt::AlignHCenter);
    stack->addStretch(1);
    return empty;
}

QWidget* TextDiffWorkspaceView::buildCard() {
    auto* card = new Card(this);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    auto* headers = new QHBoxLayout();
    headers->setSpacing(0);
    originalHeader_ = new TextDiffSideHeader(Side::original, card);
    changedHeader_ = new TextDiffSideHeader(Side::changed, card);
    for (const Side side : kSides) {
        TextDiffSideHeader* header = side == Side::original ? originalHeader_ : changedHeader_;
        // The side is captured by value for each header, so every callback keeps the side of its
        // own header after the loop has moved on.
        header->onTargeted = [this, side](bool targeted) { setDropTarget(side, targeted); };
        header->onDrop = [this, side](const QList<QUrl>& urls) { handleDrop(urls, side); };
        connect(header->openButton(), &QAbstractButton::clicked, this, [this, side] { showOpenPanel(side); });
        connect(header->pasteButton(), &QAbstractButton::clicked, this,
                [this, side] { pasteClipboard(side); });
        connect(header->clearButton(), &QAbstractButton::clicked, this, [this, side] { clearSide(side); });
    }
    headers->addWidget(originalHeader_, 1);
    headers->addWidget(new Divider(card));
    headers->addWidget(changedHeader_, 1);
    // Takes the same width in the header row as the overview strip takes beside the result list,
    // so that the two headers line up with the two halves of the list.
    overviewSpacer_ = new QWidget(card);
    overviewSpacer_->setFixedWidth(kOverviewWidth);
    headers->addWidget(overviewSpacer_);
    column->addLayout(headers);
    auto* rule = new Divider(card);
    // QWIDGETSIZE_MAX lifts the width of 1 that Divider's constructor fixed. The rule can then
    // stretch across the card, and only its height is fixed.
    rule->setFixedWidth(QWIDGETSIZE_MAX);
    rule->setFixedHeight(1);
    column->addWidget(rule);

    content_ = new QStackedWidget(card);
    editPage_ = new QWidget(content_);
    auto* panes = new QHBoxLayout(editPage_);
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);
    panes->addWidget(buildEditorPane(Side::original), 1);
    panes->addWidget(new Divider(editPage_));
    panes->addWidget(buildEditorPane(Side::changed), 1);

    comparePage_ = new QWidget(content_);
    auto* area = new QHBoxLayout(comparePage_);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);
    resultList_ = new TextDiffResultList(model_, comparePage_);
    resultList_->copyLine = [this](const QString& text) { copyLine(text); };
    resultList_->editLine = [this](int line, Side side) { editLine(line, side); };
    // The list reports a side or none in one call, unlike setDropTarget(), which gets a side
    // together with whether it is targeted.
    resultList_->onDropTarget = [this](std::optional<Side> side) {
        if (side) {
            dropTarget_ = side;
        } else {
            dropTarget_.reset();
        }
        refresh();
    };
    resultList_->onDrop = [this](const QList<QUrl>& urls, Side side) { handleDrop(urls, side); };
    overview_ = new TextDiffOverview(comparePage_);
    overview_->select = [this](int row) { selectHunk(row); };
    area->addWidget(resultList_, 1);
    area->addWidget(overview_);
    // A child of the result list that is in no layout, so refresh() has to give it its geometry
    // and raise it.
    compareOverlay_ = new DropHighlight(resultList_);

    emptyPage_ = buildEmptyState();
    content_->addWidget(editPage_);
    content_->addWidget(comparePage_);
    content_->addWidget(emptyPage_);
    column->addWidget(content_, 1);
    return card;
}

QWidget* TextDiffWorkspaceView::buildBottomLine() {
    auto* line = new QWidget(this);
    auto* stack = new QVBoxLayout(line);
    stack->setContentsMargins(0, 0, 0, 0);

    banner_ = new QWidget(line);
    banner_->setObjectName(QStringLiteral("textDiffMessage"));
    auto* bannerRow = new QHBoxLayout(banner_);
    bannerRow->setContentsMargins(0, 0, 0, 0);
    bannerRow->setSpacing(8);
    bannerRow->addWidget(new SymbolView(QStringLiteral("exclamationmark.circle"), 14, tasksAmber, banner_));
    bannerLines_ = new QVBoxLayout();
    bannerLines_->setSpacing(4);
    bannerRow->addLayout(bannerLines_);
    bannerRow->addStretch(1);
    auto* dismiss = new TasksIconButton(QStringLiteral("xmark"),
                                        QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Dismiss")), banner_);
    dismiss->setObjectName(QStringLiteral("textDiffDismiss"));
    connect(dismiss, &QAbstractButton::clicked, this, [this] {
        // The banner shows both the message and the file errors, so both must go; bannerShown()
        // stays true while either is left.
        model_->setMessage(std::nullopt);
        model_->clearFileErrors();
    });
    bannerRow->addWidget(dismiss);

    noteLine_ = new QWidget(line);
    auto* noteRow = new QHBoxLayout(noteLine_);
    noteRow->setContentsMargins(0, 0, 0, 0);
    noteRow->setSpacing(12);
    note_ = label({}, 12, QFont::Normal, noteLine_);
    note_->setObjectName(QStringLiteral("textDiffNote"));
    setTextColor(note_, tasksSecondaryText);
    hint_ = label(Localizer::tr("Previous or next change: ⌥⌘↑ ⌥⌘↓"), 12, QFont::Normal, noteLine_);
    setTextColor(hint_, tasksSecondaryText);
    noteRow->addWidget(note_);
    noteRow->addStretch(1);
    noteRow->addWidget(hint_);

    stack->addWidget(banner_);
    stack->addWidget(noteLine_);
    return line;
}

// ---- Showing the model -------------------------------------------------------------------------

const TextDiffResult* TextDiffWorkspaceView::shownResult() const {
    // A side whose loaded text is not compared yet, or sides swapped since the result: its rows
    // and counts are true of the texts no more, so none are shown until the next result. Nor
    // while an editor is still taking its loaded text, nor of a text beside one the user did not
    // choose with it (the other of two files chosen together was not read).
    if (!model_ || loadUnsettled() || model_->resultSwapped() || model_->pairIncomplete()) {
        return nullptr;
    }
    return model_->result();
}

void TextDiffWorkspaceView::refresh() {
    if (!model_) {
        return;
    }
    // Taken once and used for everything below, so that counts, navigator, spacer and overview
    // agree on whether there is a result to show.
    const TextDiffResult* result = shownResult();
    const int hunks = hunkCountOf(result);
    const bool compare = showsCompare();

    // The segments show the page on screen, not the model's mode. While a switch to the comparison
    // is held back, Edit stays checked although the model is already in compare mode.
    editSegment_->setChecked(!compare);
    compareSegment_->setChecked(compare);
    // The segments are held as plain buttons, but buildToolbar()'s counterpart for the header
    // creates both as TasksButton, which is what this cast depends on.
    static_cast<TasksButton*>(editSegment_)->setButtonStyle({!compare, false, {}});
    static_cast<TasksButton*>(compareSegment_)->setButtonStyle({compare, false, {}});
    // OptionsButton is private to this source, so the member has a more general type. The cast
    // holds because buildToolbar() assigns nothing else to it.
    static_cast<OptionsButton*>(optionsButton_)->setBadge(model_->options().activeCount());
    swapButton_->setEnabled(!model_->isEmpty());
    clearButton_->setEnabled(!model_->isEmpty());

    comparing_->setVisible(model_->isComparing());
    summary_->setVisible(result != nullptr);
    if (result) {
        int added = 0;
        int removed = 0;
        int modified = 0;
        for (const auto& hunk : result->hunks) {
            added += hunk.added;
            removed += hunk.removed;
            modified += hunk.modified;
        }
        added_->setText(Localizer::tr("%lld added", added));
        removed_->setText(Localizer::tr("%lld removed", removed));
        modified_->setText(Localizer::tr("%lld modified", modified));
        for (QWidget* count : std::initializer_list<QWidget*>{added_, removed_, modified_}) {
            count->setVisible(hunks > 0);
        }
        noDifferences_->setVisible(hunks == 0);
        // summaryText() returns nothing while the summary is hidden, and it joins the labels'
        // texts. It therefore has to come after setVisible() and after the counts are set.
        summary_->setAccessibleName(summaryText());
    }
    navigator_->setVisible(compare && hunks > 0);
    indicator_->setText(changeIndicatorText());
    previous_->setEnabled(model_->canGoToPreviousChange());
    next_->setEnabled(model_->canGoToNextChange());
    // The counts and the navigator came or went, or changed their width: the toolbar may now
    // need two rows, or fit in one again. Measured at resize alone, a result shown later had its
    // counts squeezed to "0 a".
    arrangeForWidth();

    for (const Side side : kSides) {
        TextDiffSideHeader* header = side == Side::original ? originalHeader_ : changedHeader_;
        header->setSubtitle(subtitle(side));
        // The same test as in subtitle(), so the busy mark and the word "Loading…" come and go
        // together.
        header->setLoading(model_->loading().count(side) > 0 || model_->awaitingResult().count(side) > 0);
        header->setHighlighted(dropTarget_ == side);
        header->clearButton()->setEnabled(!model_->text(side).isEmpty());
        editors_->surface(side)->update(model_->text(side));
        (side == Side::original ? originalPlaceholder_ : changedPlaceholder_)
            ->setVisible(model_->text(side).isEmpty());
        QWidget* overlay = side == Side::original ? originalPaneOverlay_ : changedPaneOverlay_;
        // The overlay is in no layout and keeps its old size by itself. It is fitted to its pane
        // on each refresh, and resizeEvent() refreshes for this reason too.
        overlay->setGeometry(overlay->parentWidget()->rect());
        overlay->setVisible(dropTarget_ == side);
        overlay->raise();
    }
    overviewSpacer_->setVisible(compare && result != nullptr);
    // A result not true of the texts any more leaves the list empty, never the sentence asking
    // for texts on both sides.
    content_->setCurrentWidget(!compare ? editPage_ : (model_->result() ? comparePage_ : emptyPage_));
    // The list can be hidden or resized between refreshes, so its overlay is fitted in the same
    // way as those of the panes.
    compareOverlay_->setGeometry(resultList_->rect());
    compareOverlay_->setVisible(dropTarget_.has_value());
    if (dropTarget_) {
        static_cast<DropHighlight*>(compareOverlay_)->setHalf(dropTarget_);
    }
    compareOverlay_->raise();
    overview_->setResult(result != nullptr ? model_->sharedResult() : nullptr, model_->currentHunk());
    refreshList();

    const bool showBanner = bannerShown();
    banner_->setVisible(showBanner);
    noteLine_->setVisible(!showBanner);
    // takeAt() hands over the layout item but not the label in it, so both are deleted. It returns
    // null once the layout is empty, which ends the loop; the lines are then built again from the
    // model.
    while (QLayoutItem* item = bannerLines_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString& line : bannerLines()) {
        bannerLines_->addWidget(label(line, 13, QFont::Normal, banner_));
    }
    note_->setText(noteText());
    hint_->setVisible(shortcutHintShown());
}

// Separate from refresh() because the fade calls it for each animation value, when nothing but the
// highlight in the list has changed.
void TextDiffWorkspaceView::refreshList() {
    const TextDiffResult* result = shownResult();
    // Tells the list that a result exists but may not be shown now, as opposed to there being none
    // at all.
    resultList_->setWithheld(result == nullptr && model_->result() != nullptr);
    // A running flash wins over a fade. Without either, flashedHunk_ is empty and the list is
    // rebuilt with only the current hunk marked.
    if (flashedHunk_ || !fadingHunk_) {
        resultList_->rebuild(numberWidth(result), rowsOfHunk(result, model_->currentHunk()),
                             rowsOfHunk(result, flashedHunk_));
        return;
    }
    // The animation runs from 1.0 to 0.0, so its current value serves directly as the strength of
    // the fading highlight.
    resultList_->rebuild(numberWidth(result), rowsOfHunk(result, model_->currentHunk()),
                         rowsOfHunk(result, fadingHunk_), flashFade_->currentValue().toReal());
}

void TextDiffWorkspaceView::modeSwitched() {
    // The editors stay while the user types, and while a loaded text is not compared or not in
    // its editor yet: the comparison would show nothing true of it.
    if (!choosingMode_ && model_->mode() == Mode::compare && shownMode_ == Mode::edit &&
        (typingHold_->holdIfTyping() || loadUnsettled())) {
        refresh();
        return;
    }
    // From here on the turn is final: the hold goes first because showsCompare() answers false
    // while it lasts, and shownMode_ is set before the refresh that reads it.
    typingHold_->release();
    commitMarkedText();
    shownMode_ = model_->mode();
    refresh();
}

bool TextDiffWorkspaceView::showsCompare() const {
    // The hold overrides the model's mode, so everything that asks here, such as pasting and
    // clearing, treats the page as the editors while the user is typing.
    if (model_->mode() != Mode::compare || typingHold_->holds()) {
        return false;
    }
    // The editors stay while the comparison has nothing true to show yet.
    return shownMode_ == Mode::compare || !loadUnsettled();
}

bool TextDiffWorkspaceView::loadUnsettled() const {
    // A load counts as settled only when no side waits for a result and the editors have finished
    // taking the loaded text.
    return !model_->awaitingResult().empty() || model_->showingLoad();
}

void TextDiffWorkspaceView::onFocus() {
    // Runs first so that the list has its rows and the current hunk before it is asked to scroll.
    refresh();
    const auto focus = model_->focus();
    const TextDiffResult* result = model_->result();
    // No focus, no result and an index outside the result all end here; without a result
    // hunkCountOf() gives 0, so the pointer is not used below.
    if (!focus || focus->hunk < 0 || focus->hunk >= hunkCountOf(result)) {
        return;
    }
    resultList_->animateScrollToRow(result->hunks[static_cast<std::size_t>(focus->hunk)].rows.lowerBound);
    // A newer focus takes the flash over at full strength, even while an older one fades.
    flashFade_->stop();
    fadingHunk_.reset();
    flashedHunk_ = focus->hunk;
    // Starting a timer that is already running restarts it, so a second step soon after the first
    // gets its full flash.
    flashTimer_.start(kFlashDuration);
    refreshList();
}

void TextDiffWorkspaceView::arrangeForWidth() {
    // Below 760 the page uses tighter spacing and margins of 20 instead of 28.
    const bool narrow = width() < 760;
    column_->setSpacing(narrow ? 12 : 16);
    const int margin = narrow ? 20 : 28;
    column_->setContentsMargins(margin, margin, margin, margin);
    // The hints the layouts keep are those of before this change until they are next laid out:
    // a count just set ("1000000 removed") was squeezed into the room of the one before it.
    // Inner groups first: each one's hint is also kept by the layout around it.
    for (QWidget* group : {actionGroup_, summary_, statusGroup_}) {
        group->layout()->invalidate();
        group->updateGeometry();
    }
    // The least width for a single row, with 12 kept between the groups. With groups of 400 and
    // 260 this is 672: a page 700 wide has 700 - 40 = 660 left and stacks them, while one 760 wide
    // has 760 - 56 = 704 and keeps one row.
    const int needed = actionGroup_->sizeHint().width() + 12 + statusGroup_->sizeHint().width();
    toolbarLayout_->setDirection(width() - 2 * margin < needed ? QBoxLayout::TopToBottom
                                                               : QBoxLayout::LeftToRight);
}

void TextDiffWorkspaceView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Called here as well as from refresh(), which returns early when there is no model, so the
    // margins follow the width in either case.
    arrangeForWidth();
    refresh();
}

void TextDiffWorkspaceView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The constructor has already bound the editors, and this runs at every show, so bind() is
    // called repeatedly with the same model and an equal callback.
    editors_->bind(model_, [this](Side side, bool targeted) { setDropTarget(side, targeted); });
    refresh();
}

void TextDiffWorkspaceView::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), tasksPageBackground.resolved());
}

// ---- Actions -----------------------------------------------------------------------------------

void TextDiffWorkspaceView::commitMarkedText() {
    // Called before texts are swapped, cleared, pasted over or loaded, and before the page turns,
    // so that input still being composed is settled in its editor first.
    editors_->commitMarkedText();
}

void TextDiffWorkspaceView::pasteClipboard(Side side) {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasText()) {
        // The message is handed over as its untranslated key. bannerLines() translates it when it
        // is shown, so other callers of setMessage() should pass keys as well.
        model_->setMessage(
            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The clipboard contains no text.")));
        return;
    }
    const QString text = data->text();
    commitMarkedText();
    // While the comparison is on screen the model's text is replaced directly. With the editors on
    // screen the text goes through the editor, and the model is then told which side was replaced.
    if (showsCompare()) {
        model_->replaceText(text, std::nullopt, side);
        return;
    }
    editors_->surface(side)->replaceAllText(text);
    model_->editorTextReplaced(side);
}

void TextDiffWorkspaceView::clearSide(Side side) {
    commitMarkedText();
    // Chooses its path as pasteClipboard() does: through the model in the comparison, through the
    // editor otherwise.
    if (showsCompare()) {
        model_->clear(side);
        return;
    }
    editors_->surface(side)->replaceAllText(QString());
}

void TextDiffWorkspaceView::showOpenPanel(Side side) {
    auto* panel = new QFileDialog(this, localizedStringForAppLanguage(QStringLiteral(
                                            QT_TRANSLATE_NOOP("Localizable", "Choose Files to Compare"))));
    // Several files may be chosen in one go; the side whose button was pressed is passed along
    // with them.
    panel->setFileMode(QFileDialog::ExistingFiles);
    startInLastFolder(*panel, QStringLiteral("textCompare.open"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setObjectName(QStringLiteral("textDiffOpenPanel"));
    // open() returns at once, so the choice arrives here later. Composed input is committed only
    // now, right before the files replace the texts, and cancelling the panel changes nothing.
    connect(panel, &QFileDialog::accepted, this, [this, panel, side] {
        commitMarkedText();
        model_->openFiles(panel->selectedUrls(), side);
    });
    panel->open();
}

bool TextDiffWorkspaceView::handleDrop(const QList<QUrl>& urls, Side side) {
    QList<QUrl> files;
    // Keeps local files only. A drop of three urls with one web address passes on two files, and a
    // drop with none leaves the texts alone and returns false.
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) {
            files.append(url);
        }
    }
    if (files.isEmpty()) {
        return false;
    }
    commitMarkedText();
    model_->openFiles(files, side);
    return true;
}

void TextDiffWorkspaceView::selectHunk(int row) {
    const TextDiffResult* result = model_->result();
    if (!result) {
        return;
    }
    // The overview reports a row, while the model focuses hunks by index. A row without a hunk
    // gives no index and is ignored.
    if (const auto index = result->hunkIndex(row)) {
        model_->focusHunk(*index);
    }
}

void TextDiffWorkspaceView::setDropTarget(Side side, bool targeted) {
    if (targeted) {
        dropTarget_ = side;
    } else if (dropTarget_ == side) {
        dropTarget_.reset();
    }
    refresh();
}

void TextDiffWorkspaceView::copyLine(const QString& text) {
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(text);
}

void TextDiffWorkspaceView::editLine(int line, Side side) {
    // The mode is set first so that the page can turn back to the editors before the line is
    // revealed; the line is stored on the surface before it is asked to reveal it.
    model_->setMode(Mode::edit);
    TextDiffEditorSurface* surface = editors_->surface(side);
    surface->pendingReveal = line;
    surface->revealPendingLine();
}

// ---- Texts -------------------------------------------------------------------------------------

int TextDiffWorkspaceView::numberWidth(const TextDiffResult* result) {
    std::size_t lines = 10;
    if (result) {
        lines = std::max({lines, result->left.lines.size(), result->right.lines.size()});
    }
    // Seven per digit of the longer side's line count, plus 10. Ten lines give 2 * 7 + 10 = 24,
    // and 1500 lines give 4 * 7 + 10 = 38.
    return static_cast<int>(QString::number(lines).size()) * 7 + 10;
}

QString TextDiffWorkspaceView::changeIndicator(int hunks, std::optional<int> current) {
    if (current) {
        // The current hunk counts from zero and the text from one: index 0 of 3 hunks reads
        // "Change 1 of 3". Without a current hunk only the total is shown.
        return Localizer::tr("Change %lld of %lld", *current + 1, hunks);
    }
    if (hunks == 1) {
        return Localizer::tr("1 change");
    }
    return Localizer::tr("%lld changes", hunks);
}

QString TextDiffWorkspaceView::sideSubtitle(const QString& text, const std::optional<QString>& name,
                                            const TextDiffDocument* document) {
    // An empty text counts as zero lines even if its document holds an entry, and without a
    // document there is nothing to count.
    const qsizetype count = text.isEmpty() || !document ? 0 : static_cast<qsizetype>(document->lines.size());
    const QString lines =
        count == 1 && !text.isEmpty() ? Localizer::tr("1 line") : Localizer::tr("%lld lines", count);
    // The name takes precedence over "Empty", so an empty file called a.txt reads "a.txt · 0
    // lines", while an empty side without a name reads "Empty".
    if (name) {
        return *name + QStringLiteral(" \u00B7 ") + lines;
    }
    return text.isEmpty() ? Localizer::tr("Empty") : lines;
}

QString TextDiffWorkspaceView::lineEndingName(TextDiffLineEnding ending) {
    if (ending == TextDiffLineEnding::mixed) {
        return localizedStringForAppLanguage(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Mixed")));
    }
    return rawValue(ending);
}

QString TextDiffWorkspaceView::comparisonNote(const TextDiffResult* result) {
    // Differences in line endings and in the final line break are mentioned only beside at least
    // one hunk; texts without differences get the general sentence.
    if (result && !result->hunks.empty()) {
        const auto& left = result->left;
        const auto& right = result->right;
        // Both sides must have a line ending before the two are compared. This note comes before
        // the one about the final line break, so only the first is shown when both apply.
        if (left.lineEnding && right.lineEnding && *left.lineEnding != *right.lineEnding) {
            return Localizer::tr("Line endings differ: Original uses %@, Changed uses %@.",
                                 lineEndingName(*left.lineEnding), lineEndingName(*right.lineEnding));
        }
        // A side without lines is left out, as a missing final line break says nothing about an
        // empty text.
        if (!left.lines.empty() && !right.lines.empty() && left.endsWithNewline != right.endsWithNewline) {
            return left.endsWithNewline ? Localizer::tr("No line break at the end of Changed.")
                                        : Localizer::tr("No line break at the end of Original.");
        }
    }
    return Localizer::tr("Texts are compared on this Mac.");
}

QString TextDiffWorkspaceView::summaryText() const {
    // isVisibleTo() asks whether the summary would show if this page were shown, so the answer
    // does not depend on the page itself being on screen.
    if (!summary_->isVisibleTo(this) || !shownResult()) {
        return {};
    }
    if (shownResult()->hunks.empty()) {
        return noDifferences_->text();
    }
    return QStringList{added_->text(), removed_->text(), modified_->text()}.join(QStringLiteral(", "));
}

QString TextDiffWorkspaceView::changeIndicatorText() const {
    const int hunks = hunkCountOf(shownResult());
    return hunks > 0 ? changeIndicator(hunks, model_->currentHunk()) : QString();
}

QString TextDiffWorkspaceView::subtitle(Side side) const {
    // Beside the busy mark: a large file takes a moment to read, to show and to compare.
    if (model_->loading().count(side) > 0 || model_->awaitingResult().count(side) > 0) {
        return Localizer::tr("Loading…");
    }
    // Reads the model's result directly instead of shownResult(), so line counts can still be
    // given while the rows are withheld, for instance after a swap.
    const TextDiffResult* result = model_->result();
    const TextDiffDocument* document = nullptr;
    if (result) {
        // Swapped since the result was made, each side's text is the other's document.
        const bool left = (side == Side::original) != model_->resultSwapped();
        document = left ? &result->left : &result->right;
    }
    return sideSubtitle(model_->text(side), model_->name(side), document);
}

QString TextDiffWorkspaceView::noteText() const {
    return comparisonNote(shownResult());
}

bool TextDiffWorkspaceView::shortcutHintShown() const {
    return showsCompare() && hunkCountOf(shownResult()) > 0;
}

bool TextDiffWorkspaceView::bannerShown() const {
    return model_->message().has_value() || !model_->fileErrors().empty();
}

QStringList TextDiffWorkspaceView::bannerLines() const {
    QStringList lines;
    if (model_->message()) {
        // The message comes first, followed by at most one line per side, each with the file's
        // name and the translated reason.
        lines << localizedStringForAppLanguage(*model_->message());
    }
    for (const Side side : kSides) {
        const auto found = model_->fileErrors().find(side);
        if (found != model_->fileErrors().end()) {
            lines << found->second.name + QStringLiteral(" \u00B7 ") +
                         localizedStringForAppLanguage(QString::fromUtf8(sentenceKey(found->second.error)));
        }
    }
    return lines;
}

int TextDiffWorkspaceView::columnSpacing() const {
    return column_->spacing();
}

int TextDiffWorkspaceView::columnMargin() const {
    // arrangeForWidth() sets all four margins to the same value, so the left one stands for them
    // all.
    return column_->contentsMargins().left();
}

bool TextDiffWorkspaceView::toolbarStacked() const {
    return toolbarLayout_->direction() == QBoxLayout::TopToBottom;
}

int TextDiffWorkspaceView::optionsBadge() const {
    return static_cast<const OptionsButton*>(optionsButton_)->badge();
}

}  // namespace brimvale
