/*
 * Projects the state of a gRPC call onto a widget tree that the constructor builds once. Signals
 * from the two session objects all lead to refresh(), which reads the result, the failure and the
 * chosen pane anew and sets texts, visibility and page numbers from them. A click on a tab only
 * writes the choice to the session, and refresh() reads it back from there. The view's own memory
 * of a call is the list of message ids that already have cards, which lets syncCards() append to a
 * growing reply instead of rebuilding it. The free functions at the top turn statuses, logs and
 * messages into the text shown.
 */
#include "apidebugger/panes/api_grpc_response_view.h"

#include "apidebugger/controls/api_code_view.h"
#include "apidebugger/controls/api_header_rows.h"
#include "apidebugger/controls/api_notice.h"
#include "apidebugger/controls/api_pane_scroller.h"
#include "apidebugger/controls/api_request_tag.h"
#include "apidebugger/controls/api_tab_strip.h"
#include "apidebugger/engine/http/response_presentation.h"
#include "apidebugger/engine/session/request_session.h"
#include "apidebugger/panes/api_grpc_request_panes.h"
#include "foundation/localization/localized_sentence.h"
#include "foundation/localization/localizer.h"
#include "tasks/symbol_painter.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_separator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// The position in this table is also the tab index, the badge number and the page number in
// panePages_: Messages 0, Headers 1, Trailers 2, Log 3. A new or moved pane has to change the tab
// titles, the order of the pages, the badges and the bounds of 4 along with it.
constexpr ApiResponsePane kGrpcResponsePanes[] = {ApiResponsePane::messages, ApiResponsePane::headers,
                                                  ApiResponsePane::trailers, ApiResponsePane::log};

QLabel* responseLabel(const QString& text, const QFont& font, AdaptiveColor color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // QLabel guesses the format by default and would render markup found in the text. Server
    // messages pass through here, so they have to be forced to plain text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, color.resolved());
    label->setPalette(colors);
    return label;
}

QProgressBar* responseSpinner(const QString& name, QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    // An empty range turns the bar into Qt's busy indicator, which moves without a percentage; the
    // length of a call isn't known in advance.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(48, 6);
    bar->setAccessibleName(Localizer::tr("Loading…"));
    return bar;
}

// The borderless copy glyph of a card.
class GrpcCopyButton : public QAbstractButton {
public:
    explicit GrpcCopyButton(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("apiGrpcCopyMessage"));
        setAccessibleName(Localizer::tr("Copy"));
        setToolTip(Localizer::tr("Copy"));
        setFixedSize(22, 22);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // QAbstractButton draws nothing itself, so the glyph has to be painted here.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintSymbol(painter, u"doc.on.doc", QRectF(rect()), tasksSecondaryText.resolved(), 12);
    }
};

// A header list with its empty text.
QStackedWidget* grpcHeaderList(const QString& name, const QString& emptyText, QWidget* parent) {
    // Page 0 is the empty text and page 1 the tree. fillHeaders() picks them by these numbers and
    // casts page 1 without a check, so the order must hold.
    auto* stack = new QStackedWidget(parent);
    stack->setObjectName(name);
    auto* empty = responseLabel(emptyText, tasksFont(13), tasksSecondaryText, stack);
    empty->setAlignment(Qt::AlignCenter);
    stack->addWidget(empty);
    auto* tree = new QTreeWidget(stack);
    styleApiHeaderRows(tree);
    tree->setColumnCount(2);
    tree->setHeaderLabels({Localizer::tr("Name"), Localizer::tr("Value")});
    tree->setRootIsDecorated(false);
    tree->setFont(tasksMonospacedFont(12));
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    stack->addWidget(tree);
    return stack;
}

}  // namespace

QString apiGrpcStatusPillText(int code) {
    return QString::number(code) + u' ' + grpcStatusName(code);
}

// An empty message leaves out the colon. Code 5 with the message "no user" and the details "id 7"
// gives "NotFound (5): no user" with "id 7" on the next line.
QString apiGrpcStatusDetail(const ApiGrpcStatus& status) {
    QString detail = grpcStatusName(status.code) + QStringLiteral(" (") + QString::number(status.code) + u')';
    if (!status.message.isEmpty()) {
        detail += QStringLiteral(": ") + status.message;
    }
    if (status.details) {
        detail += u'\n' + *status.details;
    }
    return detail;
}

