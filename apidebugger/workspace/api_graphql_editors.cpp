/*
 * Provides the GraphQL query editor, the variables editor and the schema browser, which work over
 * an ApiRequestSession they are given. The two editors write a change by copying the session's
 * request, setting one GraphQL field and calling setRequest(); requestChanged brings the session's
 * text back into them. The schema browser asks the session to fetch and redraws on schemaChanged,
 * taking progress, result and failure from the session. Each widget keeps the session by
 * reference, so the session must outlive it, and each constructor ends with refresh() to show the
 * current state.
 */
#include "apidebugger/workspace/api_graphql_editors.h"

#include "apidebugger/controls/api_code_view.h"
#include "apidebugger/controls/api_editor_frame.h"
#include "apidebugger/controls/api_notice.h"
#include "apidebugger/engine/session/request_session.h"
#include "core/json.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// Works on a copy of the palette and changes only the text colour, so the label's other colours
// stay as they were. The result must be set back on the label.
QPalette mutedPalette(QPalette colors) {
    colors.setColor(QPalette::WindowText, tasksSecondaryText.resolved());
    return colors;
}

// One field of the schema: its signature and description on the editor fill, with a menu that
// copies the field's name.
class ApiSchemaFieldRow : public QWidget {
public:
    // The field is read only during construction; nothing keeps a reference to it afterwards.
    ApiSchemaFieldRow(const ApiGraphQL::Field& field, QWidget* parent) : QWidget(parent), name_(field.name) {
        setObjectName(QStringLiteral("apiSchemaField"));
        setProperty("fieldName", field.name);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(8, 4, 8, 4);
        column->setSpacing(2);
        auto* signature = new QLabel(field.signature, this);
        signature->setObjectName(QStringLiteral("apiSchemaSignature"));
        signature->setTextFormat(Qt::PlainText);
        signature->setFont(tasksMonospacedFont(12.5));
        signature->setTextInteractionFlags(Qt::TextSelectableByMouse);
        signature->setWordWrap(true);
        signature->setContextMenuPolicy(Qt::NoContextMenu);
        column->addWidget(signature);
        // A missing description and an empty one are treated alike: no label is added, so the row
        // takes no extra height.
        if (field.description && !field.description->isEmpty()) {
            auto* description = new QLabel(this);
            description->setObjectName(QStringLiteral("apiSchemaDescription"));
            description->setTextFormat(Qt::PlainText);
            description->setFont(tasksFont(11.5));
            description->setPalette(mutedPalette(description->palette()));
            // At most two lines: the rest is cut with an ellipsis.
            const QFontMetrics metrics(description->font());
            // Line breaks become spaces so that short source lines do not use up the two visible
            // ones: a description of three one-word lines is laid out as a single line.
            const QString oneLine = QString(*field.description).replace(QLatin1Char('\n'), QLatin1Char(' '));
            description->setText(oneLine);
            description->setWordWrap(true);
            // The height limit comes from the font: with a line spacing of 15 it is 15 * 2 + 2 =
            // 32 pixels.
            description->setMaximumHeight(metrics.lineSpacing() * 2 + 2);
            // The paragraph tag makes Qt treat the tooltip as rich text, which wraps long text.
            // Escaping the description first keeps any angle brackets or ampersands in it visible
            // as typed instead of being read as markup.
            description->setToolTip(QStringLiteral("<p>%1</p>").arg(oneLine.toHtmlEscaped()));
            column->addWidget(description);
        }
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
            QMenu menu(this);
            QAction* copy = menu.addAction(Localizer::tr("Copy Field Name"));
            copy->setObjectName(QStringLiteral("apiCopyFieldName"));
            connect(copy, &QAction::triggered, this, [this] { QApplication::clipboard()->setText(name_); });
            menu.exec(mapToGlobal(at));
        });
        // NoContextMenu hands a right-click on a label to its parent, the row, whose custom policy
        // opens the menu above. Otherwise the selectable signature would show its own text menu.
        // The loop runs last so that it also reaches the description label, if there is one.
        for (QLabel* label : findChildren<QLabel*>()) {
            label->setContextMenuPolicy(Qt::NoContextMenu);
        }
    }

protected:
    // Draws the rounded card behind the labels, which are child widgets and so paint on top of it.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tasksCardBackground.resolved());
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }

