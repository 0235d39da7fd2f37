#include "foundation/connections/saved_mac_endpoint.h"

#include "core/json.h"

#include <gtest/gtest.h>

#include <variant>

namespace brimvale {
namespace {

std::variant<SavedMacEndpoint, QString> decode(const char* text) {
    try {
        return SavedMacEndpoint::fromJson(json::parse(QByteArray(text)));
    } catch (const json::JsonError& error) {
        return error.message();
    }
}

TEST(SavedMacEndpoint, ReadsAndWritesBothCasesInTheirStoredForm) {
    struct Case {
        const char* text;
        SavedMacEndpoint endpoint;
    };
    const Case cases[] = {
        {R"({"address":{"_0":"192.168.1.20"}})", SavedMacEndpoint::address(QStringLiteral("192.168.1.20"))},
        {R"({"address":{"_0":"studio.local"}})", SavedMacEndpoint::address(QStringLiteral("studio.local"))},
        {R"({"service":{"name":"Studio \u00e9","type":"_lattenmoor._tcp","domain":"local."}})",
         SavedMacEndpoint::service(QStringLiteral("Studio \u00e9"), QStringLiteral("_lattenmoor._tcp"),
                                   QStringLiteral("local."))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto decoded = decode(c.text);
        ASSERT_TRUE(std::holds_alternative<SavedMacEndpoint>(decoded))
            << std::get<QString>(decoded).toStdString();
        EXPECT_EQ(std::get<SavedMacEndpoint>(decoded), c.endpoint);
        EXPECT_EQ(json::dump(c.endpoint.toJson()), json::dump(json::parseOrdered(c.text)));
    }
}

TEST(SavedMacEndpoint, IgnoresUnknownMembersAndMemberOrder) {
    const auto decoded = decode(
        R"({"port":1,"service":{"domain":"local.","extra":true,"type":"_lattenmoor._tcp","name":"A"}})");
    ASSERT_TRUE(std::holds_alternative<SavedMacEndpoint>(decoded));
    EXPECT_EQ(std::get<SavedMacEndpoint>(decoded),
              SavedMacEndpoint::service(QStringLiteral("A"), QStringLiteral("_lattenmoor._tcp"),
                                        QStringLiteral("local.")));
}

TEST(SavedMacEndpoint, RejectsObjectsWithoutExactlyOneCase) {
    const QString wrongCount = QStringLiteral("Invalid number of keys found, expected one.");
    const char* texts[] = {
        R"({})",
        R"({"host":"192.168.1.20"})",
        R"({"address":{"_0":"a"},"service":{"name":"n","type":"_lattenmoor._tcp","domain":"local."}})",
        R"({"address":null,"service":null})",
    };
    for (const char* text : texts) {
        EXPECT_EQ(decode(text), (std::variant<SavedMacEndpoint, QString>(wrongCount))) << text;
    }
}

TEST(SavedMacEndpoint, NamesTheMemberThatIsWrong) {
    struct Case {
        const char* text;
        const char* sentence;
    };
    const Case cases[] = {
        {R"({"address":"192.168.1.20"})", R"(The member "address" must be an object.)"},
        {R"({"address":null})", R"(The member "address" must be an object.)"},
        {R"({"address":{"host":"a"}})", R"(The member "address._0" is missing.)"},
        {R"({"address":{"_0":7}})", R"(The member "address._0" must be a string.)"},
        {R"({"service":{"name":"n","type":"_lattenmoor._tcp"}})",
         R"(The member "service.domain" is missing.)"},
        {R"({"service":{"name":null,"type":"t","domain":"d"}})",
         R"(The member "service.name" must be a string.)"},
        {R"([])", R"(The value must be an object.)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode(c.text), (std::variant<SavedMacEndpoint, QString>(QString::fromUtf8(c.sentence))))
            << c.text;
    }
}

TEST(SavedMacEndpoint, ValidityOfAddressesAndServices) {
    const QString type = SavedMacEndpoint::kServiceType;
    const QString local = QStringLiteral("local.");
    struct Case {
        SavedMacEndpoint endpoint;
        bool valid;
    };
    const Case cases[] = {
        {SavedMacEndpoint::address(QStringLiteral("192.168.1.20")), true},
        {SavedMacEndpoint::address(QStringLiteral("fe80::1%en0")), true},
        {SavedMacEndpoint::address(QStringLiteral("my studio")), true},
        {SavedMacEndpoint::address(QString()), false},
        {SavedMacEndpoint::address(QStringLiteral(" 192.168.1.20")), false},
        {SavedMacEndpoint::address(QStringLiteral("192.168.1.20\n")), false},
        {SavedMacEndpoint::address(QStringLiteral("\t")), false},
        {SavedMacEndpoint::service(QStringLiteral("Studio"), type, local), true},
        {SavedMacEndpoint::service(QString(), type, local), false},
        {SavedMacEndpoint::service(QStringLiteral("Studio"), type, QString()), false},
        {SavedMacEndpoint::service(QStringLiteral("Studio"), QStringLiteral("_ssh._tcp"), local), false},
        {SavedMacEndpoint::service(QStringLiteral("Studio"), QStringLiteral("_lattenmoor._tcp."), local),
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.endpoint.isValid(), c.valid) << json::dump(c.endpoint.toJson()).toStdString();
    }
}

TEST(SavedMacEndpoint, EqualOnlyForTheSameCaseWithEqualTexts) {
    const auto address = SavedMacEndpoint::address(QStringLiteral("local."));
    EXPECT_EQ(address, SavedMacEndpoint::address(QStringLiteral("local.")));
    EXPECT_NE(address, SavedMacEndpoint::address(QStringLiteral("Local.")));
    EXPECT_NE(address, SavedMacEndpoint::service(QStringLiteral("local."), QStringLiteral("local."),
                                                 QStringLiteral("local.")));
}

}  // namespace
}  // namespace brimvale
