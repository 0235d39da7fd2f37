/*
 * Shows a session's response: a header with status and tabs, and under it one of the waiting page,
 * the failure, the placeholder or the five panes. The constructor builds the widgets once; after
 * that the session's signals drive refresh(), showPane() and showBody(), which read the session
 * anew each time. Choices travel the other way: tab clicks and the presentation picker are written
 * to the session, and the view follows its signals. The search's match index is kept here. Saving
 * writes in the background and reports back through bodySaved or bodySaveFailed.
 */
#include "apidebugger/workspace/api_response_view.h"

#include "apidebugger/controls/api_address_line.h"
#include "apidebugger/controls/api_code_view.h"
#include "apidebugger/controls/api_colors.h"
#include "apidebugger/controls/api_header_rows.h"
#include "apidebugger/controls/api_notice.h"
#include "apidebugger/controls/api_request_tag.h"
#include "apidebugger/controls/api_segmented_picker.h"
#include "apidebugger/controls/api_tab_strip.h"
#include "apidebugger/engine/http/response_presentation.h"
#include "apidebugger/engine/http/status_text.h"
#include "apidebugger/engine/session/background_work.h"
#include "apidebugger/engine/session/request_session.h"
#include "apidebugger/panes/api_timing_view.h"
#include "apidebugger/workspace/api_response_header.h"
#include "apidebugger/workspace/api_status_line.h"
#include "core/atomic_file.h"
#include "core/error.h"
#include "core/sentence_format.h"
#include "foundation/controls/file_dialog_folder.h"
#include "foundation/localization/localized_data_size.h"
#include "foundation/localization/localized_sentence.h"
#include "foundation/localization/localizer.h"
#include "platform/http/http_transfer.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_separator.h"
#include "tasks/tasks_symbol_view.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFrame>
#include <QFuture>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// The body search field is never narrower than this, whatever else the toolbar holds.
constexpr int kMinimumSearchWidth = 70;

// The order is shared by the tab titles, the tabs' accessible names, the pages added to pages_ and
// the badge indexes 1 and 3 in refresh(). A tab click turns its index into a pane here, and
// showPane() turns the pane back into one index for both tabs and pages, so a new or moved pane
// has to change in all of these places.
constexpr ApiResponsePane kResponsePanes[] = {ApiResponsePane::body, ApiResponsePane::headers,
                                              ApiResponsePane::timing, ApiResponsePane::redirects,
                                              ApiResponsePane::request};

QTreeWidget* pairList(const QString& name, const QStringList& columns, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(columns);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setFont(tasksMonospacedFont(12));
    // The name column is as wide as its content needs, and the value column takes the rest.
    list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    list->header()->setStretchLastSection(true);
    styleApiHeaderRows(list);
    return list;
}

// Rebuilds the list from nothing, so a selection in it does not outlast a refresh. A header that
// occurs twice gets two rows, in the order of the list. clear() deletes the old items, and the
// list owns the new ones.
void fillHeaders(QTreeWidget* list, const ApiHeaderList& headers) {
    list->clear();
    for (const ApiHeader& header : headers) {
        // QTreeWidgetItem shows its text as given: no markup is read.
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{header.name, header.value}));
    }
}

QLabel* emptyNote(const QString& text, QWidget* parent) {
    auto* note = new QLabel(text, parent);
    note->setTextFormat(Qt::PlainText);
    note->setAlignment(Qt::AlignCenter);
    note->setFont(tasksFont(13));
    QPalette muted = note->palette();
    muted.setColor(QPalette::WindowText, tasksSecondaryText.resolved());
    note->setPalette(muted);
    return note;
}

// By default QLabel guesses whether its text is markup. Plain text shows an address sent by a
// server exactly as it is, and the interaction flags let the reader select and copy it.
QLabel* codeLine(const QString& text, AdaptiveColor color, QWidget* parent) {
    auto* line = new QLabel(text, parent);
    line->setTextFormat(Qt::PlainText);
    line->setFont(tasksMonospacedFont(12.5));
    line->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, color.resolved());
    line->setPalette(palette);
    return line;
}

// One row of the redirects list: the status pill, then the addresses beside it.
QWidget* redirectRow(int statusCode, const QStringList& lines, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("apiRedirectRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* pill = new ApiStatusPill(row);
    pill->setStatus(QString::number(statusCode), apiStatusColor(statusCode));
    layout->addWidget(pill, 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    for (int index = 0; index < lines.size(); ++index) {
        // With two lines the first is where the step came from, in the muted colour.
        const bool source = lines.size() == 2 && index == 0;
        text->addWidget(codeLine(lines[index], source ? tasksSecondaryText : tasksPrimaryText, row));
    }
    layout->addLayout(text, 1);
    return row;
}

// Each redirect gives a row with its status, where it came from and where it led; the final
// address follows alone under the response's status. A 301 from a to b that ends in a 200 gives
// "301: a, → b" and then "200: b". The widget is made without a parent because the scroll area
// takes it over in refresh().
QWidget* redirectRows(const ApiHTTPResponse& response) {
    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("apiRedirectRows"));
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    for (const ApiRedirect& redirect : response.redirects) {
        column->addWidget(redirectRow(redirect.statusCode,
                                      {redirect.from.toString(), QStringLiteral("→ ") + redirect.to.toString()}, rows));
    }
    if (response.url) {
        // Where the request ended, under its own status.
        column->addWidget(redirectRow(response.statusCode, {response.url->toString()}, rows));
    }
    // Takes the spare height, so that a few rows stay together at the top.
    column->addStretch(1);
    return rows;
}

// The pale danger fill with a faint red border that holds the GraphQL errors.
constexpr AdaptiveColor kDangerTint{0xFDEDED, 0x2D1818};

class ApiErrorsBox : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor border = tasksRed.resolved();
        border.setAlphaF(0.35F);
        painter.setPen(QPen(border, 1));
        painter.setBrush(kDangerTint.resolved());
        // The border is 1 wide and centred on its path. Moving the path in by half a pixel on each
        // side keeps the whole line inside the widget and on full pixels.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    }
};