private:
    // An own copy, so the copy action still has the name after the session replaces the schema the
    // row was built from.
    QString name_;
};

}  // namespace

// The result has three meanings. Blank text or an object such as {"id": 1} gives nullopt, meaning
// no problem. Valid JSON of another kind, such as [1], gives an empty string, a problem without
// detail. A parse error gives the parser's message. Callers must therefore test whether there is a
// value, not whether the string is empty.
std::optional<QString> graphQLVariablesError(const QString& text) {
    if (text.trimmed().isEmpty()) {
        return std::nullopt;
    }
    try {
        const nlohmann::json value = json::parse(text.toUtf8());
        if (value.is_object()) {
            return std::nullopt;
        }
        return QString();
    } catch (const Error& error) {
        return error.message();
    }
}

ApiGraphQLQueryEditor::ApiGraphQLQueryEditor(ApiRequestSession& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("apiGraphQLQueryEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* label = new QLabel(Localizer::tr("Operation name"), this);
    label->setTextFormat(Qt::PlainText);
    label->setPalette(mutedPalette(label->palette()));
    operation_ = new QLineEdit(this);
    operation_->setObjectName(QStringLiteral("apiGraphQLOperation"));
    operation_->setPlaceholderText(Localizer::tr("Optional"));
    operation_->setAccessibleName(Localizer::tr("Operation name"));
    operation_->setFont(tasksMonospacedFont(12.5));
    operation_->setMaximumWidth(260);
    // textEdited is not emitted by setText(), so refresh() can fill this field without starting
    // another setRequest().
    connect(operation_, &QLineEdit::textEdited, this, [this](const QString& text) {
        ApiRequest request = session_.request();
        request.graphQL.operationName = text;
        session_.setRequest(request);
    });
    row->addWidget(label);
    row->addWidget(operation_, 1);
    row->addStretch(0);
    column->addLayout(row);
    query_ = new ApiCodeEditor(this);
    query_->setObjectName(QStringLiteral("apiGraphQLQuery"));
    query_->setAccessibleName(Localizer::tr("GraphQL query"));
    // Shown as written, never translated: it is an example of the language itself.
    new ApiEditorPlaceholder(QStringLiteral("query {\n  viewer { id }\n}"), query_);
    connect(query_, &ApiCodeEditor::textEdited, this, [this](const QString& text) {
        // Drops a report whose text the session already holds, so that it does not cause a
        // needless setRequest().
        if (text == session_.request().graphQL.query) {
            return;
        }
        // The whole request is copied and put back, which keeps its other parts, such as the
        // variables and the operation name, unchanged.
        ApiRequest request = session_.request();
        request.graphQL.query = text;
        session_.setRequest(request);
    });
    column->addWidget(new ApiEditorFrame(query_, ApiEditorFrame::Fill::editor, this), 1);
    connect(&session, &ApiRequestSession::requestChanged, this, &ApiGraphQLQueryEditor::refresh);
    refresh();
}

void ApiGraphQLQueryEditor::refresh() {
    const ApiGraphQLFields& fields = session_.request().graphQL;
    // Setting equal text would still move the cursor to the end, which would disturb someone
    // typing in the middle of the name.
    if (operation_->text() != fields.operationName) {
        operation_->setText(fields.operationName);
    }
    query_->setText(fields.query);
}

ApiGraphQLVariablesEditor::ApiGraphQLVariablesEditor(ApiRequestSession& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("apiGraphQLVariablesEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    variables_ = new ApiCodeEditor(this);
    variables_->setObjectName(QStringLiteral("apiGraphQLVariables"));
    variables_->setAccessibleName(Localizer::tr("GraphQL variables"));
    variables_->setLanguage(GitSyntaxHighlighter::Language::json);
    new ApiEditorPlaceholder(QStringLiteral("{ \"id\": \"1\" }"), variables_);
    connect(variables_, &ApiCodeEditor::textEdited, this, [this](const QString& text) {
        if (text == session_.request().graphQL.variables) {
            return;
        }
        // The text is stored without being checked, so half-typed JSON also goes into the request.
        // Checking happens in refresh() and only changes what is displayed.
        ApiRequest request = session_.request();
        request.graphQL.variables = text;
        session_.setRequest(request);
    });
    caption_ = new QLabel(Localizer::tr("Variables are sent as a JSON object."), this);
    caption_->setObjectName(QStringLiteral("apiGraphQLVariablesCaption"));
    caption_->setTextFormat(Qt::PlainText);
    caption_->setFont(tasksFont(11.5));
    caption_->setPalette(mutedPalette(caption_->palette()));
    problem_ = new ApiNotice(ApiNotice::Tone::error, this);
    problem_->setObjectName(QStringLiteral("apiGraphQLVariablesError"));
    column->addWidget(new ApiEditorFrame(variables_, ApiEditorFrame::Fill::editor, this), 1);
    column->addWidget(caption_);
    column->addWidget(problem_);
    connect(&session, &ApiRequestSession::requestChanged, this, &ApiGraphQLVariablesEditor::refresh);
    refresh();
}

// Checks the session's text, not the widget's, so variables that arrive with a newly set request
// are judged in the same way as typed ones.
void ApiGraphQLVariablesEditor::refresh() {
    const QString& text = session_.request().graphQL.variables;
    variables_->setText(text);
    const std::optional<QString> problem = graphQLVariablesError(text);
    // The hint and the error notice are never shown together: one of them is visible, depending on
    // whether there is a problem.
    caption_->setVisible(!problem);
    problem_->setVisible(problem.has_value());
    if (problem) {
        // The second argument is empty when the JSON is valid but not an object, so the notice
        // then has only its main message.
        problem_->setMessage(Localizer::tr("GraphQL variables must be a JSON object."), *problem);
    }
}

ApiGraphQLSchemaView::ApiGraphQLSchemaView(ApiRequestSession& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("apiGraphQLSchemaView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(10);
    fetch_ = new TasksButton(Localizer::tr("Fetch Schema"), {}, this);
    fetch_->setObjectName(QStringLiteral("apiFetchSchema"));
    connect(fetch_, &QPushButton::clicked, this, [this] { session_.fetchSchema(); });
    typeCount_ = new QLabel(this);
    typeCount_->setObjectName(QStringLiteral("apiSchemaTypeCount"));
    typeCount_->setTextFormat(Qt::PlainText);
    typeCount_->setFont(tasksFont(11.5));
    typeCount_->setPalette(mutedPalette(typeCount_->palette()));
    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("apiSchemaFilter"));
    filter_->setPlaceholderText(Localizer::tr("Filter fields"));
    filter_->setAccessibleName(Localizer::tr("Filter fields"));
    filter_->setClearButtonEnabled(true);
    filter_->setMaximumWidth(200);
    // Filtering works on the schema already held by the session, so typing here does not fetch
    // again.
    connect(filter_, &QLineEdit::textChanged, this, &ApiGraphQLSchemaView::fillSections);
    toolbar->addWidget(fetch_);
    toolbar->addWidget(typeCount_);
    toolbar->addStretch(1);
    toolbar->addWidget(filter_, 1);
    column->addLayout(toolbar);

    failure_ = new ApiNotice(ApiNotice::Tone::error, this);
    failure_->setObjectName(QStringLiteral("apiSchemaFailure"));
    column->addWidget(failure_);

    content_ = new QStackedWidget(this);
    prompt_ = new QLabel(
        Localizer::tr("Fetch the schema with an introspection query to browse its queries and mutations."), content_);
    prompt_->setObjectName(QStringLiteral("apiSchemaPrompt"));
    prompt_->setTextFormat(Qt::PlainText);
    prompt_->setFont(tasksFont(13));
    prompt_->setAlignment(Qt::AlignCenter);
    prompt_->setWordWrap(true);
    prompt_->setPalette(mutedPalette(prompt_->palette()));
    scroll_ = new QScrollArea(content_);
    scroll_->setObjectName(QStringLiteral("apiSchemaList"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // Lets the list follow the width of the viewport, so long signatures wrap to fit.
    scroll_->setWidgetResizable(true);
    // A blank page for a failed fetch without a schema: the failure notice above then stands
    // alone, without the prompt below it.
    nothing_ = new QWidget(content_);
    content_->addWidget(prompt_);
    content_->addWidget(scroll_);
    content_->addWidget(nothing_);
    column->addWidget(content_, 1);

    connect(&session, &ApiRequestSession::schemaChanged, this, &ApiGraphQLSchemaView::refresh);
    refresh();
}

// Derives the display from the session alone and keeps no state of its own. The button is disabled
// during a fetch, so a second one cannot be started from here until the first ends.
void ApiGraphQLSchemaView::refresh() {
    const bool fetching = session_.isFetchingSchema();
    fetch_->setText(fetching ? Localizer::tr("Fetching…") : Localizer::tr("Fetch Schema"));
    fetch_->setEnabled(!fetching);
    const std::optional<ApiGraphQL::Schema>& schema = session_.schema();
    typeCount_->setVisible(schema.has_value());
    filter_->setVisible(schema.has_value());
    if (schema) {
        typeCount_->setText(Localizer::tr("%@ types", QString::number(schema->typeCount)));
    }
    const std::optional<ApiFailure>& failure = session_.schemaFailure();
    failure_->setVisible(failure.has_value());
    if (failure) {
        failure_->setMessage(failure->message, failure->shownDetail().value_or(QString()));
    }
    // A schema takes priority over a failure: if the session holds both, the list stays visible
    // below the notice. With only a failure the blank page is shown, and with neither the prompt,
    // including during a first fetch.
    content_->setCurrentWidget(schema ? static_cast<QWidget*>(scroll_) : failure ? nothing_ : prompt_);
    fillSections();
}

// Rebuilds the whole list, both when the schema changes and when the filter does. Without a schema
// it returns early and leaves any old rows in the scroll area, which refresh() has already hidden
// by switching pages.
void ApiGraphQLSchemaView::fillSections() {
    const std::optional<ApiGraphQL::Schema>& schema = session_.schema();
    if (!schema) {
        return;
    }
    // Read before the old list is replaced, because setWidget() below deletes that list and the
    // position would be lost.
    const int scrolled = scroll_->verticalScrollBar() != nullptr ? scroll_->verticalScrollBar()->value() : 0;
    auto* sections = new QWidget;
    sections->setObjectName(QStringLiteral("apiSchemaSections"));
    auto* column = new QVBoxLayout(sections);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(4);
    const QString filter = filter_->text();
    // The entries point into the session's schema and are used only within this call. The titles
    // are just marked for translation here; Localizer::tr() translates them when the heading is
    // made.
    const std::pair<const char*, const std::vector<ApiGraphQL::Field>*> lists[] = {
        {QT_TRANSLATE_NOOP("Localizable", "Queries"), &schema->queries},
        {QT_TRANSLATE_NOOP("Localizable", "Mutations"), &schema->mutations},
        {QT_TRANSLATE_NOOP("Localizable", "Subscriptions"), &schema->subscriptions},
    };
    for (const auto& [title, fields] : lists) {
        std::vector<const ApiGraphQL::Field*> kept;
        for (const ApiGraphQL::Field& field : *fields) {
            // The name is part of the signature, so it is not searched separately.
            if (filter.isEmpty() || field.signature.contains(filter, Qt::CaseInsensitive)) {
                kept.push_back(&field);
            }
        }
        // A section with no matching fields is left out along with its heading, so a filter that
        // matches nothing gives an empty list.
        if (kept.empty()) {
            continue;
        }
        auto* heading = new QLabel(Localizer::tr(title), sections);
        heading->setObjectName(QStringLiteral("apiSchemaSection"));
        heading->setTextFormat(Qt::PlainText);
        heading->setFont(tasksFont(12, QFont::DemiBold));
        heading->setPalette(mutedPalette(heading->palette()));
        column->addSpacing(8);
        column->addWidget(heading);
        for (const ApiGraphQL::Field* field : kept) {
            column->addWidget(new ApiSchemaFieldRow(*field, sections));
        }
    }
    // The list is stretched to fill a taller viewport; this takes up the spare height so that a
    // few rows stay at the top.
    column->addStretch(1);
    // The scroll area takes ownership of the new widget and deletes the previous one with its
    // rows. sections_ must be updated right after, or it would point to the deleted widget.
    scroll_->setWidget(sections);
    sections_ = sections;
    // Puts the reader back where they were. The scroll bar limits the value to its range, so a
    // saved 400 becomes 120 if the shorter list scrolls only that far.
    scroll_->verticalScrollBar()->setValue(scrolled);
}

}  // namespace brimvale
