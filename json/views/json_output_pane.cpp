/*
 * Shows what the formatter model holds: the pane draws the parse result with a placeholder or an
 * error banner over it, and the status line sums up the same state in one row. Both build their
 * widgets once in the constructor, connect the model's signals to their own refresh and call it
 * once for the first state. Each refresh reads the model afresh and sets texts, colours and
 * visibility from it, so it can run at any time and in any order. Both error buttons go through
 * one helper, which hands the error's range to the editor actions.
 */
#include "json/views/json_output_pane.h"

#include "foundation/localization/localized_string.h"
#include "json/views/json_output_view.h"
#include "json/views/json_page_texts.h"
#include "json/views/json_source_editor.h"
#include "json/views/json_tree_table.h"
#include "json/views/json_view_parts.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_elided_label.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_symbol_view.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brimvale {
namespace {

// The NOOP macro at the call sites only marks the key for extraction; the lookup happens here, as
// the widgets are built.
QString paneText(const char* key) {
    return localizedStringForAppLanguage(QString::fromUtf8(key));
}

// Reads the error at the moment of the click, not when the button was set up, so it follows the
// latest parse. Without an error or without actions the click does nothing.
void revealError(JSONFormatterModel* model, JSONEditorActions* actions) {
    if (model->status().error && actions != nullptr) {
        actions->reveal(model->status().error->utf16Location, model->status().error->utf16Length);
    }
}

}  // namespace

