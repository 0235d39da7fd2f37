/*
 * Checks both candidate rules with literal lines: a table for the type, and pairs of lines for the
 * route.
 */
#include "link/internet/peer_connection_events.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(PeerConnectionEvents, ReadsTheCandidateTypeAfterTheFirstTyp) {
    struct Case {
        const char* line;
        const char* type;
    };
    // In candidate:4 the first "typ" is piece 6, so piece 7, "prflx", wins over the later "host".
    // In candidate:6 "typ" is piece 6 of only 7, so nothing follows it. The two blanks in
    // candidate:3 leave no empty piece behind, so "relay" is still found.
    const Case cases[] = {
        {"candidate:1 1 udp 2130706431 10.0.0.2 5000 typ host", "host"},
        {"candidate:2 1 udp 1694498815 203.0.113.7 6000 typ srflx raddr 10.0.0.2 rport 5000", "srflx"},
        {"candidate:3 1 udp 1 198.51.100.1 7000 typ  relay", "relay"},
        {"candidate:4 1 udp 1 10.0.0.2 5000 typ prflx typ host", "prflx"},
        {"candidate:5 1 udp 1 10.0.0.2 5000 typ HOST", "unknown"},
        {"candidate:6 1 udp 1 10.0.0.2 5000 typ", "unknown"},
        {"candidate:7 1 udp 1 10.0.0.2 5000 host", "unknown"},
        {"", "unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(peer_connection_events::candidateType(QString::fromLatin1(c.line)),
                  QString::fromLatin1(c.type))
            << c.line;
    }
}

TEST(PeerConnectionEvents, CallsThePathARelayWhenEitherEndIsRelayed) {
    const QString host = QStringLiteral("candidate:1 1 udp 1 10.0.0.2 5000 typ host");
    const QString srflx = QStringLiteral("candidate:2 1 udp 1 203.0.113.7 6000 typ srflx");
    const QString relay = QStringLiteral("candidate:3 1 udp 1 198.51.100.1 7000 typ relay");
    // The relay is tried on each side in turn, so a rule that looked at only one of the two lines
    // would fail.
    EXPECT_EQ(peer_connection_events::routeText(relay, host), QStringLiteral("Encrypted relay"));
    EXPECT_EQ(peer_connection_events::routeText(host, relay), QStringLiteral("Encrypted relay"));
    EXPECT_EQ(peer_connection_events::routeText(host, srflx), QStringLiteral("Direct P2P"));
    EXPECT_EQ(peer_connection_events::routeText(QStringLiteral("typ relay"), host),
              QStringLiteral("Direct P2P"))
        << "the test looks for the leading blank";
}

}  // namespace
}  // namespace brimvale