// The engine's notes in the app language of the moment: each is a sentence of ours (the engine's
// or the transfer's), its values kept as they came.
QString shownNotes(const ApiHTTPResponse& response) {
    // Joins the notes into one text. An engine translation equal to the note counts as no match,
    // and the transfer's sentences are then tried. Both strings are tested for being empty before
    // the spacing check, because back() and front() need a character to look at.
    QString shown;
    for (const QString& note : response.notes) {
        const QString engines = localizedSentence(note, apiResponseNoteFormats());
        const QString said = engines != note ? engines : localizedSentence(note, httpTransferSentences());
        // Chinese sets no space after a full stop.
        if (!shown.isEmpty() && !said.isEmpty() && !spaceGoesBetween(shown.back(), said.front())) {
            shown += u' ';
        }
        shown += said;
    }
    return shown;
}

}  // namespace

// Builds every widget hidden or shown later by refresh(), and connects them. The session is held
// by reference and must outlive the view.
ApiResponseView::ApiResponseView(ApiRequestSession& session, QWidget* parent) : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("apiResponseView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 10, 16, 12);
    column->setSpacing(8);

    // The status items: the pill, "Time" and "Size" with their values, the GraphQL error count.
    summary_ = new QWidget(this);
    summary_->setObjectName(QStringLiteral("apiResponseSummary"));
    // The header places this widget at its size hint, so nothing in it is meant to stretch.
    summary_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* summary = new QHBoxLayout(summary_);
    summary->setContentsMargins(0, 0, 0, 0);
    summary->setSpacing(14);
    status_ = new ApiStatusPill(summary_);
    status_->setObjectName(QStringLiteral("apiResponseStatus"));
    // Beside the status of a response whose body broke off: the status alone reads as success.
    incomplete_ = new ApiStatusPill(summary_);
    incomplete_->setObjectName(QStringLiteral("apiResponseIncomplete"));
    incomplete_->setStatus(Localizer::tr("Incomplete"), tasksAmber);
    duration_ = new QLabel(summary_);
    duration_->setObjectName(QStringLiteral("apiResponseDuration"));
    size_ = new QLabel(summary_);
    size_->setObjectName(QStringLiteral("apiResponseSize"));
    summary->addWidget(status_);
    summary->addWidget(incomplete_);
    // QT_TRANSLATE_NOOP only marks the two words for translation; the lookup happens in the loop,
    // where each word also gets its value label beside it.
    for (const auto& [key, value] : {std::pair{QT_TRANSLATE_NOOP("Localizable", "Time"), duration_},
                                     std::pair{QT_TRANSLATE_NOOP("Localizable", "Size"), size_}}) {
        auto* pair = new QHBoxLayout;
        pair->setSpacing(4);
        auto* label = new QLabel(Localizer::tr(key), summary_);
        label->setTextFormat(Qt::PlainText);
        label->setFont(tasksFont(12.5));
        QPalette muted = label->palette();
        muted.setColor(QPalette::WindowText, tasksSecondaryText.resolved());
        label->setPalette(muted);
        value->setTextFormat(Qt::PlainText);
        value->setFont(tasksMonospacedFont(12.5, QFont::Medium));
        pair->addWidget(label);
        pair->addWidget(value);
        summary->addLayout(pair);
    }
    auto* errorPair = new QHBoxLayout;
    errorPair->setSpacing(4);
    errorIcon_ = new TasksSymbolView(QStringLiteral("exclamationmark.triangle.fill"), 12, tasksRed, summary_);
    errorPair->addWidget(errorIcon_);
    errorCount_ = new QLabel(summary_);
    errorCount_->setObjectName(QStringLiteral("apiGraphQLErrorCount"));
    errorCount_->setTextFormat(Qt::PlainText);
    errorCount_->setFont(tasksFont(12, QFont::DemiBold));
    errorPair->addWidget(errorCount_);
    summary->addLayout(errorPair);

    // Without a response the header is the title, with a small busy bar while a send runs.
    auto* titleRow = new QWidget(this);
    auto* titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(14);
    title_ = new QLabel(Localizer::tr("Response"), titleRow);
    title_->setObjectName(QStringLiteral("apiResponseTitle"));
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(tasksFont(14, QFont::DemiBold));
    titleBusy_ = new QProgressBar(titleRow);
    titleBusy_->setObjectName(QStringLiteral("apiResponseTitleBusy"));
    // A range from 0 to 0 makes Qt draw a busy bar without a percentage.
    titleBusy_->setRange(0, 0);
    titleBusy_->setTextVisible(false);
    titleBusy_->setFixedSize(60, 8);
    titleLayout->addWidget(title_);
    titleLayout->addWidget(titleBusy_);

    failure_ = new ApiNotice(ApiNotice::Tone::error, this);
    failure_->setObjectName(QStringLiteral("apiResponseFailure"));
    column->addWidget(failure_);

    // Waiting for the response: a busy bar, the sentence and Cancel.
    waiting_ = new QWidget(this);
    waiting_->setObjectName(QStringLiteral("apiResponseWaiting"));
    auto* waitingColumn = new QVBoxLayout(waiting_);
    waitingColumn->setSpacing(12);
    waitingColumn->addStretch(1);
    auto* busy = new QProgressBar(waiting_);
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedWidth(160);
    auto* waitingText = new QLabel(Localizer::tr("Waiting for the response…"), waiting_);
    auto* cancel = new TasksButton(Localizer::tr("Cancel"), {}, waiting_);
    cancel->setObjectName(QStringLiteral("apiCancelInline"));
    // Only asks the session to stop. The waiting page goes away when refresh() finds that the
    // session is no longer sending.
    connect(cancel, &QPushButton::clicked, this, [this] { session_.cancel(); });
    waitingColumn->addWidget(busy, 0, Qt::AlignHCenter);
    waitingColumn->addWidget(waitingText, 0, Qt::AlignHCenter);
    waitingColumn->addWidget(cancel, 0, Qt::AlignHCenter);
    waitingColumn->addStretch(1);
    column->addWidget(waiting_, 1);

    // Nothing sent yet.
    placeholder_ = new QWidget(this);
    placeholder_->setObjectName(QStringLiteral("apiResponsePlaceholder"));
    auto* idleColumn = new QVBoxLayout(placeholder_);
    idleColumn->setSpacing(8);
    idleColumn->addStretch(1);
    auto* idleText = new QLabel(Localizer::tr("Send a request to see the response."), placeholder_);
    idleText->setFont(tasksFont(13));
    auto* idleHint = new QLabel(Localizer::tr("Press ⌘↩ to send."), placeholder_);
    idleHint->setFont(tasksFont(11.5));
    idleColumn->addWidget(idleText, 0, Qt::AlignHCenter);
    idleColumn->addWidget(idleHint, 0, Qt::AlignHCenter);
    idleColumn->addStretch(1);
    column->addWidget(placeholder_, 1);
    for (QLabel* label : {waitingText, idleText, idleHint}) {
        label->setTextFormat(Qt::PlainText);
        QPalette muted = label->palette();
        muted.setColor(QPalette::WindowText, tasksSecondaryText.resolved());
        label->setPalette(muted);
    }
    // An empty widget that takes the stretch under the failure notice while the other contents are
    // hidden. Without it the notice would have the whole height to itself and would not stay at
    // the top in its natural size.
    failureRoom_ = new QWidget(this);
    column->addWidget(failureRoom_, 1);

    panes_ = new ApiTabStrip(this);
    panes_->setObjectName(QStringLiteral("apiResponseTabs"));
    for (const char* title : {QT_TRANSLATE_NOOP("Localizable", "Body"), QT_TRANSLATE_NOOP("Localizable", "Headers"),
                              QT_TRANSLATE_NOOP("Localizable", "Timing"), QT_TRANSLATE_NOOP("Localizable", "Redirects"),
                              QT_TRANSLATE_NOOP("Localizable", "Request")}) {
        panes_->addTab(Localizer::tr(title));
    }
    // The request has a Body and a Headers tab too: a reader hears whose these are.
    panes_->setAccessibleName(Localizer::tr("Response details"));
    panes_->setAccessibleTabName(0, Localizer::tr("Response body"));
    panes_->setAccessibleTabName(1, Localizer::tr("Response headers"));
    // This signal comes from a press by the user, not from showPane() setting the index, so a
    // change the session announces is not written back to it. A press beside the tabs gives -1.
    connect(panes_, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0) {
            session_.setResponsePane(kResponsePanes[index]);
        }
    });
    // The header becomes the parent of titleRow, summary_ and panes_, which is why no layout in
    // this constructor adds them.
    header_ = new ApiResponseHeader(titleRow, summary_, panes_, this);
    outer->addWidget(header_);
    outer->addWidget(new TasksSeparator(this));
    outer->addWidget(content, 1);

    pages_ = new QStackedWidget(this);
    auto* bodyPage = new QWidget(pages_);
    auto* bodyColumn = new QVBoxLayout(bodyPage);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(6);
    searchBar_ = new QWidget(bodyPage);
    auto* searchRow = new QHBoxLayout(searchBar_);
    searchRow->setContentsMargins(0, 0, 0, 0);
    searchRow->setSpacing(6);
    search_ = new QLineEdit(searchBar_);
    search_->setObjectName(QStringLiteral("apiResponseSearch"));
    search_->setPlaceholderText(Localizer::tr("Search"));
    search_->setAccessibleName(Localizer::tr("Search"));
    search_->setClearButtonEnabled(true);
    search_->setMinimumWidth(kMinimumSearchWidth);
    searchCount_ = new QLabel(searchBar_);
    searchCount_->setObjectName(QStringLiteral("apiResponseSearchCount"));
    searchCount_->setTextFormat(Qt::PlainText);
    auto* previous = new QToolButton(searchBar_);
    previous->setObjectName(QStringLiteral("apiResponseSearchPrevious"));
    previous->setText(QStringLiteral("‹"));
    previous->setToolTip(Localizer::tr("Previous Match"));
    previous->setAccessibleName(Localizer::tr("Previous Match"));
    auto* next = new QToolButton(searchBar_);
    next->setObjectName(QStringLiteral("apiResponseSearchNext"));
    next->setText(QStringLiteral("›"));
    next->setToolTip(Localizer::tr("Next Match"));
    next->setAccessibleName(Localizer::tr("Next Match"));
    previousMatch_ = previous;
    nextMatch_ = next;
    connect(previous, &QToolButton::clicked, this, [this] { stepMatch(-1); });
    connect(next, &QToolButton::clicked, this, [this] { stepMatch(1); });
    connect(search_, &QLineEdit::returnPressed, this, [this] { stepMatch(1); });
    // A new query starts again at its first match. The search has to run before showMatchCount(),
    // which reads the matches from body_. body_ is created further down, but the handler first
    // runs when the text changes, after construction.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& query) {
        matchIndex_ = 0;
        body_->setSearch(query, matchIndex_);
        showMatchCount();
    });
    searchRow->addWidget(search_, 1);
    searchRow->addWidget(searchCount_);
    searchRow->addWidget(previous);
    searchRow->addWidget(next);
    searchBar_->setMaximumWidth(360);

    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(10);
    // The order of the segments must stay that of ApiBodyPresentation, since the index is cast to
    // the enum here and showBody() casts the enum back to an index.
    presentation_ = new ApiSegmentedPicker({Localizer::tr("Pretty"), Localizer::tr("Raw"), Localizer::tr("Preview")},
                                           bodyPage);
    presentation_->setObjectName(QStringLiteral("apiBodyPresentation"));
    presentation_->setAccessibleName(Localizer::tr("View"));
    connect(presentation_, &ApiSegmentedPicker::activated, this, [this](int index) {
        session_.setBodyPresentation(static_cast<ApiBodyPresentation>(index));
    });
    copy_ = new TasksButton(QStringLiteral("doc.on.doc"), Localizer::tr("Copy"), {}, bodyPage);
    copy_->setObjectName(QStringLiteral("apiCopyBody"));
    // fitToolbar() may take the title off this button and off Save; the tooltip and the accessible
    // name still tell what the bare symbol does.
    copy_->setToolTip(Localizer::tr("Copy"));
    copy_->setAccessibleName(Localizer::tr("Copy"));
    connect(copy_, &QPushButton::clicked, this, &ApiResponseView::copyBody);
    save_ = new TasksButton(QStringLiteral("square.and.arrow.down"), Localizer::tr("Save…"), {}, bodyPage);
    save_->setObjectName(QStringLiteral("apiSaveBody"));
    save_->setToolTip(Localizer::tr("Save…"));
    save_->setAccessibleName(Localizer::tr("Save…"));
    connect(save_, &QPushButton::clicked, this, &ApiResponseView::saveBody);
    toolbar->addWidget(presentation_);
    toolbar->addWidget(searchBar_, 1);
    toolbar->addStretch(0);
    toolbar->addWidget(copy_);
    toolbar->addWidget(save_);
    bodyColumn->addLayout(toolbar);

    errorsBox_ = new ApiErrorsBox(bodyPage);
    errorsBox_->setObjectName(QStringLiteral("apiGraphQLErrors"));
    auto* errorsColumn = new QVBoxLayout(errorsBox_);
    errorsColumn->setContentsMargins(10, 10, 10, 10);
    errorsColumn->setSpacing(6);
    auto* errorsTitle = new QHBoxLayout;
    errorsTitle->setSpacing(6);
    auto* warning = new TasksSymbolView(QStringLiteral("exclamationmark.triangle.fill"), 13, tasksRed, errorsBox_);
    auto* errorsHeading = new QLabel(Localizer::tr("The server returned GraphQL errors."), errorsBox_);
    errorsHeading->setTextFormat(Qt::PlainText);
    errorsHeading->setFont(tasksFont(12.5, QFont::DemiBold));
    QPalette red = errorsHeading->palette();
    red.setColor(QPalette::WindowText, tasksRed.resolved());
    errorsHeading->setPalette(red);
    errorsTitle->addWidget(warning);
    errorsTitle->addWidget(errorsHeading, 1);
    errorsColumn->addLayout(errorsTitle);
    errorsScroll_ = new QScrollArea(errorsBox_);
    errorsScroll_->setFrameShape(QFrame::NoFrame);
    errorsScroll_->setWidgetResizable(true);
    // The viewport would otherwise paint its own background over the tint that ApiErrorsBox draws.
    errorsScroll_->viewport()->setAutoFillBackground(false);
    errorsColumn->addWidget(errorsScroll_);
    bodyColumn->addWidget(errorsBox_);

    bodyContent_ = new QStackedWidget(bodyPage);
    viewerPage_ = new QWidget(bodyContent_);
    auto* viewerColumn = new QVBoxLayout(viewerPage_);
    viewerColumn->setContentsMargins(0, 0, 0, 0);
    viewerColumn->setSpacing(4);
    body_ = new ApiTextViewer(viewerPage_);
    body_->setObjectName(QStringLiteral("apiResponseBody"));
    body_->setAccessibleName(Localizer::tr("Response body"));
    bodyNote_ = new QLabel(viewerPage_);
    bodyNote_->setObjectName(QStringLiteral("apiResponseBodyNote"));
    bodyNote_->setTextFormat(Qt::PlainText);
    bodyNote_->setFont(tasksFont(11.5));
    bodyNote_->setWordWrap(true);
    viewerColumn->addWidget(body_, 1);
    viewerColumn->addWidget(bodyNote_);
    imageScroll_ = new QScrollArea(bodyContent_);
    imageScroll_->setObjectName(QStringLiteral("apiImagePreview"));
    imageScroll_->setFrameShape(QFrame::NoFrame);
    imageScroll_->setAlignment(Qt::AlignCenter);
    image_ = new QLabel(imageScroll_);
    image_->setContentsMargins(16, 16, 16, 16);
    // This scroll area does not resize its widget, so showBody() has to adjust the label's size
    // after each new pixmap.
    imageScroll_->setWidget(image_);
    formatting_ = new QLabel(Localizer::tr("Formatting…"), bodyContent_);
    emptyBody_ = new QLabel(Localizer::tr("The response has no body."), bodyContent_);
    emptyBody_->setObjectName(QStringLiteral("apiResponseNoBody"));
    for (QLabel* label : {bodyNote_, formatting_, emptyBody_}) {
        label->setTextFormat(Qt::PlainText);
        QPalette muted = label->palette();
        muted.setColor(QPalette::WindowText, tasksSecondaryText.resolved());
        label->setPalette(muted);
        // The note under the text stays left-aligned; the other two labels fill a page of their
        // own and are centred in it.
        if (label != bodyNote_) {
            label->setAlignment(Qt::AlignCenter);
        }
    }
    for (QWidget* page : std::initializer_list<QWidget*>{viewerPage_, imageScroll_, formatting_, emptyBody_}) {
        bodyContent_->addWidget(page);
    }
    bodyColumn->addWidget(bodyContent_, 1);
    auto* find = new QShortcut(QKeySequence::Find, this);
    // Works only while the focus is somewhere in this view, so it does not compete with a Find
    // shortcut elsewhere in the window.
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        search_->setFocus();
        search_->selectAll();
    });
    headers_ = pairList(QStringLiteral("apiResponseHeaders"), {Localizer::tr("Name"), Localizer::tr("Value")}, pages_);
    auto* timingScroll = new QScrollArea(pages_);
    timingScroll->setFrameShape(QFrame::NoFrame);
    timingScroll->setWidgetResizable(true);
    timing_ = new ApiTimingView(timingScroll);
    timing_->setMaximumWidth(720 + 32);
    timingScroll->setWidget(timing_);
    auto* redirectsPage = new QWidget(pages_);
    auto* redirectsColumn = new QVBoxLayout(redirectsPage);
    redirectsColumn->setContentsMargins(0, 0, 0, 0);
    redirects_ = new QScrollArea(redirectsPage);
    redirects_->setObjectName(QStringLiteral("apiResponseRedirects"));
    redirects_->setFrameShape(QFrame::NoFrame);
    redirects_->setWidgetResizable(true);
    noRedirects_ = new QLabel(redirectsPage);
    noRedirects_->setObjectName(QStringLiteral("apiNoRedirects"));
    noRedirects_->setTextFormat(Qt::PlainText);
    noRedirects_->setAlignment(Qt::AlignCenter);
    {
        QPalette muted = noRedirects_->palette();
        muted.setColor(QPalette::WindowText, tasksSecondaryText.resolved());
        noRedirects_->setPalette(muted);
    }
    redirectsColumn->addWidget(redirects_, 1);
    redirectsColumn->addWidget(noRedirects_, 1);
    // What went out: the final address, then the headers actually sent.
    auto* requestPage = new QWidget(pages_);
    auto* requestColumn = new QVBoxLayout(requestPage);
    requestColumn->setContentsMargins(0, 0, 0, 0);
    requestColumn->setSpacing(0);
    address_ = new ApiAddressLine(requestPage);
    address_->setObjectName(QStringLiteral("apiRequestAddress"));
    addressRule_ = new TasksSeparator(requestPage);
    sent_ = pairList(QStringLiteral("apiRequestHeadersSent"), {Localizer::tr("Name"), Localizer::tr("Value")},
                     requestPage);
    noSent_ = emptyNote(Localizer::tr("No request headers were recorded."), requestPage);
    noHeaders_ = emptyNote(Localizer::tr("No headers"), pages_);
    auto* headersPage = new QWidget(pages_);
    auto* headersColumn = new QVBoxLayout(headersPage);
    headersColumn->setContentsMargins(0, 0, 0, 0);
    // Both were created as children of pages_, which shows only what addWidget() gives it. They
    // belong on headersPage, where one takes the other's place depending on whether there are
    // headers.
    headers_->setParent(headersPage);
    noHeaders_->setParent(headersPage);
    headersColumn->addWidget(headers_, 1);
    headersColumn->addWidget(noHeaders_, 1);
    requestColumn->addWidget(address_);
    requestColumn->addWidget(addressRule_);
    requestColumn->addWidget(sent_, 1);
    requestColumn->addWidget(noSent_, 1);
    for (QWidget* page : std::initializer_list<QWidget*>{bodyPage, headersPage, timingScroll, redirectsPage, requestPage}) {
        pages_->addWidget(page);
    }
    column->addWidget(pages_, 1);
    connect(panes_, &QTabBar::currentChanged, header_, [this] { header_->update(); });

    // Three of the signals lead to a full refresh(). panesChanged runs only showPane() and
    // showBody(), so switching a tab or the presentation does not rebuild the header lists and the
    // redirect rows.
    connect(&session, &ApiRequestSession::responseChanged, this, &ApiResponseView::refresh);
    connect(&session, &ApiRequestSession::sendingChanged, this, &ApiResponseView::refresh);
    connect(&session, &ApiRequestSession::failureChanged, this, &ApiResponseView::refresh);
    connect(&session, &ApiRequestSession::panesChanged, this, &ApiResponseView::showPane);
    connect(&session, &ApiRequestSession::panesChanged, this, &ApiResponseView::showBody);
    // Switching the redirect option changes the note without a new send.
    connect(&session, &ApiRequestSession::requestChanged, this, &ApiResponseView::showRedirectsNote);
    // Sets the first state before any signal arrives, also for a session that already holds a
    // response.
    refresh();
}

