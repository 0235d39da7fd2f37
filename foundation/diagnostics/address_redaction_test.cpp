/*
 * Checks how ConnectionDiagnostics hides addresses and server names: the classes, the tags, the
 * server descriptions and the interface entries. A fixed key and salt make the tags repeatable.
 * The expected digests come from the openssl and sha256sum programs, which must be on the machine,
 * so the hashing is not checked against itself. Tests that depend on the list of hosts shown in
 * clear share a fixture, as one of them changes that setting.
 */
#include "core/user_defaults.h"
#include "foundation/diagnostics/connection_diagnostics.h"
#include "testing/support/temporary_home.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

namespace brimvale {
namespace {

using Fields = ConnectionDiagnostics::Fields;

// The bytes are fixed and known, so the same key can be given to openssl as hexadecimal text.
const RedactionKey& testKey() {
    static const RedactionKey key(
        QByteArray::fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"));
    return key;
}

// It holds letters, all in lower case: turning it to upper case changes it, and tests may hash it
// without lowering it first.
const QString kSalt = QStringLiteral("5f0c7d2e-8b1a-4c3d-9e8f-0a1b2c3d4e5f");

// Needs an address that is not empty, as an empty one has no tag.
QString tagOf(const QString& address, const QString& salt = kSalt, const RedactionKey& key = testKey()) {
    return ConnectionDiagnostics::addressFields(address, salt, key).at(QStringLiteral("addressTag"));
}

QString classOf(const QString& address) {
    return ConnectionDiagnostics::addressFields(address, kSalt, testKey()).at(QStringLiteral("addressClass"));
}

// The first 24 hexadecimal digits a command prints for `input` on its standard input.
QString digestBy(const QString& program, const QStringList& arguments, const QByteArray& input) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        ADD_FAILURE() << program.toStdString() << " did not start";
        return {};
    }
    process.write(input);
    // The programs read up to the end of their input. Without this they would wait for more, and
    // the wait below would run out.
    process.closeWriteChannel();
    process.waitForFinished(10000);
    const QString output = QString::fromLatin1(process.readAllStandardOutput());
    // The programs print other text around the digest, such as a file name, so a whole word of 64
    // hexadecimal digits is looked for.
    const auto match = QRegularExpression(QStringLiteral("\\b([0-9a-f]{64})\\b")).match(output);
    if (!match.hasMatch()) {
        ADD_FAILURE() << "no digest in: " << output.toStdString();
        return {};
    }
    // 24 digits are the 12 bytes a tag keeps.
    return match.captured(1).left(24);
}

TEST(AddressRedaction, ClassifiesEveryKindOfAddress) {
    struct Case {
        const char* address;
        const char* addressClass;
    };
    const Case cases[] = {
        {"192.168.1.20", "private-ipv4"},
        {"10.1.2.3", "private-ipv4"},
        {"172.16.0.1", "private-ipv4"},
        {"172.31.255.1", "private-ipv4"},
        {"172.32.0.1", "public-ipv4"},
        {"172.15.255.255", "public-ipv4"},
        {"192.169.0.1", "public-ipv4"},
        {"100.64.0.1", "shared-cgnat-ipv4"},
        {"100.127.255.255", "shared-cgnat-ipv4"},
        {"100.63.255.255", "public-ipv4"},
        {"100.128.0.1", "public-ipv4"},
        {"169.254.10.10", "link-local-ipv4"},
        {"169.253.1.1", "public-ipv4"},
        {"127.8.8.8", "loopback"},
        {"0.1.2.3", "unspecified"},
        {"0.0.0.0", "unspecified"},
        {"224.0.0.251", "public-ipv4"},
        {"255.255.255.255", "public-ipv4"},
        {"8.8.8.8", "public-ipv4"},
        {"::", "unspecified"},
        {"::1", "loopback"},
        {"fd12:3456::1", "unique-local-ipv6"},
        {"fc00::1", "unique-local-ipv6"},
        {"FE80::1%en0", "link-local-ipv6"},
        {"febf::1", "link-local-ipv6"},
        {"fec0::1", "public-ipv6"},
        {"ff02::1", "public-ipv6"},
        {"2001:db8::1", "public-ipv6"},
        {"::2", "public-ipv6"},
        {"::ffff:192.168.0.5", "private-ipv4"},
        {"::ffff:127.0.0.1", "loopback"},
        {"::ffff:8.8.8.8", "public-ipv4"},
        {"my-laptop.local", "mdns"},
        {"5B2C1D3E-1111-2222-3333-444455556666.local", "mdns"},
        {"router", "unknown"},
        {"example.com", "unknown"},
        {"1.2.3", "unknown"},
        {"01.2.3.4", "unknown"},
        {"1.2.3.4:80", "unknown"},
        {"999.1.1.1", "unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(classOf(QString::fromLatin1(c.address)), QString::fromLatin1(c.addressClass)) << c.address;
    }
}

TEST(AddressRedaction, TextWithAZeroInItIsNoAddress) {
    // The system parser would stop at the zero and see only "10.0.0.1".
    const QString text = QStringLiteral("10.0.0.1") + QChar(u'\0') + QStringLiteral("evil");
    // Read only up to the zero, the text would be "private-ipv4".
    EXPECT_EQ(classOf(text), QStringLiteral("unknown"));
    // The tag covers the whole text, so it must not pass for the tag of the address in front of
    // the zero.
    EXPECT_NE(tagOf(text), tagOf(QStringLiteral("10.0.0.1")));
}

TEST(AddressRedaction, AnEmptyAddressHasOnlyItsClass) {
    // The whole set of fields is compared, so a tag that appeared for an empty address would fail
    // here.
    EXPECT_EQ(ConnectionDiagnostics::addressFields(QString(), kSalt, testKey()),
              (Fields{{QStringLiteral("addressClass"), QStringLiteral("unavailable")}}));
}

TEST(AddressRedaction, OneAddressWrittenInDifferentWaysHasOneTag) {
    struct Case {
        const char* a;
        const char* b;
    };
    // Each pair differs in one respect: mapped or plain IPv4, shortened zeros and letter case, the
    // zone, the case of a host name. The last pair shows that the zone is cut from any text, not
    // only from IPv6 addresses.
    const Case cases[] = {
        {"::ffff:192.168.0.5", "192.168.0.5"},  {"2001:DB8::1", "2001:db8:0:0:0:0:0:1"},
        {"fe80::1%en0", "FE80::1%eth1"},        {"fe80::1%en0", "fe80::1"},
        {"My-Laptop.LOCAL", "my-laptop.local"}, {"host%zone", "host"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tagOf(QString::fromLatin1(c.a)), tagOf(QString::fromLatin1(c.b))) << c.a << " / " << c.b;
    }
}

TEST(AddressRedaction, TagsAgreeWithinAConnectionAndDifferAcrossConnectionsAndRecordings) {
    const QString address = QStringLiteral("192.168.1.20");
    // Only the form is checked here; the digits themselves are compared with openssl's in a later
    // test.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{24}$")).match(tagOf(address)).hasMatch());
    EXPECT_EQ(tagOf(address), tagOf(address, kSalt.toUpper())) << "the salt's letter case must not matter";
    EXPECT_NE(tagOf(address), tagOf(address, QStringLiteral("0e1d2c3b-4a59-4687-9e8f-0a1b2c3d4e5f")));
    EXPECT_NE(tagOf(address), tagOf(QStringLiteral("192.168.1.21")));
    // Address and salt stay the same and the key alone changes, as it does from one recording to
    // another.
    const RedactionKey otherRecording(QByteArray(RedactionKey::kSize, '\x7f'));
    EXPECT_NE(tagOf(address), tagOf(address, kSalt, otherRecording));
}

TEST(AddressRedaction, TagIsTheKeyedDigestAnIndependentToolComputes) {
    struct Case {
        QString value;
        QString salt;
    };
    // The values go to redactionTag as they are, with no address parsing. The third row has
    // letters outside ASCII, which shows that the text is hashed as UTF-8 and that lowering the
    // salt turns É into é. In the last row both parts are empty, and the message is the single
    // zero byte.
    const Case cases[] = {
        {QStringLiteral("c0a80114"), kSalt},
        {QStringLiteral("candidate:1 1 udp 2122260223 192.168.1.20 54321 typ host"), kSalt.toUpper()},
        {QStringLiteral("caf\u00e9 \u2603"), QStringLiteral("Session-\u00c9")},
        {QString(), QString()},
    };
    const QString hexKey = QString::fromLatin1(testKey().bytes().toByteArray().toHex());
    for (const auto& c : cases) {
        // The message is put together here by hand, so a change to the salt's lowering, the
        // separator or the order of the parts makes the test fail.
        const QByteArray message = c.salt.toLower().toUtf8() + QByteArray(1, '\0') + c.value.toUtf8();
        const QString expected =
            digestBy(QStringLiteral("openssl"),
                     {QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-mac"),
                      QStringLiteral("HMAC"), QStringLiteral("-macopt"), QStringLiteral("hexkey:") + hexKey},
                     message);
        EXPECT_EQ(ConnectionDiagnostics::redactionTag(c.value, c.salt, testKey()), expected)
            << c.value.toStdString();
    }

    // An address is tagged in its canonical form: IPv4 dotted, IPv6 as 32 digits.
    const auto tagByTool = [&](const char* canonical) {
        return digestBy(
            QStringLiteral("openssl"),
            {QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-mac"),
             QStringLiteral("HMAC"), QStringLiteral("-macopt"), QStringLiteral("hexkey:") + hexKey},
            kSalt.toUtf8() + QByteArray(1, '\0') + QByteArray(canonical));
    };
    // The mapped address has to be tagged as its dotted IPv4 text, not as 32 digits.
    EXPECT_EQ(tagOf(QStringLiteral("::ffff:10.0.0.1")), tagByTool("10.0.0.1"));
    // The zone is dropped, the letters are lowered and the zeros are written out before the
    // hashing.
    EXPECT_EQ(tagOf(QStringLiteral("2001:DB8::1%3")), tagByTool("20010db8000000000000000000000001"));
}

// serverDescription reads the list of clear hosts from the user defaults. Each test gets a fixture
// object of its own, and with it its own home_, since a list stored by one test would change what
// the others see.
class ServerDescriptionTest : public ::testing::Test {
protected:
    // Server tags use no key: the input is the word "endpoint", a zero byte and the host, and
    // plain SHA-256 is enough to repeat them.
    static QString endpointTagByTool(const QString& host) {
        return digestBy(QStringLiteral("sha256sum"), {},
                        QByteArray("endpoint") + QByteArray(1, '\0') + host.toUtf8());
    }

    testing::TemporaryHome home_;
};

TEST_F(ServerDescriptionTest, DescribesServersWithoutNamingUnlistedHosts) {
    // One tag serves all rows with this host, so they also show that scheme, port, path and query
    // do not change it.
    const QString tag = endpointTagByTool(QStringLiteral("turn.example.net"));
    struct Case {
        QString url;
        QString description;
    };
    const Case cases[] = {
        {QStringLiteral("stun:turn.example.net:3478?transport=udp"),
         QStringLiteral("stun:endpoint-") + tag + ":3478"},
        {QStringLiteral("turns:turn.example.net"), QStringLiteral("turns:endpoint-") + tag},
        {QStringLiteral("wss://turn.example.net/v1/signal?ticket=secret"),
         QStringLiteral("wss:endpoint-") + tag},
        {QStringLiteral("https://turn.example.net:8443/"), QStringLiteral("https:endpoint-") + tag + ":8443"},
        {QStringLiteral("STUN:stun.l.google.com"), QStringLiteral("stun:stun.l.google.com")},
        {QStringLiteral("stun:stun.l.google.com:19302"), QStringLiteral("stun:stun.l.google.com:19302")},
        {QStringLiteral("turn:alice@turn.example.net:3478"), QStringLiteral("redacted")},
        {QStringLiteral("turn:alice:password@turn.example.net"), QStringLiteral("redacted")},
        {QStringLiteral("stun:"), QStringLiteral("redacted")},
        {QStringLiteral("stun:///"), QStringLiteral("redacted")},
        {QStringLiteral("stun:exa mple.com"), QStringLiteral("redacted")},
        {QStringLiteral("ftp://files.example.com"), QStringLiteral("unknown")},
        {QStringLiteral("turn.example.net"), QStringLiteral("unknown")},
        {QStringLiteral("?stun:turn.example.net"), QStringLiteral("unknown")},
        {QString(), QStringLiteral("unknown")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConnectionDiagnostics::serverDescription(c.url), c.description) << c.url.toStdString();
    }
}

TEST_F(ServerDescriptionTest, OneServerKeepsOneTagWhateverTheRecording) {
    const QString a = ConnectionDiagnostics::serverDescription(QStringLiteral("stun:stun.example.org:3478"));
    const QString b = ConnectionDiagnostics::serverDescription(QStringLiteral("turn:stun.example.org:5349"));
    // Section 1 is the text between the first and the second colon, here "endpoint-" and the tag;
    // the schemes and ports around it differ.
    EXPECT_EQ(a.section(u':', 1, 1), b.section(u':', 1, 1));
}

TEST_F(ServerDescriptionTest, TheHostsShownInClearAreASetting) {
    const QString url = QStringLiteral("stun:stun.example.org:3478");
    // Taken before anything is stored, so the default list applies and this host is not in it.
    EXPECT_TRUE(ConnectionDiagnostics::serverDescription(url).startsWith(QStringLiteral("stun:endpoint-")));
    EXPECT_EQ(ConnectionDiagnostics::clearHostNames(), ConnectionDiagnostics::defaultClearHostNames());
    EXPECT_EQ(ConnectionDiagnostics::defaultClearHostNames().size(), 7);

    UserDefaults::standard().setStringList(QString::fromLatin1(ConnectionDiagnostics::kClearHostNamesKey),
                                           {QStringLiteral("stun.example.org")});
    // The same URL gives another answer at once: the list is read at each description and not kept
    // from the first.
    EXPECT_EQ(ConnectionDiagnostics::serverDescription(url), QStringLiteral("stun:stun.example.org:3478"));
    // This host is one of the defaults. It loses its clear name because the stored list replaces
    // them.
    EXPECT_TRUE(ConnectionDiagnostics::serverDescription(QStringLiteral("stun:stun.l.google.com"))
                    .startsWith(QStringLiteral("stun:endpoint-")));
}

TEST(InterfaceInventory, LabelsInterfacesByKindAndKeepsNamesWithIdentifiersOut) {
    struct Case {
        const char* name;
        const char* label;
    };
    // "eth" lacks the number, "eth0x" has more after it and "xeth0" has something before it: the
    // pattern must hold from the first letter to the last. enp0s31f6 is "other" because of the
    // "f6" after its slot number.
    const Case cases[] = {
        {"lo", "lo"},
        {"lo0", "lo0"},
        {"en0", "en0"},
        {"eth0", "eth0"},
        {"wlan1", "wlan1"},
        {"wlp3s0", "wlp3s0"},
        {"enp0s31f6", "other"},
        {"enp2s0", "enp2s0"},
        {"eno1", "eno1"},
        {"ens33", "ens33"},
        {"wg0", "wg0"},
        {"virbr0", "virbr0"},
        {"docker0", "docker0"},
        {"utun3", "utun3"},
        {"tun0", "tun0"},
        {"bridge100", "bridge100"},
        {"gif0", "other"},
        {"veth1a2b3c", "other"},
        {"br-0123abcd", "other"},
        {"eth", "other"},
        {"eth0x", "other"},
        {"xeth0", "other"},
        {"", "other"},
    };
    std::vector<ConnectionDiagnostics::InterfaceAddress> addresses;
    for (const auto& c : cases) {
        addresses.push_back({QString::fromLatin1(c.name), QStringLiteral("10.0.0.1"), true});
    }
    const auto inventory = ConnectionDiagnostics::interfaceInventory(addresses, kSalt, testKey());
    // An ASSERT, as the loop reads both lists by one index. The table has to stay within 64 rows,
    // or the inventory would cut it short.
    ASSERT_EQ(inventory.size(), std::size(cases));
    for (std::size_t i = 0; i < inventory.size(); ++i) {
        EXPECT_EQ(inventory[i].at(QStringLiteral("interface")), QString::fromLatin1(cases[i].label))
            << cases[i].name;
    }
}

TEST(InterfaceInventory, EachEntryCarriesTheAddressFieldsAndTheUpFlag) {
    const auto inventory = ConnectionDiagnostics::interfaceInventory(
        {{QStringLiteral("eth0"), QStringLiteral("fe80::fc:ff:fe00:1%eth0"), true},
         {QStringLiteral("wlan0"), QStringLiteral("192.168.1.20"), false}},
        kSalt, testKey());
    ASSERT_EQ(inventory.size(), 2u);
    // The expected fields are made from the address without its zone, while the inventory gets it
    // with "%eth0". The two are equal only if the zone is dropped before the tag is made.
    Fields first =
        ConnectionDiagnostics::addressFields(QStringLiteral("fe80::fc:ff:fe00:1"), kSalt, testKey());
    first.emplace(QStringLiteral("interface"), QStringLiteral("eth0"));
    first.emplace(QStringLiteral("up"), QStringLiteral("true"));
    // The whole entry is compared, so a field too many fails as well as a wrong one.
    EXPECT_EQ(inventory[0], first);
    EXPECT_EQ(inventory[1].at(QStringLiteral("addressClass")), QStringLiteral("private-ipv4"));
    EXPECT_EQ(inventory[1].at(QStringLiteral("up")), QStringLiteral("false"));
}

TEST(InterfaceInventory, StopsAtSixtyFourEntries) {
    std::vector<ConnectionDiagnostics::InterfaceAddress> addresses;
    for (int i = 0; i < 70; ++i) {
        addresses.push_back({QStringLiteral("eth%1").arg(i), QStringLiteral("10.0.0.%1").arg(i), true});
    }
    const auto inventory = ConnectionDiagnostics::interfaceInventory(addresses, kSalt, testKey());
    ASSERT_EQ(inventory.size(), 64u);
    // Of eth0 to eth69 the first 64 stay, so the last one kept is eth63: the end of the list is
    // cut, not its start.
    EXPECT_EQ(inventory.back().at(QStringLiteral("interface")), QStringLiteral("eth63"));
}

// Runs on the real interfaces, so it needs a machine whose loopback is called "lo", is up and has
// 127.0.0.1.
TEST(InterfaceInventory, ListsThisMachinesLoopbackWithoutItsAddressInClear) {
    const auto inventory = ConnectionDiagnostics::interfaceInventory(kSalt, testKey());
    ASSERT_FALSE(inventory.empty());
    EXPECT_LE(inventory.size(), 64u);
    // The address is not in the entry, so it is found by its tag. The name alone would not do, as
    // "lo" often has an entry for ::1 too.
    const auto loopback = std::find_if(inventory.begin(), inventory.end(), [](const Fields& entry) {
        return entry.at(QStringLiteral("interface")) == QStringLiteral("lo") &&
               entry.at(QStringLiteral("addressTag")) == tagOf(QStringLiteral("127.0.0.1"));
    });
    ASSERT_NE(loopback, inventory.end());
    EXPECT_EQ(loopback->at(QStringLiteral("addressClass")), QStringLiteral("loopback"));
    EXPECT_EQ(loopback->at(QStringLiteral("up")), QStringLiteral("true"));
    for (const Fields& entry : inventory) {
        // Tag, class, interface and up flag: the system lists no empty address, so no entry lacks
        // its tag.
        EXPECT_EQ(entry.size(), 4u);
        for (const auto& [key, value] : entry) {
            // Every value is searched, as the address could slip out through any of the fields.
            EXPECT_FALSE(value.contains(QStringLiteral("127.0.0.1"))) << key.toStdString();
        }
    }
}

}  // namespace
}  // namespace brimvale
