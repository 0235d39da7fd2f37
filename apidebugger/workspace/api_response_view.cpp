#include "apidebugger/workspace/api_response_view.h"

#include "apidebugger/controls/api_code_view.h"
#include "apidebugger/controls/api_colors.h"
#include "apidebugger/controls/api_notice.h"
#include "apidebugger/controls/api_request_tag.h"
#include "apidebugger/engine/http/status_text.h"
#include "apidebugger/engine/session/request_session.h"
#include "apidebugger/panes/api_timing_view.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brimvale {

namespace {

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
    list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    list->header()->setStretchLastSection(true);
    return list;
}

void fillHeaders(QTreeWidget* list, const ApiHeaderList& headers) {
    list->clear();
    for (const ApiHeader& header : headers) {
        // QTreeWidgetItem shows its text as given: no markup is read.
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{header.name, header.value}));
    }
}

}  // namespace

ApiResponseView::ApiResponseView(ApiRequestSession& session, QWidget* parent) : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("apiResponseView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 12);
    column->setSpacing(8);

    summary_ = new QWidget(this);
    auto* summary = new QHBoxLayout(summary_);
    summary->setContentsMargins(0, 0, 0, 0);
    summary->setSpacing(10);
    status_ = new ApiStatusPill(summary_);
    duration_ = new QLabel(summary_);
    duration_->setObjectName(QStringLiteral("apiResponseDuration"));
    size_ = new QLabel(summary_);
    size_->setObjectName(QStringLiteral("apiResponseSize"));
    for (QLabel* label : {duration_, size_}) {
        label->setTextFormat(Qt::PlainText);
        label->setFont(tasksMonospacedFont(12));
    }
    summary->addWidget(status_);
    summary->addWidget(duration_);
    summary->addWidget(size_);
    summary->addStretch(1);
    column->addWidget(summary_);

    failure_ = new ApiNotice(ApiNotice::Tone::error, this);
    failure_->setObjectName(QStringLiteral("apiResponseFailure"));
    column->addWidget(failure_);

    placeholder_ = new QLabel(this);
    placeholder_->setObjectName(QStringLiteral("apiResponsePlaceholder"));
    placeholder_->setTextFormat(Qt::PlainText);
    placeholder_->setAlignment(Qt::AlignCenter);
    placeholder_->setFont(tasksFont(13));
    column->addWidget(placeholder_, 1);

    panes_ = new QTabBar(this);
    panes_->setObjectName(QStringLiteral("apiResponsePanes"));
    panes_->setDrawBase(false);
    panes_->setExpanding(false);
    for (const char* title : {QT_TRANSLATE_NOOP("Localizable", "Body"), QT_TRANSLATE_NOOP("Localizable", "Headers"),
                              QT_TRANSLATE_NOOP("Localizable", "Timing"), QT_TRANSLATE_NOOP("Localizable", "Redirects"),
                              QT_TRANSLATE_NOOP("Localizable", "Request")}) {
        panes_->addTab(Localizer::tr(title));
    }
    connect(panes_, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0) {
            session_.setResponsePane(kResponsePanes[index]);
        }
    });
    column->addWidget(panes_);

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
    connect(previous, &QToolButton::clicked, this, [this] { stepMatch(-1); });
    connect(next, &QToolButton::clicked, this, [this] { stepMatch(1); });
    connect(search_, &QLineEdit::returnPressed, this, [this] { stepMatch(1); });
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& query) {
        matchIndex_ = 0;
        body_->setSearch(query, matchIndex_);
        showMatchCount();
    });
    searchRow->addWidget(search_, 1);
    searchRow->addWidget(searchCount_);
    searchRow->addWidget(previous);
    searchRow->addWidget(next);
    body_ = new ApiTextViewer(bodyPage);
    body_->setObjectName(QStringLiteral("apiResponseBody"));
    body_->setAccessibleName(Localizer::tr("Body"));
    bodyColumn->addWidget(searchBar_);
    bodyColumn->addWidget(body_, 1);
    auto* find = new QShortcut(QKeySequence::Find, this);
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
    redirects_ = pairList(QStringLiteral("apiResponseRedirects"),
                          {Localizer::tr("Status"), Localizer::tr("From"), Localizer::tr("To")}, pages_);
    sent_ = pairList(QStringLiteral("apiRequestHeadersSent"), {Localizer::tr("Name"), Localizer::tr("Value")}, pages_);
    for (QWidget* page : std::initializer_list<QWidget*>{bodyPage, headers_, timingScroll, redirects_, sent_}) {
        pages_->addWidget(page);
    }
    column->addWidget(pages_, 1);

    connect(&session, &ApiRequestSession::responseChanged, this, &ApiResponseView::refresh);
    connect(&session, &ApiRequestSession::sendingChanged, this, &ApiResponseView::refresh);
    connect(&session, &ApiRequestSession::failureChanged, this, &ApiResponseView::refresh);
    connect(&session, &ApiRequestSession::panesChanged, this, &ApiResponseView::showPane);
    refresh();
}

