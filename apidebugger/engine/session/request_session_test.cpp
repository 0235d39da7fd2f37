/*
 * Drives a whole request session against loopback servers or a fake HTTP client and checks what
 * its getters and callbacks show. The fixture collects each onHistory call in a list, and since a
 * send works in the background, most tests start one and wait for that list to grow before they
 * look at the session. Input that fails its checks is reported before send() returns, so those
 * cases are read straight away. The WebSocket tests also watch the state and log of the
 * connection, because a connection lives on after its first history entry.
 */
#include "apidebugger/engine/session/request_session.h"

#include "apidebugger/engine/testing/qt_print.h"
#include "apidebugger/engine/testing/scripted_websocket_server.h"
#include "platform/http/fake_http_client.h"
#include "testing/support/api_test_servers.h"
#include "testing/support/wait_until.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

// Each test keeps its session in a local variable, so the session is destroyed before the
// fixture's members, which its callbacks write to through this.
class ApiRequestSessionTest : public ::testing::Test {
protected:
    // Without a client argument the session talks to the loopback servers through
    // makeHttpClient(); a test that needs exact response bytes passes a fake instead. The
    // callbacks are installed after construction, so nothing the constructor does is counted.
    std::unique_ptr<ApiRequestSession> makeSession(ApiRequest request,
                                                   std::shared_ptr<HttpClient> client = makeHttpClient()) {
        auto session = std::make_unique<ApiRequestSession>(
            std::move(request), ApiSessionConfiguration{client},
            ApiGrpcurlLocator{{testing::ApiTestServers::grpcurlStandin()}});
        // Entries are appended and never matched by id, so an entry told again shows up as a
        // second element. The tests rely on this to see an update.
        session->onHistory = [this](const ApiHistoryEntry& entry) { history_.push_back(entry); };
        session->onChange = [this](const ApiRequest&) { ++changes_; };
        return session;
    }

    ApiRequest httpRequest(const QString& path) {
        ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
        request.url = servers_.url("http", path);
        return request;
    }

    // Declared first, so the servers outlive the recorded history and counter.
    testing::ApiTestServers servers_;
    std::vector<ApiHistoryEntry> history_;
    // Counts onChange calls, which shows whether an edit was treated as a change.
    int changes_ = 0;
};

// A 404 is still a response: it is published with its body like any other, and only the history
// entry marks the send as unsuccessful.
TEST_F(ApiRequestSessionTest, AResponseIsPublishedFormattedAndRecorded) {
    auto session = makeSession(httpRequest("/status/404"));
    // Shown as under way while it is; a loopback answer may come before send() returns.
    bool shownSending = false;
    // The flag is sticky: once isSending() was seen true inside the signal it stays true, even
    // though the send has ended by the time it is checked.
    QObject::connect(session.get(), &ApiRequestSession::sendingChanged,
                     [&] { shownSending = shownSending || session->isSending(); });
    session->send();
    // The history entry is the sign that the send is over; the response and the formatted body are
    // expected to be in place by then.
    ASSERT_TRUE(waitUntil([&] { return !history_.empty(); }));
    EXPECT_TRUE(shownSending);
    EXPECT_FALSE(session->isSending());
    ASSERT_TRUE(session->response());
    EXPECT_EQ(session->response()->statusCode, 404);
    ASSERT_TRUE(session->formatted());
    EXPECT_EQ(session->formatted()->raw, "status body");
    EXPECT_EQ(history_[0].summary, "404 Not Found");
    EXPECT_FALSE(history_[0].succeeded);
    EXPECT_EQ(history_[0].statusCode, 404);
    // "status body" is 6 + 1 + 4 = 11 bytes.
    EXPECT_EQ(history_[0].bytes, 11);
}

// The HTTP status alone does not decide success: the answer is 200 OK, but its body reports an
// error at the path "broken", so the entry counts as failed.
TEST_F(ApiRequestSessionTest, GraphQLErrorsMakeTheSendUnsuccessful) {
    ApiRequest request = ApiRequest::make(ApiProtocolKind::graphQL);
    request.url = servers_.url("http", "/graphql");
    request.graphQL.query = "{ tags broken }";
    auto session = makeSession(request);
    session->send();
    ASSERT_TRUE(waitUntil([&] { return !history_.empty(); }));
    ASSERT_EQ(session->graphQLErrors().size(), 1u);
    EXPECT_EQ(session->graphQLErrors()[0].path, "broken");
    EXPECT_EQ(history_[0].summary, "200 OK");
    EXPECT_FALSE(history_[0].succeeded);
    EXPECT_EQ(session->formatted()->kind, ApiBodyKind::json);
}

