#pragma once

#include "apidebugger/engine/session/request_session.h"

#include <QWidget>

#include <vector>

class QStackedWidget;

namespace brimvale {

class ApiTabStrip;

class ApiKeyValueTable;

// The editors of an HTTP or GraphQL tab, one pane per tab of the strip: for HTTP the query
// parameters (kept in step with the address), headers, body, authorization and options; for
// GraphQL the query, variables, headers, authorization, options and schema. Every edit goes
// through the session's request setter. The panes are those of the kind the editor was made for.
class ApiRequestEditor : public QWidget {
    Q_OBJECT

public:
    explicit ApiRequestEditor(ApiRequestSession& session, QWidget* parent = nullptr);

    // The pane shown: the session's when the kind has it, else the first.
    ApiEditorPane activePane() const;

private:
    void refresh();
    QWidget* makePane(ApiEditorPane pane);

    ApiRequestSession& session_;
    std::vector<ApiEditorPane> panes_;
    ApiTabStrip* tabs_;
    QStackedWidget* pages_;
    ApiKeyValueTable* params_ = nullptr;
    ApiKeyValueTable* headers_ = nullptr;
};

}  // namespace brimvale
