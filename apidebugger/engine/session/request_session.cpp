/*
 * Runs one request of the API debugger, whatever its protocol, and holds what the panes show of
 * it. Edits go through setRequest, which announces them; send and cancel branch on the request's
 * kind. HTTP and GraphQL sends run as coroutines that publish results only while their generation
 * is the current one, whereas a schema fetch relies on its cancellation token. WebSocket and gRPC
 * work is handed to two helper objects, whose events and results come back as history entries.
 * Errors end up as an ApiFailure, kept separately for the request, the message composer and the
 * schema.
 */
#include "apidebugger/engine/session/request_session.h"

#include "apidebugger/engine/http/status_text.h"
#include "apidebugger/engine/model/api_text.h"
#include "apidebugger/engine/prepare/query_text.h"
#include "apidebugger/engine/prepare/request_headers.h"
#include "apidebugger/engine/session/background_work.h"
#include "core/launch.h"

#include <QDateTime>
#include <QPointer>

#include <qcoro/qcorofuture.h>

namespace brimvale {

namespace {

// Carries both results of the background job through one future, so that they are stored together.
struct FormattedResult {
    ApiFormattedBody formatted;
    std::vector<ApiGraphQL::ResponseError> errors;
};

}  // namespace

// The first pane of a list is the one selected when a session starts or its kind changes. Both
// callers use front() unchecked, so the list of each kind must not be empty.
std::vector<ApiEditorPane> editorPanesFor(ApiProtocolKind kind) {
    using P = ApiEditorPane;
    switch (kind) {
    case ApiProtocolKind::http:
        return {P::params, P::headers, P::body, P::auth, P::options};
    case ApiProtocolKind::graphQL:
        return {P::query, P::variables, P::headers, P::auth, P::options, P::schema};
    case ApiProtocolKind::grpc:
        return {P::message, P::metadata, P::definition, P::options};
    case ApiProtocolKind::webSocket:
        return {P::message, P::headers, P::auth, P::options};
    }
    return {};
}

QString apiBodyPresentationTitle(ApiBodyPresentation presentation) {
    switch (presentation) {
    case ApiBodyPresentation::pretty:
        return QStringLiteral("Pretty");
    case ApiBodyPresentation::raw:
        return QStringLiteral("Raw");
    case ApiBodyPresentation::preview:
        return QStringLiteral("Preview");
    }
    return {};
}

ApiRequestSession::ApiRequestSession(ApiRequest request, ApiSessionConfiguration configuration,
                                     ApiGrpcurlLocator locator, QObject* parent)
    : QObject(parent),
      request_(std::move(request)),
      webSocket_(new ApiWebSocketConnection(this)),
      grpc_(new ApiGrpcSession(std::move(locator), this)),
      editorPane_(editorPanesFor(request_.kind).front()),
      configuration_(std::move(configuration)) {
    // The initializer of editorPane_ reads the member request_, because the parameter has been
    // moved from; request_ must therefore be declared before editorPane_.
    connect(webSocket_, &ApiWebSocketConnection::entriesChanged, this, &ApiRequestSession::noteWebSocketEntries);
    // A burst of edits refreshes the list once, 300 ms after the last edit.
    unresolvedRefresh_.setSingleShot(true);
    unresolvedRefresh_.setInterval(300);
    connect(&unresolvedRefresh_, &QTimer::timeout, this, &ApiRequestSession::refreshUnresolvedVariables);
    // Called directly, so that the list is right from the start and does not wait for the timer.
    refreshUnresolvedVariables();
}

ApiRequestSession::~ApiRequestSession() {
    // A coroutine still waiting finds its QPointer null once the session is gone and returns
    // without touching it.
    cancelAll();
}

void ApiRequestSession::setRequest(const ApiRequest& request) {
    // Compared before the assignment, after which the two would be equal. requestChanged goes out
    // even for an equal request; the timer and onChange need a real change.
    const bool changed = !(request == request_);
    request_ = request;
    Q_EMIT requestChanged();
    if (changed) {
        // Starting a running timer restarts its interval, which is what joins a burst of edits
        // into one refresh.
        unresolvedRefresh_.start();
        if (onChange) {
            onChange(request_);
        }
    }
}

void ApiRequestSession::setURL(const QString& url) {
    // The edit is made on a copy, because setRequest detects a change by comparing with request_.
    ApiRequest copy = request_;
    copy.url = url;
    // For these two kinds the parameter rows follow the query of the address; for the others they
    // stay as they were.
    if (copy.kind == ApiProtocolKind::http || copy.kind == ApiProtocolKind::graphQL) {
        copy.params = paramsFromURL(copy.params, url);
    }
    setRequest(copy);
}

void ApiRequestSession::setKind(ApiProtocolKind kind) {
    if (kind == request_.kind) {
        return;
    }
    // Work of the old kind is ended before the kind changes, since cancel() chooses what to stop
    // by the current kind and could not reach it afterwards.
    cancelAll();
    setFailure(std::nullopt);
    ApiRequest copy = request_;
    copy.kind = kind;
    setRequest(copy);
    // The old pane may not exist for the new kind: schema, for example, is offered for GraphQL
    // alone.
    editorPane_ = editorPanesFor(kind).front();
    responsePane_ = kind == ApiProtocolKind::grpc ? ApiResponsePane::messages : ApiResponsePane::body;
    Q_EMIT panesChanged();
}

void ApiRequestSession::setEditorPane(ApiEditorPane pane) {
    editorPane_ = pane;
    Q_EMIT panesChanged();
}

void ApiRequestSession::setResponsePane(ApiResponsePane pane) {
    responsePane_ = pane;
    Q_EMIT panesChanged();
}

void ApiRequestSession::setBodyPresentation(ApiBodyPresentation presentation) {
    bodyPresentation_ = presentation;
    Q_EMIT panesChanged();
}

void ApiRequestSession::setFailure(std::optional<ApiFailure> failure) {
    failure_ = std::move(failure);
    Q_EMIT failureChanged();
}

void ApiRequestSession::refreshUnresolvedVariables() {
    const QStringList names = unresolvedVariableNames(request_, resolver());
    // The signal is held back when the names are the same, so typing that leaves the placeholders
    // alone causes no update.
    if (names != unresolvedVariables_) {
        unresolvedVariables_ = names;
        Q_EMIT unresolvedVariablesChanged();
    }
}

QStringList ApiRequestSession::credentialHeaderNames(const ApiRequest& request,
                                                     const ApiVariableResolver& variables) const {
    // The header's name comes from the auth settings, and without such a header the list is empty.
    if (const auto header = authorizationHeader(request.auth, variables)) {
        return {header->name};
    }
    return {};
}

ApiHistoryEntry ApiRequestSession::report(const ApiRequest& sent, std::optional<int> status,
                                          const QString& summary, bool succeeded,
                                          std::optional<double> duration, std::optional<qint64> bytes) {
    // Takes the request as it was sent, since request_ may have been edited by the time the result
    // arrives. The entry is also returned, so that a WebSocket connection can amend it later.
    const ApiHistoryEntry entry =
        makeHistoryEntry(sent, status, summary, succeeded, duration, bytes, QDateTime::currentDateTimeUtc());
    if (onHistory) {
        onHistory(entry);
    }
    return entry;
}

void ApiRequestSession::send() {
    switch (request_.kind) {
    case ApiProtocolKind::http:
    case ApiProtocolKind::graphQL:
        sendHTTP();
        return;
    case ApiProtocolKind::webSocket:
        // For a WebSocket, sending is a toggle: in any state but disconnected, which includes one
        // still connecting, it ends the connection.
        if (webSocket_->state() != ApiWebSocketConnection::State::disconnected) {
            webSocket_->disconnectSocket(true);
        } else {
            connectWebSocket();
        }
        return;
    case ApiProtocolKind::grpc:
        invokeGrpc();
        return;
    }
}

void ApiRequestSession::invokeGrpc() {
    setFailure(std::nullopt);
    // One resolver serves the command, the method and the message, so all three see the same
    // variable values.
    const ApiVariableResolver variables = resolver();
    const ApiGrpcurlCommand command = ApiGrpcurlCommand::make(request_, variables);
    if (command.target.isEmpty()) {
        setFailure(ApiFailure{
            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Enter a target as host:port.")), std::nullopt});
        return;
    }
    // Trimmed after the variables are filled in, so a placeholder whose value is only blanks
    // counts as no method.
    const QString method = apiTrimBlanks(resolveVariables(request_.grpc.method, variables));
    if (method.isEmpty()) {
        setFailure(ApiFailure{QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Choose or enter a method.")),
                              std::nullopt});
        return;
    }
    const QString message = resolveVariables(request_.grpc.message, variables);
    // The result may arrive after the session is gone or the request edited, hence the guarded
    // pointer and the copy.
    const QPointer<ApiRequestSession> self(this);
    const ApiRequest sent = request_;
    grpc_->invoke(method, message, command, [self, sent](const ApiGrpcResult& result) {
        if (!self || result.cancelled) {
            return;
        }
        // A result with a status is named by its code and succeeds only for code 0. Without a
        // status the call is recorded as "Failed", and a cancelled call leaves no history.
        if (result.status) {
            self->report(sent, std::nullopt, QStringLiteral("gRPC ") + result.status->codeName(),
                         result.status->code == 0, result.duration, std::nullopt);
        } else {
            self->report(sent, std::nullopt, QStringLiteral("Failed"), false, result.duration, std::nullopt);
        }
    });
}

void ApiRequestSession::loadGrpcServices() {
    const ApiGrpcurlCommand command = ApiGrpcurlCommand::make(request_, resolver());
    // Only reflection needs a target here; proto files are read without one. Each check returns
    // before loadServices is reached.
    if (command.source == ApiGrpcSource::reflection && command.target.isEmpty()) {
        setFailure(ApiFailure{
            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Enter a target as host:port.")), std::nullopt});
        return;
    }
    if (command.source == ApiGrpcSource::protoFiles && request_.grpc.protoFiles.isEmpty()) {
        setFailure(ApiFailure{
            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Add at least one .proto file.")), std::nullopt});
        return;
    }
    setFailure(std::nullopt);
    grpc_->loadServices(command);
}

void ApiRequestSession::connectWebSocket() {
    setFailure(std::nullopt);
    ApiPreparedRequest prepared;
    try {
        prepared = makeURLRequest(request_, resolver(), makeMultipartBoundary());
    } catch (...) {
        setFailure(ApiFailure::from(std::current_exception()));
        return;
    }
    // Set before connectTo, so that an event raised during that call already finds its request.
    // The entry of the previous connection is dropped, so that later events cannot amend it.
    pendingWebSocketHistory_ = request_;
    connectedHistory_.reset();
    webSocket_->connectTo(prepared, request_.options.allowInsecureTLS,
                          credentialHeaderNames(request_, resolver()), request_.options.followRedirects);
}

void ApiRequestSession::noteWebSocketEntries() {
    if ((!pendingWebSocketHistory_ && !connectedHistory_) || webSocket_->entries().empty()) {
        return;
    }
    // Only the newest entry is looked at, and entries without an event are passed over. An attempt
    // moves from pendingWebSocketHistory_ to connectedHistory_ once it connects.
    const auto& event = webSocket_->entries().back().event;
    if (!event) {
        return;
    }
    using Kind = ApiWebSocketConnection::Event::Kind;
    if (connectedHistory_) {
        // A connection this side had to end (the server broke the protocol) or that broke off
        // did not go well, though it connected: its entry says so. A close by either side, as
        // the protocol has it, leaves "Connected".
        if (event->kind == Kind::failed) {
            // A copy of the stored entry goes straight to onHistory, as report would build a new
            // entry with a new time.
            ApiHistoryEntry failed = *connectedHistory_;
            failed.summary = QStringLiteral("Connection failed");
            failed.succeeded = false;
            if (onHistory) {
                onHistory(failed);
            }
        }
        // These events end the connection, so nothing after them may change its history entry.
        if (event->kind == Kind::failed || event->kind == Kind::closed || event->kind == Kind::disconnected) {
            connectedHistory_.reset();
        }
        return;
    }
    if (event->kind == Kind::connected || event->kind == Kind::closed || event->kind == Kind::failed) {
        const ApiRequest sent = *pendingWebSocketHistory_;
        // Copied and cleared before reporting, so that an attempt is reported once even if
        // onHistory leads back here. A close or failure before connecting counts as "Connection
        // failed".
        pendingWebSocketHistory_.reset();
        const bool connected = event->kind == Kind::connected;
        const ApiHistoryEntry entry = report(
            sent, std::nullopt, connected ? QStringLiteral("Connected") : QStringLiteral("Connection failed"),
            connected, std::nullopt, std::nullopt);
        if (connected) {
            connectedHistory_ = entry;
        }
    }
}

void ApiRequestSession::sendWebSocketMessage() {
    // The composer has its own failure, so a message that cannot be built leaves the connection's
    // failure alone; both are announced by failureChanged.
    composerFailure_.reset();
    Q_EMIT failureChanged();
    const QString text = resolveVariables(request_.webSocket.message, resolver());
    ApiWebSocketMessage message;
    try {
        message = webSocketMessage(text, request_.webSocket.messageFormat);
    } catch (...) {
        composerFailure_ = ApiFailure::from(std::current_exception());
        Q_EMIT failureChanged();
        return;
    }
    webSocket_->send(message);
}

void ApiRequestSession::sendHTTP() {
    if (sendCancel_) {
        sendCancel_->cancel();
        sendCancel_.reset();
    }
    // From here on the copy is used, so that edits made during the transfer affect neither the
    // send nor its history entry.
    const ApiRequest sent = request_;
    failure_.reset();
    response_.reset();
    formatted_.reset();
    previewImage_.reset();
    graphQLErrors_.clear();
    Q_EMIT failureChanged();
    Q_EMIT responseChanged();
    const ApiVariableResolver variables = resolver();
    ApiPreparedRequest prepared;
    try {
        prepared = makeURLRequest(sent, variables, makeMultipartBoundary());
    } catch (...) {
        // A send cancelled above must not stay "sending" with nothing left to end it.
        generation_ = QUuid::createUuid();
        if (isSending_) {
            isSending_ = false;
            Q_EMIT sendingChanged();
        }
        setFailure(ApiFailure::from(std::current_exception()));
        return;
    }
    // The new generation marks results of an earlier run as stale; it must be set before the run
    // that is given it starts.
    generation_ = QUuid::createUuid();
    isSending_ = true;
    Q_EMIT sendingChanged();
    CancellationSource source;
    sendCancel_ = source;
    // Errors of the transfer are caught inside runSend and shown as a failure, so the handler here
    // has nothing to do.
    launch(runSend(sent, std::move(prepared), generation_, source.token()), [](std::exception_ptr) {});
}

// The parameters are taken by value because the coroutine goes on after its caller has returned,
// when references would dangle.
QCoro::Task<> ApiRequestSession::runSend(ApiRequest sent, ApiPreparedRequest prepared, QUuid generation,
                                         CancellationToken cancel) {
    const QPointer<ApiRequestSession> self(this);
    ApiHTTPExecutor executor(sent.options, configuration_, credentialHeaderNames(sent, resolver()));
    // No co_return inside a handler: GCC 12 then destroys the coroutine's locals twice.
    std::optional<ApiHTTPResponse> received;
    std::exception_ptr error;
    bool cancelled = false;
    try {
        received.emplace(co_await executor.run(std::move(prepared), cancel));
    } catch (const CancellationError&) {
        cancelled = true;
    } catch (...) {
        error = std::current_exception();
    }
    // self is tested first, since generation_ is a member of a session that may be gone. A stale
    // or cancelled run leaves isSending_ alone: it was already cleared or belongs to a newer send.
    if (cancelled || !self || generation_ != generation) {
        co_return;
    }
    if (error) {
        isSending_ = false;
        Q_EMIT sendingChanged();
        setFailure(ApiFailure::from(error));
        report(sent, std::nullopt, QStringLiteral("Failed"), false, std::nullopt, std::nullopt);
        co_return;
    }
    const ApiHTTPResponse response = std::move(*received);
    if (!self || generation_ != generation) {
        co_return;
    }
    // The response is published before it is formatted, so a large body does not delay the status.
    // From here on cancel() does nothing, because isSending_ is false.
    response_ = response;
    isSending_ = false;
    Q_EMIT sendingChanged();
    Q_EMIT responseChanged();

    const bool graphQL = sent.kind == ApiProtocolKind::graphQL;
    const QByteArray body = response.body;
    const std::optional<QString> contentType = response.contentType();
    // The future is named before it is awaited: GCC 12 destroys a lambda built inside a co_await
    // expression twice, and with it the body it holds.
    QFuture<FormattedResult> formatting = apiInBackground([body, contentType, graphQL] {
        return FormattedResult{formatBody(body, contentType),
                               graphQL ? ApiGraphQL::parseResponseErrors(body)
                                       : std::vector<ApiGraphQL::ResponseError>{}};
    });
    const FormattedResult result = co_await formatting;
    // Checked again after the wait, as a newer send may have cleared these fields in the meantime.
    if (!self || generation_ != generation) {
        co_return;
    }
    formatted_ = result.formatted;
    graphQLErrors_ = result.errors;
    if (result.formatted.kind == ApiBodyKind::image) {
        QImage image;
        if (image.loadFromData(body)) {
            previewImage_ = image;
            // Only the pretty view gives way to the image; a choice of raw is kept.
            if (bodyPresentation_ == ApiBodyPresentation::pretty) {
                bodyPresentation_ = ApiBodyPresentation::preview;
                Q_EMIT panesChanged();
            }
        }
    } else if (bodyPresentation_ == ApiBodyPresentation::preview) {
        // After an image the next body may be text, which has no preview, so the view falls back
        // to pretty.
        bodyPresentation_ = ApiBodyPresentation::pretty;
        Q_EMIT panesChanged();
    }
    Q_EMIT responseChanged();
    const int status = response.statusCode;
    // A 302 counts as success and a 404 does not. A GraphQL answer with status 200 still fails if
    // it lists errors, as does a partial response.
    report(sent, status, QString::number(status) + u' ' + statusText(status),
           status <= 399 && graphQLErrors_.empty() && !response.isPartial, response.duration,
           response.body.size());
}

void ApiRequestSession::cancel() {
    switch (request_.kind) {
    case ApiProtocolKind::http:
    case ApiProtocolKind::graphQL:
        // Without a send under way there is nothing to cancel, and no "Request cancelled." is
        // shown.
        if (!isSending_) {
            return;
        }
        // Changed first, so that a run that completes despite the cancellation is still discarded.
        // A schema fetch is not affected by cancel().
        generation_ = QUuid::createUuid();
        if (sendCancel_) {
            sendCancel_->cancel();
            sendCancel_.reset();
        }
        isSending_ = false;
        Q_EMIT sendingChanged();
        setFailure(
            ApiFailure{QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Request cancelled.")), std::nullopt});
        return;
    case ApiProtocolKind::webSocket:
        webSocket_->disconnectSocket(true);
        return;
    case ApiProtocolKind::grpc:
        grpc_->cancel();
        return;
    }
}

void ApiRequestSession::cancelAll() {
    generation_ = QUuid::createUuid();
    // Pointers to the two members are used so that the reset clears the members themselves, not
    // copies.
    for (std::optional<CancellationSource>* source : {&sendCancel_, &schemaCancel_}) {
        if (*source) {
            (*source)->cancel();
            source->reset();
        }
    }
    if (isSending_) {
        isSending_ = false;
        Q_EMIT sendingChanged();
    }
    if (isFetchingSchema_) {
        // A cancelled fetch returns without clearing this flag, so it is cleared here.
        isFetchingSchema_ = false;
        Q_EMIT schemaChanged();
    }
    webSocket_->disconnectSocket(true);
    grpc_->cancel();
}

void ApiRequestSession::fetchSchema() {
    if (schemaCancel_) {
        schemaCancel_->cancel();
        schemaCancel_.reset();
    }
    // The introspection query replaces the user's in a copy; address, headers, auth and options
    // stay, and request_ is not changed.
    ApiRequest sent = request_;
    sent.graphQL.query = ApiGraphQL::introspectionQuery();
    sent.graphQL.variables.clear();
    sent.graphQL.operationName = QStringLiteral("IntrospectionQuery");
    schemaFailure_.reset();
    Q_EMIT schemaChanged();
    ApiPreparedRequest prepared;
    try {
        prepared = makeURLRequest(sent, resolver(), makeMultipartBoundary());
    } catch (...) {
        schemaFailure_ = ApiFailure::from(std::current_exception());
        Q_EMIT schemaChanged();
        return;
    }
    isFetchingSchema_ = true;
    Q_EMIT schemaChanged();
    CancellationSource source;
    schemaCancel_ = source;
    launch(runSchemaFetch(sent, std::move(prepared), source.token()), [](std::exception_ptr) {});
}

QCoro::Task<> ApiRequestSession::runSchemaFetch(ApiRequest sent, ApiPreparedRequest prepared, CancellationToken cancel) {
    // Staleness is judged by the token, not by generation_, so sending a request does not discard
    // a schema on its way.
    const QPointer<ApiRequestSession> self(this);
    ApiHTTPExecutor executor(sent.options, configuration_, credentialHeaderNames(sent, resolver()));
    std::optional<ApiGraphQL::Schema> schema;
    std::exception_ptr error;
    try {
        const ApiHTTPResponse response = co_await executor.run(std::move(prepared), cancel);
        const QByteArray body = response.body;
        QFuture<std::pair<std::optional<ApiGraphQL::Schema>, bool>> parsing =
            apiInBackground([body]() -> std::pair<std::optional<ApiGraphQL::Schema>, bool> {
                // apiInBackground does not pass exceptions on to its future, so a body that is no
                // schema is reported through the bool and turned back into an error after the
                // wait.
                try {
                    return {ApiGraphQL::parseSchema(body), true};
                } catch (const ApiGraphQL::SchemaError&) {
                    return {std::nullopt, false};
                }
            });
        const auto parsed = co_await parsing;
        if (parsed.second) {
            schema = parsed.first;
        } else {
            error = std::make_exception_ptr(ApiGraphQL::SchemaError());
        }
    } catch (const CancellationError&) {
    } catch (...) {
        error = std::current_exception();
    }
    // Neither a schema nor an error means that the transfer was cancelled. The flag is then left
    // to whoever cancelled it: cancelAll clears it, and a newer fetch has its own use for it.
    if (!self || cancel.isCancelled() || (!schema && !error)) {
        co_return;
    }
    if (schema) {
        schema_ = schema;
    } else {
        // schema_ is not touched on failure, so a schema loaded earlier remains.
        schemaFailure_ = ApiFailure::from(error);
    }
    isFetchingSchema_ = false;
    Q_EMIT schemaChanged();
}

}  // namespace brimvale
