#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace brimvale {

class ApiCodeEditor;
class ApiNotice;
class ApiRequestSession;
class TasksButton;

// Why GraphQL variables cannot be sent: nullopt for empty or white-space text and for a JSON
// object; the parser's description for text that is not JSON; an empty text for JSON that is not
// an object.
std::optional<QString> graphQLVariablesError(const QString& text);

// The Query pane of a GraphQL request: the operation name and the query text.
class ApiGraphQLQueryEditor : public QWidget {
    Q_OBJECT

public:
    explicit ApiGraphQLQueryEditor(ApiRequestSession& session, QWidget* parent = nullptr);

private:
    void refresh();

    ApiRequestSession& session_;
    QLineEdit* operation_;
    ApiCodeEditor* query_;
};

// The Variables pane: the variables as JSON text, checked on every change.
class ApiGraphQLVariablesEditor : public QWidget {
    Q_OBJECT

public:
    explicit ApiGraphQLVariablesEditor(ApiRequestSession& session, QWidget* parent = nullptr);

private:
    void refresh();

    ApiRequestSession& session_;
    ApiCodeEditor* variables_;
    QLabel* caption_;
    ApiNotice* problem_;
};

// The Schema pane: fetches the schema with an introspection query and lists its queries,
// mutations and subscriptions under a filter that lives as long as the pane.
class ApiGraphQLSchemaView : public QWidget {
    Q_OBJECT

public:
    explicit ApiGraphQLSchemaView(ApiRequestSession& session, QWidget* parent = nullptr);

private:
    void refresh();
    void fillSections();

    ApiRequestSession& session_;
    TasksButton* fetch_;
    QLabel* typeCount_;
    QLineEdit* filter_;
    ApiNotice* failure_;
    QStackedWidget* content_;
    QLabel* prompt_;
    QScrollArea* scroll_;
    QWidget* sections_ = nullptr;
    QWidget* nothing_;
};

}  // namespace brimvale
