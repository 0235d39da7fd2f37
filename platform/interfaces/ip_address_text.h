#pragma once

#include <QString>

#include <optional>

namespace brimvale {

// Numeric address texts as the C library reads and writes them (inet_pton / inet_ntop): strict
// input, one canonical output form. Text holding a zero or any non-ASCII character is never an
// address. Pure; usable from any thread.
namespace ip_address_text {

// "192.168.001.5" is refused (no leading zeros); the result is dotted decimal.
std::optional<QString> canonicalIPv4(const QString& text);
// Without a zone; the result is the compressed lower-case form ("fe80::1", "::ffff:1.2.3.4").
std::optional<QString> canonicalIPv6(const QString& text);

}  // namespace ip_address_text
}  // namespace brimvale
