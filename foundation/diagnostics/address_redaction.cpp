// The redaction helpers of ConnectionDiagnostics: address classes, salted tags, the interface
// inventory and server descriptions.
#include "core/user_defaults.h"
#include "foundation/diagnostics/connection_diagnostics.h"
#include "platform/crypto/hmac_sha256.h"
#include "platform/crypto/sha256.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/socket.h>

namespace brimvale {

namespace {

// A tag keeps 12 bytes of the 32-byte digest and shows them as 24 hexadecimal digits.
constexpr qsizetype kTagBytes = 12;

// The fixed salt of server tags: one server keeps one tag in every recording, so support can
// see that two reports reached the same server.
constexpr char kEndpointSalt[] = "endpoint";

QString hexPrefix(const QByteArray& digest) {
    return QString::fromLatin1(digest.left(kTagBytes).toHex());
}

// The zero byte keeps the two parts apart: without it, salt "ab" with value "c" and salt "a" with
// value "bc" would give the same bytes and so the same tag.
QByteArray saltedMessage(const QString& salt, const QString& value) {
    return salt.toUtf8() + QByteArray(1, '\0') + value.toUtf8();
}

// The class is shown as it is; the canonical text only goes into the tag, so that different
// spellings of one address share a tag.
struct Classified {
    QString addressClass;
    QString canonical;
};

QString ipv4Class(const std::array<std::uint8_t, 4>& b) {
    switch (b[0]) {
        case 0:
            return QStringLiteral("unspecified");
        case 10:
            return QStringLiteral("private-ipv4");
        case 100:
            return b[1] >= 64 && b[1] <= 127 ? QStringLiteral("shared-cgnat-ipv4")
                                             : QStringLiteral("public-ipv4");
        case 127:
            return QStringLiteral("loopback");
        case 169:
            return b[1] == 254 ? QStringLiteral("link-local-ipv4") : QStringLiteral("public-ipv4");
        case 172:
            return b[1] >= 16 && b[1] <= 31 ? QStringLiteral("private-ipv4") : QStringLiteral("public-ipv4");
        case 192:
            return b[1] == 168 ? QStringLiteral("private-ipv4") : QStringLiteral("public-ipv4");
        default:
            return QStringLiteral("public-ipv4");
    }
}

Classified classifyIpv4(const std::array<std::uint8_t, 4>& b) {
    return {ipv4Class(b), QStringLiteral("%1.%2.%3.%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3])};
}

// The canonical form is all 16 bytes as 32 hexadecimal digits, so it does not depend on how zeros
// were shortened: 2001:db8::1 becomes 20010db8000000000000000000000001.
Classified classifyIpv6(const std::array<std::uint8_t, 16>& b) {
    const auto zeroUpTo = [&b](std::size_t end) {
        return std::all_of(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(end),
                           [](std::uint8_t byte) { return byte == 0; });
    };
    QString addressClass;
    if (zeroUpTo(16)) {
        addressClass = QStringLiteral("unspecified");
    } else if (zeroUpTo(15) && b[15] == 1) {
        addressClass = QStringLiteral("loopback");
    } else if (b[0] == 0xfc || b[0] == 0xfd) {
        addressClass = QStringLiteral("unique-local-ipv6");
    } else if (b[0] == 0xfe && b[1] >= 0x80 && b[1] <= 0xbf) {
        // The range is ten bits long, so the second byte runs from 0x80 to 0xbf: febf::1 is
        // link-local, fec0::1 is not.
        addressClass = QStringLiteral("link-local-ipv6");
    } else {
        addressClass = QStringLiteral("public-ipv6");
    }
    const QByteArray bytes(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
    return {addressClass, QString::fromLatin1(bytes.toHex())};
}

bool isIpv4Mapped(const std::array<std::uint8_t, 16>& b) {
    return std::all_of(b.begin(), b.begin() + 10, [](std::uint8_t byte) { return byte == 0; }) &&
           b[10] == 0xff && b[11] == 0xff;
}

Classified classify(const QString& text) {
    // inet_pton reads a C string: text with a zero in it would be read only up to the zero.
    if (!text.contains(QChar(u'\0'))) {
        const QByteArray c = text.toUtf8();
        std::array<std::uint8_t, 4> v4{};
        if (::inet_pton(AF_INET, c.constData(), v4.data()) == 1) {
            return classifyIpv4(v4);
        }
        std::array<std::uint8_t, 16> v6{};
        if (::inet_pton(AF_INET6, c.constData(), v6.data()) == 1) {
            if (isIpv4Mapped(v6)) {
                return classifyIpv4({v6[12], v6[13], v6[14], v6[15]});
            }
            return classifyIpv6(v6);
        }
    }
    // The comparison minds letter case; addressFields lowers the text before it calls.
    const bool mdns = text.endsWith(QStringLiteral(".local"));
    return {mdns ? QStringLiteral("mdns") : QStringLiteral("unknown"), text};
}

QString interfaceLabel(const QString& name) {
    // Names that number a kind of interface; names that carry identifiers (veth..., br-...)
    // stay "other".
    static const QRegularExpression pattern(
        QStringLiteral("^(?:en|utun|tun|tap|bridge|vmenet|awdl|llw|lo|pdp_ip|ipsec|eth|wlan|wlp[0-9]+s|enp[0-"
                       "9]+s|eno|ens|wg|"
                       "virbr|docker)[0-9]+$"));
    // The whole name has to match and end in a number; a bare "lo" is the one exception. enp2s0 is
    // kept ("enp2s" and then 0), while enp0s31f6 goes on after its number and becomes "other".
    if (name == QStringLiteral("lo") || pattern.match(name).hasMatch()) {
        return name;
    }
    return QStringLiteral("other");
}

}  // namespace

// The key goes into the digest, so without it a tag cannot be compared with the tags of guessed
// addresses. The salt's letter case does not matter, but the value is hashed as it stands: callers
// bring it to one form first.
QString ConnectionDiagnostics::redactionTag(const QString& value, const QString& salt,
                                            const RedactionKey& key) {
    return hexPrefix(HmacSha256::authenticationCode(key.bytes(), saltedMessage(salt.toLower(), value)));
}

ConnectionDiagnostics::Fields ConnectionDiagnostics::addressFields(const QString& address,
                                                                   const QString& salt,
                                                                   const RedactionKey& key) {
    // An empty address gets no addressTag at all, so readers of the fields cannot count on that
    // key.
    if (address.isEmpty()) {
        return {{QStringLiteral("addressClass"), QStringLiteral("unavailable")}};
    }
    // What follows '%' names an interface of this machine and is no part of the address; inet_pton
    // would refuse it too. Cut off, fe80::1%en0 and fe80::1%eth1 share a tag.
    const qsizetype zone = address.indexOf(u'%');
    const QString text = (zone < 0 ? address : address.left(zone)).toLower();
    const Classified classified = classify(text);
    return {
        {QStringLiteral("addressTag"), redactionTag(classified.canonical, salt, key)},
        {QStringLiteral("addressClass"), classified.addressClass},
    };
}

// Gathers the machine's addresses in clear and hands them to the other overload, which limits and
// redacts them. When the system cannot list them, the inventory is empty.
std::vector<ConnectionDiagnostics::Fields> ConnectionDiagnostics::interfaceInventory(
    const QString& salt, const RedactionKey& key) {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return {};
    }
    std::vector<InterfaceAddress> addresses;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // An interface can be listed without an address, so the pointer is tested before the
        // family is read.
        if (entry->ifa_addr == nullptr) {
            continue;
        }
        const int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) {
            continue;
        }
        const socklen_t length = family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
        std::array<char, 1025> host{};
        // NI_NUMERICHOST gives the address in digits without a name lookup. A link-local IPv6
        // address may come with its zone, which addressFields cuts off.
        if (::getnameinfo(entry->ifa_addr, length, host.data(), host.size(), nullptr, 0, NI_NUMERICHOST) !=
            0) {
            continue;
        }
        // The strings are copied here, because the entries are freed before the redaction runs.
        addresses.push_back({QString::fromUtf8(entry->ifa_name), QString::fromUtf8(host.data()),
                             (entry->ifa_flags & IFF_UP) != 0});
    }
    ::freeifaddrs(list);
    return interfaceInventory(addresses, salt, key);
}

std::vector<ConnectionDiagnostics::Fields> ConnectionDiagnostics::interfaceInventory(
    const std::vector<InterfaceAddress>& addresses, const QString& salt, const RedactionKey& key) {
    std::vector<Fields> inventory;
    for (const InterfaceAddress& address : addresses) {
        // Entries past the limit are dropped in the order given.
        if (std::ssize(inventory) == kInterfaceLimit) {
            break;
        }
        Fields entry = addressFields(address.address, salt, key);
        entry.emplace(QStringLiteral("interface"), interfaceLabel(address.interfaceName));
        entry.emplace(QStringLiteral("up"), address.up ? QStringLiteral("true") : QStringLiteral("false"));
        inventory.push_back(std::move(entry));
    }
    return inventory;
}

QStringList ConnectionDiagnostics::defaultClearHostNames() {
    return {
        QStringLiteral("brimvale.app"),           QStringLiteral("api.brimvale.app"),
        QStringLiteral("signal.brimvale.app"),    QStringLiteral("stun.l.google.com"),
        QStringLiteral("stun1.l.google.com"),     QStringLiteral("stun.cloudflare.com"),
        QStringLiteral("global.stun.twilio.com"),
    };
}

// A stored list takes the place of the defaults and is not added to them.
QStringList ConnectionDiagnostics::clearHostNames() {
    return UserDefaults::standard().stringListValue(QString::fromLatin1(kClearHostNamesKey),
                                                    defaultClearHostNames());
}

// Gives the scheme, the host or its tag, and the port if one is written; path and query are left
// out. "unknown" means that the scheme is missing or not in the list, "redacted" that the scheme
// is known but the rest holds an '@' or no readable host.
QString ConnectionDiagnostics::serverDescription(const QString& url) {
    // The query goes first: it can carry a ticket, and a colon in it must not be taken for the end
    // of the scheme. "?stun:host" is thus left empty and comes out as "unknown".
    const QString withoutQuery = url.left(url.indexOf(u'?') < 0 ? url.size() : url.indexOf(u'?'));
    const qsizetype colon = withoutQuery.indexOf(u':');
    if (colon < 0) {
        return QStringLiteral("unknown");
    }
    const QString scheme = withoutQuery.left(colon).toLower();
    static const QStringList schemes{QStringLiteral("stun"), QStringLiteral("stuns"),
                                     QStringLiteral("turn"), QStringLiteral("turns"),
                                     QStringLiteral("wss"),  QStringLiteral("https")};
    if (!schemes.contains(scheme)) {
        return QStringLiteral("unknown");
    }
    QString rest = withoutQuery.mid(colon + 1);
    qsizetype begin = 0;
    qsizetype end = rest.size();
    while (begin < end && rest.at(begin) == u'/') {
        ++begin;
    }
    while (end > begin && rest.at(end - 1) == u'/') {
        --end;
    }
    rest = rest.mid(begin, end - begin);
    // Credentials or a user name.
    if (rest.contains(u'@')) {
        return QStringLiteral("redacted");
    }
    // QUrl finds a host and port only after "//", which stun and turn URLs lack, so a scheme is
    // lent for the parsing alone. Strict mode refuses a host with a space in it.
    const QUrl parsed(QStringLiteral("https://") + rest, QUrl::StrictMode);
    const QString host = parsed.host();
    if (!parsed.isValid() || host.isEmpty()) {
        return QStringLiteral("redacted");
    }
    QString description = scheme + u':';
    // QUrl gives the host in lower case, so a name in the list matches only if it is written in
    // lower case.
    if (clearHostNames().contains(host)) {
        description += host;
    } else {
        // Scheme and port stay out of the digest, so one host has the same tag under stun on 3478
        // and turn on 5349.
        const QByteArray digest = Sha256::hash(saltedMessage(QString::fromLatin1(kEndpointSalt), host));
        description += QStringLiteral("endpoint-") + hexPrefix(digest);
    }
    // port() is -1 when the URL names none; the scheme's usual port is not filled in.
    if (parsed.port() >= 0) {
        description += u':' + QString::number(parsed.port());
    }
    return description;
}

}  // namespace brimvale
