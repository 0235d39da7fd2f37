#include "foundation/connections/saved_mac_connection.h"

#include "core/json.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

SavedMacConnection studioConnection(std::optional<QString> accountDeviceID = std::nullopt) {
    return {SavedMacEndpoint::address(QStringLiteral("192.168.1.20")), QStringLiteral("004711"),
            QStringLiteral("Studio"), std::move(accountDeviceID)};
}

TEST(SavedMacConnection, ReadsTheStoredFormWithAndWithoutDeviceIdentifier) {
    struct Case {
        const char* text;
        SavedMacConnection expected;
    };
    const Case cases[] = {
        {R"({"endpoint":{"address":{"_0":"192.168.1.20"}},"code":"004711","computerName":"Studio"})",
         studioConnection()},
        {R"({"computerName":"Studio","code":"004711","accountDeviceID":null,"endpoint":{"address":{"_0":"192.168.1.20"}}})",
         studioConnection()},
        {R"({"endpoint":{"address":{"_0":"192.168.1.20"}},"code":"004711","computerName":"Studio","accountDeviceID":"d-1","x":0})",
         studioConnection(QStringLiteral("d-1"))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SavedMacConnection::decode(c.text), c.expected) << c.text;
    }
}

TEST(SavedMacConnection, WritesCompactlyInFixedMemberOrderLeavingOutAnAbsentIdentifier) {
    EXPECT_EQ(
        studioConnection().encode(),
        QByteArray(
            R"({"endpoint":{"address":{"_0":"192.168.1.20"}},"code":"004711","computerName":"Studio"})"));
    const SavedMacConnection service{
        SavedMacEndpoint::service(QStringLiteral("Büro"), QStringLiteral("_lattenmoor._tcp"),
                                  QStringLiteral("local.")),
        QStringLiteral("123456"), QStringLiteral("Büro"), QStringLiteral("ABC")};
    EXPECT_EQ(
        service.encode(),
        QByteArray(R"({"endpoint":{"service":{"name":"Büro","type":"_lattenmoor._tcp","domain":"local."}},)"
                   R"("code":"123456","computerName":"Büro","accountDeviceID":"ABC"})"));
    EXPECT_EQ(SavedMacConnection::decode(service.encode()), service);
}

TEST(SavedMacConnection, RequiresEveryMemberButTheDeviceIdentifier) {
    struct Case {
        const char* text;
        const char* sentence;
    };
    const Case cases[] = {
        {R"({"code":"004711","computerName":"Studio"})", R"(The member "endpoint" is missing.)"},
        {R"({"endpoint":{"address":{"_0":"a"}},"computerName":"Studio"})",
         R"(The member "code" is missing.)"},
        {R"({"endpoint":{"address":{"_0":"a"}},"code":4711,"computerName":"S"})",
         R"(The member "code" must be a string.)"},
        {R"({"endpoint":{"address":{"_0":"a"}},"code":"004711"})",
         R"(The member "computerName" is missing.)"},
        {R"({"endpoint":{"address":{}},"code":"004711","computerName":"S"})",
         R"(The member "endpoint.address._0" is missing.)"},
        {R"({"endpoint":{},"code":"004711","computerName":"S"})",
         "Invalid number of keys found, expected one."},
    };
    for (const Case& c : cases) {
        try {
            SavedMacConnection::decode(c.text);
            ADD_FAILURE() << "decoded " << c.text;
        } catch (const json::JsonError& error) {
            EXPECT_EQ(error.message().toStdString(), c.sentence) << c.text;
        }
    }
}

TEST(SavedMacConnection, UsableOnlyWithAValidEndpointAndSixAsciiDigits) {
    struct Case {
        QString code;
        bool usable;
    };
    const Case cases[] = {
        {QStringLiteral("004711"), true},
        {QStringLiteral("000000"), true},
        {QStringLiteral("12345"), false},
        {QStringLiteral("1234567"), false},
        {QStringLiteral("12a456"), false},
        {QStringLiteral("12 456"), false},
        {QStringLiteral(" 12345"), false},
        {QStringLiteral("\uff11\uff12\uff13\uff14\uff15\uff16"), false},  // full-width digits
        {QStringLiteral("\u0661\u0662\u0663\u0664\u0665\u0666"), false},  // Arabic-Indic digits
        {QString(), false},
    };
    for (const Case& c : cases) {
        SavedMacConnection connection = studioConnection();
        connection.code = c.code;
        EXPECT_EQ(connection.isUsable(), c.usable) << c.code.toStdString();
    }
    SavedMacConnection badEndpoint = studioConnection();
    badEndpoint.endpoint = SavedMacEndpoint::address(QStringLiteral("192.168.1.20 "));
    EXPECT_FALSE(badEndpoint.isUsable());
}

TEST(SavedMacConnection, AnAbsentIdentifierEqualsOnlyAnAbsentOne) {
    EXPECT_EQ(studioConnection(), studioConnection());
    EXPECT_NE(studioConnection(), studioConnection(QString()));
    EXPECT_NE(studioConnection(QStringLiteral("a")), studioConnection(QStringLiteral("b")));
}

}  // namespace
}  // namespace brimvale
