/*
 * Checks the pure parts of the grpcurl layer, with no process started: argument lists, the verbose
 * output parser, status detection and method descriptions. Argument tests begin from one sample
 * command and change its fields between checks. Parser tests share one long sample output, fed
 * whole, byte by byte and with other line endings, and compare the complete event lists.
 */
#include "apidebugger/engine/grpc/grpcurl_command.h"

#include "apidebugger/engine/testing/qt_print.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Kind = ApiGrpcurlEvent::Kind;

// The input is untidy on purpose: a URL with scheme, spaces and a slash, a padded header name, a
// value from a variable, and a proto file whose variable resolves to nothing.
ApiGrpcurlCommand sampleCommand() {
    ApiRequest request = ApiRequest::make(ApiProtocolKind::grpc);
    request.url = "  grpc://localhost:50051/ ";
    request.headers = {ApiKeyValue::make("a", "1"), ApiKeyValue::make(" b ", "{{v}}")};
    request.grpc.protoFiles = {"x.proto", "{{none}}"};
    request.grpc.importPaths = {"/p"};
    request.options.timeout = 10;
    ApiVariableResolver resolver;
    resolver.values.insert("v", "2");
    resolver.values.insert("none", "");
    return ApiGrpcurlCommand::make(request, resolver);
}

TEST(ApiGrpcurlCommandLines, ArgumentLists) {
    ApiGrpcurlCommand command = sampleCommand();
    EXPECT_EQ(command.target, "localhost:50051");
    EXPECT_EQ(command.protoFiles, QStringList({"x.proto"}));
    // The proto file and import path are set but absent here, because reflection is still the
    // source. The single timeout of 10 feeds both time flags.
    EXPECT_EQ(command.inspectionArguments(),
              QStringList({"-plaintext", "-H", "a: 1", "-H", "b: 2", "-connect-timeout", "10", "-max-time", "10"}));
    EXPECT_EQ(command.targetArguments(), QStringList({"--", "localhost:50051"}));

    command.source = ApiGrpcSource::protoFiles;
    EXPECT_EQ(command.inspectionArguments(),
              QStringList({"-plaintext", "-H", "a: 1", "-H", "b: 2", "-import-path", "/p", "-proto", "x.proto",
                           "-connect-timeout", "10", "-max-time", "10"}));
    // With proto files the separator stands alone, without an address.
    EXPECT_EQ(command.targetArguments(), QStringList({"--"}));

    // Fields are read when a list is built, so changing them on the same command is enough. TLS
    // adds no flag, and clearing the timeout removes both time flags.
    command.security = ApiGrpcSecurity::tls;
    command.emitDefaults = true;
    command.timeout.reset();
    command.source = ApiGrpcSource::reflection;
    EXPECT_EQ(command.invocationArguments("pkg.Greeter/SayHello"),
              QStringList({"-v", "-format", "json", "-format-error", "-emit-defaults", "-H", "a: 1", "-H", "b: 2",
                           "-d", "@", "--", "localhost:50051", "pkg.Greeter/SayHello"}));
    // mid(4) skips the two "-H" pairs, the only connection arguments left at this point.
    EXPECT_EQ(command.describeArguments("pkg.Greeter/SayHello").mid(4),
              QStringList({"--", "localhost:50051", "describe", "pkg.Greeter.SayHello"}));
    EXPECT_EQ(command.templateArguments("pkg.HelloRequest").mid(4),
              QStringList({"-msg-template", "--", "localhost:50051", "describe", ".pkg.HelloRequest"}));
    command.security = ApiGrpcSecurity::insecureTLS;
    EXPECT_EQ(command.connectionArguments().first(), "-insecure");
    EXPECT_EQ(ApiGrpcurlCommand::normalizedTarget("h:1/a/"), "h:1/a");
}

// Packs the awkward cases into one output: a blank first line, an empty metadata section, a header
// line without a colon, brackets and an escaped quote inside a string, a scalar and a non-JSON
// response, trailers followed directly by the summary, and a final message cut off without a
// newline.
const QByteArray kVerboseOutput =
    "\r\n"
    "Resolved method descriptor:\r\n"
    "rpc Chat ( stream .chat.Msg ) returns ( stream .chat.Msg );\r\n"
    "\r\n"
    "Request metadata to send:\r\n"
    "(empty)\r\n"
    "\r\n"
    "Response headers received:\r\n"
    "content-type: application/grpc\r\n"
    "x-note:   spaced \r\n"
    "no colon here\r\n"
    "\r\n"
    "Estimated response size: 12 bytes\r\n"
    "\r\n"
    "Response contents:\r\n"
    "{\r\n"
    "  \"text\": \"brace } and \\\" quote {\",\r\n"
    "  \"list\": [1, 2]\r\n"
    "}\r\n"
    "\r\n"
    "Response contents:\r\n"
    "42\r\n"
    "\r\n"
    "Response contents:\r\n"
    "not json\r\n"
    "\r\n"
    "Response trailers received:\r\n"
    "grpc-status-details-bin: abc\r\n"
    "Sent 1 request and received 2 responses\r\n"
    "free text\r\n"
    "Response contents:\r\n"
    "{\r\n"
    "  \"cut\": tru";

// Joins the events of feed and finish, since the cut-off message at the end appears only on
// finish.
std::vector<ApiGrpcurlEvent> parseWhole(const QByteArray& output) {
    ApiGrpcurlOutputParser parser;
    auto events = parser.feed(output);
    auto rest = parser.finish();
    events.insert(events.end(), rest.begin(), rest.end());
    return events;
}