// result_ is the parent of the tree, the text view and the empty page, so it must stay declared
// before them in the class: members are initialised in declaration order, not in the order of this
// list.
JSONOutputPane::JSONOutputPane(JSONFormatterModel* model, JSONEditorActions* actions, QWidget* parent)
    : QWidget(parent),
      model_(model),
      actions_(actions),
      result_(new QStackedWidget(this)),
      tree_(new JSONTreeTable(model, result_)),
      text_(new JSONOutputView(result_)),
      empty_(new QWidget(result_)) {
    setObjectName(QStringLiteral("jsonFormatterResult"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    result_->addWidget(empty_);
    result_->addWidget(tree_);
    result_->addWidget(text_);
    // The widget takes ownership of the effect. It starts disabled because an enabled effect makes
    // Qt render the whole result off screen first, a cost with no gain at full opacity; refresh
    // enables it just while the result is dimmed.
    dimming_ = new QGraphicsOpacityEffect(result_);
    dimming_->setOpacity(1.0);
    dimming_->setEnabled(false);
    result_->setGraphicsEffect(dimming_);
    // The result, the placeholder and the banner share cell (0, 0). Siblings created later are
    // drawn on top, so the order of creation puts the two message layers over the result.
    grid->addWidget(result_, 0, 0);

    // The placeholder.
    placeholder_ = new QWidget(this);
    placeholder_->setObjectName(QStringLiteral("jsonFormatterPlaceholder"));
    // The placeholder covers the whole pane, so without this it would take the clicks and wheel
    // events meant for what lies under it.
    placeholder_->setAttribute(Qt::WA_TransparentForMouseEvents);
    {
        auto* column = new QVBoxLayout(placeholder_);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(10);
        // This stretch and the one at the end share the spare height and keep the icon and texts
        // centred vertically.
        column->addStretch();
        auto* icon = new TasksSymbolView(QStringLiteral("curlybraces"), 32, tasksAccent);
        column->addWidget(icon, 0, Qt::AlignHCenter);
        auto* title = new JSONColoredLabel(paneText(QT_TRANSLATE_NOOP("Localizable", "Formatted JSON appears here.")),
                                           std::nullopt, 15, QFont::DemiBold);
        title->setAlignment(Qt::AlignCenter);
        title->setWordWrap(true);
        column->addWidget(title);
        auto* subtitle = new JSONColoredLabel(
            paneText(QT_TRANSLATE_NOOP("Localizable", "Tree and text views update as you type.")), tasksSecondaryText, 13);
        subtitle->setAlignment(Qt::AlignCenter);
        subtitle->setWordWrap(true);
        column->addWidget(subtitle);
        column->addStretch();
    }
    grid->addWidget(placeholder_, 0, 0);

    // The error banner.
    banner_ = new QWidget(this);
    banner_->setObjectName(QStringLiteral("jsonFormatterBanner"));
    {
        // A pane shorter than the card (the stacked page at the window's smallest size) scrolls
        // it instead of drawing its lines over one another; the dimmed result shows around it.
        auto* bannerLayout = new QVBoxLayout(banner_);
        bannerLayout->setContentsMargins(0, 0, 0, 0);
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("jsonFormatterBannerScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        // Lets the inner widget grow to the viewport, which gives the stretches around the card
        // room to centre it; when the pane is too short, the inner widget keeps its minimum height
        // and scrolls.
        scroll->setWidgetResizable(true);
        // No sideways scrolling is needed, because resizeEvent fits the card's width to the pane.
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setAutoFillBackground(false);
        scroll->viewport()->setAutoFillBackground(false);
        auto* inner = new QWidget;
        inner->setAutoFillBackground(false);
        scroll->setWidget(inner);
        bannerLayout->addWidget(scroll);
        auto* outer = new QVBoxLayout(inner);
        outer->setContentsMargins(24, 24, 24, 24);
        outer->addStretch();
        bannerCard_ = new JSONCardFrame(tasksCardBackground, tasksBorder);
        bannerCard_->setMaximumWidth(420);
        auto* column = new QVBoxLayout(bannerCard_);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(12);
        column->addWidget(new TasksSymbolView(QStringLiteral("exclamationmark.triangle"), 30, tasksRed), 0,
                          Qt::AlignHCenter);
        auto* title = new JSONColoredLabel(paneText(QT_TRANSLATE_NOOP("Localizable", "Fix the error to see the result.")),
                                           std::nullopt, 15, QFont::DemiBold);
        title->setAlignment(Qt::AlignCenter);
        title->setWordWrap(true);
        column->addWidget(title);
        // Position and message start empty; refresh fills them when the model has an error.
        bannerPosition_ = new JSONColoredLabel(QString(), tasksRed, 13, QFont::Normal, true);
        bannerPosition_->setObjectName(QStringLiteral("jsonFormatterBannerPosition"));
        bannerPosition_->setAlignment(Qt::AlignCenter);
        column->addWidget(bannerPosition_);
        bannerMessage_ = new JSONColoredLabel(QString(), tasksSecondaryText, 13);
        bannerMessage_->setObjectName(QStringLiteral("jsonFormatterBannerMessage"));
        bannerMessage_->setAlignment(Qt::AlignCenter);
        bannerMessage_->setWordWrap(true);
        // Lets the reader select the message in order to copy it.
        bannerMessage_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(bannerMessage_);
        auto* reveal = new TasksButton(paneText(QT_TRANSLATE_NOOP("Localizable", "Go to Error")));
        reveal->setObjectName(QStringLiteral("jsonFormatterRevealError"));
        // With `this` as context the connection ends with the pane, so the lambda cannot run on a
        // destroyed one.
        connect(reveal, &QPushButton::clicked, this, [this] { revealError(model_, actions_); });
        column->addWidget(reveal, 0, Qt::AlignHCenter);
        outer->addWidget(bannerCard_, 0, Qt::AlignHCenter);
        outer->addStretch();
    }
    grid->addWidget(banner_, 0, 0);

    // Three signals feed one refresh because the page shown depends on output and mode, while
    // dimming and the message layers depend on the status. The direct call below is needed since
    // signals report only later changes.
    connect(model_, &JSONFormatterModel::statusChanged, this, &JSONOutputPane::refresh);
    connect(model_, &JSONFormatterModel::outputChanged, this, &JSONOutputPane::refresh);
    connect(model_, &JSONFormatterModel::modeChanged, this, &JSONOutputPane::refresh);
    refresh();
}

// A pane 400 wide gives a card of 352, and from 468 on it stays at 420. Under 48 the outer max
// keeps the width at 0 instead of negative. The fixed width replaces the maximum set in the
// constructor.
void JSONOutputPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The card takes up to 420 points and leaves 24 on each side.
    bannerCard_->setFixedWidth(std::max(0, std::min(420, width() - 48)));
}

// Answers for the last refresh, which is where the fill is set.
bool JSONOutputPane::bannerHasCard() const {
    return bannerCard_->isFilled();
}

QWidget* JSONOutputPane::bannerCard() const {
    return bannerCard_;
}

// Output and status are read separately because they can disagree: after a good parse followed by
// a typing error, the old output is still there while the state is invalid. The page is then
// chosen from the output, and the dimming and banner from the state.
void JSONOutputPane::refresh() {
    const auto& output = model_->output();
    const auto state = model_->status().state;
    if (!output) {
        result_->setCurrentWidget(empty_);
    } else if (model_->mode() == JSONFormatterModel::Mode::tree) {
        result_->setCurrentWidget(tree_);
    } else {
        // The text view gets the output only in text mode, so tree mode does not pay for laying
        // out the text. It is handed over on each refresh, which is cheap when it is unchanged,
        // and before the page is switched, so the old text is not shown first.
        text_->setOutput(output);
        result_->setCurrentWidget(text_);
    }
    // Anything but valid dims the result, the blank source included.
    const bool valid = state == JSONFormatterModel::Status::Case::valid;
    dimming_->setOpacity(valid ? 1.0 : 0.3);
    dimming_->setEnabled(!valid);
    // Disabling the stack also disables the pages in it, so a stale result takes no mouse or
    // keyboard input.
    result_->setEnabled(valid);
    placeholder_->setVisible(state == JSONFormatterModel::Status::Case::empty);
    banner_->setVisible(state == JSONFormatterModel::Status::Case::invalid);
    // Without an error the labels keep their last texts, which stay out of sight as long as the
    // banner is hidden.
    if (const auto& error = model_->status().error) {
        bannerPosition_->setText(json_texts::positionLine(*error));
        bannerMessage_->setText(error->message());
    }
    // With no result behind it the banner stands on the plain pane.
    bannerCard_->setFilled(output != nullptr);
}

// ---- Status line -------------------------------------------------------------------------------

JSONStatusLine::JSONStatusLine(JSONFormatterModel* model, JSONEditorActions* actions, QWidget* parent)
    : QWidget(parent), model_(model), actions_(actions) {
    setObjectName(QStringLiteral("jsonFormatterStatus"));
    setFixedHeight(38);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 0, 24, 0);
    row->setSpacing(8);
    // Created without a parent; adding it to the row makes it a child of this widget. The same
    // holds for the other parts below.
    icon_ = new TasksSymbolView(QStringLiteral("info.circle"), 12, tasksSecondaryText);
    row->addWidget(icon_);
    state_ = new JSONColoredLabel(QString(), tasksSecondaryText, 12);
    state_->setObjectName(QStringLiteral("jsonFormatterStatusState"));
    row->addWidget(state_);
    detail_ = new JSONColoredLabel(QString(), tasksSecondaryText, 12);
    detail_->setObjectName(QStringLiteral("jsonFormatterStatusDetail"));
    detail_->setMinimumWidth(0);
    // An ignored size hint and a zero minimum let a long summary be cut off instead of forcing the
    // window wider. The detail and the message have equal stretch, but refresh shows at most one
    // of them, and that one gets the spare width.
    detail_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(detail_, 1);
    message_ = new TasksElidedLabel();
    message_->setObjectName(QStringLiteral("jsonFormatterStatusMessage"));
    message_->setFont(tasksFont(12));
    row->addWidget(message_, 1);
    auto* goToError = new QPushButton(localizedStringForAppLanguage(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Go to Error"))));
    goToError->setObjectName(QStringLiteral("jsonFormatterGoToError"));
    goToError->setFlat(true);
    goToError->setCursor(Qt::PointingHandCursor);
    goToError->setFont(tasksFont(12));
    // The sheet sets no text colour; refresh supplies it through the palette.
    goToError->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0 2px; }"));
    connect(goToError, &QPushButton::clicked, this, [this] { revealError(model_, actions_); });
    goToError_ = goToError;
    row->addWidget(goToError_);
    // A container of its own lets one setVisible call show or hide the indicator together with its
    // label; the notice below is built the same way.
    progress_ = new QWidget;
    progress_->setObjectName(QStringLiteral("jsonFormatterValidating"));
    {
        auto* progressRow = new QHBoxLayout(progress_);
        progressRow->setContentsMargins(0, 0, 0, 0);
        progressRow->setSpacing(6);
        progressRow->addWidget(new JSONActivityIndicator);
        progressRow->addWidget(new JSONColoredLabel(
            localizedStringForAppLanguage(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Validating\u2026"))),
            tasksSecondaryText, 12));
    }
    row->addWidget(progress_);
    row->addSpacing(8);
    notice_ = new QWidget;
    notice_->setObjectName(QStringLiteral("jsonFormatterNotice"));
    {
        auto* noticeRow = new QHBoxLayout(notice_);
        noticeRow->setContentsMargins(0, 0, 0, 0);
        noticeRow->setSpacing(6);
        noticeRow->addWidget(new TasksSymbolView(QStringLiteral("exclamationmark.circle"), 12, tasksAmber));
        noticeText_ = new JSONColoredLabel(QString(), tasksAmber, 12);
        noticeRow->addWidget(noticeText_);
    }
    row->addWidget(notice_);
    // Looping over the member pointers works because both signals have the same signature; one
    // with different parameters needs its own connect.
    for (const auto signal : {&JSONFormatterModel::statusChanged, &JSONFormatterModel::noticeChanged}) {
        connect(model_, signal, this, &JSONStatusLine::refresh);
    }
    refresh();
}

// The flag is stored as well as applied, because refresh sets the visibility again from it. The
// constructor's refresh thus hides the progress at first.
void JSONStatusLine::setShowsProgress(bool shows) {
    showsProgress_ = shows;
    progress_->setVisible(shows);
}

void JSONStatusLine::refresh() {
    const auto& status = model_->status();
    // The optional parts are hidden up front and each case below shows its own, so going from
    // invalid to valid leaves no old message or button behind.
    message_->setVisible(false);
    goToError_->setVisible(false);
    detail_->setVisible(false);
    // The accent is resolved again on each refresh, so the link takes the colour that holds at
    // that time.
    QPalette link = goToError_->palette();
    link.setColor(QPalette::ButtonText, tasksAccent.resolved());
    goToError_->setPalette(link);
    switch (status.state) {
        case JSONFormatterModel::Status::Case::empty:
            icon_->setSymbol(QStringLiteral("info.circle"));
            icon_->setColor(tasksSecondaryText);
            state_->setFont(tasksFont(12));
            state_->setColor(tasksSecondaryText);
            state_->setText(localizedStringForAppLanguage(
                QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Paste, type, or open JSON to validate it."))));
            break;
        case JSONFormatterModel::Status::Case::valid:
            icon_->setSymbol(QStringLiteral("checkmark.circle.fill"));
            icon_->setColor(tasksGreen);
            state_->setFont(tasksFont(12, QFont::DemiBold));
            state_->setColor(tasksGreen);
            state_->setText(localizedStringForAppLanguage(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Valid JSON"))));
            // The summary is optional: a valid state without one shows just the state text.
            if (model_->summary()) {
                detail_->setText(json_texts::summaryText(*model_->summary()));
                detail_->setVisible(true);
            }
            break;
        case JSONFormatterModel::Status::Case::invalid:
            icon_->setSymbol(QStringLiteral("xmark.octagon.fill"));
            icon_->setColor(tasksRed);
            state_->setFont(tasksFont(12, QFont::DemiBold));
            state_->setColor(tasksRed);
            // The invalid state must come with an error set, since the position and the message
            // are both read through it.
            state_->setText(json_texts::positionLine(*status.error));
            message_->setFullText(status.error->message());
            message_->setVisible(true);
            goToError_->setVisible(true);
            break;
    }
    // The notice does not depend on the validation state and can stand beside any of the three. It
    // holds a key, which is translated here.
    notice_->setVisible(model_->notice().has_value());
    if (model_->notice()) {
        noticeText_->setText(localizedStringForAppLanguage(*model_->notice()));
    }
    progress_->setVisible(showsProgress_);
}

QStringList JSONStatusLine::visibleTexts() const {
    QStringList texts;
    for (const QLabel* label : findChildren<QLabel*>()) {
        // isVisibleTo asks whether the label would show if this line were shown, so the result
        // holds even in a window that is not on screen. It also takes hidden containers into
        // account, which leaves out the labels inside a hidden progress or notice.
        if (label->isVisibleTo(this) && !label->text().isEmpty()) {
            // An elided label may hold a shortened text(), so the full text is taken instead.
            texts << (qobject_cast<const TasksElidedLabel*>(label) != nullptr
                          ? qobject_cast<const TasksElidedLabel*>(label)->fullText()
                          : label->text());
        }
    }
    // The button is not a QLabel, so the search above misses it; its text comes last, after those
    // of the progress and the notice.
    if (goToError_->isVisibleTo(this)) {
        texts << qobject_cast<QPushButton*>(goToError_)->text();
    }
    return texts;
}

}  // namespace brimvale
