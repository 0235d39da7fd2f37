#pragma once

#include "apidebugger/engine/grpc/grpc_session.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace brimvale {

class ApiTabStrip;

class ApiGrpcurlMissing;
class ApiNotice;
class ApiRequestSession;
class ApiStatusPill;

// The pill's text: the code and its name ("5 NotFound", "17 Code 17").
QString apiGrpcStatusPillText(int code);
// The detail of the failed-call notice: "NotFound (5)", then ": message" and a line with the
// details when there are any.
QString apiGrpcStatusDetail(const ApiGrpcStatus& status);
// grpcurl's log entries and the failure, a blank line between each.
QString apiGrpcLogText(const ApiGrpcResult& result);
// The part of a message a card shows: at most 20,000 UTF-16 units, never half a character.
QString apiGrpcShownMessage(const QString& text);
// What grpcurl said of a failure, in the app language of the moment when it is our sentence for a
// run that printed nothing; its own words as they came.
QString apiGrpcShownFailure(const QString& text);

// The response of a gRPC tab: status, time and the Messages, Headers, Trailers and Log panes,
// with cards streaming in while a call runs and Cancel. What the server or tool wrote is shown
// as plain text.
class ApiGrpcResponseView : public QWidget {
    Q_OBJECT

public:
    static constexpr qsizetype kShownMessageLength = 20000;

    explicit ApiGrpcResponseView(ApiRequestSession& session, QWidget* parent = nullptr);

private:
    void refresh();
    void syncCards(const ApiGrpcResult& result);
    QWidget* card(const ApiGrpcResult::Message& message, int position);
    static void fillHeaders(QStackedWidget* list, const ApiHeaderList& headers);

    ApiRequestSession& session_;
    ApiGrpcSession& grpc_;
    QLabel* title_;
    ApiStatusPill* status_;
    QProgressBar* running_;
    QLabel* cancelled_;
    QWidget* time_;
    QLabel* duration_;
    ApiTabStrip* panes_;
    QStackedWidget* content_;
    ApiGrpcurlMissing* missing_;
    ApiNotice* failure_;
    QWidget* idle_;
    QStackedWidget* panePages_;
    QScrollArea* messages_;
    ApiNotice* callFailure_;
    QVBoxLayout* cards_;
    QWidget* trailing_;
    QProgressBar* trailingSpinner_;
    QLabel* trailingText_;
    QPushButton* cancel_;
    QLabel* noMessages_;
    QStackedWidget* headers_;
    QStackedWidget* trailers_;
    QPlainTextEdit* log_;
    std::vector<QUuid> shownCards_;
};

}  // namespace brimvale
