#include "apidebugger/workspace/api_request_editor.h"

#include "apidebugger/controls/api_code_view.h"
#include "apidebugger/controls/api_key_value_table.h"
#include "apidebugger/engine/prepare/query_text.h"
#include "apidebugger/engine/session/request_session.h"
#include "apidebugger/workspace/api_auth_editor.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_font.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace brimvale {

namespace {

constexpr ApiEditorPane kEditorPanes[] = {ApiEditorPane::params, ApiEditorPane::headers, ApiEditorPane::body,
                                          ApiEditorPane::auth, ApiEditorPane::options};

}  // namespace

ApiRequestEditor::ApiRequestEditor(ApiRequestSession& session, QWidget* parent) : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("apiRequestEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 4, 16, 12);
    column->setSpacing(8);

    panes_ = new QTabBar(this);
    panes_->setObjectName(QStringLiteral("apiEditorPanes"));
    panes_->setDrawBase(false);
    panes_->setExpanding(false);
    for (const char* title : {QT_TRANSLATE_NOOP("Localizable", "Params"), QT_TRANSLATE_NOOP("Localizable", "Headers"),
                              QT_TRANSLATE_NOOP("Localizable", "Body"), QT_TRANSLATE_NOOP("Localizable", "Auth"),
                              QT_TRANSLATE_NOOP("Localizable", "Options")}) {
        panes_->addTab(Localizer::tr(title));
    }
    connect(panes_, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0) {
            session_.setEditorPane(kEditorPanes[index]);
        }
    });
    column->addWidget(panes_);

    pages_ = new QStackedWidget(this);
    params_ = new ApiKeyValueTable(Localizer::tr("Parameter"), Localizer::tr("Value"), pages_);
    params_->setObjectName(QStringLiteral("apiParams"));
    connect(params_, &ApiKeyValueTable::rowsEdited, this, [this](const std::vector<ApiKeyValue>& rows) {
        ApiRequest request = session_.request();
        request.params = rows;
        request.url = urlTextWithParams(request.url, rows);
        session_.setRequest(request);
    });
    headers_ = new ApiKeyValueTable(Localizer::tr("Header"), Localizer::tr("Value"), pages_);
    headers_->setObjectName(QStringLiteral("apiHeaders"));
    connect(headers_, &ApiKeyValueTable::rowsEdited, this, [this](const std::vector<ApiKeyValue>& rows) {
        ApiRequest request = session_.request();
        request.headers = rows;
        session_.setRequest(request);
    });

    auto* bodyPage = new QWidget(pages_);
    auto* bodyColumn = new QVBoxLayout(bodyPage);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyMode_ = new QComboBox(bodyPage);
    bodyMode_->setObjectName(QStringLiteral("apiBodyMode"));
    bodyMode_->setAccessibleName(Localizer::tr("Body"));
    bodyMode_->addItem(Localizer::tr("None"));
    bodyMode_->addItem(QStringLiteral("JSON"));
    bodyMode_->addItem(Localizer::tr("Text"));
    connect(bodyMode_, &QComboBox::activated, this, [this](int index) {
        ApiRequest request = session_.request();
        request.body.mode = index == 0 ? ApiBodyMode::none : ApiBodyMode::raw;
        request.body.rawFormat = index == 2 ? ApiRawFormat::text : ApiRawFormat::json;
        session_.setRequest(request);
    });
    body_ = new ApiCodeEditor(bodyPage);
    body_->setObjectName(QStringLiteral("apiBodyEditor"));
    body_->setAccessibleName(Localizer::tr("Body"));
    connect(body_, &ApiCodeEditor::textEdited, this, [this](const QString& text) {
        if (text == session_.request().body.raw) {
            return;
        }
        ApiRequest request = session_.request();
        request.body.raw = text;
        if (request.body.mode == ApiBodyMode::none && !text.isEmpty()) {
            request.body.mode = ApiBodyMode::raw;
        }
        session_.setRequest(request);
    });
    bodyColumn->addWidget(bodyMode_, 0, Qt::AlignLeft);
    bodyColumn->addWidget(body_, 1);

    pages_->addWidget(params_);
    pages_->addWidget(headers_);
    pages_->addWidget(bodyPage);
    pages_->addWidget(new ApiAuthEditor(session, pages_));
    pages_->addWidget(new ApiOptionsEditor(session, pages_));
    column->addWidget(pages_, 1);

    connect(&session, &ApiRequestSession::requestChanged, this, &ApiRequestEditor::refresh);
    connect(&session, &ApiRequestSession::panesChanged, this, &ApiRequestEditor::refresh);
    refresh();
}

void ApiRequestEditor::refresh() {
    const ApiRequest& request = session_.request();
    params_->setRows(request.params);
    headers_->setRows(request.headers);
    const bool raw = request.body.mode == ApiBodyMode::raw;
    bodyMode_->setCurrentIndex(!raw ? 0 : request.body.rawFormat == ApiRawFormat::json ? 1 : 2);
    body_->setText(request.body.raw);
    body_->setLanguage(raw && request.body.rawFormat == ApiRawFormat::json
                           ? std::optional(GitSyntaxHighlighter::Language::json)
                           : std::nullopt);
    int index = 0;
    for (int i = 0; i < static_cast<int>(std::size(kEditorPanes)); ++i) {
        if (kEditorPanes[i] == session_.editorPane()) {
            index = i;
        }
    }
    panes_->setCurrentIndex(index);
    pages_->setCurrentIndex(index);
}

}  // namespace brimvale
