#include "apidebugger/engine/grpc/grpc_session.h"

#include "apidebugger/engine/testing/qt_print.h"
#include "testing/support/wait_until.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

// The gRPC test server on a loopback port of its own, and the grpcurl stand-in that talks to it.
class ApiGrpcServerTest : public ::testing::Test {
protected:
    // Nothing can be called until the server has printed its port, so SetUp blocks on that line.
    // Errors the server prints go straight to the test's own error stream and never mix with it.
    void SetUp() override {
        server_.setProgram(QStringLiteral(BRIMVALE_GRPC_TEST_SERVER));
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start();
        ASSERT_TRUE(server_.waitForStarted(60000));
        QByteArray line;
        // Output may arrive in pieces, so the pieces are joined until a whole line is there;
        // parsing earlier could cut the port number short.
        while (!line.contains('\n')) {
            ASSERT_TRUE(server_.waitForReadyRead(60000)) << "the server never said its port";
            line += server_.readAll();
        }
        ASSERT_TRUE(line.startsWith("port "));
        // "port " is five characters, so "port 4321\n" gives "4321" once the newline is trimmed
        // off.
        command_.target = QStringLiteral("127.0.0.1:") + QString::fromLatin1(line.mid(5).trimmed());
    }
    void TearDown() override {
        // Closing the channel gives the server end of input. It then has 30 seconds to exit by
        // itself before it is killed, and the wait after the kill keeps the process from outliving
        // the test.
        server_.closeWriteChannel();
        if (!server_.waitForFinished(30000)) {
            server_.kill();
            server_.waitForFinished();
        }
    }

    // Turns a call into a blocking one and returns the finished result. The session ignores an
    // invoke while another runs and then never calls the completion, so the wait would time out
    // and an empty result come back. The check is an EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    ApiGrpcResult invoke(const QString& method, const QString& message) {
        std::optional<ApiGrpcResult> done;
        session_.invoke(method, message, command_, [&](const ApiGrpcResult& result) { done = result; });
        EXPECT_TRUE(waitUntil([&] { return done.has_value(); }, std::chrono::seconds(60)));
        return done.value_or(ApiGrpcResult{});
    }
    static QStringList texts(const ApiGrpcResult& result) {
        QStringList list;
        for (const auto& message : result.messages) {
            list << message.text;
        }
        return list;
    }

    QProcess server_;
    ApiGrpcurlCommand command_;
    ApiGrpcSession session_{ApiGrpcurlLocator{{QStringLiteral(BRIMVALE_GRPCURL_STANDIN)}}};
};

TEST_F(ApiGrpcServerTest, ListsAndDescribesWhatTheServerReflects) {
    session_.loadServices(command_);
    // loadServices raises the flag before it returns, so this wait cannot pass on a listing that
    // has not begun.
    ASSERT_TRUE(waitUntil([&] { return !session_.isLoadingServices(); }, std::chrono::seconds(60)));
    EXPECT_FALSE(session_.servicesError());
    ASSERT_EQ(session_.services().size(), 2u);
    // By name alone "grpc..." would come before "pkg.A"; the session puts reflection services
    // last.
    EXPECT_EQ(session_.services()[0],
              (ApiGrpcService{"pkg.A", {"pkg.A/Collect", "pkg.A/Do", "pkg.A/Hang", "pkg.A/Many", "pkg.A/Missing", "pkg.A/Stream"}}));
    EXPECT_EQ(session_.services()[1].name, "grpc.reflection.v1alpha.ServerReflection");

    struct Case {
        const char* method;
        bool clientStreaming;
        bool serverStreaming;
    };
    // One method for each combination of client and server streaming.
    for (const Case& c : {Case{"pkg.A/Do", false, false}, Case{"pkg.A/Many", false, true}, Case{"pkg.A/Collect", true, false},
                          Case{"pkg.A/Stream", true, true}}) {
        session_.describe(QString::fromLatin1(c.method), command_);
        ASSERT_TRUE(waitUntil([&] { return !session_.isDescribing(); }, std::chrono::seconds(60)));
        // describe clears the previous method's info at once, so a value here belongs to this
        // method.
        ASSERT_TRUE(session_.methodInfo()) << c.method;
        EXPECT_EQ(session_.methodInfo()->requestType, "pkg.Req");
        EXPECT_EQ(session_.methodInfo()->responseType, "pkg.Reply");
        EXPECT_EQ(session_.methodInfo()->clientStreaming, c.clientStreaming) << c.method;
        EXPECT_EQ(session_.methodInfo()->serverStreaming, c.serverStreaming) << c.method;
    }
    // The template reaches into the message's imported types: the enum's first value, a list
    // with one element, the nested message.
    EXPECT_EQ(session_.messageTemplate(),
              "{\n  \"name\": \"\",\n  \"count\": 0,\n  \"kind\": \"KIND_PLAIN\",\n  \"tags\": [\n    \"\"\n  ],\n"
              "  \"inner\": {\n    \"flag\": false\n  }\n}");

    // A method the server lacks sets describeError alone and leaves servicesError empty. The
    // tool's text names the method with a dot, although it was asked for with a slash.
    session_.describe("pkg.A/Nothing", command_);
    ASSERT_TRUE(waitUntil([&] { return !session_.isDescribing(); }, std::chrono::seconds(60)));
    EXPECT_FALSE(session_.methodInfo());
    EXPECT_FALSE(session_.servicesError());
    ASSERT_TRUE(session_.describeError());
    EXPECT_TRUE(session_.describeError()->contains("pkg.A.Nothing")) << session_.describeError()->toStdString();
    // The next description starts clean.
    session_.describe("pkg.A/Do", command_);
    // Checked before any wait: the old error is cleared inside describe itself, not when the new
    // answer comes.
    EXPECT_FALSE(session_.describeError());
    ASSERT_TRUE(waitUntil([&] { return !session_.isDescribing(); }, std::chrono::seconds(60)));
    EXPECT_TRUE(session_.methodInfo());
    EXPECT_FALSE(session_.describeError());
}