TEST(ApiGrpcurlOutput, ReadsEverySection) {
    const auto events = parseWhole(kVerboseOutput);
    // Nothing stands for the line without a colon or the size estimate: both are dropped. The
    // empty metadata section still has its event.
    const std::vector<ApiGrpcurlEvent> expected{
        {Kind::descriptor, "rpc Chat ( stream .chat.Msg ) returns ( stream .chat.Msg );", {}},
        {Kind::requestMetadata, "", {}},
        {Kind::responseHeaders, "", {{"content-type", "application/grpc"}, {"x-note", "spaced"}}},
        {Kind::message, "{\n  \"text\": \"brace } and \\\" quote {\",\n  \"list\": [1, 2]\n}", {}},
        {Kind::message, "42", {}},
        {Kind::text, "not json", {}},
        {Kind::trailers, "", {{"grpc-status-details-bin", "abc"}}},
        {Kind::summary, "Sent 1 request and received 2 responses", {}},
        {Kind::text, "free text", {}},
        {Kind::message, "{\n  \"cut\": tru", {}},
    };
    // Must stop the test on a mismatch, as the loop below indexes both lists with the same
    // counter.
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i], expected[i]) << i << ": " << events[i].text.toStdString();
    }
}

// One-byte chunks put a break at every possible place, including between "\r" and "\n" and after a
// backslash, so parser state has to survive from call to call.
TEST(ApiGrpcurlOutput, ByteByByteEqualsTheWholeAndLineEndingsDoNotMatter) {
    ApiGrpcurlOutputParser parser;
    std::vector<ApiGrpcurlEvent> events;
    for (const char byte : kVerboseOutput) {
        auto some = parser.feed(QByteArray(1, byte));
        events.insert(events.end(), some.begin(), some.end());
    }
    auto rest = parser.finish();
    events.insert(events.end(), rest.begin(), rest.end());
    EXPECT_EQ(events, parseWhole(kVerboseOutput));
    EXPECT_EQ(parseWhole(QByteArray(kVerboseOutput).replace("\r\n", "\n")), parseWhole(kVerboseOutput));
}

TEST(ApiGrpcurlOutput, Statuses) {
    struct Case {
        int exitCode;
        QString standardError;
        std::optional<ApiGrpcStatus> expected;
    };
    // Covers each source of a status in turn. An empty details array counts as no details,
    // "Teapot" falls back to 2, and 66 gives 66 - 64 = 2 with the trimmed text as message. The
    // last case has exit code 1, outside 65 to 80, and no readable code, so there is no status.
    const Case cases[] = {
        {0, "anything", ApiGrpcStatus{0, "", std::nullopt}},
        {1, "ERROR:\n{\n  \"code\": 5,\n  \"message\": \"gone\"\n}", ApiGrpcStatus{5, "gone", std::nullopt}},
        {1, R"({"code":"PermissionDenied","details":[]})", ApiGrpcStatus{7, "", std::nullopt}},
        {1, "ERROR:\n  Code: NotFound\n  Message: no such thing\n", ApiGrpcStatus{5, "no such thing", std::nullopt}},
        {1, "Code: Teapot", ApiGrpcStatus{2, "", std::nullopt}},
        {1, "Code: 14", ApiGrpcStatus{14, "", std::nullopt}},
        {66, "  something else \n", ApiGrpcStatus{2, "something else", std::nullopt}},
        {1, "something else", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ApiGrpcStatus::status(c.exitCode, c.standardError), c.expected) << c.standardError.toStdString();
    }
    const auto detailed = ApiGrpcStatus::status(1, R"({"code":3,"details":[{"b":1,"a":2}]})");
    ASSERT_TRUE(detailed && detailed->details);
    // The space after the colon comes from pretty-printing; the input has none.
    EXPECT_TRUE(detailed->details->contains("\"a\": 2"));
    EXPECT_EQ(grpcStatusName(5), "NotFound");
    // 17 is the first code past the table, and -1 guards the lower bound.
    EXPECT_EQ(grpcStatusName(17), "Code 17");
    EXPECT_EQ(grpcStatusName(-1), "Code -1");
}

TEST(ApiGrpcurlOutput, MethodDescriptions) {
    // The sentence before the rpc line must not prevent a match, because the pattern is searched
    // for anywhere in the text.
    const auto both = ApiGrpcMethodInfo::fromDescription(
        "chat.Chatter.Chat is a method:\nrpc Chat ( stream .chat.Msg ) returns ( stream .chat.Msg );\n");
    ASSERT_TRUE(both);
    EXPECT_EQ(both->requestType, "chat.Msg");
    EXPECT_TRUE(both->clientStreaming);
    EXPECT_TRUE(both->serverStreaming);
    // Ending in "Msg );" shows that the trailing newline was trimmed from the definition.
    EXPECT_EQ(both->definition.right(6), "Msg );");
    const auto unary = ApiGrpcMethodInfo::fromDescription("rpc SayHello ( .pkg.HelloRequest ) returns ( .pkg.HelloReply );");
    ASSERT_TRUE(unary);
    EXPECT_FALSE(unary->clientStreaming);
    EXPECT_EQ(unary->responseType, "pkg.HelloReply");
    EXPECT_FALSE(ApiGrpcMethodInfo::fromDescription("no rpc here"));
}

}  // namespace
}  // namespace brimvale