// Wraps round at both ends. A remainder in C++ keeps the sign of its left side, so count is added
// and a second remainder taken: with 12 matches, -1 from index 0 gives -1, then (-1 + 12) % 12 =
// 11, the last match; +1 from 11 gives 0. Returning early without matches also avoids a division
// by zero.
void ApiResponseView::stepMatch(int delta) {
    const int count = static_cast<int>(body_->matches().size());
    if (count == 0) {
        return;
    }
    matchIndex_ = ((matchIndex_ + delta) % count + count) % count;
    body_->setSearch(search_->text(), matchIndex_);
    showMatchCount();
}

// Call it after body_->setSearch(), whose matches it counts. matchIndex_ starts at 0 and can lie
// past the end when a new text has fewer matches, so the position shown is capped: index 7 with 3
// matches reads "3/3", not "8/3".
void ApiResponseView::showMatchCount() {
    const int count = static_cast<int>(body_->matches().size());
    searchCount_->setVisible(!search_->text().isEmpty());
    // Stepping shows only where there is something to step through: the row keeps its room for
    // the field itself until then.
    previousMatch_->setVisible(count > 0);
    nextMatch_->setVisible(count > 0);
    // Showing or hiding the two step buttons changes the least width of the search bar, and with
    // it whether Copy and Save have room for their titles.
    fitToolbar();
    // The position and the count, "3/12"; "0" without matches. Numbers only: nothing to translate.
    searchCount_->setText(count == 0 ? QStringLiteral("0")
                                     : QString::number(std::min(count, matchIndex_ + 1)) + u'/' + QString::number(count));
}