TEST_F(ApiGrpcServerTest, CallsOfEveryKindCarryMessagesMetadataAndStatus) {
    command_.metadata = {{"x-echo", "from the test"}};
    const ApiGrpcResult unary = invoke("pkg.A/Do", R"({"name":"ann"})");
    // The server appends the x-echo value to the name, which shows that the metadata reached it.
    EXPECT_EQ(texts(unary), QStringList{"{\n  \"message\": \"ann from the test\"\n}"});
    EXPECT_EQ(unary.requestMetadata, (ApiHeaderList{{"x-echo", "from the test"}}));
    EXPECT_EQ(unary.headers, (ApiHeaderList{{"x-served-by", "test-server"}}));
    EXPECT_EQ(unary.trailers, (ApiHeaderList{{"x-done", "yes"}}));
    EXPECT_EQ(unary.status, (ApiGrpcStatus{0, "", std::nullopt}));
    // Otherwise the echoed text would turn up in the messages of the calls below.
    command_.metadata.clear();

    const ApiGrpcResult many = invoke("pkg.A/Many", R"({"name":"n","count":3})");
    // The first message has index 0, which is left out of the JSON as a default value; 1 and 2 are
    // printed.
    EXPECT_EQ(texts(many), (QStringList{"{\n  \"message\": \"n\"\n}", "{\n  \"message\": \"n\",\n  \"index\": 1\n}",
                                        "{\n  \"message\": \"n\",\n  \"index\": 2\n}"}));
    // One request text can hold several JSON objects, parted by a newline here and by a space in
    // the next call; each is sent as its own message.
    const ApiGrpcResult collected = invoke("pkg.A/Collect", "{\"name\":\"x\"}\n{\"name\":\"y\"}");
    EXPECT_EQ(texts(collected), QStringList{"{\n  \"message\": \"x,y\"\n}"});
    const ApiGrpcResult both = invoke("pkg.A/Stream", R"({"name":"p"} {"name":"q"})");
    EXPECT_EQ(texts(both), (QStringList{"{\n  \"message\": \"p\"\n}", "{\n  \"message\": \"q\",\n  \"index\": 1\n}"}));

    // A stream longer than the session keeps is cut there, and its end still read.
    const ApiGrpcResult flood = invoke("pkg.A/Many", R"({"name":"f","count":2100})");
    EXPECT_EQ(flood.messages.size(), ApiGrpcSession::kMaxMessages);
    EXPECT_EQ(flood.status, (ApiGrpcStatus{0, "", std::nullopt}));

    // With defaults asked for, the empty message and the index 0 are printed too.
    command_.emitDefaults = true;
    const ApiGrpcResult defaults = invoke("pkg.A/Do", "{}");
    EXPECT_EQ(texts(defaults), QStringList{"{\n  \"message\": \"\",\n  \"index\": 0\n}"});
}

