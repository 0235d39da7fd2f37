/*
 * Reads small JSON texts and hand-built values through json::read, required and optional, and
 * compares the result or the exact error sentence. readText parses and reads in one step and
 * returns either outcome in a variant, while errorOf runs a callable and keeps only its error. The
 * early tests cover scalars at the edges of their ranges, the later ones the paths that
 * containers, members and from_json functions put into the sentence.
 */
#include "core/json_reader.h"

#include "core/json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <variant>

namespace brimvale {
namespace {

// What reading `text` at the path "n" gives: the value or the error's sentence.
template <typename T>
std::variant<T, QString> readText(const QByteArray& text) {
    // Parsing is inside the try as well, so a text that is not JSON comes back as its own sentence
    // and fails the comparison.
    try {
        return json::read<T>(json::parse(text), "n");
    } catch (const json::JsonError& error) {
        return error.message();
    }
}

QString errorOf(const auto& read) {
    try {
        (void)read();
    } catch (const json::JsonError& error) {
        return error.message();
    }
    // Equals no expected sentence, so a read that wrongly succeeds fails its test.
    return QStringLiteral("(no error)");
}

// For "list[2]" and "must be an integer." this gives: The member "list[2]" must be an integer.
QString sentence(const char* path, const char* predicate) {
    return QStringLiteral("The member \"%1\" %2").arg(QLatin1String(path), QLatin1String(predicate));
}

const QString kNotAnInteger = sentence("n", "must be an integer.");

TEST(JsonReader, ReadsSignedIntegersOnlyFromIntegersInRange) {
    using Int64 = std::variant<std::int64_t, QString>;
    const QString int64Range =
        sentence("n", "must be an integer from -9223372036854775808 to 9223372036854775807.");
    // The minimum comes from numeric_limits because C++ reads the digits apart from the minus, and
    // 9223372036854775808 does not fit a signed 64-bit literal.
    EXPECT_EQ(readText<std::int64_t>("-9223372036854775808"),
              Int64(std::numeric_limits<std::int64_t>::min()));
    EXPECT_EQ(readText<std::int64_t>("9223372036854775807"), Int64(std::numeric_limits<std::int64_t>::max()));
    // One above the maximum is 2^63, which still fits the parser's unsigned type, so the sentence
    // names the range and not the type.
    EXPECT_EQ(readText<std::int64_t>("9223372036854775808"), Int64(int64Range));
    EXPECT_EQ(readText<std::int64_t>("-0"), Int64(std::int64_t{0}));
    // Beyond 64 bits the parser only has a double, which is no integer here.
    EXPECT_EQ(readText<std::int64_t>("-9223372036854775809"), Int64(kNotAnInteger));
    for (const char* notInteger : {"1.0", "1.5", "1e3", "\"1\"", "true", "null", "[1]", "{}"}) {
        EXPECT_EQ(readText<std::int64_t>(notInteger), Int64(kNotAnInteger)) << notInteger;
    }

    using Int32 = std::variant<std::int32_t, QString>;
    const QString int32Range = sentence("n", "must be an integer from -2147483648 to 2147483647.");
    EXPECT_EQ(readText<std::int32_t>("2147483647"), Int32(2147483647));
    EXPECT_EQ(readText<std::int32_t>("-2147483648"), Int32(std::numeric_limits<std::int32_t>::min()));
    // Overflow upwards and downwards takes different branches in readSigned: this value is stored
    // as unsigned, the next one as signed.
    EXPECT_EQ(readText<std::int32_t>("2147483648"), Int32(int32Range));
    EXPECT_EQ(readText<std::int32_t>("-2147483649"), Int32(int32Range));
    // All 64 bits set: cast to signed before the check, this would be -1 and within range.
    EXPECT_EQ(readText<std::int32_t>("18446744073709551615"), Int32(int32Range));

    // qint64 is `long long`, a type apart from std::int64_t (`long`) on this platform.
    EXPECT_EQ(json::read<qint64>(nlohmann::json(-5), "n"), -5);
}

TEST(JsonReader, ReadsUnsignedIntegersKeepingAllSixtyFourBits) {
    using UInt64 = std::variant<std::uint64_t, QString>;
    const QString uint64Range = sentence("n", "must be an integer from 0 to 18446744073709551615.");
    EXPECT_EQ(readText<std::uint64_t>("18446744073709551615"),
              UInt64(std::numeric_limits<std::uint64_t>::max()));
    EXPECT_EQ(readText<std::uint64_t>("9223372036854775808"), UInt64(std::uint64_t{1} << 63));
    EXPECT_EQ(readText<std::uint64_t>("0"), UInt64(std::uint64_t{0}));
    // Cast unchecked, both negatives would wrap to values that fit 64 unsigned bits: 2^64 - 1 and
    // 2^63.
    EXPECT_EQ(readText<std::uint64_t>("-1"), UInt64(uint64Range));
    EXPECT_EQ(readText<std::uint64_t>("-9223372036854775808"), UInt64(uint64Range));
    // 2^64 is beyond the parser's integers and arrives as a double, hence the sentence about the
    // type.
    EXPECT_EQ(readText<std::uint64_t>("18446744073709551616"), UInt64(kNotAnInteger));
    EXPECT_EQ(readText<std::uint64_t>("1e3"), UInt64(kNotAnInteger));

    using UInt32 = std::variant<std::uint32_t, QString>;
    EXPECT_EQ(readText<std::uint32_t>("4294967295"), UInt32(4294967295u));
    // 2^32 would be cut to 0 by a plain narrowing cast.
    EXPECT_EQ(readText<std::uint32_t>("4294967296"),
              UInt32(sentence("n", "must be an integer from 0 to 4294967295.")));

    // Values built in code are signed integers even when positive.
    EXPECT_EQ(json::read<std::uint64_t>(nlohmann::json(std::int64_t{7}), "n"), 7u);
    EXPECT_THROW((void)json::read<std::uint64_t>(nlohmann::json(std::int64_t{-1}), "n"), json::JsonError);
}

TEST(JsonReader, ReadsOtherScalarsOnlyFromTheirOwnType) {
    using Bool = std::variant<bool, QString>;
    EXPECT_EQ(readText<bool>("true"), Bool(true));
    EXPECT_EQ(readText<bool>("false"), Bool(false));
    for (const char* other : {"1", "0", "\"true\"", "null"}) {
        EXPECT_EQ(readText<bool>(other), Bool(sentence("n", "must be a boolean."))) << other;
    }

    using Double = std::variant<double, QString>;
    EXPECT_EQ(readText<double>("1.5"), Double(1.5));
    EXPECT_EQ(readText<double>("-3"), Double(-3.0));
    // No double holds this value exactly; the reader and the literal both round it to 2^64.
    EXPECT_EQ(readText<double>("18446744073709551615"), Double(18446744073709551615.0));
    EXPECT_EQ(readText<double>("\"1.5\""), Double(sentence("n", "must be a number.")));

    using Float = std::variant<float, QString>;
    EXPECT_EQ(readText<float>("0.5"), Float(0.5f));
    EXPECT_EQ(readText<float>("true"), Float(sentence("n", "must be a number.")));
    // The limits show six significant digits, the default of QString::number for a double.
    EXPECT_EQ(readText<float>("1e39"),
              Float(sentence("n", "must be a number from -3.40282e+38 to 3.40282e+38.")));

    using String = std::variant<std::string, QString>;
    EXPECT_EQ(readText<std::string>("\"caf\\u00e9\""), String(std::string("caf\xC3\xA9")));
    EXPECT_EQ(readText<std::string>("1"), String(sentence("n", "must be a string.")));
    EXPECT_EQ(json::read<QString>(json::parse("\"caf\\u00e9 \\ud83d\\ude00\""), "n"),
              QStringLiteral("caf\u00e9 \U0001F600"));
    EXPECT_EQ(json::read<QByteArray>(json::parse("\"caf\\u00e9\""), "n"), QByteArray("caf\xC3\xA9"));
    EXPECT_EQ(errorOf([] { return json::read<QString>(nlohmann::json(nullptr), "n"); }),
              sentence("n", "must be a string."));
    EXPECT_EQ(errorOf([] { return json::read<QByteArray>(nlohmann::json::array(), "n"); }),
              sentence("n", "must be a string."));

    EXPECT_EQ(json::read<nlohmann::json>(json::parse("[1,{\"a\":null}]"), "n"),
              json::parse("[1,{\"a\":null}]"));
}

TEST(JsonReader, NamesTheElementOrMemberThatIsWrong) {
    const auto list = json::parse(R"({"list":[1,2,"x"],"map":{"a":1,"b":"x"},"deep":[[1],[2,true]]})");
    EXPECT_EQ(json::required<std::vector<std::int64_t>>(json::parse(R"({"list":[1,2]})"), "list"),
              (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(errorOf([&] { return json::required<std::vector<std::int64_t>>(list, "list"); }),
              sentence("list[2]", "must be an integer."));
    EXPECT_EQ(errorOf([&] { return json::required<std::map<QString, int>>(list, "map"); }),
              sentence("map.b", "must be an integer."));
    EXPECT_EQ(errorOf([&] { return json::required<std::map<std::string, int>>(list, "map"); }),
              sentence("map.b", "must be an integer."));
    // The outer vector makes "deep[1]" and hands it to the inner one, which adds its own "[1]".
    EXPECT_EQ(errorOf([&] { return json::required<std::vector<std::vector<int>>>(list, "deep"); }),
              sentence("deep[1][1]", "must be an integer."));
    EXPECT_EQ(errorOf([&] { return json::required<std::vector<int>>(list, "map"); }),
              sentence("map", "must be an array."));
    EXPECT_EQ(errorOf([&] { return json::required<std::map<QString, int>>(list, "list"); }),
              sentence("list", "must be an object."));
    // The braces make a JSON array of two elements here, and the empty path leaves only the index
    // in the sentence.
    EXPECT_EQ(errorOf([&] {
                  return json::read<std::vector<int>>(nlohmann::json{1, "x"}, "");
              }),
              sentence("[1]", "must be an integer."));

    // The raw string leaves the escape to the JSON parser, so the key is the UTF-8 bytes C3 A9 in
    // a std::string before it becomes a QString.
    const auto map = json::required<std::map<QString, QString>>(json::parse(R"({"m":{"\u00e9":"x"}})"), "m");
    EXPECT_EQ(map.at(QStringLiteral("\u00e9")), QStringLiteral("x"));
}

TEST(JsonReader, RequiredAndOptionalMembers) {
    const auto object = json::parse(R"({"version":3,"nothing":null,"name":"x"})");
    EXPECT_EQ(json::required<int>(object, "version"), 3);
    EXPECT_EQ(errorOf([&] { return json::required<int>(object, "records"); }),
              sentence("records", "is missing."));
    // Null is present, with the wrong type, except for a caller who asks for any value.
    EXPECT_EQ(errorOf([&] { return json::required<int>(object, "nothing"); }),
              sentence("nothing", "must be an integer."));
    EXPECT_TRUE(json::required<nlohmann::json>(object, "nothing").is_null());

    EXPECT_EQ(json::optional<int>(object, "version"), std::optional<int>(3));
    EXPECT_EQ(json::optional<int>(object, "absent"), std::nullopt);
    EXPECT_EQ(json::optional<int>(object, "nothing"), std::nullopt);
    // Even a caller asking for any value gets nullopt here, as optionalMember drops the null
    // before a Reader runs.
    EXPECT_EQ(json::optional<nlohmann::json>(object, "nothing"), std::nullopt);
    // A present value of the wrong type is an error and does not count as absent.
    EXPECT_EQ(errorOf([&] { return json::optional<int>(object, "name"); }),
              sentence("name", "must be an integer."));

    // None of these can hold a key, so the sentence is about the value as a whole and does not
    // mention "version".
    for (const auto& notObject : {json::parse("[]"), json::parse("null"), json::parse("\"s\"")}) {
        EXPECT_EQ(errorOf([&] { return json::required<int>(notObject, "version"); }),
                  QStringLiteral("The value must be an object."));
        EXPECT_EQ(errorOf([&] { return json::optional<int>(notObject, "version"); }),
                  QStringLiteral("The value must be an object."));
    }
    EXPECT_EQ(errorOf([] { return json::requireArray(nlohmann::json::object(), ""); }),
              QStringLiteral("The value must be an array."));
    EXPECT_EQ(errorOf([] { return json::requireObject(nlohmann::json::array(), "root"); }),
              sentence("root", "must be an object."));
}

struct Record {
    std::int64_t id = 0;
    QString name;
    // A vector may be declared while Record is still incomplete, which lets the type contain
    // itself.
    std::optional<std::vector<Record>> children;
};

// nlohmann finds this function by argument-dependent lookup, so it must stay in Record's
// namespace. The errors thrown here start at the member, such as "id"; the Reader that called
// get<T>() puts the outer path in front.
void from_json(const nlohmann::json& value, Record& record) {
    record.id = json::required<std::int64_t>(value, "id");
    record.name = json::required<QString>(value, "name");
    // Reads the children through this same function; the recursion ends where "children" is
    // absent, null or empty.
    record.children = json::optional<std::vector<Record>>(value, "children");
}

struct Careless {};

// A from_json written without the strict readers: nlohmann's own exception escapes it.
void from_json(const nlohmann::json& value, Careless&) {
    (void)value.at("x").get<int>();
}

TEST(JsonReader, ReadsTypesThroughTheirFromJsonWithFullPaths) {
    const auto document = json::parse(R"({"records":[
        {"id":1,"name":"a"},
        {"id":2,"name":"b","children":[{"id":3,"name":"c"},{"id":"4","name":"d"}]}]})");
    // The path grows from the inside out: "id" fails in the child's from_json, within() makes it
    // "children[1].id", and the outer Reader then makes it "records[1].children[1].id".
    EXPECT_EQ(errorOf([&] { return json::required<std::vector<Record>>(document, "records"); }),
              sentence("records[1].children[1].id", "must be an integer."));
    // requiredMember throws with an empty path for a non-object, so only the element's own path is
    // left.
    EXPECT_EQ(errorOf([&] { return json::read<std::vector<Record>>(json::parse("[1]"), "records"); }),
              sentence("records[0]", "must be an object."));

    const auto good = json::parse(R"({"records":[{"id":1,"name":"a","children":[{"id":3,"name":"c"}]}]})");
    const auto records = json::required<std::vector<Record>>(good, "records");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].children->at(0).name, QStringLiteral("c"));

    // get<int>() on a string throws nlohmann's type_error, which knows nothing of the path; the
    // Reader replaces it with a JsonError for "careless".
    EXPECT_EQ(errorOf([] { return json::read<Careless>(json::parse("{\"x\":\"s\"}"), "careless"); }),
              sentence("careless", "is not valid."));
}

}  // namespace
}  // namespace brimvale
