#pragma once

#include <QWidget>

class QComboBox;
class QStackedWidget;
class QTabBar;

namespace brimvale {

class ApiCodeEditor;
class ApiKeyValueTable;
class ApiRequestSession;

// The editors of an HTTP or GraphQL tab: query parameters (kept in step with the address),
// headers and the body. Every edit goes through the session's request setter.
class ApiRequestEditor : public QWidget {
    Q_OBJECT

public:
    explicit ApiRequestEditor(ApiRequestSession& session, QWidget* parent = nullptr);

private:
    void refresh();

    ApiRequestSession& session_;
    QTabBar* panes_;
    QStackedWidget* pages_;
    ApiKeyValueTable* params_;
    ApiKeyValueTable* headers_;
    QComboBox* bodyMode_;
    ApiCodeEditor* body_;
};

}  // namespace brimvale