void ApiResponseView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitToolbar();
}

// Takes the titles off Copy and Save when the row is too narrow for them. The need is measured
// with both titles on, whatever the buttons show now, so the outcome does not swing between the
// two states. If the picker needs 180, the search bar 120 and the buttons 80 and 90, the row needs
// 180 + 120 + 80 + 90 + 30 = 500; at 499 only the symbols remain.
void ApiResponseView::fitToolbar() {
    const QString copyTitle = Localizer::tr("Copy");
    const QString saveTitle = Localizer::tr("Save…");
    // Sets the title just long enough to read the size hint, then puts the earlier text back.
    // Nothing is painted in between, because control does not return to the event loop.
    const auto titled = [](QPushButton* button, const QString& title) {
        const QString kept = button->text();
        button->setText(title);
        const int width = button->sizeHint().width();
        button->setText(kept);
        return width;
    };
    // The toolbar's row: the presentation, the search bar at its least, Copy and Save with their
    // titles, 10 apart.
    const int needed = presentation_->minimumSizeHint().width() + searchBar_->minimumSizeHint().width() +
                       titled(copy_, copyTitle) + titled(save_, saveTitle) + 3 * 10;
    const int room = pages_->contentsRect().width();
    // A width of 0 says nothing about the room there will be, so the titles stay on until there is
    // a real width.
    const bool compact = room > 0 && room < needed;
    copy_->setText(compact ? QString() : copyTitle);
    save_->setText(compact ? QString() : saveTitle);
}