// One session goes through a failed preparation, a cancelled send and a replaced send before one
// succeeds. The single history entry at the end shows that none of the earlier ones was recorded.
TEST_F(ApiRequestSessionTest, PreparationFailuresAndCancelledSendsLeaveNoHistory) {
    ApiRequest broken = httpRequest("/echo");
    broken.url = "ftp://h";
    auto session = makeSession(broken);
    session->send();
    // No wait is needed, because a URL that cannot be prepared is refused inside send().
    ASSERT_TRUE(session->failure());
    EXPECT_EQ(session->failure()->message, "This URL scheme is not supported for this protocol.");
    EXPECT_EQ(session->failure()->shownDetail(), "Use http:// or https:// instead of ftp://.");
    EXPECT_FALSE(session->isSending());

    session->cancel();
    EXPECT_EQ(session->failure()->message, "This URL scheme is not supported for this protocol.")
        << "cancel without a send changes nothing";

    // A body of 200,000,000 bytes keeps the transfer running long enough for isSending() and
    // cancel() to be checked while it is under way.
    session->setURL(servers_.url("http", "/bytes/200000000"));
    session->send();
    EXPECT_TRUE(session->isSending());
    session->cancel();
    EXPECT_FALSE(session->isSending());
    // The cancel replaces the scheme failure left by the first send, and takes effect before
    // cancel() returns.
    EXPECT_EQ(*session->failure(), (ApiFailure{"Request cancelled.", std::nullopt}));
    // This send is left running on purpose, so that the next one, whose URL is refused, has
    // something to replace.
    session->send();
    EXPECT_TRUE(session->isSending());
    session->setURL("ftp://h");
    session->send();
    EXPECT_FALSE(session->isSending()) << "a failed preparation ends the send it replaced";
    EXPECT_EQ(session->failure()->message, "This URL scheme is not supported for this protocol.");
    session->setURL(servers_.url("http", "/echo/after"));
    session->send();
    ASSERT_TRUE(waitUntil([&] { return !history_.empty(); }));
    ASSERT_EQ(history_.size(), 1u) << "only the send that was not cancelled is recorded";
    // The URL tells which send was recorded: had a superseded one slipped through, its /bytes URL
    // would be here.
    EXPECT_TRUE(history_[0].request.url.endsWith("/echo/after"));
}

// Covers two things that follow from editing the request: the panes move when the protocol
// changes, and the list of unresolved names is refreshed with a delay.
TEST_F(ApiRequestSessionTest, KindSwitchesAndUnresolvedVariables) {
    auto session = makeSession(httpRequest("/echo"));
    EXPECT_EQ(session->editorPane(), ApiEditorPane::params);
    // Setting the kind the request already has is not a change, so onChange stays silent.
    session->setKind(ApiProtocolKind::http);
    EXPECT_EQ(changes_, 0);
    // The auth pane is chosen first so that the switch to gRPC has a selection to replace; the
    // session moves to the message pane and shows the messages on the response side.
    session->setEditorPane(ApiEditorPane::auth);
    session->setKind(ApiProtocolKind::grpc);
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(session->editorPane(), ApiEditorPane::message);
    EXPECT_EQ(session->responsePane(), ApiResponsePane::messages);
    session->setKind(ApiProtocolKind::webSocket);
    EXPECT_EQ(session->responsePane(), ApiResponsePane::body);

    session->setURL("{{host}}/{{path}}");
    // The resolver is installed after the URL was set and still counts, because the names are
    // looked up only when the delayed refresh runs. It knows host but not path, so path alone
    // remains.
    session->resolver = [] {
        ApiVariableResolver r;
        r.values.insert("host", "h");
        return r;
    };
    EXPECT_TRUE(session->unresolvedVariables().isEmpty()) << "the list follows after a pause";
    ASSERT_TRUE(waitUntil([&] { return !session->unresolvedVariables().isEmpty(); }));
    EXPECT_EQ(session->unresolvedVariables(), QStringList({"path"}));
}

// The first fetch fills the schema and the second, against an address that gives no introspection
// result, fails. The failure is shown beside the old schema and does not clear it.
TEST_F(ApiRequestSessionTest, SchemaFetchKeepsTheOldSchemaOnFailure) {
    ApiRequest request = ApiRequest::make(ApiProtocolKind::graphQL);
    request.url = servers_.url("http", "/graphql");
    auto session = makeSession(request);
    session->fetchSchema();
    // The flag is up as soon as fetchSchema() returns, so waiting for it to drop cannot end before
    // the fetch has begun.
    EXPECT_TRUE(session->isFetchingSchema());
    ASSERT_TRUE(waitUntil([&] { return !session->isFetchingSchema(); }));
    ASSERT_TRUE(session->schema());
    EXPECT_EQ(session->schema()->queries.size(), 3u);

    session->setURL(servers_.url("http", "/status/500"));
    session->fetchSchema();
    // Asking twice in a row must still settle: the flag has to drop and one failure has to remain.
    session->fetchSchema();
    ASSERT_TRUE(waitUntil([&] { return !session->isFetchingSchema(); }));
    EXPECT_EQ(*session->schemaFailure(), (ApiFailure{"The response is not a GraphQL introspection result.", std::nullopt}));
    EXPECT_TRUE(session->schema());
}

