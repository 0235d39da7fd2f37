/*
 * Feeds literal JSON bodies to the two GraphQL parsers and compares the fields, signatures and
 * error rows they return. The bodies mix well-formed parts with incomplete ones, which pins what
 * is dropped, what is shown with a "?" and what makes the whole read fail.
 */
#include "apidebugger/engine/http/graphql_schema.h"

#include "apidebugger/engine/testing/qt_print.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(ApiGraphQLSchema, IntrospectionQueryIsTheFixedDocument) {
    EXPECT_EQ(ApiGraphQL::introspectionQuery().size(), 468);
    EXPECT_EQ(ApiGraphQL::introspectionQuery().count(u'\n'), 22);
}

TEST(ApiGraphQLSchema, ReadsRootFieldsWithSignatures) {
    const QByteArray body = R"({"data":{"__schema":{
        "queryType":{"name":"Query"},"mutationType":null,
        "types":[
          {"name":"__Type"},
          {"kind":"SCALAR"},
          {"name":"Query","fields":[
            {"name":"user","description":"  \n ","args":[{"name":"id","type":{"kind":"NON_NULL","ofType":{"kind":"SCALAR","name":"ID"}}}],
             "type":{"kind":"OBJECT","name":"User"}},
            {"name":"tags","description":" All tags. ","args":[{"type":{}}, {"name":"n"}],
             "type":{"kind":"NON_NULL","ofType":{"kind":"LIST","ofType":{"kind":"NON_NULL","ofType":{"kind":"SCALAR","name":"String"}}}}},
            {"noName":true},
            {"name":"odd","type":{"kind":"NON_NULL"}}]}]}}})";
    const ApiGraphQL::Schema schema = ApiGraphQL::parseSchema(body);
    EXPECT_EQ(schema.queryType, "Query");
    EXPECT_EQ(schema.mutationType, std::nullopt);
    // __Type is left out by its prefix; the nameless scalar and Query make 2.
    EXPECT_EQ(schema.typeCount, 2);
    // Of the four entries, the one without a name is dropped.
    ASSERT_EQ(schema.queries.size(), 3u);
    EXPECT_EQ(schema.queries[0].signature, "user(id: ID!): User");
    EXPECT_EQ(schema.queries[0].description, std::nullopt);
    EXPECT_EQ(schema.queries[1].signature, "tags(n: ?): [String!]!");
    EXPECT_EQ(schema.queries[1].description, "All tags.");
    // NON_NULL without ofType: the inner type gives "?" and the wrapper adds "!".
    EXPECT_EQ(schema.queries[2].signature, "odd: ?!");

    // The number in types rejects the whole list, so Q is known as the query type but has no
    // fields, and no type is counted.
    const ApiGraphQL::Schema bare = ApiGraphQL::parseSchema(R"({"data":{"__schema":{"queryType":{"name":"Q"},"types":[1]}}})");
    EXPECT_TRUE(bare.queries.empty());
    EXPECT_EQ(bare.typeCount, 0);
}

TEST(ApiGraphQLSchema, AnythingButAnIntrospectionResultFails) {
    // The bodies fail at different stages: the first two are not JSON, the next is no object, then
    // data is null, and last __schema is an array.
    for (const char* body : {"", "<html>", "[]", R"({"data":null,"errors":[{"message":"no"}]})",
                             R"({"data":{"__schema":[]}})"}) {
        EXPECT_THROW(ApiGraphQL::parseSchema(body), ApiGraphQL::SchemaError) << body;
    }
}

TEST(ApiGraphQLSchema, ResponseErrors) {
    const auto rows = ApiGraphQL::parseResponseErrors(
        R"({"errors":[{"message":"bad","path":["a",0,"b"],"locations":[{"line":1,"column":2},{"line":3},{"line":4,"column":5}]},
                      {"message":1,"path":[],"locations":[]},
                      "plain"]})");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].message, "bad");
    EXPECT_EQ(rows[0].path, "a.0.b");
    EXPECT_EQ(rows[0].locations, "1:2, 4:5");
    EXPECT_EQ(rows[1].path, "");
    EXPECT_EQ(rows[1].locations, std::nullopt);
    // The message is the number 1, so the whole element is shown, with its keys in alphabetical
    // order rather than as received.
    EXPECT_EQ(rows[1].message, R"({"locations":[],"message":1,"path":[]})");
    EXPECT_EQ(rows[2].message, "plain");
    for (const char* body : {"", "nope", "[]", "{}", R"({"errors":{}})"}) {
        EXPECT_TRUE(ApiGraphQL::parseResponseErrors(body).empty()) << body;
    }
}

}  // namespace
}  // namespace brimvale