// Moves the tab strip and the page stack together to the session's pane. A pane that is not in
// kResponsePanes falls back to the first, the body. Setting the tab also makes the header scroll
// it into view.
void ApiResponseView::showPane() {
    const ApiResponsePane pane = session_.responsePane();
    for (int index = 0; index < static_cast<int>(std::size(kResponsePanes)); ++index) {
        if (kResponsePanes[index] == pane) {
            panes_->setCurrentIndex(index);
            pages_->setCurrentIndex(index);
            return;
        }
    }
    panes_->setCurrentIndex(0);
    pages_->setCurrentIndex(0);
}

// Works from the session alone, so it gives the same result whichever signal called it. Without a
// response it stops after choosing the content: the panes may still hold older texts then, but
// they are hidden.
void ApiResponseView::refresh() {
    const std::optional<ApiHTTPResponse>& response = session_.response();
    const std::optional<ApiFailure>& failure = session_.failure();
    const bool sending = session_.isSending();
    // The header follows the response held (an earlier one stays while a new send runs); the
    // content is, in order: waiting, the failure, nothing sent yet, the response's panes.
    // The busy bar first: the header fits the title's row as it then is.
    titleBusy_->setVisible(sending && !response);
    header_->setShowsResponse(response.has_value());
    waiting_->setVisible(sending);
    failure_->setVisible(!sending && failure.has_value());
    failureRoom_->setVisible(!sending && failure.has_value());
    if (failure) {
        // A cancelled send arrives as a failure with exactly this message. The user asked for it,
        // so it gets the calmer tone. The comparison is with the untranslated text, so both places
        // have to change together if the wording does.
        failure_->setTone(failure->message == QStringLiteral("Request cancelled.") ? ApiNotice::Tone::info
                                                                                    : ApiNotice::Tone::error);
        failure_->setMessage(failure->message, failure->shownDetail().value_or(QString()));
    }
    placeholder_->setVisible(!sending && !failure && !response);
    pages_->setVisible(!sending && !failure && response.has_value());
    if (!response) {
        return;
    }
    status_->setStatus(
        shownStatusLine(
            QStringLiteral("%1 %2").arg(response->statusCode).arg(statusText(response->statusCode))),
        apiStatusColor(response->statusCode));
    incomplete_->setVisible(response->isPartial);
    // Tells the reader why the body is incomplete, in the same words as the note at the body.
    incomplete_->setToolTip(shownNotes(*response));
    duration_->setText(formatApiDuration(response->duration));
    size_->setText(localizedDataSize(response->body.size()));
    panes_->setBadge(1, static_cast<int>(response->headers.size()));
    panes_->setBadge(3, static_cast<int>(response->redirects.size()));

    // Reads the formatted body and the image from the session by itself, so it shows the
    // "Formatting…" page when the response is there before its formatted text.
    showBody();
    showGraphQLErrors();
    fillHeaders(headers_, response->headers);
    headers_->setVisible(!response->headers.empty());
    noHeaders_->setVisible(response->headers.empty());
    fillHeaders(sent_, response->requestHeaders);
    sent_->setVisible(!response->requestHeaders.empty());
    noSent_->setVisible(response->requestHeaders.empty());
    // Without a final address the line and the rule under it both go, so that no empty strip is
    // left above the sent headers.
    address_->setVisible(response->url.has_value());
    addressRule_->setVisible(response->url.has_value());
    address_->setAddress(response->url ? response->url->toString() : QString());
    timing_->setResponse(response->timing);
    // The scroll area deletes the rows it held before, so nothing may keep a pointer to them or to
    // their labels.
    redirects_->setWidget(redirectRows(*response));
    showRedirectsNote();
    // The status text, the values, the error count and the badges above have changed the natural
    // sizes of the header's parts. The header places them by hand, so this has to come after all
    // of them.
    header_->refit();
    showPane();
}