// The failure goes last, as an entry of its own: two log entries and a failure make three blocks.
// With neither, the text is empty.
QString apiGrpcLogText(const ApiGrpcResult& result) {
    QStringList entries = result.log;
    if (result.failure) {
        entries << *result.failure;
    }
    return entries.join(QStringLiteral("\n\n"));
}

QString apiGrpcShownFailure(const QString& text) {
    const char* const formats[] = {ApiGrpcSession::silentExitFormat()};
    return localizedSentence(text, formats);
}

QString apiGrpcShownMessage(const QString& text) {
    if (text.size() <= ApiGrpcResponseView::kShownMessageLength) {
        return text;
    }
    // The cut counts UTF-16 units, so it can fall inside a surrogate pair. If unit 20,000 is the
    // first half of a pair it is dropped too, and 19,999 units are shown. back() is valid here
    // because only texts longer than the limit get this far.
    QString shown = text.left(ApiGrpcResponseView::kShownMessageLength);
    if (shown.back().isHighSurrogate()) {
        shown.chop(1);
    }
    return shown;
}

// Both members are references, the second into the first, so the session must outlive the view.
// Every widget has to exist before the refresh() at the end, which touches nearly all of them.
ApiGrpcResponseView::ApiGrpcResponseView(ApiRequestSession& session, QWidget* parent)
    : QWidget(parent), session_(session), grpc_(session.grpc()) {
    setObjectName(QStringLiteral("apiGrpcResponse"));
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, tasksPageBackground.resolved());
    setPalette(colors);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header->setMinimumHeight(42);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 0, 16, 0);
    headerRow->setSpacing(14);
    title_ = responseLabel(Localizer::tr("Response"), tasksFont(14, QFont::DemiBold), tasksPrimaryText, header);
    status_ = new ApiStatusPill(header);
    status_->setObjectName(QStringLiteral("apiGrpcStatus"));
    running_ = responseSpinner(QStringLiteral("apiGrpcRunning"), header);
    cancelled_ = responseLabel(Localizer::tr("Cancelled"), tasksFont(13), tasksSecondaryText, header);
    cancelled_->setObjectName(QStringLiteral("apiGrpcCancelled"));
    time_ = new QWidget(header);
    auto* timeRow = new QHBoxLayout(time_);
    timeRow->setContentsMargins(0, 0, 0, 0);
    timeRow->setSpacing(4);
    timeRow->addWidget(responseLabel(Localizer::tr("Time"), tasksFont(12.5), tasksSecondaryText, time_));
    duration_ = responseLabel(QString(), tasksMonospacedFont(12.5, QFont::Medium), tasksPrimaryText, time_);
    duration_->setObjectName(QStringLiteral("apiGrpcDuration"));
    timeRow->addWidget(duration_);
    // The time keeps its ideal size; the tab strip gives way first.
    time_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    status_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    panes_ = new ApiTabStrip(header);
    panes_->setObjectName(QStringLiteral("apiGrpcResponseTabs"));
    // QT_TRANSLATE_NOOP only marks the titles for the string catalogue; the lookup happens in the
    // loop. The titles stand in the order of kGrpcResponsePanes.
    for (const char* title : {QT_TRANSLATE_NOOP("Localizable", "Messages"), QT_TRANSLATE_NOOP("Localizable", "Headers"),
                              QT_TRANSLATE_NOOP("Localizable", "Trailers"), QT_TRANSLATE_NOOP("Localizable", "Log")}) {
        panes_->addTab(Localizer::tr(title));
    }
    panes_->setAccessibleName(Localizer::tr("Response details"));
    panes_->setAccessibleTabName(1, Localizer::tr("Response headers"));
    // tabBarClicked comes from the mouse and not from setCurrentIndex(), so refresh() can move the
    // current tab without writing back to the session. Qt sends -1 for a click beside the tabs,
    // hence the lower bound.
    connect(panes_, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index < 4) {
            session_.setResponsePane(kGrpcResponsePanes[index]);
        }
    });
    headerRow->addWidget(title_);
    headerRow->addWidget(status_);
    headerRow->addWidget(running_);
    headerRow->addWidget(cancelled_);
    headerRow->addWidget(time_);
    headerRow->addStretch(1);
    headerRow->addWidget(panes_, 0, Qt::AlignBottom);
    column->addWidget(header);
    column->addWidget(new TasksSeparator(this));

    // refresh() selects these pages by number, so they must be added in this order: 0 the missing
    // grpcurl notice, 1 the request failure, 2 the idle hint, 3 the panes.
    content_ = new QStackedWidget(this);
    column->addWidget(content_, 1);

    auto* missingPage = new QWidget(content_);
    auto* missingColumn = new QVBoxLayout(missingPage);
    missingColumn->setContentsMargins(16, 16, 16, 16);
    missing_ = new ApiGrpcurlMissing(grpc_, missingPage);
    // No alignment: an aligned item gets its size hint, and the notice's wrapped texts need their height for its width.
    missingColumn->addWidget(missing_);
    missingColumn->addStretch(1);
    // The notice scrolls rather than hold the window taller when the response has little room.
    content_->addWidget(
        new ApiPaneScroller(missingPage, QStringLiteral("apiGrpcurlMissingScroller"), content_));

    auto* failurePage = new QWidget(content_);
    auto* failureColumn = new QVBoxLayout(failurePage);
    failureColumn->setContentsMargins(16, 16, 16, 16);
    failure_ = new ApiNotice(ApiNotice::Tone::error, failurePage);
    failure_->setObjectName(QStringLiteral("apiGrpcRequestFailure"));
    failure_->setMaximumWidth(640);
    failureColumn->addWidget(failure_);
    failureColumn->addStretch(1);
    content_->addWidget(failurePage);

    idle_ = new QWidget(content_);
    idle_->setObjectName(QStringLiteral("apiGrpcIdle"));
    auto* idleColumn = new QVBoxLayout(idle_);
    idleColumn->setSpacing(8);
    idleColumn->addStretch(1);
    auto* hint = responseLabel(Localizer::tr("Invoke a method to see the response."), tasksFont(13), tasksSecondaryText, idle_);
    hint->setAlignment(Qt::AlignCenter);
    auto* keys = responseLabel(Localizer::tr("Press ⌘↩ to invoke."), tasksFont(11), tasksSecondaryText, idle_);
    keys->setAlignment(Qt::AlignCenter);
    idleColumn->addWidget(hint);
    idleColumn->addWidget(keys);
    idleColumn->addStretch(1);
    content_->addWidget(idle_);

    panePages_ = new QStackedWidget(content_);
    messages_ = new QScrollArea(panePages_);
    messages_->setObjectName(QStringLiteral("apiGrpcMessages"));
    messages_->setFrameShape(QFrame::NoFrame);
    // The list takes the width of the viewport, so long messages wrap instead of running off to
    // the side, where no scroll bar would reach them.
    messages_->setWidgetResizable(true);
    messages_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the bar present from the start, the viewport keeps its width when the cards begin to
    // overflow, and text already wrapped keeps its lines.
    messages_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* list = new QWidget(messages_);
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(14, 14, 14, 14);
    listColumn->setSpacing(10);
    callFailure_ = new ApiNotice(ApiNotice::Tone::error, list);
    callFailure_->setObjectName(QStringLiteral("apiGrpcCallFailure"));
    listColumn->addWidget(callFailure_);
    // The cards have a layout of their own inside the list, so syncCards() can empty it without
    // touching the notice above or the progress row below.
    cards_ = new QVBoxLayout;
    cards_->setSpacing(10);
    listColumn->addLayout(cards_);
    trailing_ = new QWidget(list);
    auto* trailingRow = new QHBoxLayout(trailing_);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    trailingRow->setSpacing(8);
    trailingSpinner_ = responseSpinner(QStringLiteral("apiGrpcReceiving"), trailing_);
    trailingText_ = responseLabel(QString(), tasksFont(13), tasksSecondaryText, trailing_);
    trailingText_->setObjectName(QStringLiteral("apiGrpcProgressText"));
    cancel_ = new QPushButton(Localizer::tr("Cancel"), trailing_);
    cancel_->setObjectName(QStringLiteral("apiGrpcCancel"));
    connect(cancel_, &QPushButton::clicked, this, [this] { session_.cancel(); });
    trailingRow->addWidget(trailingSpinner_);
    trailingRow->addWidget(trailingText_);
    trailingRow->addWidget(cancel_);
    trailingRow->addStretch(1);
    listColumn->addWidget(trailing_);
    noMessages_ = responseLabel(Localizer::tr("The call returned no messages."), tasksFont(13), tasksSecondaryText, list);
    noMessages_->setObjectName(QStringLiteral("apiGrpcNoMessages"));
    listColumn->addWidget(noMessages_);
    listColumn->addStretch(1);
    messages_->setWidget(list);
    panePages_->addWidget(messages_);
    headers_ = grpcHeaderList(QStringLiteral("apiGrpcHeaders"), Localizer::tr("No response headers"), panePages_);
    panePages_->addWidget(headers_);
    trailers_ = grpcHeaderList(QStringLiteral("apiGrpcTrailers"), Localizer::tr("No trailers"), panePages_);
    panePages_->addWidget(trailers_);
    log_ = new QPlainTextEdit(panePages_);
    log_->setObjectName(QStringLiteral("apiGrpcLog"));
    log_->setReadOnly(true);
    configureApiCodeTextView(log_);
    panePages_->addWidget(log_);
    content_->addWidget(panePages_);

    // The state is spread over two objects and three signals. All of them run the same full
    // refresh, so the order in which they arrive doesn't matter.
    connect(&grpc_, &ApiGrpcSession::changed, this, &ApiGrpcResponseView::refresh);
    connect(&session, &ApiRequestSession::failureChanged, this, &ApiGrpcResponseView::refresh);
    connect(&session, &ApiRequestSession::panesChanged, this, &ApiGrpcResponseView::refresh);
    // The session may already hold a result when the view is made, and past signals aren't
    // repeated.
    refresh();
}

