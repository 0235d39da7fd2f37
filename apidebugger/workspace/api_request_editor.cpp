/*
 * Builds one tab and one page for each pane that the request's kind has, and keeps them in step
 * with the session. Edits in the tables and clicks on the tabs are written to the session; its
 * signals run refresh(), which copies the state back into the tables, the badges and the
 * selection. Tabs, pages and panes_ share one index, so all three must keep the same order. The
 * pane list is read once, in the constructor, so an editor serves the kind its request had at that
 * time.
 */
#include "apidebugger/workspace/api_request_editor.h"


#include "apidebugger/controls/api_key_value_table.h"
#include "apidebugger/controls/api_pane_scroller.h"
#include "apidebugger/controls/api_tab_strip.h"
#include "apidebugger/engine/prepare/query_text.h"
#include "apidebugger/panes/api_websocket_pane.h"
#include "apidebugger/workspace/api_auth_editor.h"
#include "apidebugger/workspace/api_body_editor.h"
#include "apidebugger/workspace/api_graphql_editors.h"
#include "foundation/localization/localizer.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

namespace {

// Returns the lookup key, not the translated text, so the caller has to pass it through
// Localizer::tr. The switch has no default, which lets the compiler warn when a pane is added
// without a title.
const char* editorPaneTitle(ApiEditorPane pane) {
    switch (pane) {
        case ApiEditorPane::params:
            return QT_TRANSLATE_NOOP("Localizable", "Params");
        case ApiEditorPane::headers:
            return QT_TRANSLATE_NOOP("Localizable", "Headers");
        case ApiEditorPane::body:
            return QT_TRANSLATE_NOOP("Localizable", "Body");
        case ApiEditorPane::auth:
            return QT_TRANSLATE_NOOP("Localizable", "Auth");
        case ApiEditorPane::options:
            return QT_TRANSLATE_NOOP("Localizable", "Options");
        case ApiEditorPane::query:
            return QT_TRANSLATE_NOOP("Localizable", "Query");
        case ApiEditorPane::variables:
            return QT_TRANSLATE_NOOP("Localizable", "Variables");
        case ApiEditorPane::schema:
            return QT_TRANSLATE_NOOP("Localizable", "Schema");
        case ApiEditorPane::message:
            return QT_TRANSLATE_NOOP("Localizable", "Message");
        case ApiEditorPane::metadata:
            return QT_TRANSLATE_NOOP("Localizable", "Metadata");
        case ApiEditorPane::definition:
            return QT_TRANSLATE_NOOP("Localizable", "Service Definition");
    }
    return "";
}

// Fixed names for the tab data. They do not follow the app language, unlike the titles above.
const char* editorPaneCaseName(ApiEditorPane pane) {
    switch (pane) {
        case ApiEditorPane::params:
            return "params";
        case ApiEditorPane::headers:
            return "headers";
        case ApiEditorPane::body:
            return "body";
        case ApiEditorPane::auth:
            return "auth";
        case ApiEditorPane::options:
            return "options";
        case ApiEditorPane::query:
            return "query";
        case ApiEditorPane::variables:
            return "variables";
        case ApiEditorPane::schema:
            return "schema";
        case ApiEditorPane::message:
            return "message";
        case ApiEditorPane::metadata:
            return "metadata";
        case ApiEditorPane::definition:
            return "definition";
    }
    return "";
}

// Rows that are switched on and hold a key or a value (white space counts).
int activeRows(const std::vector<ApiKeyValue>& rows) {
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const ApiKeyValue& row) {
        return row.enabled && (!row.key.isEmpty() || !row.value.isEmpty());
    }));
}

}  // namespace

// The session is held by reference and must outlive the editor.
ApiRequestEditor::ApiRequestEditor(ApiRequestSession& session, QWidget* parent)
    : QWidget(parent), session_(session), panes_(editorPanesFor(session.request().kind)) {
    setObjectName(QStringLiteral("apiRequestEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 4, 16, 12);
    column->setSpacing(8);

    tabs_ = new ApiTabStrip(this);
    tabs_->setObjectName(QStringLiteral("apiEditorPanes"));
    tabs_->setAccessibleName(Localizer::tr("Request details"));
    // Has to exist before the loop, because makePane() creates its widgets as children of it.
    pages_ = new QStackedWidget(this);
    for (const ApiEditorPane pane : panes_) {
        const int index = tabs_->addTab(Localizer::tr(editorPaneTitle(pane)));
        tabs_->setTabData(index, QStringLiteral("apiEditorTabs.") + QString::fromLatin1(editorPaneCaseName(pane)));
        // The response has a Headers and a Body tab too: a reader hears whose these are.
        if (pane == ApiEditorPane::headers) {
            tabs_->setAccessibleTabName(index, Localizer::tr("Request headers"));
        } else if (pane == ApiEditorPane::body) {
            tabs_->setAccessibleTabName(index, Localizer::tr("Request body"));
        }
        // A page is added for each tab in the same pass, which makes the page index equal to the
        // tab index.
        pages_->addWidget(makePane(pane));
    }
    // tabBarClicked comes from a click alone. currentChanged would also fire when refresh() sets
    // the index, and would write that selection back to the session. The index is -1 for a click
    // beside the tabs, hence the range test.
    connect(tabs_, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(panes_.size())) {
            session_.setEditorPane(panes_[static_cast<std::size_t>(index)]);
        }
    });
    column->addWidget(tabs_);
    // The panes scroll when the editor is short: the response below it gets its room first, and
    // the tallest pane (Options, Auth) no longer decides how far the editor can shrink.
    column->addWidget(new ApiPaneScroller(pages_, QStringLiteral("apiEditorPaneScroller"), this), 1);

    connect(&session, &ApiRequestSession::requestChanged, this, &ApiRequestEditor::refresh);
    connect(&session, &ApiRequestSession::panesChanged, this, &ApiRequestEditor::refresh);
    // The signals tell only of later changes, so the first rows, badges and selection are filled
    // in here.
    refresh();
}

