#include "apidebugger/engine/grpc/grpc_session.h"

#include "apidebugger/engine/testing/qt_print.h"
#include "testing/support/api_test_servers.h"
#include "testing/support/wait_until.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

// Member order matters: log_ is built before the constructor body uses its path, and session_,
// declared last, is destroyed before the directory and command it worked with.
class ApiGrpcSessionTest : public ::testing::Test {
protected:
    ApiGrpcSessionTest() {
        qputenv("GRPCURL_STANDIN_LOG", log_.filePath("calls").toUtf8());
        command_.target = "localhost:50051";
    }
    ~ApiGrpcSessionTest() override { qunsetenv("GRPCURL_STANDIN_LOG"); }

    // Gives one entry per logged line. A log that cannot be opened yields an empty list, which
    // lets the cancel test poll this until the first call shows up.
    QStringList calls() const {
        QFile file(log_.filePath("calls"));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // Blocks until the callback has run, because the callback writes to locals of this function.
    // The checks are EXPECT, as ASSERT macros cannot be used in a function that returns a value; a
    // timeout therefore yields a default result.
    ApiGrpcResult invoke(const QString& method, const QString& message = "{}") {
        std::optional<ApiGrpcResult> done;
        int completions = 0;
        session_.invoke(method, message, command_, [&](const ApiGrpcResult& r) {
            done = r;
            ++completions;
        });
        EXPECT_TRUE(waitUntil([&] { return done.has_value(); }, std::chrono::seconds(30)));
        EXPECT_EQ(completions, 1);
        return done.value_or(ApiGrpcResult{});
    }

    QTemporaryDir log_;
    ApiGrpcurlCommand command_;
    ApiGrpcSession session_{ApiGrpcurlLocator{{"/no/such/grpcurl", testing::ApiTestServers::grpcurlStandin()}}};
};

TEST_F(ApiGrpcSessionTest, ListsServicesWithReflectionLastAndMethodsNormalised) {
    EXPECT_EQ(session_.executable(), testing::ApiTestServers::grpcurlStandin());
    session_.loadServices(command_);
    // The flag must already be set when loadServices returns; otherwise the wait below would
    // succeed at once and read an empty list.
    EXPECT_TRUE(session_.isLoadingServices());
    ASSERT_TRUE(waitUntil([&] { return !session_.isLoadingServices(); }));
    // By name, "grpc.reflection" would come before "pkg.A", so this order shows that reflection is
    // moved to the end. A service without methods stays in the list.
    EXPECT_EQ(session_.services(),
              (std::vector<ApiGrpcService>{{"abc.B", {}},
                                           {"pkg.A", {"pkg.A/Do", "pkg.A/Stream"}},
                                           {"grpc.reflection.v1alpha.ServerReflection",
                                            {"grpc.reflection.v1alpha.ServerReflection/ServerReflectionInfo"}}}));
    EXPECT_FALSE(session_.servicesError());
    EXPECT_EQ(calls().first(), "-plaintext -- localhost:50051 list");
}

TEST_F(ApiGrpcSessionTest, DescribesAMethodAndItsTemplate) {
    session_.describe("pkg.A/Do", command_);
    ASSERT_TRUE(waitUntil([&] { return !session_.isDescribing(); }));
    ASSERT_TRUE(session_.methodInfo());
    EXPECT_EQ(session_.methodInfo()->requestType, "pkg.Req");
    EXPECT_EQ(session_.messageTemplate(), "{\n  \"name\": \"\"\n}");
    // The second call depends on the first: pkg.Req is taken from the method's description and
    // then looked up with a leading dot.
    EXPECT_EQ(calls(), QStringList({"-plaintext -- localhost:50051 describe pkg.A.Do",
                                    "-plaintext -msg-template -- localhost:50051 describe .pkg.Req"}));

    // Reusing the session shows that a failed describe clears the earlier method info, and that
    // exit status 0 still counts as an error when no method was described.
    session_.describe("pkg.A/Nothing", command_);
    ASSERT_TRUE(waitUntil([&] { return !session_.isDescribing(); }));
    EXPECT_EQ(session_.describeError(), "grpcurl exited with status 0.");
    EXPECT_FALSE(session_.servicesError());
    EXPECT_FALSE(session_.methodInfo());
}

TEST_F(ApiGrpcSessionTest, InvokesUnaryStreamingAndFailingMethods) {
    const ApiGrpcResult unary = invoke("pkg.A/Do", R"({"name":"ann"})");
    ASSERT_EQ(unary.messages.size(), 1u);
    EXPECT_EQ(unary.messages[0].text, R"({"name":"ann"})");
    EXPECT_EQ(unary.headers, (ApiHeaderList{{"content-type", "application/grpc"}}));
    EXPECT_EQ(unary.status, (ApiGrpcStatus{0, "", std::nullopt}));
    EXPECT_EQ(unary.log.size(), 2);
    EXPECT_TRUE(unary.duration);
    EXPECT_FALSE(session_.isRunning());

    const ApiGrpcResult many = invoke("pkg.A/Many");
    EXPECT_EQ(many.messages.size(), ApiGrpcSession::kMaxMessages);
    EXPECT_EQ(many.trailers, (ApiHeaderList{{"x-done", "yes"}})) << "what comes after the cap is still read";

    const ApiGrpcResult missing = invoke("pkg.A/Missing");
    ASSERT_TRUE(missing.status);
    EXPECT_EQ(missing.status->codeName(), "NotFound");
    EXPECT_EQ(missing.status->message, "no such thing");

    // A failure that gives no gRPC status leaves status empty and is reported through failure
    // instead.
    const ApiGrpcResult unknown = invoke("pkg.Z/Other");
    EXPECT_FALSE(unknown.status);
    EXPECT_EQ(unknown.failure, "Failed");
}

TEST_F(ApiGrpcSessionTest, CancellingACallEndsItOnceAndRefusesASecondCallMeanwhile) {
    std::optional<ApiGrpcResult> done;
    int completions = 0;
    session_.invoke("pkg.A/Hang", "{}", command_, [&](const ApiGrpcResult& r) {
        done = r;
        ++completions;
    });
    EXPECT_TRUE(session_.isRunning());
    bool secondCalled = false;
    session_.invoke("pkg.A/Do", "{}", command_, [&](const ApiGrpcResult&) { secondCalled = true; });
    // Waiting for the log entry makes sure the process has really started, so cancel acts on a
    // live call.
    ASSERT_TRUE(waitUntil([&] { return !calls().isEmpty(); }));
    session_.cancel();
    ASSERT_TRUE(waitUntil([&] { return done.has_value(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(done->cancelled);
    EXPECT_FALSE(done->status);
    // Cancelling is an outcome of its own: neither a status nor a failure accompanies it.
    EXPECT_FALSE(done->failure);
    EXPECT_TRUE(done->duration);
    EXPECT_FALSE(session_.isRunning());
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(secondCalled);
}

TEST_F(ApiGrpcSessionTest, WithoutTheToolNothingHappens) {
    ApiGrpcSession missing(ApiGrpcurlLocator{{"/no/such/grpcurl"}});
    EXPECT_FALSE(missing.executable());
    bool called = false;
    // With no executable the callback is not invoked at all, so a caller cannot rely on it to
    // learn that the tool is absent.
    missing.invoke("pkg.A/Do", "{}", command_, [&](const ApiGrpcResult&) { called = true; });
    missing.loadServices(command_);
    EXPECT_FALSE(missing.isRunning());
    EXPECT_FALSE(missing.isLoadingServices());
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace brimvale