// Rows follow the order of the list, and a name that occurs twice gets two rows. An empty list
// switches to the text on page 0.
void ApiGrpcResponseView::fillHeaders(QStackedWidget* list, const ApiHeaderList& headers) {
    auto* tree = static_cast<QTreeWidget*>(list->widget(1));
    tree->clear();
    for (const ApiHeader& header : headers) {
        tree->addTopLevelItem(new QTreeWidgetItem({header.name, header.value}));
    }
    list->setCurrentIndex(headers.empty() ? 0 : 1);
}

// Safe to run at any time and as often as wanted: it derives the whole view from the current state
// and doesn't depend on what changed. The header is set first, then the page, then the contents of
// the panes.
void ApiGrpcResponseView::refresh() {
    const std::optional<ApiGrpcResult>& result = grpc_.result();
    const bool running = grpc_.isRunning();

    title_->setVisible(!result);
    // The pill, the spinner and the cancelled label exclude each other, so all three are hidden
    // first and the chain below shows one at most.
    status_->setVisible(false);
    running_->setVisible(false);
    cancelled_->setVisible(false);
    time_->setVisible(result && result->duration);
    panes_->setVisible(result.has_value());
    if (result) {
        // A status wins over the other states: once it has arrived the pill is shown, even if the
        // call still counts as running or was cancelled.
        if (result->status) {
            const int code = result->status->code;
            status_->setStatus(apiGrpcStatusPillText(code), code == 0 ? paletteColor(u"green") : paletteColor(u"red"));
            status_->setVisible(true);
        } else if (running) {
            running_->setVisible(true);
        } else if (result->cancelled) {
            cancelled_->setVisible(true);
        } else {
            // The call is over, wasn't cancelled and left no status, so there is no gRPC code to
            // show.
            status_->setStatus(Localizer::tr("Error"), paletteColor(u"red"));
            status_->setVisible(true);
        }
        if (result->duration) {
            duration_->setText(formatApiDuration(*result->duration));
        }
        panes_->setBadge(0, static_cast<int>(result->messages.size()));
        panes_->setBadge(1, static_cast<int>(result->headers.size()));
        panes_->setBadge(2, static_cast<int>(result->trailers.size()));
    }
    // A session pane that isn't in the table leaves 0, so Messages is shown.
    int pane = 0;
    for (int i = 0; i < 4; ++i) {
        if (kGrpcResponsePanes[i] == session_.responsePane()) {
            pane = i;
        }
    }
    panes_->setCurrentIndex(pane);

    const std::optional<ApiFailure>& failure = session_.failure();
    // The order sets the priority. Without grpcurl its notice covers even an earlier result, a
    // failure of the request covers the result, and the idle hint needs both a known tool and no
    // result.
    if (!grpc_.executable()) {
        content_->setCurrentIndex(0);
    } else if (failure) {
        failure_->setMessage(failure->message, failure->shownDetail().value_or(QString()));
        content_->setCurrentIndex(1);
    } else if (!result) {
        content_->setCurrentIndex(2);
    } else {
        content_->setCurrentIndex(3);
        panePages_->setCurrentIndex(pane);
    }
    if (!result) {
        // An empty result makes syncCards() drop the cards of the last call. The other pane
        // widgets keep their old contents, which stay out of sight because content_ is on one of
        // the first three pages here.
        syncCards(ApiGrpcResult{});
        return;
    }

    // The server's status is preferred to the tool's failure text when both are there. The failure
    // isn't lost, as apiGrpcLogText() puts it at the end of the log.
    if (result->status && result->status->code != 0) {
        callFailure_->setMessage(Localizer::tr("The call failed with a gRPC error."), apiGrpcStatusDetail(*result->status));
        callFailure_->setVisible(true);
    } else if (result->failure) {
        callFailure_->setMessage(Localizer::tr("grpcurl couldn't complete the call."),
                                 apiGrpcShownFailure(*result->failure));
        callFailure_->setVisible(true);
    } else {
        callFailure_->setVisible(false);
    }
    syncCards(*result);
    trailing_->setVisible(running);
    trailingText_->setText(result->messages.empty() ? Localizer::tr("Waiting for the response…")
                                                    : Localizer::tr("Receiving…"));
    // Only a finished call with status 0 may claim this. A cancelled call or one without a status
    // could also have an empty list, but not because the server had nothing to send.
    noMessages_->setVisible(!running && result->status && result->status->code == 0 && result->messages.empty());
    fillHeaders(headers_, result->headers);
    fillHeaders(trailers_, result->trailers);
    const QString log = apiGrpcLogText(*result);
    // Setting the text resets the selection and the scroll position, so an unchanged log is left
    // alone while messages stream in or panes change.
    if (log_->toPlainText() != log) {
        log_->setPlainText(log);
    }
}

