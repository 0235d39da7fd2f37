// The field builders of ConnectionDiagnostics for ICE candidates, WebRTC statistics and errors.
#include "core/file_error.h"
#include "foundation/diagnostics/connection_diagnostics.h"
#include "foundation/diagnostics/diagnosable_error.h"

#include <QLocale>
#include <QMetaType>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

namespace brimvale {

namespace {

using Fields = ConnectionDiagnostics::Fields;

// Splits at runs of whatever QChar::isSpace accepts, so a tab, a newline or a no-break space
// separates tokens as a blank does, and no empty token comes out. An empty or all-space line gives
// an empty list. `start` is the index where the current token began, or -1 between tokens.
QStringList whitespaceTokens(const QString& line) {
    QStringList tokens;
    qsizetype start = -1;
    // The loop runs one step past the end and treats that position as a space, which closes a
    // token that reaches the end of the line. In "a  b" the token "b" begins at 3 and is pushed at
    // i = 4, the size.
    for (qsizetype i = 0; i <= line.size(); ++i) {
        const bool space = i == line.size() || line.at(i).isSpace();
        if (space && start >= 0) {
            tokens.push_back(line.mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return tokens;
}

// Optional "+", then decimal digits only; nullopt outside [0, max].
std::optional<std::uint64_t> unsignedNumber(QStringView text, std::uint64_t max) {
    if (text.startsWith(u'+')) {
        text = text.mid(1);
    }
    // Catches empty text and also a lone "+", which is empty once its sign is gone. Without this
    // both would read as 0.
    if (text.isEmpty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const QChar c : text) {
        // A plain range check, since QChar::isDigit would also accept the digits of other scripts.
        // It refuses "-80" at the sign and "0x50" at the "x".
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c.unicode() - u'0');
        // Checked after each digit, so `value` is at most `max` before the next multiplication.
        // With the largest limit passed here, 4294967295, the product stays far below the 64-bit
        // range, and an overlong number ends in nullopt instead of wrapping. For a limit of 65535,
        // "70000" still passes at 7000 and is refused at its fifth digit.
        if (value > max) {
            return std::nullopt;
        }
    }
    return value;
}

// Writes the parsed value back and not the text, so "+80" becomes "80" and "007" becomes "7".
QString numberOrUnknown(QStringView text, std::uint64_t max) {
    const auto value = unsignedNumber(text, max);
    return value ? QString::number(*value) : QStringLiteral("unknown");
}

// The match is case-sensitive. The result is a word of the vocabulary or "unknown", so unexpected
// text never passes through; a caller that wants to ignore case has to fold the value first, as
// candidateFields does for the protocol.
QString oneOf(const QString& value, const QStringList& vocabulary) {
    return vocabulary.contains(value) ? value : QStringLiteral("unknown");
}

QStringList words(std::initializer_list<const char*> list) {
    QStringList result;
    for (const char* word : list) {
        result.push_back(QString::fromLatin1(word));
    }
    return result;
}

// "addressTag" becomes "relatedAddressTag".
void addRelated(Fields& fields, const Fields& address) {
    for (const auto& [key, value] : address) {
        // The prefix keeps the related address from overwriting the candidate's own entries in the
        // same map.
        fields.insert_or_assign(QStringLiteral("related") + key.left(1).toUpper() + key.mid(1), value);
    }
}

// A report whose type is not listed here makes statisticsFields return nullopt, whatever its
// values are.
constexpr std::array kStatisticsTypes{u"candidate-pair", u"local-candidate", u"remote-candidate",
                                      u"transport",      u"data-channel",    u"sctp-transport"};

// Members that hold the id of another report. They are written as tags, not as the ids themselves.
constexpr std::array kReferenceMembers{u"localCandidateId", u"remoteCandidateId", u"selectedCandidatePairId",
                                       u"transportId"};

// Members copied as numbers. The list is not split by report type, so a listed member is kept
// wherever it occurs, and a member found in none of the tables is dropped.
constexpr std::array kNumericMembers{u"requestsSent",
                                     u"requestsReceived",
                                     u"responsesSent",
                                     u"responsesReceived",
                                     u"consentRequestsSent",
                                     u"packetsSent",
                                     u"packetsReceived",
                                     u"bytesSent",
                                     u"bytesReceived",
                                     u"currentRoundTripTime",
                                     u"totalRoundTripTime",
                                     u"nominated",
                                     u"writable",
                                     u"readable",
                                     u"selected",
                                     u"priority",
                                     u"port",
                                     u"messagesSent",
                                     u"messagesReceived",
                                     u"selectedCandidatePairChanges",
                                     u"availableOutgoingBitrate"};

struct Vocabulary {
    QString member;
    QStringList values;
};

// The words each text member may have, for all accepted report types alike. That is why "state"
// joins words of candidate pairs ("in-progress"), data channels ("open") and transports
// ("connected"). The table is built on the first call and shared afterwards.
const std::vector<Vocabulary>& enumeratedMembers() {
    static const std::vector<Vocabulary> members{
        {QStringLiteral("state"), words({"frozen", "waiting", "in-progress", "failed", "succeeded",
                                         "connecting", "open", "closing", "closed", "connected"})},
        {QStringLiteral("dtlsState"), words({"new", "connecting", "connected", "closed", "failed"})},
        {QStringLiteral("iceState"),
         words({"new", "checking", "connected", "completed", "disconnected", "failed", "closed"})},
        {QStringLiteral("iceRole"), words({"unknown", "controlling", "controlled"})},
        {QStringLiteral("candidateType"), words({"host", "srflx", "prflx", "relay"})},
        {QStringLiteral("protocol"), words({"udp", "tcp"})},
        {QStringLiteral("relayProtocol"), words({"udp", "tcp", "tls"})},
        {QStringLiteral("tcpType"), words({"active", "passive", "so"})},
        {QStringLiteral("networkType"),
         words({"ethernet", "wifi", "cellular", "vpn", "loopback", "unknown"})},
    };
    return members;
}

// Tests the stored type, not whether a conversion exists: QVariant would also turn the number 17
// into the text "17".
bool isString(const QVariant& value) {
    return value.typeId() == QMetaType::QString;
}

// Plain decimal text of a numeric member, or nullopt for anything that is no finite number.
// Whole values are written without a fraction, yes-or-no values as 1 or 0.
std::optional<QString> numberText(const QVariant& value) {
    // Decides by the stored type, so the text "12" and an empty QVariant end in the default
    // branch. Signed and unsigned integers take separate branches because 18446744073709551615,
    // the largest unsigned value, does not fit a signed 64-bit integer.
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
            return QString::number(value.toLongLong());
        case QMetaType::UChar:
        case QMetaType::UShort:
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            return QString::number(value.toULongLong());
        case QMetaType::Float:
        case QMetaType::Double: {
            const double number = value.toDouble();
            // Must come before the cast below, since converting a NaN or an infinity to an integer
            // is undefined.
            if (!std::isfinite(number)) {
                return std::nullopt;
            }
            // The bound is 2 to the power 53. Below it a double holds whole numbers exactly and
            // the cast to qint64 is in range, so 3.0 becomes "3".
            if (number == std::trunc(number) && std::fabs(number) < 9007199254740992.0) {
                return QString::number(static_cast<qint64>(number));
            }
            // The 'f' format avoids an exponent, and the shortest precision gives just the digits
            // needed to read the same double back: 0.012 stays "0.012", and 1e20 becomes a 1
            // followed by twenty zeros.
            return QString::number(number, 'f', QLocale::FloatingPointShortest);
        }
        default:
            return std::nullopt;
    }
}

// Codes that errorFields writes out; another code becomes "unknown". Spellings with a hyphen and
// with an underscore, such as "rate-limited" and "rate_limited", are separate entries and are
// written as received.
const QStringList& retainedServiceCodes() {
    static const QStringList codes{
        QStringLiteral("peer-offline"),
        QStringLiteral("peer-busy"),
        QStringLiteral("not-authorized"),
        QStringLiteral("rate-limited"),
        QStringLiteral("service_unavailable"),
        QStringLiteral("invalid_response"),
        QStringLiteral("unauthorized"),
        QStringLiteral("authorization_revoked"),
        QStringLiteral("session-revoked"),
        QStringLiteral("session_revoked"),
        QStringLiteral("session_ended"),
        QStringLiteral("device_unavailable"),
        QStringLiteral("host_unavailable"),
        QStringLiteral("host_busy"),
        QStringLiteral("invalid_ticket"),
        QStringLiteral("ticket_expired"),
        QStringLiteral("ticket_used"),
        QStringLiteral("peer_mismatch"),
        QStringLiteral("invalid_code"),
        QStringLiteral("storage_unavailable"),
        QStringLiteral("rate_limited"),
        QStringLiteral("signaling-offline"),
        QStringLiteral("peer-disconnected"),
        QStringLiteral("disconnected"),
        QStringLiteral("expired"),
    };
    return codes;
}

const QStringList& retainedDomains() {
    static const QStringList domains{
        QString::fromLatin1(DiagnosableError::kUrlDomain),
        QString::fromLatin1(DiagnosableError::kPosixDomain),
        QString::fromLatin1(DiagnosableError::kCocoaDomain),
        QString::fromLatin1(DiagnosableError::kPeerConnectionDomain),
        QString::fromLatin1(DiagnosableError::kPeerConnectionObjcDomain),
    };
    return domains;
}

}  // namespace

// Reads the fixed part of the line by token position: 1 component, 2 protocol, 4 address, 5 port,
// 6 the word "typ", 7 type. Token 3, the priority, gets no field of its own.
Fields ConnectionDiagnostics::candidateFields(const QString& candidate, const QString& salt,
                                              const RedactionKey& key) {
    const QStringList tokens = whitespaceTokens(candidate);
    // The size test must come first, because at(6) and at(7) need eight tokens. A line that fails
    // yields this single entry and not even a tag.
    if (tokens.size() < 8 || tokens.at(6) != QStringLiteral("typ")) {
        return {{QStringLiteral("valid"), QStringLiteral("false")}};
    }
    Fields fields = addressFields(tokens.at(4), salt, key);
    static const QStringList types = words({"host", "srflx", "prflx", "relay"});
    static const QStringList protocols = words({"udp", "tcp"});
    static const QStringList tcpTypes = words({"active", "passive", "so"});
    fields[QStringLiteral("type")] = oneOf(tokens.at(7), types);
    fields[QStringLiteral("protocol")] = oneOf(tokens.at(2).toLower(), protocols);
    fields[QStringLiteral("port")] = numberOrUnknown(tokens.at(5), std::numeric_limits<std::uint16_t>::max());
    fields[QStringLiteral("component")] =
        numberOrUnknown(tokens.at(1), std::numeric_limits<std::uint32_t>::max());
    // Covers the whole line as given, spacing and priority included, so lines whose other fields
    // agree can still be told apart.
    fields[QStringLiteral("candidateTag")] = redactionTag(candidate, salt, key);

    // The optional attributes are found by name, as their place after the type varies. A keyword
    // that ends the line has no value and adds nothing.
    if (const qsizetype at = tokens.indexOf(QStringLiteral("raddr")); at >= 0 && at + 1 < tokens.size()) {
        addRelated(fields, addressFields(tokens.at(at + 1), salt, key));
    }
    if (const qsizetype at = tokens.indexOf(QStringLiteral("tcptype")); at >= 0 && at + 1 < tokens.size()) {
        fields[QStringLiteral("tcpType")] = oneOf(tokens.at(at + 1), tcpTypes);
    }
    return fields;
}

std::optional<Fields> ConnectionDiagnostics::statisticsFields(const QString& id, const QString& type,
                                                              const QVariantMap& values, const QString& salt,
                                                              const RedactionKey& key) {
    if (std::none_of(kStatisticsTypes.begin(), kStatisticsTypes.end(),
                     [&type](const char16_t* known) { return type == QStringView(known); })) {
        return std::nullopt;
    }
    // The type can be written as it is because it has just matched the table; the id is written as
    // a tag.
    Fields fields{{QStringLiteral("id"), redactionTag(id, salt, key)}, {QStringLiteral("type"), type}};
    for (const char16_t* member : kReferenceMembers) {
        const QString name = QString::fromUtf16(member);
        if (const auto it = values.find(name); it != values.end() && isString(*it)) {
            // Uses the same function, salt and key as the id above, so a pair's localCandidateId
            // equals the id written for that candidate's own report.
            fields[name] = redactionTag(it->toString(), salt, key);
        }
    }
    for (const char16_t* member : kNumericMembers) {
        const QString name = QString::fromUtf16(member);
        if (const auto it = values.find(name); it != values.end()) {
            if (const auto text = numberText(*it)) {
                fields[name] = *text;
            }
        }
    }
    for (const Vocabulary& vocabulary : enumeratedMembers()) {
        const QString& name = vocabulary.member;
        if (const auto it = values.find(name); it != values.end() && isString(*it)) {
            // Text outside the vocabulary becomes "unknown", while a value that is not text leaves
            // the member out.
            fields[name] = oneOf(it->toString(), vocabulary.values);
        }
    }
    if (type == QStringLiteral("local-candidate") || type == QStringLiteral("remote-candidate")) {
        // Stays empty when neither member holds text. addressFields is called even so, and the
        // entry then says that the address is unavailable.
        QString address;
        if (const auto it = values.find(QStringLiteral("address")); it != values.end() && isString(*it)) {
            address = it->toString();
        } else if (const auto ip = values.find(QStringLiteral("ip")); ip != values.end() && isString(*ip)) {
            address = ip->toString();
        }
        // merge keeps entries already present, so an address field could not replace one set
        // above.
        fields.merge(addressFields(address, salt, key));
        if (const auto it = values.find(QStringLiteral("url")); it != values.end() && isString(*it)) {
            fields[QStringLiteral("server")] = serverDescription(it->toString());
        }
    }
    return fields;
}

// Never reads error.what(), so message text and file paths stay out of the fields.
Fields ConnectionDiagnostics::errorFields(const std::exception& error) {
    QString domain = QStringLiteral("unknown");
    std::int64_t code = 0;
    std::optional<DiagnosableError::ServiceFailure> service;
    // An exception may inherit DiagnosableError beside its error class, and dynamic_cast finds it
    // from the object's real type. This test goes first, so such an exception describes itself
    // even if it is a FileError too.
    if (const auto* diagnosable = dynamic_cast<const DiagnosableError*>(&error)) {
        domain = diagnosable->errorDomain();
        code = diagnosable->errorCode();
        service = diagnosable->serviceFailure();
    } else if (const auto* file = dynamic_cast<const FileError*>(&error);
               file != nullptr && file->code() != 0) {
        // The system call's errno, as the POSIX domain carries it.
        domain = QString::fromLatin1(DiagnosableError::kPosixDomain);
        code = file->code();
    }
    // The code is kept even when its domain is replaced by "unknown".
    Fields fields{
        {QStringLiteral("errorDomain"),
         retainedDomains().contains(domain) ? domain : QStringLiteral("unknown")},
        {QStringLiteral("errorCode"), QString::number(code)},
    };
    if (service) {
        fields[QStringLiteral("serviceCode")] =
            retainedServiceCodes().contains(service->code) ? service->code : QStringLiteral("unknown");
        // A failure without an HTTP status still gives its serviceCode.
        if (service->status) {
            fields[QStringLiteral("httpStatus")] = QString::number(*service->status);
        }
    }
    return fields;
}

}  // namespace brimvale
