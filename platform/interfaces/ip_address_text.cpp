/*
 * Canonicalises an address by a round trip through the C library: the text is parsed into its
 * binary form and printed again, so different spellings of one address give equal results. Both
 * public functions share one template and differ only in address family and binary type.
 */
#include "platform/interfaces/ip_address_text.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <array>

namespace brimvale::ip_address_text {
namespace {

// inet_pton reads up to the first zero byte, so "10.0.0.1\0junk" would pass as an address.
std::optional<QByteArray> asciiWithoutZero(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() == 0 || c.unicode() > 0x7f) {
            return std::nullopt;
        }
    }
    return text.toLatin1();
}

template <int Family, typename Binary>
std::optional<QString> canonical(const QString& text) {
    const auto bytes = asciiWithoutZero(text);
    if (!bytes) {
        return std::nullopt;
    }
    Binary binary{};
    if (inet_pton(Family, bytes->constData(), &binary) != 1) {
        return std::nullopt;
    }
    // INET6_ADDRSTRLEN includes the terminating zero and is larger than the IPv4 limit, so one
    // buffer size serves both families.
    std::array<char, INET6_ADDRSTRLEN> buffer{};
    if (inet_ntop(Family, &binary, buffer.data(), buffer.size()) == nullptr) {
        return std::nullopt;
    }
    return QString::fromLatin1(buffer.data());
}

}  // namespace

std::optional<QString> canonicalIPv4(const QString& text) {
    return canonical<AF_INET, in_addr>(text);
}

std::optional<QString> canonicalIPv6(const QString& text) {
    return canonical<AF_INET6, in6_addr>(text);
}

}  // namespace brimvale::ip_address_text