// Brings the cards in line with the result at the least cost. With cards for a and b, a result of
// a, b, c adds just "Message 3"; a result of d alone clears both and starts again at "Message 1".
void ApiGrpcResponseView::syncCards(const ApiGrpcResult& result) {
    // Messages only ever grow during a call; a new call starts a new list.
    const bool continues = shownCards_.size() <= result.messages.size() &&
                           std::equal(shownCards_.begin(), shownCards_.end(), result.messages.begin(),
                                      [](const QUuid& id, const ApiGrpcResult::Message& message) { return id == message.id; });
    // The cards can stay only if their ids are the beginning of the new list. The size is compared
    // before the ids because std::equal reads as many messages as there are cards and would run
    // past the end of a shorter list.
    if (!continues) {
        while (QLayoutItem* item = cards_->takeAt(0)) {
            if (item->widget() != nullptr) {
                // deleteLater() waits for the event loop, and a widget taken out of its layout
                // keeps its place on screen until then. Hiding it at once keeps old cards from
                // showing behind new ones.
                item->widget()->hide();
                item->widget()->deleteLater();
            }
            // takeAt() hands the item over to the caller. Deleting it doesn't delete the widget,
            // which is why that is done separately.
            delete item;
        }
        shownCards_.clear();
    }
    for (std::size_t i = shownCards_.size(); i < result.messages.size(); ++i) {
        QWidget* added = card(result.messages[i], static_cast<int>(i) + 1);
        cards_->addWidget(added);
        // Shown now rather than from the event loop, so the card is there once the result is.
        added->show();
        shownCards_.push_back(result.messages[i].id);
    }
}