// The body view follows the content: an image selects the preview, and a later text body drops the
// image and goes back to pretty. Both sends use one session, since the switch back depends on what
// the first one left.
TEST_F(ApiRequestSessionTest, ImagesSwitchToPreviewAndOtherBodiesBack) {
    const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
    QByteArray next = png;
    // The handler reads next by reference at each request, so changing that variable later changes
    // the second answer, its content type included. The variable is declared before the session
    // and so outlives it.
    auto client = std::make_shared<FakeHttpClient>([&](const HttpTransferRequest&) {
        FakeHttpClient::Answer answer;
        answer.head.statusCode = 200;
        answer.head.headers = {{"Content-Type", next == png ? "image/png" : "text/plain"}};
        answer.chunks = {next};
        return answer;
    });
    auto session = makeSession(httpRequest("/img"), client);
    session->send();
    ASSERT_TRUE(waitUntil([&] { return history_.size() == 1; }));
    ASSERT_TRUE(session->previewImage());
    EXPECT_EQ(session->previewImage()->size(), QSize(1, 1));
    EXPECT_EQ(session->bodyPresentation(), ApiBodyPresentation::preview);
    next = "plain";
    session->send();
    ASSERT_TRUE(waitUntil([&] { return history_.size() == 2; }));
    EXPECT_FALSE(session->previewImage());
    EXPECT_EQ(session->bodyPresentation(), ApiBodyPresentation::pretty);
}

// Walks through the input checks in the order they apply, then through a call that succeeds, one
// the server answers with an error and one that is cancelled.
TEST_F(ApiRequestSessionTest, GrpcChecksItsInputAndRecordsEachCall) {
    auto session = makeSession(ApiRequest::make(ApiProtocolKind::grpc));
    session->send();
    EXPECT_EQ(session->failure()->message, "Enter a target as host:port.") << "even with no method either";
    ApiRequest request = session->request();
    request.url = "localhost:50051";
    // A method of nothing but white space counts as missing.
    request.grpc.method = " \t";
    session->setRequest(request);
    session->send();
    EXPECT_EQ(session->failure()->message, "Choose or enter a method.");
    request.grpc.source = ApiGrpcSource::protoFiles;
    // The target is emptied as well, which shows that listing services from .proto files asks for
    // the files and does not complain about the target.
    request.url = "";
    session->setRequest(request);
    session->loadGrpcServices();
    EXPECT_EQ(session->failure()->message, "Add at least one .proto file.");

    request.grpc.source = ApiGrpcSource::reflection;
    request.url = "localhost:50051";
    // Variables are filled in both in the method and in the message: with m = Do and who = ann the
    // call goes to pkg.A/Do and carries {"name":"ann"}.
    request.grpc.method = "pkg.A/{{m}}";
    request.grpc.message = R"({"name":"{{who}}"})";
    session->setRequest(request);
    session->resolver = [] {
        ApiVariableResolver r;
        r.values.insert("m", "Do");
        r.values.insert("who", "ann");
        return r;
    };
    session->send();
    // A send that passes the checks also clears the failure left by the previous attempts.
    EXPECT_FALSE(session->failure());
    ASSERT_TRUE(waitUntil([&] { return !history_.empty(); }));
    EXPECT_EQ(history_[0].summary, "gRPC OK");
    EXPECT_TRUE(history_[0].succeeded);
    EXPECT_EQ(session->grpc().result()->messages[0].text, R"({"name":"ann"})");

    request.grpc.method = "pkg.A/Missing";
    session->setRequest(request);
    session->send();
    ASSERT_TRUE(waitUntil([&] { return history_.size() == 2; }));
    EXPECT_EQ(history_[1].summary, "gRPC NotFound");
    EXPECT_FALSE(history_[1].succeeded);

    // This call is cancelled right after it starts. The test waits for the gRPC session to stop
    // running before it counts entries, because a late entry could otherwise be missed.
    request.grpc.method = "pkg.A/Hang";
    session->setRequest(request);
    session->send();
    session->cancel();
    ASSERT_TRUE(waitUntil([&] { return !session->grpc().isRunning(); }, std::chrono::seconds(30)));
    EXPECT_EQ(history_.size(), 2u) << "a cancelled call records nothing";
}

