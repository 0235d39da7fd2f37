/*
 * Checks the field builders by comparing whole field maps or single entries for candidate lines,
 * statistics reports and exceptions. The helpers pass one fixed salt and key to
 * ConnectionDiagnostics, so an expected tag can be computed with the same functions and compared
 * for equality. Comparing whole maps also proves that nothing else was written, which is how
 * dropped values and message texts are covered. Three small exception types stand in for the
 * errors that describe themselves.
 */
#include "core/error.h"
#include "core/file_error.h"
#include "foundation/diagnostics/connection_diagnostics.h"
#include "foundation/diagnostics/diagnosable_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <limits>
#include <stdexcept>

namespace brimvale {
namespace {

using namespace Qt::StringLiterals;

using Fields = ConnectionDiagnostics::Fields;

// Built on first use and then shared. The fill byte has no meaning to the tests; what matters is
// that tags on both sides of a comparison come from the same key.
const RedactionKey& fieldsKey() {
    static const RedactionKey key(QByteArray(RedactionKey::kSize, '\x5a'));
    return key;
}

// Has to be the same in all helpers for the same reason as the key: tags made with different salts
// could not be compared.
const QString kFieldsSalt = QStringLiteral("5F0C7D2E-8B1A-4C3D-9E8F-0A1B2C3D4E5F");

// The tag expected for a text that the builders tag directly, such as a candidate line or a report
// id.
QString tag(const QString& value) {
    return ConnectionDiagnostics::redactionTag(value, kFieldsSalt, fieldsKey());
}

Fields candidate(const QString& line) {
    return ConnectionDiagnostics::candidateFields(line, kFieldsSalt, fieldsKey());
}

// The expected address entries come from addressFields itself, so these tests check that the
// builders pass on the right address, not how an address is classified.
Fields address(const QString& text) {
    return ConnectionDiagnostics::addressFields(text, kFieldsSalt, fieldsKey());
}

// Fields of `base` with the given entries set or, for a null value, removed.
Fields with(Fields base, const Fields& changes) {
    for (const auto& [key, value] : changes) {
        // Null and empty differ here: QString() removes the entry, while an empty but non-null
        // text would be stored. `base` is a copy, so the caller's map is unchanged.
        if (value.isNull()) {
            base.erase(key);
        } else {
            base[key] = value;
        }
    }
    return base;
}

// Compares the whole map, so the trailing "generation 0" must add nothing, and the priority must
// appear in no field.
TEST(CandidateFields, DescribesAHostCandidate) {
    const QString line =
        QStringLiteral("candidate:842163049 1 udp 1677729535 192.168.1.20 54321 typ host generation 0");
    Fields expected = address(QStringLiteral("192.168.1.20"));
    expected.insert({{QStringLiteral("type"), QStringLiteral("host")},
                     {QStringLiteral("protocol"), QStringLiteral("udp")},
                     {QStringLiteral("port"), QStringLiteral("54321")},
                     {QStringLiteral("component"), QStringLiteral("1")},
                     {QStringLiteral("candidateTag"), tag(line)}});
    EXPECT_EQ(candidate(line), expected);
}

// Varies one token of a valid line at a time. The cases cover case folding ("UDP" is accepted,
// "HOST" is not), the port limit (65535 is kept, 70000 is not), signs, a hexadecimal form, leading
// zeros, and the component limit, where 4294967295 is kept and one more is refused.
TEST(CandidateFields, ReadsEachPartOrSaysUnknown) {
    const QString base = QStringLiteral("candidate:1 1 udp 2122260223 10.0.0.7 3478 typ host");
    struct Case {
        QString line;
        Fields changes;
    };
    const Case cases[] = {
        {QStringLiteral("candidate:1 1 udp 2122260223 10.0.0.7 3478 typ HOST"), {{u"type"_s, u"unknown"_s}}},
        {QStringLiteral("candidate:1 1 UDP 2122260223 10.0.0.7 3478 typ host"), {}},
        {QStringLiteral("candidate:1 1 sctp 2122260223 10.0.0.7 3478 typ host"),
         {{u"protocol"_s, u"unknown"_s}}},
        {QStringLiteral("candidate:1 1 udp 2122260223 10.0.0.7 3478 typ relay"), {{u"type"_s, u"relay"_s}}},
        {QStringLiteral("candidate:1 1 udp 2122260223 10.0.0.7 70000 typ host"), {{u"port"_s, u"unknown"_s}}},
        {QStringLiteral("candidate:1 1 udp 2122260223 10.0.0.7 65535 typ host"), {{u"port"_s, u"65535"_s}}},
        {QStringLiteral("candidate:1 1 udp 2122260223 10.0.0.7 +80 typ host"), {{u"port"_s, u"80"_s}}},
        {QStringLiteral("candidate:1 1 udp 2122260223 10.0.0.7 -80 typ host"), {{u"port"_s, u"unknown"_s}}},
        {QStringLiteral("candidate:1 1 udp 2122260223 10.0.0.7 0x50 typ host"), {{u"port"_s, u"unknown"_s}}},
        {QStringLiteral("candidate:1 1 udp 2122260223 10.0.0.7 + typ host"), {{u"port"_s, u"unknown"_s}}},
        {QStringLiteral("candidate:1 4294967295 udp 2122260223 10.0.0.7 3478 typ host"),
         {{u"component"_s, u"4294967295"_s}}},
        {QStringLiteral("candidate:1 4294967296 udp 2122260223 10.0.0.7 3478 typ host"),
         {{u"component"_s, u"unknown"_s}}},
        {QStringLiteral("candidate:1 007 udp 2122260223 10.0.0.7 3478 typ host"), {{u"component"_s, u"7"_s}}},
    };
    for (const auto& c : cases) {
        // Starts from the fields of the base line, applies the one change, then sets the tag anew,
        // because the tag covers the whole line. The "UDP" case has no other change, yet its tag
        // differs.
        const Fields expected = with(with(candidate(base), c.changes), {{u"candidateTag"_s, tag(c.line)}});
        EXPECT_EQ(candidate(c.line), expected) << c.line.toStdString();
    }
}

// The first line stops after "typ" and has seven tokens, one too few. The next two have enough
// tokens but not the exact word "typ" in seventh place, and the last two have no tokens at all.
// Comparing with the full map shows that no tag or address is given for them.
TEST(CandidateFields, ALineOfAnotherShapeIsOnlyMarkedInvalid) {
    const Fields invalid{{QStringLiteral("valid"), QStringLiteral("false")}};
    for (const char* line : {"candidate:1 1 udp 2122260223 10.0.0.7 3478 typ",
                             "candidate:1 1 udp 2122260223 10.0.0.7 3478 TYP host",
                             "candidate:1 1 udp 2122260223 10.0.0.7 3478 type host", "", "   "}) {
        EXPECT_EQ(candidate(QString::fromLatin1(line)), invalid) << line;
    }
}

// The line mixes leading and trailing blanks, a tab, a newline, double blanks and a no-break space
// before "host". If one of these did not separate, the later tokens would shift and the checks on
// type and port would fail.
TEST(CandidateFields, SplitsAtAnyRunOfWhiteSpace) {
    const QString spaced = QStringLiteral("  candidate:1\t1  udp 2122260223\n10.0.0.7   3478 typ\u00a0host ");
    const Fields fields = candidate(spaced);
    EXPECT_EQ(fields.at(QStringLiteral("type")), QStringLiteral("host"));
    EXPECT_EQ(fields.at(QStringLiteral("port")), QStringLiteral("3478"));
    EXPECT_EQ(fields.at(QStringLiteral("addressTag")),
              address(QStringLiteral("10.0.0.7")).at(u"addressTag"_s));
    // The line is tagged before any trimming, so the same candidate with other spacing has another
    // tag.
    EXPECT_EQ(fields.at(QStringLiteral("candidateTag")), tag(spaced)) << "the tag is of the line as given";
}

TEST(CandidateFields, AddsTheRelatedAddressAndTcpType) {
    const QString line = QStringLiteral(
        "candidate:2 1 tcp 1518280447 203.0.113.9 9 typ srflx raddr 0.0.0.0 rport 0 tcptype passive");
    const Fields fields = candidate(line);
    EXPECT_EQ(fields.at(QStringLiteral("relatedAddressClass")), QStringLiteral("unspecified"));
    EXPECT_EQ(fields.at(QStringLiteral("relatedAddressTag")),
              address(QStringLiteral("0.0.0.0")).at(u"addressTag"_s));
    EXPECT_EQ(fields.at(QStringLiteral("tcpType")), QStringLiteral("passive"));
    EXPECT_EQ(fields.at(QStringLiteral("addressClass")), QStringLiteral("public-ipv4"));
    EXPECT_EQ(fields.at(QStringLiteral("type")), QStringLiteral("srflx"));
    EXPECT_EQ(fields.at(QStringLiteral("protocol")), QStringLiteral("tcp"));

    // Here "tcptype" comes before "raddr", which shows that the order is free. "SO" becomes
    // "unknown" because the vocabulary is case-sensitive, and "raddr" has no token after it, so no
    // related entry appears.
    const QString mdns = QStringLiteral(
        "candidate:3 1 udp 2122260223 1f0e2d3c-4b5a-6978-8796-a5b4c3d2e1f0.local 5000 typ host tcptype SO "
        "raddr");
    const Fields mdnsFields = candidate(mdns);
    EXPECT_EQ(mdnsFields.at(QStringLiteral("addressClass")), QStringLiteral("mdns"));
    EXPECT_EQ(mdnsFields.at(QStringLiteral("tcpType")), QStringLiteral("unknown"));
    EXPECT_FALSE(mdnsFields.contains(QStringLiteral("relatedAddressTag"))) << "raddr ends the line";

    // Unlike an unknown word, a missing value leaves the key out.
    EXPECT_FALSE(candidate(QStringLiteral("candidate:4 1 tcp 1 10.0.0.7 9 typ host tcptype"))
                     .contains(QStringLiteral("tcpType")));
}

TEST(CandidateFields, LinesThatDifferOnlyInPriorityHaveDifferentTags) {
    const Fields a = candidate(QStringLiteral("candidate:1 1 udp 2122260223 10.0.0.7 3478 typ host"));
    const Fields b = candidate(QStringLiteral("candidate:1 1 udp 2122260222 10.0.0.7 3478 typ host"));
    EXPECT_NE(a.at(u"candidateTag"_s), b.at(u"candidateTag"_s));
    // With the tags removed the maps are equal, so the priority shows in the tag and nowhere else.
    EXPECT_EQ(with(a, {{u"candidateTag"_s, QString()}}), with(b, {{u"candidateTag"_s, QString()}}));
}

std::optional<Fields> statistics(const QString& id, const QString& type, const QVariantMap& values) {
    return ConnectionDiagnostics::statisticsFields(id, type, values, kFieldsSalt, fieldsKey());
}

// Empty values suffice, since the type alone decides whether a report is recorded. "Transport" is
// refused for its capital letter.
TEST(StatisticsFields, RecordsOnlyTheConnectionLevelReports) {
    for (const char* type : {"candidate-pair", "local-candidate", "remote-candidate", "transport",
                             "data-channel", "sctp-transport"}) {
        EXPECT_TRUE(statistics(u"R1"_s, QString::fromLatin1(type), {})) << type;
    }
    for (const char* type : {"inbound-rtp", "outbound-rtp", "codec", "peer-connection", "Transport", ""}) {
        EXPECT_FALSE(statistics(u"R1"_s, QString::fromLatin1(type), {})) << type;
    }
}

TEST(StatisticsFields, KeepsKnownNumbersAndStatesAndTagsReferences) {
    // The values to be dropped are a reference that is a number (17), NaN, infinity, digits stored
    // as text ("12"), an empty QVariant, an unlisted member, and an address in a report that is no
    // candidate.
    const QVariantMap values{
        {u"localCandidateId"_s, u"ILx8/a"_s},
        {u"remoteCandidateId"_s, u"IRq2/b"_s},
        {u"transportId"_s, 17},
        {u"state"_s, u"succeeded"_s},
        {u"nominated"_s, true},
        {u"writable"_s, false},
        {u"bytesSent"_s, QVariant::fromValue<qulonglong>(std::numeric_limits<qulonglong>::max())},
        {u"packetsReceived"_s, 42},
        {u"priority"_s, QVariant::fromValue<qlonglong>(-5)},
        {u"currentRoundTripTime"_s, 0.012},
        {u"totalRoundTripTime"_s, 3.0},
        {u"availableOutgoingBitrate"_s, 1e20},
        {u"responsesReceived"_s, std::numeric_limits<double>::quiet_NaN()},
        {u"requestsSent"_s, std::numeric_limits<double>::infinity()},
        {u"requestsReceived"_s, u"12"_s},
        {u"consentRequestsSent"_s, QVariant()},
        {u"unlisted"_s, 5},
        {u"address"_s, u"10.0.0.7"_s},
    };
    // Whole-map equality proves the drops. The kept numbers cover the largest unsigned 64-bit
    // value, a negative one, flags as 1 and 0, a whole double without its fraction, and 1e20,
    // which is above the integer branch and is still written without an exponent.
    const Fields expected{
        {u"id"_s, tag(u"CPa1b2"_s)},
        {u"type"_s, u"candidate-pair"_s},
        {u"localCandidateId"_s, tag(u"ILx8/a"_s)},
        {u"remoteCandidateId"_s, tag(u"IRq2/b"_s)},
        {u"state"_s, u"succeeded"_s},
        {u"nominated"_s, u"1"_s},
        {u"writable"_s, u"0"_s},
        {u"bytesSent"_s, u"18446744073709551615"_s},
        {u"packetsReceived"_s, u"42"_s},
        {u"priority"_s, u"-5"_s},
        {u"currentRoundTripTime"_s, u"0.012"_s},
        {u"totalRoundTripTime"_s, u"3"_s},
        {u"availableOutgoingBitrate"_s, u"100000000000000000000"_s},
    };
    EXPECT_EQ(statistics(u"CPa1b2"_s, u"candidate-pair"_s, values), expected);
}

// Several words are valid for one member and not for another: "checking" belongs to iceState but
// not to state, "closing" to state but not to dtlsState, and "tls" to relayProtocol but not to
// protocol. An empty text is also "unknown" and not missing.
TEST(StatisticsFields, StatesOutsideTheirVocabularyBecomeUnknown) {
    struct Case {
        const char* member;
        const char* value;
        const char* kept;
    };
    const Case cases[] = {
        {"state", "checking", "unknown"},        {"state", "in-progress", "in-progress"},
        {"state", "Succeeded", "unknown"},       {"dtlsState", "connected", "connected"},
        {"dtlsState", "closing", "unknown"},     {"iceState", "checking", "checking"},
        {"iceRole", "controlled", "controlled"}, {"iceRole", "", "unknown"},
        {"candidateType", "prflx", "prflx"},     {"protocol", "tls", "unknown"},
        {"relayProtocol", "tls", "tls"},         {"tcpType", "so", "so"},
        {"networkType", "wifi", "wifi"},         {"networkType", "wimax", "unknown"},
    };
    for (const auto& c : cases) {
        const QString member = QString::fromLatin1(c.member);
        // The report type is "transport" throughout, even for candidate members, because the
        // vocabularies apply to all accepted types.
        const auto fields = statistics(u"T"_s, u"transport"_s, {{member, QString::fromLatin1(c.value)}});
        // Stops the test before the optional is dereferenced.
        ASSERT_TRUE(fields);
        EXPECT_EQ(fields->at(member), QString::fromLatin1(c.kept)) << c.member << "=" << c.value;
    }
    const auto number = statistics(u"T"_s, u"transport"_s, {{u"state"_s, 3}});
    EXPECT_FALSE(number->contains(u"state"_s)) << "a state that is no text adds nothing";
}

// The reference in the pair and the id of the candidate report start from the same text, "IabC".
// Equal tags are what lets a reader join the two reports without seeing the id.
TEST(StatisticsFields, ACandidatePairPointsAtItsCandidateByTheSameTag) {
    const auto pair = statistics(u"CP1"_s, u"candidate-pair"_s, {{u"localCandidateId"_s, u"IabC"_s}});
    const auto local = statistics(u"IabC"_s, u"local-candidate"_s, {{u"address"_s, u"10.0.0.7"_s}});
    EXPECT_EQ(pair->at(u"localCandidateId"_s), local->at(u"id"_s));
}

TEST(StatisticsFields, CandidatesCarryTheirAddressAndServer) {
    // Gives both address members, so the link-local result shows that "address" wins over "ip".
    const auto local = statistics(u"L1"_s, u"local-candidate"_s,
                                  {{u"address"_s, u"fe80::1%eth0"_s},
                                   {u"ip"_s, u"8.8.8.8"_s},
                                   {u"port"_s, 5000},
                                   {u"candidateType"_s, u"host"_s},
                                   {u"url"_s, u"stun:stun.l.google.com:19302"_s}});
    EXPECT_EQ(local->at(u"addressClass"_s), u"link-local-ipv6"_s);
    // The tag equals that of the address without "%eth0", so the zone does not affect it.
    EXPECT_EQ(local->at(u"addressTag"_s), address(u"fe80::1"_s).at(u"addressTag"_s));
    EXPECT_EQ(local->at(u"server"_s), u"stun:stun.l.google.com:19302"_s);
    EXPECT_EQ(local->at(u"port"_s), u"5000"_s);

    // With no "address" member, the "ip" member is used.
    const auto byIp = statistics(u"R1"_s, u"remote-candidate"_s, {{u"ip"_s, u"100.64.1.1"_s}});
    EXPECT_EQ(byIp->at(u"addressClass"_s), u"shared-cgnat-ipv4"_s);

    // The address 7 is not text and there is no "ip", so the builder asks for the fields of an
    // empty address: a class but no tag.
    const auto none = statistics(u"R2"_s, u"remote-candidate"_s, {{u"address"_s, 7}});
    EXPECT_EQ(none->at(u"addressClass"_s), u"unavailable"_s);
    EXPECT_FALSE(none->contains(u"addressTag"_s));
    EXPECT_FALSE(none->contains(u"server"_s));

    const auto transport = statistics(u"T1"_s, u"transport"_s, {{u"address"_s, u"10.0.0.7"_s}});
    EXPECT_FALSE(transport->contains(u"addressClass"_s)) << "only candidates carry an address";
}

// Has a retained domain and no service failure of its own. Its message must not show up in the
// fields.
struct UrlError : Error, DiagnosableError {
    explicit UrlError(std::int64_t code) : Error(QStringLiteral("The request timed out.")), code_(code) {}
    QString errorDomain() const override { return QString::fromLatin1(kUrlDomain); }
    std::int64_t errorCode() const override { return code_; }
    std::int64_t code_;
};

// Its domain is not a retained one, so tests expect "unknown" beside the code 3. It always reports
// a service failure, with or without a status.
struct ServiceError : Error, DiagnosableError {
    ServiceError(QString code, std::optional<int> status)
        : Error(QStringLiteral("The service failed.")), code_(std::move(code)), status_(status) {}
    QString errorDomain() const override { return QStringLiteral("Brimvale.AccountAPIError"); }
    std::int64_t errorCode() const override { return 3; }
    std::optional<ServiceFailure> serviceFailure() const override { return ServiceFailure{code_, status_}; }
    QString code_;
    std::optional<int> status_;
};

// Takes the domain from the test, to try retained and unknown names with the same code.
struct PeerError : Error, DiagnosableError {
    explicit PeerError(QString domain) : Error(QStringLiteral("failed")), domain_(std::move(domain)) {}
    QString errorDomain() const override { return domain_; }
    std::int64_t errorCode() const override { return -1; }
    QString domain_;
};

TEST(ErrorFields, NamesKnownDomainsAndCodes) {
    // A negative code keeps its sign, and the map holds no service entries because the error
    // reports no service failure.
    EXPECT_EQ(ConnectionDiagnostics::errorFields(UrlError(-1001)),
              (Fields{{u"errorDomain"_s, u"NSURLErrorDomain"_s}, {u"errorCode"_s, u"-1001"_s}}));
    for (const char* domain : {"org.webrtc.RTCPeerConnection", "org.webrtc.RTC_OBJC_TYPE(RTCPeerConnection)",
                               "NSCocoaErrorDomain", "NSPOSIXErrorDomain"}) {
        EXPECT_EQ(
            ConnectionDiagnostics::errorFields(PeerError(QString::fromLatin1(domain))).at(u"errorDomain"_s),
            QString::fromLatin1(domain));
    }
    // The same letters in lower case are not recognised: domains are compared exactly.
    EXPECT_EQ(
        ConnectionDiagnostics::errorFields(PeerError(u"org.webrtc.rtcpeerconnection"_s)).at(u"errorDomain"_s),
        u"unknown"_s);
}

TEST(ErrorFields, FileErrorsGiveTheirSystemErrorAndOtherErrorsNoDomain) {
    // The message parts include a path, and the exact comparison below shows that only the domain
    // and the errno reach the fields.
    const FileError file =
        FileError::forErrno(u"The file"_s, u"/home/alice/x"_s, u"could not be read"_s, EACCES);
    EXPECT_EQ(ConnectionDiagnostics::errorFields(file), (Fields{{u"errorDomain"_s, u"NSPOSIXErrorDomain"_s},
                                                                {u"errorCode"_s, QString::number(EACCES)}}));
    // Errors that give neither a domain nor a system error share the defaults "unknown" and 0, and
    // their text is left out.
    EXPECT_EQ(ConnectionDiagnostics::errorFields(CancellationError()),
              (Fields{{u"errorDomain"_s, u"unknown"_s}, {u"errorCode"_s, u"0"_s}}));
    EXPECT_EQ(ConnectionDiagnostics::errorFields(std::runtime_error("secret token abc")),
              (Fields{{u"errorDomain"_s, u"unknown"_s}, {u"errorCode"_s, u"0"_s}}));
}

// An unlisted code becomes "unknown" while its status is still written, a missing status adds no
// key, and "Unauthorized" fails on its capital letter.
TEST(ErrorFields, ServiceFailuresAddTheirRetainedCodeAndStatus) {
    struct Case {
        QString code;
        std::optional<int> status;
        Fields expected;
    };
    const Case cases[] = {
        {u"peer-offline"_s, 409, {{u"serviceCode"_s, u"peer-offline"_s}, {u"httpStatus"_s, u"409"_s}}},
        {u"unauthorized"_s, std::nullopt, {{u"serviceCode"_s, u"unauthorized"_s}}},
        {u"quota_exceeded"_s, 503, {{u"serviceCode"_s, u"unknown"_s}, {u"httpStatus"_s, u"503"_s}}},
        {u"Unauthorized"_s, std::nullopt, {{u"serviceCode"_s, u"unknown"_s}}},
    };
    for (const auto& c : cases) {
        Fields expected{{u"errorDomain"_s, u"unknown"_s}, {u"errorCode"_s, u"3"_s}};
        // merge moves entries out of its argument and cannot take a const map, hence the copy. The
        // two maps share no key, so nothing is lost.
        expected.merge(Fields(c.expected));
        EXPECT_EQ(ConnectionDiagnostics::errorFields(ServiceError(c.code, c.status)), expected)
            << c.code.toStdString();
    }
}

}  // namespace
}  // namespace brimvale
