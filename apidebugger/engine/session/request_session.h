#pragma once

#include "apidebugger/engine/grpc/grpc_session.h"
#include "apidebugger/engine/http/graphql_schema.h"
#include "apidebugger/engine/http/http_executor.h"
#include "apidebugger/engine/http/response_presentation.h"
#include "apidebugger/engine/model/api_history.h"
#include "apidebugger/engine/model/api_request.h"
#include "apidebugger/engine/prepare/variable_resolver.h"
#include "apidebugger/engine/session/api_failure.h"
#include "apidebugger/engine/websocket/websocket_connection.h"
#include "core/cancellation_token.h"

#include <QImage>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace brimvale {

enum class ApiEditorPane { params, headers, body, auth, options, query, variables, schema, message, metadata, definition };
enum class ApiResponsePane { body, headers, timing, redirects, request, messages, trailers, log };
enum class ApiBodyPresentation { pretty, raw, preview };

std::vector<ApiEditorPane> editorPanesFor(ApiProtocolKind kind);
QString apiBodyPresentationTitle(ApiBodyPresentation presentation);

// The state behind one open request tab: the request, the running send, its response and
// formatted body, failures, the GraphQL schema, the unresolved variable names and the selected
// panes. Sends HTTP and GraphQL requests; results of a cancelled or superseded send never
// appear. Lives on the main thread; the workspace calls cancelAll() before it drops a session.
class ApiRequestSession : public QObject {
    Q_OBJECT

public:
    ApiRequestSession(ApiRequest request, ApiSessionConfiguration configuration, ApiGrpcurlLocator locator,
                      QObject* parent = nullptr);
    ~ApiRequestSession() override;

    // Installed by the workspace.
    std::function<ApiVariableResolver()> resolver = [] { return ApiVariableResolver{}; };
    std::function<void(const ApiRequest&)> onChange;
    // A new entry, or one made before (the same id) told again: a WebSocket connection that
    // failed after it had connected.
    std::function<void(const ApiHistoryEntry&)> onHistory;

    const QUuid& id() const { return id_; }
    const ApiRequest& request() const { return request_; }
    bool isSending() const { return isSending_; }
    const std::optional<ApiHTTPResponse>& response() const { return response_; }
    const std::optional<ApiFormattedBody>& formatted() const { return formatted_; }
    const std::vector<ApiGraphQL::ResponseError>& graphQLErrors() const { return graphQLErrors_; }
    const std::optional<QImage>& previewImage() const { return previewImage_; }
    const std::optional<ApiFailure>& failure() const { return failure_; }
    const std::optional<ApiFailure>& composerFailure() const { return composerFailure_; }
    ApiWebSocketConnection& webSocket() { return *webSocket_; }
    ApiGrpcSession& grpc() { return *grpc_; }
    const std::optional<ApiGraphQL::Schema>& schema() const { return schema_; }
    const std::optional<ApiFailure>& schemaFailure() const { return schemaFailure_; }
    bool isFetchingSchema() const { return isFetchingSchema_; }
    const QStringList& unresolvedVariables() const { return unresolvedVariables_; }
    ApiEditorPane editorPane() const { return editorPane_; }
    ApiResponsePane responsePane() const { return responsePane_; }
    ApiBodyPresentation bodyPresentation() const { return bodyPresentation_; }

    void setRequest(const ApiRequest& request);
    void setURL(const QString& url);
    void setKind(ApiProtocolKind kind);
    void setEditorPane(ApiEditorPane pane);
    void setResponsePane(ApiResponsePane pane);
    void setBodyPresentation(ApiBodyPresentation presentation);

    void send();
    void cancel();
    void cancelAll();
    void fetchSchema();
    void refreshUnresolvedVariables();
    // Encodes the composed WebSocket message and sends it on the open connection.
    void sendWebSocketMessage();
    // Checks the input and asks the gRPC session to list the services.
    void loadGrpcServices();

Q_SIGNALS:
    void requestChanged();
    void sendingChanged();
    void responseChanged();  // response, formatted body, GraphQL errors, preview
    void failureChanged();  // failure and composerFailure
    void schemaChanged();    // schema, its failure, isFetchingSchema
    void unresolvedVariablesChanged();
    void panesChanged();

private:
    void sendHTTP();
    void connectWebSocket();
    void invokeGrpc();
    void noteWebSocketEntries();
    QCoro::Task<> runSend(ApiRequest sent, ApiPreparedRequest prepared, QUuid generation, CancellationToken cancel);
    QCoro::Task<> runSchemaFetch(ApiRequest sent, ApiPreparedRequest prepared, CancellationToken cancel);
    QStringList credentialHeaderNames(const ApiRequest& request, const ApiVariableResolver& variables) const;
    void setFailure(std::optional<ApiFailure> failure);
    ApiHistoryEntry report(const ApiRequest& sent, std::optional<int> status, const QString& summary,
                           bool succeeded, std::optional<double> duration, std::optional<qint64> bytes);

    QUuid id_ = QUuid::createUuid();
    ApiRequest request_;
    bool isSending_ = false;
    std::optional<ApiHTTPResponse> response_;
    std::optional<ApiFormattedBody> formatted_;
    std::vector<ApiGraphQL::ResponseError> graphQLErrors_;
    std::optional<QImage> previewImage_;
    std::optional<ApiFailure> failure_;
    std::optional<ApiFailure> composerFailure_;
    ApiWebSocketConnection* webSocket_;
    ApiGrpcSession* grpc_;
    std::optional<ApiRequest> pendingWebSocketHistory_;
    // The "Connected" entry of the open connection, until it ends; a failure ends it as failed.
    std::optional<ApiHistoryEntry> connectedHistory_;
    std::optional<ApiGraphQL::Schema> schema_;
    std::optional<ApiFailure> schemaFailure_;
    bool isFetchingSchema_ = false;
    QStringList unresolvedVariables_;
    ApiEditorPane editorPane_;
    ApiResponsePane responsePane_ = ApiResponsePane::body;
    ApiBodyPresentation bodyPresentation_ = ApiBodyPresentation::pretty;
    ApiSessionConfiguration configuration_;
    std::optional<CancellationSource> sendCancel_;
    std::optional<CancellationSource> schemaCancel_;
    QUuid generation_ = QUuid::createUuid();
    QTimer unresolvedRefresh_;
};

}  // namespace brimvale