TEST_F(ApiGrpcServerTest, FailuresEndInTheirStatusOrTheToolsText) {
    const ApiGrpcResult missing = invoke("pkg.A/Missing", "{}");
    ASSERT_TRUE(missing.status);
    // The server answered with an error, so the result has a status and no messages.
    EXPECT_EQ(missing.status->codeName(), "NotFound");
    EXPECT_EQ(missing.status->message, "no such thing");
    EXPECT_TRUE(missing.messages.empty());

    const ApiGrpcResult unknown = invoke("pkg.Z/Other", "{}");
    // Here the tool gives up before there is any gRPC status, so its own error text becomes the
    // failure.
    EXPECT_FALSE(unknown.status);
    ASSERT_TRUE(unknown.failure);
    EXPECT_TRUE(unknown.failure->contains("does not expose service \"pkg.Z\"")) << unknown.failure->toStdString();

    // The name field is a string, so the number 5 cannot be turned into a request.
    const ApiGrpcResult badRequest = invoke("pkg.A/Do", R"({"name": 5})");
    ASSERT_TRUE(badRequest.failure);
    EXPECT_TRUE(badRequest.failure->contains("error getting request data")) << badRequest.failure->toStdString();

    // A copy keeps the fixture's target intact. The call goes to the session directly because the
    // helper always uses command_.
    ApiGrpcurlCommand nowhere = command_;
    nowhere.target = "127.0.0.1:1";
    nowhere.timeout = 1;
    std::optional<ApiGrpcResult> refused;
    session_.invoke("pkg.A/Do", "{}", nowhere, [&](const ApiGrpcResult& result) { refused = result; });
    ASSERT_TRUE(waitUntil([&] { return refused.has_value(); }, std::chrono::seconds(60)));
    ASSERT_TRUE(refused->failure);
    EXPECT_TRUE(refused->failure->contains("Failed to dial target host")) << refused->failure->toStdString();
}

TEST_F(ApiGrpcServerTest, CancellingACallThatNeverAnswersEndsIt) {
    std::optional<ApiGrpcResult> done;
    // Counted so that a second completion after the cancel would be noticed.
    int completions = 0;
    session_.invoke("pkg.A/Hang", "{}", command_, [&](const ApiGrpcResult& result) {
        done = result;
        ++completions;
    });
    ASSERT_TRUE(session_.isRunning());
    session_.cancel();
    ASSERT_TRUE(waitUntil([&] { return done.has_value(); }, std::chrono::seconds(60)));
    EXPECT_TRUE(done->cancelled);
    // A cancelled call is not given a status, whatever the tool's exit code was.
    EXPECT_FALSE(done->status);
    EXPECT_EQ(completions, 1);
    // The server is still there for the next call.
    EXPECT_EQ(texts(invoke("pkg.A/Do", R"({"name":"after"})")), QStringList{"{\n  \"message\": \"after\"\n}"});
}

TEST_F(ApiGrpcServerTest, ProtoFilesStandInForReflection) {
    command_.source = ApiGrpcSource::protoFiles;
    command_.importPaths = {QStringLiteral(BRIMVALE_GRPC_PROTOS)};
    command_.protoFiles = {QStringLiteral("test_services.proto")};
    session_.loadServices(command_);
    ASSERT_TRUE(waitUntil([&] { return !session_.isLoadingServices(); }, std::chrono::seconds(60)));
    // The proto file yields only pkg.A, without the reflection service that the server itself
    // lists.
    ASSERT_EQ(session_.services().size(), 1u);
    EXPECT_EQ(session_.services()[0].name, "pkg.A");
    session_.describe("pkg.A/Stream", command_);
    ASSERT_TRUE(waitUntil([&] { return !session_.isDescribing(); }, std::chrono::seconds(60)));
    ASSERT_TRUE(session_.methodInfo());
    EXPECT_TRUE(session_.methodInfo()->clientStreaming);
    // The files supply the types only; the call still goes to the running server.
    EXPECT_EQ(texts(invoke("pkg.A/Do", R"({"name":"from files"})")), QStringList{"{\n  \"message\": \"from files\"\n}"});
}

}  // namespace
}  // namespace brimvale