// Follows one connection from connect to disconnect and then a refused one. Each adds a single
// history entry, however many messages pass in between.
TEST_F(ApiRequestSessionTest, WebSocketConnectsRecordOneEntryEach) {
    ApiRequest request = ApiRequest::make(ApiProtocolKind::webSocket);
    request.url = QStringLiteral("ws://127.0.0.1:%1/echo").arg(servers_.port("websocket"));
    // This text cannot be encoded in the chosen format. Connecting does not look at the composed
    // message, so the connect succeeds and the failure appears only when the message is sent.
    request.webSocket.message = "0x0";
    request.webSocket.messageFormat = ApiMessageFormat::hex;
    auto session = makeSession(request);
    session->send();
    ASSERT_TRUE(waitUntil([&] { return !history_.empty(); }));
    EXPECT_EQ(history_[0].summary, "Connected");
    EXPECT_TRUE(history_[0].succeeded);

    session->sendWebSocketMessage();
    EXPECT_EQ(*session->composerFailure(),
              (ApiFailure{"The message is not valid for the selected format.", std::nullopt}));
    ApiRequest text = session->request();
    text.webSocket.message = "hello";
    text.webSocket.messageFormat = ApiMessageFormat::text;
    // Editing the request leaves the open connection alone, so the corrected message goes out on
    // it, and sending it clears the composer failure.
    session->setRequest(text);
    session->sendWebSocketMessage();
    EXPECT_FALSE(session->composerFailure());
    // The log holds "hello" twice, once as sent and once as the echo, so the direction must be
    // checked too.
    ASSERT_TRUE(waitUntil([&] { return session->webSocket().entries().back().text == "hello" &&
                                       session->webSocket().entries().back().direction ==
                                           ApiWebSocketConnection::Direction::received; }));

    session->send();
    EXPECT_EQ(session->webSocket().state(), ApiWebSocketConnection::State::disconnected)
        << "sending while connected disconnects";
    EXPECT_EQ(history_.size(), 1u) << "the close after connecting adds no entry";

    // The server refuses this handshake, so no "Connected" entry comes first and the failure is a
    // new entry of its own.
    ApiRequest refused = session->request();
    refused.url = QStringLiteral("ws://127.0.0.1:%1/forbidden").arg(servers_.port("websocket"));
    session->setRequest(refused);
    session->send();
    ASSERT_TRUE(waitUntil([&] { return history_.size() == 2; }));
    EXPECT_EQ(history_[1].summary, "Connection failed");
    EXPECT_FALSE(history_[1].succeeded);
}

// A connection that this side closed because the server broke the protocol did not go well,
// though it had connected: its one entry is told again as failed. A close leaves "Connected".
TEST_F(ApiRequestSessionTest, AConnectionEndedForAServersFaultTurnsItsEntryFailed) {
    // The script's bytes go out in one write, so the bad frame may arrive together with the
    // handshake answer. The connection still counts as connected first, which is why two calls of
    // onHistory are expected.
    testing::ScriptedWebSocketServer server([](const QByteArray& key) {
        // A masked frame from a server, which the protocol forbids.
        return testing::ScriptedWebSocketServer::accepted(key) +
               QByteArray("\x81\x82\x01\x02\x03\x04\x69\x6b", 8);
    });
    ApiRequest request = ApiRequest::make(ApiProtocolKind::webSocket);
    request.url = server.url();
    auto session = makeSession(request);
    session->send();
    ASSERT_TRUE(waitUntil([&] { return history_.size() == 2; }));
    EXPECT_EQ(history_[0].summary, "Connected");
    EXPECT_EQ(history_[1].id, history_[0].id) << "the same entry, told again";
    EXPECT_EQ(history_[1].summary, "Connection failed");
    EXPECT_FALSE(history_[1].succeeded);

    // This server closes properly right after accepting, so the third entry must stay as it was
    // first told.
    testing::ScriptedWebSocketServer closing([](const QByteArray& key) {
        return testing::ScriptedWebSocketServer::accepted(key) + QByteArray("\x88\x02\x03\xe8", 4);
    });
    request.url = closing.url();
    session->setRequest(request);
    session->send();
    // "Connected" is told before the close is handled, so the count alone could be met too early;
    // the state shows that the connection has ended.
    ASSERT_TRUE(waitUntil([&] {
        return session->webSocket().state() == ApiWebSocketConnection::State::disconnected &&
               history_.size() == 3;
    }));
    EXPECT_EQ(history_[2].summary, "Connected");
}

}  // namespace
}  // namespace brimvale