// Runs on requestChanged too, so it can be called before there is a response; that counts as no
// redirects. The note then depends on the request's current option.
void ApiResponseView::showRedirectsNote() {
    const bool none = !session_.response() || session_.response()->redirects.empty();
    redirects_->setVisible(!none);
    noRedirects_->setVisible(none);
    noRedirects_->setText(session_.request().options.followRedirects
                              ? Localizer::tr("The request was not redirected.")
                              : Localizer::tr("Redirects are not followed for this request."));
}

// Picks one page of bodyContent_, in this order: "Formatting…" until the session has a formatted
// body, the picture for Preview, the no-body text, and otherwise the text viewer with its note.
// The buttons and the picker are set before that, so they are right for each of the early returns.
void ApiResponseView::showBody() {
    const std::optional<ApiHTTPResponse>& response = session_.response();
    if (!response) {
        return;
    }
    const std::optional<ApiFormattedBody>& formatted = session_.formatted();
    const std::optional<QImage>& image = session_.previewImage();
    const ApiBodyPresentation presentation = session_.bodyPresentation();
    // Preview is offered only when the session could make an image of the body.
    presentation_->setSegmentVisible(2, image.has_value());
    presentation_->setCurrentIndex(static_cast<int>(presentation));
    const bool preview = presentation == ApiBodyPresentation::preview;
    // Hiding the search bar leaves its query and match in place for when it comes back.
    searchBar_->setVisible(!preview);
    copy_->setEnabled(!response->body.isEmpty());
    save_->setEnabled(!response->body.isEmpty());
    if (!formatted) {
        bodyContent_->setCurrentWidget(formatting_);
        // Empties the viewer while another page is in front, so the text of an earlier response
        // does not stay behind in it.
        body_->setContent(QString(), QString(), std::nullopt);
        return;
    }
    // Preview without an image goes on to the viewer below. It is not Raw, so the pretty text is
    // shown then.
    if (preview && image) {
        // At its own size, but never more than 1,600 points either way.
        QPixmap pixmap = QPixmap::fromImage(*image);
        // The ratio is kept: 3200 by 800 becomes 1600 by 400. A picture within the limit is left
        // alone, never enlarged.
        if (pixmap.width() > 1600 || pixmap.height() > 1600) {
            pixmap = pixmap.scaled(1600, 1600, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        image_->setPixmap(pixmap);
        image_->adjustSize();
        bodyContent_->setCurrentWidget(imageScroll_);
        return;
    }
    // The engine's notes (a redirect not followed, a body cut short or left encoded) come first.
    const QString notes = shownNotes(*response);
    if (formatted->kind == ApiBodyKind::empty) {
        const QString noBody = Localizer::tr("The response has no body.");
        // The notes stand on the line above, since they can explain why there is no body, as with
        // a redirect that named no address.
        emptyBody_->setText(notes.isEmpty() ? noBody : notes + u'\n' + noBody);
        bodyContent_->setCurrentWidget(emptyBody_);
        body_->setContent(QString(), QString(), std::nullopt);
        return;
    }
    const bool raw = presentation == ApiBodyPresentation::raw;
    // Stays empty for raw text and for kinds other than JSON, XML and HTML, which are then shown
    // without a language.
    std::optional<GitSyntaxHighlighter::Language> language;
    if (!raw && formatted->kind == ApiBodyKind::json) {
        language = GitSyntaxHighlighter::Language::json;
    } else if (!raw && (formatted->kind == ApiBodyKind::xml || formatted->kind == ApiBodyKind::html)) {
        language = GitSyntaxHighlighter::Language::markup;
    }
    // The ID joins the formatted body's own ID with "true" for raw or "false" for pretty. The same
    // body in the same form gives the same ID again, while a new body or the other form gives a
    // different one.
    const QString contentID = formatted->id.toString(QUuid::WithoutBraces).toUpper() + QStringLiteral("-") +
                              (raw ? QStringLiteral("true") : QStringLiteral("false"));
    body_->setContent(contentID, raw ? formatted->raw : formatted->pretty, language);
    // Matches belong to the text just set, so the kept query is searched again in it. This has to
    // come after setContent() and before showMatchCount().
    body_->setSearch(search_->text(), matchIndex_);
    showMatchCount();
    QString note;
    // An image comes here when it is shown as Pretty or Raw. The test comes before the one for a
    // cut text because the hex sentence already tells the reader to save for the full body.
    if (formatted->kind == ApiBodyKind::image || formatted->kind == ApiBodyKind::binary) {
        note =
            Localizer::tr("Binary data is shown as a hex preview. Save the response to keep the full body.");
    } else if (formatted->truncated) {
        note = Localizer::tr("Only the first 2 MB is shown. Save the response to keep the full body.");
    }
    if (!notes.isEmpty()) {
        note = note.isEmpty() ? notes : notes + u' ' + note;
    }
    bodyNote_->setText(note);
    // Hidden when there is nothing to say, so that the viewer gets its room.
    bodyNote_->setVisible(!note.isEmpty());
    bodyContent_->setCurrentWidget(viewerPage_);
}

// Shows the count in the header and the list above the body. Without errors, hiding the parts is
// enough: an older list stays in the box unseen until new errors replace it.
void ApiResponseView::showGraphQLErrors() {
    const std::vector<ApiGraphQL::ResponseError>& errors = session_.graphQLErrors();
    errorCount_->setVisible(!errors.empty());
    errorIcon_->setVisible(!errors.empty());
    errorsBox_->setVisible(!errors.empty());
    if (errors.empty()) {
        return;
    }
    errorCount_->setText(Localizer::tr("GraphQL errors: %@", QString::number(static_cast<qsizetype>(errors.size()))));
    QPalette red = errorCount_->palette();
    red.setColor(QPalette::WindowText, tasksRed.resolved());
    errorCount_->setPalette(red);
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("apiGraphQLErrorList"));
    list->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    for (const ApiGraphQL::ResponseError& error : errors) {
        auto* message = new QLabel(error.message, list);
        message->setObjectName(QStringLiteral("apiGraphQLErrorMessage"));
        // The message is text from the server, so tags in it are shown as characters and not
        // rendered.
        message->setTextFormat(Qt::PlainText);
        message->setWordWrap(true);
        message->setFont(tasksFont(12.5));
        message->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(message);
        // Either part may be missing. With both, the line reads "path: … · line:column …"; with
        // neither, no label is added under the message.
        QStringList where;
        if (error.path) {
            where << QStringLiteral("path: ") + *error.path;
        }
        if (error.locations) {
            where << QStringLiteral("line:column ") + *error.locations;
        }
        if (!where.isEmpty()) {
            auto* detail = new QLabel(where.join(QStringLiteral(" · ")), list);
            detail->setObjectName(QStringLiteral("apiGraphQLErrorWhere"));
            detail->setTextFormat(Qt::PlainText);
            detail->setFont(tasksMonospacedFont(11));
            QPalette muted = detail->palette();
            muted.setColor(QPalette::WindowText, tasksSecondaryText.resolved());
            detail->setPalette(muted);
            column->addWidget(detail);
        }
    }
    column->addStretch(1);
    // Takes ownership of the new list and deletes the previous one, so errorsList_ has to be
    // pointed at the new list afterwards.
    errorsScroll_->setWidget(list);
    // The scroll area makes its widget paint a background; the box's fill shows instead.
    list->setAutoFillBackground(false);
    errorsList_ = list;
    // Three errors take their own height; four or more scroll in a fixed 110.
    if (errors.size() >= 4) {
        errorsScroll_->setFixedHeight(110);
        errorsScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else {
        errorsScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The box becomes exactly as high as its list, so with the scroll bar off it takes no more
        // room from the body than it needs.
        errorsScroll_->setFixedHeight(list->sizeHint().height());
    }
}

// Takes the first that applies: the image in Preview, the pretty text if it is whole and not
// binary, the body decoded from its bytes, and last the session's raw text. A JSON body too long
// for the viewer is therefore copied in full, but as it arrived and not in its pretty form. Raw
// goes straight to the decoded bytes.
void ApiResponseView::copyBody() {
    const std::optional<ApiHTTPResponse>& response = session_.response();
    if (!response) {
        return;
    }
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    const std::optional<ApiFormattedBody>& formatted = session_.formatted();
    const ApiBodyPresentation presentation = session_.bodyPresentation();
    // Preview without an image goes on to the decoded text below.
    if (presentation == ApiBodyPresentation::preview && session_.previewImage()) {
        clipboard->setImage(*session_.previewImage());
        return;
    }
    if (presentation == ApiBodyPresentation::pretty && formatted && !formatted->truncated &&
        formatted->kind != ApiBodyKind::binary) {
        clipboard->setText(formatted->pretty);
        return;
    }
    // A cut or binary body goes whole as text when it decodes, never as the shortened view.
    if (const std::optional<QString> decoded = decodeBodyText(response->body, charsetParameter(response->contentType()))) {
        clipboard->setText(*decoded);
    } else {
        // Reached when the bytes do not decode as text. For binary data the raw text is the hex
        // preview; before formatting has finished there is none, and the clipboard gets an empty
        // text.
        clipboard->setText(formatted ? formatted->raw : QString());
    }
}

// Only opens the dialog: open() returns at once, and writing starts when fileSelected brings a
// path. saveBodyTo() reads the body from the session at that point. Cancelling emits no
// fileSelected, so nothing is written and neither result signal follows.
void ApiResponseView::saveBody() {
    const std::optional<ApiHTTPResponse>& response = session_.response();
    if (!response) {
        return;
    }
    const std::optional<ApiFormattedBody>& formatted = session_.formatted();
    // Before the body is formatted its kind is not known, and the proposed name is made as for
    // binary data.
    const QString name = suggestedFileName(response->url, response->headers,
                                           formatted ? formatted->kind : ApiBodyKind::binary, response->contentType());
    auto* dialog = new QFileDialog(window(), Localizer::tr("Save…"));
    dialog->setObjectName(QStringLiteral("apiSaveDialog"));
    // The dialog deletes itself whether it is accepted or cancelled, so no pointer to it is kept
    // in the view.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setWindowModality(Qt::WindowModal);
    startInLastFolder(*dialog, QStringLiteral("apiDebugger.saveResponse"));
    // Comes after the starting folder is set, so that the proposed name is selected in that
    // folder.
    dialog->selectFile(name);
    QPointer<ApiResponseView> self(this);
    connect(dialog, &QFileDialog::fileSelected, this, [self](const QString& path) {
        if (self && !path.isEmpty()) {
            self->saveBodyTo(path);
        }
    });
    dialog->open();
}

// Can be called without the dialog. Without a response it returns and emits nothing. Otherwise the
// outcome comes later, as bodySaved, or as a message box together with bodySaveFailed.
void ApiResponseView::saveBodyTo(const QString& path) {
    const std::optional<ApiHTTPResponse>& response = session_.response();
    if (!response) {
        return;
    }
    // The bytes are shared, not copied; the write runs on the pool.
    QFuture<QString> written = apiInBackground([path, body = response->body]() -> QString {
        // Runs on another thread, so it uses only its own path and body and touches neither the
        // view nor the session. A new send meanwhile does not change the bytes being written. An
        // Error is turned into its message here, and an empty string stands for success.
        try {
            AtomicFile::write(path, body);
            return {};
        } catch (const Error& error) {
            return error.message();
        }
    });
    QPointer<ApiResponseView> self(this);
    // Passing this as the context runs the continuation on the view's thread, where widgets may be
    // created.
    written.then(this, [self](const QString& failure) {
        if (!self) {
            return;
        }
        if (failure.isEmpty()) {
            Q_EMIT self->bodySaved();
            return;
        }
        auto* box = new QMessageBox(QMessageBox::Warning, Localizer::tr("The response couldn't be saved."), failure,
                                    QMessageBox::Ok, self->window());
        box->setObjectName(QStringLiteral("apiSaveFailure"));
        // The failure text can contain the chosen path, which must not be read as markup.
        box->setTextFormat(Qt::PlainText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        // Does not block, unlike exec(), so the signal below goes out while the box is still up,
        // and a receiver finds it already open.
        box->open();
        Q_EMIT self->bodySaveFailed(failure);
    });
}

}  // namespace brimvale