// The card becomes a child of the scroll area's list widget, but syncCards() places and shows it.
// The position counts from 1 and is used only for the title.
QWidget* ApiGrpcResponseView::card(const ApiGrpcResult::Message& message, int position) {
    auto* panel = new ApiPanel(messages_->widget());
    panel->setObjectName(QStringLiteral("apiGrpcMessageCard"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    auto* title = responseLabel(Localizer::tr("Message %lld", static_cast<qint64>(position)),
                                tasksFont(11.5, QFont::DemiBold), tasksSecondaryText, panel);
    title->setObjectName(QStringLiteral("apiGrpcMessageTitle"));
    top->addWidget(title);
    top->addStretch(1);
    auto* copy = new GrpcCopyButton(panel);
    // The button copies the full text, not the shortened one in the label: a message of 50,000
    // units shows 20,000 and copies 50,000. The text is captured by value because the result it
    // came from can be replaced while the card is on screen.
    const QString whole = message.text;
    connect(copy, &QAbstractButton::clicked, panel, [whole] {
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(whole);
    });
    top->addWidget(copy);
    column->addLayout(top);
    auto* text = responseLabel(apiGrpcShownMessage(message.text), tasksMonospacedFont(12.5), tasksPrimaryText, panel);
    text->setObjectName(QStringLiteral("apiGrpcMessageText"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(text);
    return panel;
}

}  // namespace brimvale