// Creates the page for one pane. The two key-value tables are kept in params_ and headers_,
// because refresh() has to fill them; the other editors are handed the session and are not touched
// again from here.
QWidget* ApiRequestEditor::makePane(ApiEditorPane pane) {
    switch (pane) {
        case ApiEditorPane::params:
            params_ = new ApiKeyValueTable(Localizer::tr("Parameter"), Localizer::tr("Value"),
                                           {.addTitle = Localizer::tr("Add Parameter"),
                                            .identifier = QStringLiteral("apiParams"),
                                            .accessibleName = Localizer::tr("Params"),
                                            .removeTitle = QT_TRANSLATE_NOOP("Localizable", "Remove parameter %@")},
                                           pages_);
            connect(params_, &ApiKeyValueTable::rowsEdited, this, [this](const std::vector<ApiKeyValue>& rows) {
                // Works on a copy of the whole request, so the fields this table does not show are
                // handed back as they were.
                ApiRequest request = session_.request();
                request.params = rows;
                // The URL text carries the parameters too. Both are changed before the single
                // setRequest call, so the session is not given rows and a URL that disagree.
                request.url = urlTextWithParams(request.url, rows);
                session_.setRequest(request);
            });
            return params_;
        case ApiEditorPane::headers:
        // Metadata rows are stored in request.headers, so both panes use the same table and field.
        // A pane list holding both would leave headers_ pointing at the later table, and refresh()
        // would no longer fill the first.
        case ApiEditorPane::metadata:
            headers_ = new ApiKeyValueTable(Localizer::tr("Header"), Localizer::tr("Value"),
                                            {.addTitle = Localizer::tr("Add Header"),
                                             .identifier = QStringLiteral("apiHeaders"),
                                             .accessibleName = Localizer::tr("Headers"),
                                             .removeTitle = QT_TRANSLATE_NOOP("Localizable", "Remove header %@")},
                                            pages_);
            connect(headers_, &ApiKeyValueTable::rowsEdited, this, [this](const std::vector<ApiKeyValue>& rows) {
                ApiRequest request = session_.request();
                request.headers = rows;
                session_.setRequest(request);
            });
            return headers_;
        case ApiEditorPane::body:
            return new ApiBodyEditor(session_, pages_);
        case ApiEditorPane::auth:
            return new ApiAuthEditor(session_, pages_);
        case ApiEditorPane::options:
            return new ApiOptionsEditor(session_, pages_);
        case ApiEditorPane::query:
            return new ApiGraphQLQueryEditor(session_, pages_);
        case ApiEditorPane::variables:
            return new ApiGraphQLVariablesEditor(session_, pages_);
        case ApiEditorPane::schema:
            return new ApiGraphQLSchemaView(session_, pages_);
        case ApiEditorPane::message:
            // Only a WebSocket request has its message composer here; for other kinds the pane
            // falls through to the empty widget.
            if (session_.request().kind == ApiProtocolKind::webSocket) {
                return new ApiWebSocketComposer(session_, pages_);
            }
            break;
        case ApiEditorPane::definition:
            // An empty page is still needed, since leaving it out would shift every later page
            // away from its tab.
            break;
    }
    // The panes of other kinds have editors of their own beside this one.
    return new QWidget(pages_);
}

// The pane to show, which may differ from the one the session holds. If the session says `body`
// and this list has no `body` but starts with `query`, the result is `query`. The session keeps
// its own choice, as nothing is written back.
ApiEditorPane ApiRequestEditor::activePane() const {
    const ApiEditorPane chosen = session_.editorPane();
    if (std::find(panes_.begin(), panes_.end(), chosen) != panes_.end()) {
        return chosen;
    }
    return panes_.empty() ? chosen : panes_.front();
}

// Copies the session's state into the widgets. It runs in full for either signal, so a change of
// pane also sets the rows and badges again.
void ApiRequestEditor::refresh() {
    const ApiRequest& request = session_.request();
    if (params_ != nullptr) {
        params_->setRows(request.params);
    }
    if (headers_ != nullptr) {
        headers_->setRows(request.headers);
    }
    for (int index = 0; index < static_cast<int>(panes_.size()); ++index) {
        const ApiEditorPane pane = panes_[static_cast<std::size_t>(index)];
        // Stays empty for panes that are not lists of rows, which is different from a count of 0
        // for a list with no active rows.
        std::optional<int> count;
        if (pane == ApiEditorPane::params) {
            count = activeRows(request.params);
        } else if (pane == ApiEditorPane::headers || pane == ApiEditorPane::metadata) {
            count = activeRows(request.headers);
        }
        tabs_->setBadge(index, count);
    }
    const auto active = std::find(panes_.begin(), panes_.end(), activePane());
    // activePane() returns a member of panes_ unless the list is empty, so the fallback to 0
    // matters only then.
    const int index = active == panes_.end() ? 0 : static_cast<int>(active - panes_.begin());
    // Both must be given the same index, because nothing else links the selected tab to the page
    // shown.
    tabs_->setCurrentIndex(index);
    pages_->setCurrentIndex(index);
}

}  // namespace brimvale