void ApiResponseView::stepMatch(int delta) {
    const int count = static_cast<int>(body_->matches().size());
    if (count == 0) {
        return;
    }
    matchIndex_ = ((matchIndex_ + delta) % count + count) % count;
    body_->setSearch(search_->text(), matchIndex_);
    showMatchCount();
}

void ApiResponseView::showMatchCount() {
    const int count = static_cast<int>(body_->matches().size());
    searchCount_->setVisible(!search_->text().isEmpty());
    searchCount_->setText(count == 0 ? Localizer::tr("No matches")
                                     : Localizer::tr("%@ of %@", QString::number(matchIndex_ + 1), QString::number(count)));
}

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

void ApiResponseView::refresh() {
    const std::optional<ApiHTTPResponse>& response = session_.response();
    const std::optional<ApiFailure>& failure = session_.failure();
    failure_->setVisible(failure.has_value());
    if (failure) {
        failure_->setMessage(failure->message, failure->detail.value_or(QString()));
    }
    const bool shown = response.has_value() && !session_.isSending();
    summary_->setVisible(shown);
    panes_->setVisible(shown);
    pages_->setVisible(shown);
    placeholder_->setVisible(!shown);
    QPalette colors = placeholder_->palette();
    colors.setColor(QPalette::WindowText, tasksSecondaryText.resolved());
    placeholder_->setPalette(colors);
    if (session_.isSending()) {
        placeholder_->setText(Localizer::tr("Sending…"));
    } else if (!response) {
        placeholder_->setText(failure ? QString() : Localizer::tr("Send the request to see its response."));
    }
    if (!shown) {
        return;
    }
    const QLocale locale;
    status_->setStatus(QStringLiteral("%1 %2").arg(response->statusCode).arg(statusText(response->statusCode)),
                       apiStatusColor(response->statusCode));
    duration_->setText(formatApiDuration(response->duration));
    size_->setText(locale.formattedDataSize(response->body.size(), 1, QLocale::DataSizeSIFormat));

    const std::optional<ApiFormattedBody>& formatted = session_.formatted();
    QString text;
    QString contentID;
    std::optional<GitSyntaxHighlighter::Language> language;
    if (formatted) {
        const bool pretty = session_.bodyPresentation() != ApiBodyPresentation::raw && !formatted->pretty.isEmpty();
        text = pretty ? formatted->pretty : formatted->raw;
        contentID = formatted->id.toString() + (pretty ? QStringLiteral(":pretty") : QStringLiteral(":raw"));
        if (formatted->kind == ApiBodyKind::json) {
            language = GitSyntaxHighlighter::Language::json;
        } else if (formatted->kind == ApiBodyKind::xml || formatted->kind == ApiBodyKind::html) {
            language = GitSyntaxHighlighter::Language::markup;
        }
    }
    body_->setContent(contentID, text, language);
    body_->setSearch(search_->text(), matchIndex_);
    showMatchCount();
    fillHeaders(headers_, response->headers);
    fillHeaders(sent_, response->requestHeaders);
    timing_->setResponse(response->timing);
    redirects_->clear();
    for (const ApiRedirect& redirect : response->redirects) {
        redirects_->addTopLevelItem(new QTreeWidgetItem(
            QStringList{QString::number(redirect.statusCode), redirect.from.toString(), redirect.to.toString()}));
    }
    showPane();
}

}  // namespace brimvale
