/*
 * Checks how {{name}} placeholders are found, filled in and reported. Two tests run tables of
 * input and expected text and print the input on a mismatch. Resolvers come from resolverOf, from
 * an ApiEnvironment, or are left empty so that the computed names such as $uuid are reached.
 */
#include "apidebugger/engine/prepare/variable_resolver.h"

#include <QRegularExpression>

#include "apidebugger/engine/testing/qt_print.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

ApiVariableResolver resolverOf(std::initializer_list<std::pair<QString, QString>> values) {
    ApiVariableResolver resolver;
    for (const auto& [k, v] : values) {
        resolver.values.insert(k, v);
    }
    return resolver;
}

TEST(ApiVariables, PlainSubstitution) {
    const ApiVariableResolver resolver =
        resolverOf({{"host", "api.test"}, {"inner", "{{host}}"}, {"$uuid", "fixed"}});
    struct Case {
        QString text;
        QString expected;
    };
    // Blanks just inside the braces are dropped, but a blank within the name makes it no
    // placeholder. Of triple braces the inner pair is used and the outer braces stay. {{inner}}
    // gives the literal {{host}}, because an inserted value is not resolved again.
    const Case cases[] = {
        {"https://{{host}}/x", "https://api.test/x"},
        {"{{  host\t}}", "api.test"},
        {"{{ho st}} and {{}}", "{{ho st}} and {{}}"},
        {"{{{host}}}", "{api.test}"},
        {"{{missing}}", "{{missing}}"},
        {"{{inner}}", "{{host}}"},
        {"{{$uuid}}", "fixed"},
        {"no braces", "no braces"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolveVariables(c.text, resolver), c.expected) << c.text.toStdString();
    }
}

TEST(ApiVariables, DynamicValuesAreMadeAtEachOccurrence) {
    const QString two = resolveVariables("{{$uuid}} {{$guid}}", {});
    const QStringList ids = two.split(u' ');
    ASSERT_EQ(ids.size(), 2);
    const QRegularExpression lowerUuid("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    EXPECT_TRUE(lowerUuid.match(ids[0]).hasMatch()) << ids[0].toStdString();
    EXPECT_NE(ids[0], ids[1]);
    // The value is random, so 200 draws check the range; 0 and 1000 are both allowed.
    for (int i = 0; i < 200; ++i) {
        bool ok = false;
        const int value = resolveVariables("{{$randomInt}}", {}).toInt(&ok);
        ASSERT_TRUE(ok);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 1000);
    }
    EXPECT_TRUE(QRegularExpression("^[0-9]+$").match(resolveVariables("{{$timestamp}}", {})).hasMatch());
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$")
                    .match(resolveVariables("{{$isoTimestamp}}", {}))
                    .hasMatch());
}

TEST(ApiVariables, EnvironmentRows) {
    ApiEnvironment environment = ApiEnvironment::named("dev");
    environment.variables = {ApiKeyValue::make("a", "1"), ApiKeyValue::make("", "x"),
                             ApiKeyValue::make("a", "2"), ApiKeyValue::make("b", "3")};
    // Index 3 is the b row, so what remains is a, whose second row replaces the first.
    environment.variables[3].enabled = false;
    const ApiVariableResolver resolver = ApiVariableResolver::fromEnvironment(&environment);
    // The outer parentheses keep the commas of the type and the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(resolver.values, (QHash<QString, QString>{{"a", "2"}}));
    EXPECT_TRUE(ApiVariableResolver::fromEnvironment(nullptr).values.isEmpty());
}

TEST(ApiVariables, AddressQueryValuesAreEscapedAndTheRestIsNot) {
    const ApiVariableResolver resolver = resolverOf(
        {{"v", "a b&c"}, {"pct", "50% %41"}, {"eq", "x=y"}, {"p", "dir/sub"}, {"f", "a b"}, {"a&b", "z"}});
    struct Case {
        QString text;
        QString expected;
    };
    // In a key "=" becomes %3D, while in a value it may stay. A lone "%" becomes %25, but the
    // valid escape %41 is kept. Path and fragment are filled in unescaped, and a "?" after "#"
    // starts no query. An "&" inside the braces does not split the item.
    const Case cases[] = {
        {"http://h/{{p}}?q={{v}}", "http://h/dir/sub?q=a%20b%26c"},
        {"http://h/?q={{pct}}", "http://h/?q=50%25%20%41"},
        {"http://h/?{{eq}}=1&k={{eq}}", "http://h/?x%3Dy=1&k=x=y"},
        {"http://h/?{{f}}#{{f}}", "http://h/?a b#a b"},
        {"http://h/#x?q={{v}}", "http://h/#x?q=a b&c"},
        {"http://h/?{{a&b}}=1&&x", "http://h/?z=1&&x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolveURLVariables(c.text, resolver), c.expected) << c.text.toStdString();
    }
}

TEST(ApiVariables, UnresolvedNamesOverTheFieldsARequestSends) {
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    request.url = "{{base}}/{{known}}";
    request.headers = {ApiKeyValue::make("{{hk}}", "{{base}}")};
    request.params = {ApiKeyValue::make("p", "{{param}}")};
    request.body.mode = ApiBodyMode::raw;
    request.body.raw = "{{body}} {{$uuid}}";
    request.body.binaryPath = "{{notSent}}";
    request.auth.kind = ApiAuthKind::basic;
    request.auth.password = "{{pw}}";
    request.auth.token = "{{notUsed}}";
    const ApiVariableResolver resolver = resolverOf({{"known", "1"}});
    // {{base}} occurs in the address and in a header but is listed once. binaryPath is left out
    // because the mode is raw, and token because the kind is basic.
    EXPECT_EQ(unresolvedVariableNames(request, resolver),
              QStringList({"base", "hk", "param", "body", "pw"}));

    request.kind = ApiProtocolKind::grpc;
    request.grpc.method = "{{m}}";
    // For gRPC the params, body and auth fields no longer count, so param, body and pw drop out.
    EXPECT_EQ(unresolvedVariableNames(request, resolver), QStringList({"base", "hk", "m"}));
}

TEST(ApiVariables, PlaceholderTemplates) {
    EXPECT_TRUE(isPlaceholderTemplate("Bearer {{token}}"));
    EXPECT_TRUE(isPlaceholderTemplate("{{token}}"));
    EXPECT_FALSE(isPlaceholderTemplate("Bearer1 {{token}}"));
    EXPECT_FALSE(isPlaceholderTemplate("{{a}}:{{b}}"));
    EXPECT_FALSE(isPlaceholderTemplate("Bearer abc"));
    // The blank within the name means there is no placeholder here, so the braces count as plain
    // characters and fail the test.
    EXPECT_FALSE(isPlaceholderTemplate("{{ a b }}"));
}

}  // namespace
}  // namespace brimvale
