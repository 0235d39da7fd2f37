#pragma once

#include "apidebugger/engine/websocket/websocket_connection.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace brimvale {

class ApiCodeEditor;
class ApiNotice;
class ApiRequestSession;
struct ApiFailure;
class TasksButton;

// A coloured dot and word for a WebSocket connection's state.
class ApiConnectionBadge : public QWidget {
    Q_OBJECT

public:
    explicit ApiConnectionBadge(QWidget* parent = nullptr);

    void setState(ApiWebSocketConnection::State state);
    QString text() const;

private:
    QLabel* dot_;
    QLabel* label_;
};

// The log of a tab's connection: state, subprotocol, message count and Clear, the tab's failure,
// then one row per entry, following new ones. Messages are shown as plain text.
class ApiWebSocketLog : public QWidget {
    Q_OBJECT

public:
    ApiWebSocketLog(ApiRequestSession& session, QWidget* parent = nullptr);

    // The lines of an event entry as the log shows them.
    static QStringList eventLines(const ApiWebSocketConnection::Event& event);
    // "bin · " for binary messages, then the size; empty for events.
    static QString sizeLabel(const ApiWebSocketConnection::Entry& entry);

private:
    void refresh();
    void syncRows();
    QWidget* row(const ApiWebSocketConnection::Entry& entry);

    ApiRequestSession& session_;
    ApiWebSocketConnection& connection_;
    ApiConnectionBadge* badge_;
    QLabel* protocol_;
    QLabel* count_;
    QPushButton* clear_;
    ApiNotice* failure_;
    QStackedWidget* body_;
    QScrollArea* scroll_;
    QVBoxLayout* rows_;
    std::vector<QUuid> shown_;
};

// The message editor of a WebSocket tab: format, Ping, Send (also Ctrl+Enter), the message, and
// the hint or the last composing failure.
class ApiWebSocketComposer : public QWidget {
    Q_OBJECT

public:
    ApiWebSocketComposer(ApiRequestSession& session, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    ApiRequestSession& session_;
    QComboBox* format_;
    QPushButton* ping_;
    TasksButton* send_;
    ApiCodeEditor* message_;
    QLabel* hint_;
    ApiNotice* failure_;
};

}  // namespace brimvale
