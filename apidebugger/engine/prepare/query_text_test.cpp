#include "apidebugger/engine/prepare/query_text.h"

#include "apidebugger/engine/testing/qt_print.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

std::vector<ApiKeyValue> rowsOf(std::initializer_list<std::pair<QString, QString>> pairs) {
    std::vector<ApiKeyValue> rows;
    for (const auto& [k, v] : pairs) {
        rows.push_back(ApiKeyValue::make(k, v));
    }
    return rows;
}

TEST(ApiQueryText, SplitsAddressesAtTheFirstHashThenTheFirstQuestionMark) {
    const ApiSplitURL a = splitURLText("http://h/p?x=1?y#f?z");
    EXPECT_EQ(a.base, "http://h/p");
    EXPECT_EQ(a.query, "x=1?y");
    EXPECT_EQ(a.fragment, "f?z");
    const ApiSplitURL b = splitURLText("http://h/#f?q=1");
    EXPECT_EQ(b.base, "http://h/");
    EXPECT_FALSE(b.query);
    EXPECT_TRUE(paramsFromURL(rowsOf({{"q", "1"}}), "http://h/#f?q=1").empty());
}

TEST(ApiQueryText, RowsFollowTheAddressKeepingIdsAndDisabledRows) {
    std::vector<ApiKeyValue> params = rowsOf({{"a", "1"}, {"off", "x"}, {"b", "2"}, {"c", "3"}});
    params[1].enabled = false;
    params[2].isFile = true;
    const auto rows = paramsFromURL(params, "http://h/?x=9&bare&b=%20");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].id, params[0].id);
    EXPECT_EQ(rows[0].key, "x");
    EXPECT_EQ(rows[1].id, params[2].id);
    EXPECT_EQ(rows[1].key, "bare");
    EXPECT_EQ(rows[1].value, "");
    EXPECT_FALSE(rows[1].isFile);
    EXPECT_EQ(rows[2].key, "b");
    EXPECT_EQ(rows[2].value, "%20") << "values stay percent-encoded";
    EXPECT_EQ(rows[3].id, params[1].id) << "disabled rows move after the query's rows";
}

TEST(ApiQueryText, WritingRowsBackKeepsItemsAndEscapesNewOnes) {
    const QString address = "http://h/p?a=%41&bare&&x=1#frag";
    EXPECT_EQ(urlTextWithParams(address, paramsFromURL({}, address)), "http://h/p?a=%41&bare&x=1#frag");
    EXPECT_EQ(urlTextWithParams("http://h/?k=v", rowsOf({{"k", "v"}, {"k", "v"}, {"a=b", "c d&e %41 %zz"}})),
              "http://h/?k=v&k=v&a%3Db=c%20d%26e%20%41%20%25zz");
    EXPECT_EQ(urlTextWithParams("http://h/?old=1#", {}), "http://h/#");
    EXPECT_EQ(urlTextWithParams("http://h/", rowsOf({{"{{k}}", "a+b"}})), "http://h/?{{k}}=a%2Bb");
}

TEST(ApiQueryText, FormEncodedPairs) {
    const auto pairs = parseFormURLEncodedPairs("a=1+2&b=%2B&&c=x=y");
    ASSERT_TRUE(pairs);
    EXPECT_EQ(*pairs, (ApiTextPairs{{"a", "1 2"}, {"b", "+"}, {"c", "x=y"}}));
    for (const char* text : {"", "{\"a\":1}", "a=1&b", "=1", "a=%zz", "a=%4", "a=%ff", "&&"}) {
        EXPECT_FALSE(parseFormURLEncodedPairs(text)) << text;
    }
}

}  // namespace
}  // namespace brimvale
