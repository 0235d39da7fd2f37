/*
 * Runs LocalDeviceRow::rows on small hand-made lists and compares the ids, order and saved part of
 * what comes back. The two builders fix the details that do not matter here, so a test states only
 * endpoints, names and addresses.
 */
#include "link/discovery/local_device_row.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Everything except endpoint, id and name is constant, so two computers built here differ only in
// what the test passes.
SavedComputer savedAt(const SavedMacEndpoint& endpoint, const QString& id, const QString& name) {
    return SavedComputer{id,
                         SavedMacConnection{endpoint, QStringLiteral("123456"), name, std::nullopt},
                         false,
                         QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC),
                         {}};
}

DiscoveredMac discoveredAt(const QString& id, const QString& name, const QStringList& addresses) {
    // The first address doubles as the endpoint and so decides the row's id when it normalises.
    // value(0) gives an empty string for an empty list, where at(0) would be out of range.
    return {id, name, SavedMacEndpoint::address(addresses.value(0)), addresses};
}

QStringList ids(const std::vector<LocalDeviceRow>& rows) {
    QStringList result;
    for (const auto& row : rows) {
        result.append(row.id);
    }
    return result;
}

TEST(LocalDeviceRow, ASavedComputerHidesTheDiscoveredOneAtTheSameAddress) {
    // The leading space shows that the host is normalised for the key only: the row's id is the
    // trimmed text, while its endpoint must still equal the saved one.
    const auto saved = savedAt(SavedMacEndpoint::address(QStringLiteral(" 192.168.1.20")),
                               QStringLiteral("ip:192.168.1.20"), QStringLiteral("Studio"));
    const auto discovered =
        discoveredAt(QStringLiteral("Studio|_lattenmoor._tcp|local"), QStringLiteral("Studio"),
                     {QStringLiteral("10.0.0.4"), QStringLiteral("192.168.1.20")});

    const auto rows = LocalDeviceRow::rows({saved}, {discovered});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, QStringLiteral("192.168.1.20"));
    EXPECT_EQ(rows[0].name, QStringLiteral("Studio"));
    EXPECT_EQ(rows[0].endpoint, saved.connection.endpoint);
    EXPECT_EQ(rows[0].saved, saved);
}

TEST(LocalDeviceRow, AComputerSavedByServiceIsKeyedByItsIdAndHidesNothing) {
    // A service endpoint yields no address, so the key is the id. Nothing discovered can match it
    // by address, and the equal names do not merge the rows.
    const auto saved =
        savedAt(SavedMacEndpoint::service(QStringLiteral("Studio · Lattenmoor"),
                                          QStringLiteral("_lattenmoor._tcp"), QStringLiteral("local.")),
                QStringLiteral("service:Studio"), QStringLiteral("Studio"));
    const auto discovered = discoveredAt(QStringLiteral("Studio|_lattenmoor._tcp|local"),
                                         QStringLiteral("Studio"), {QStringLiteral("192.168.1.20")});

    const auto rows = LocalDeviceRow::rows({saved}, {discovered});
    EXPECT_EQ(ids(rows), (QStringList{QStringLiteral("service:Studio"), QStringLiteral("192.168.1.20")}));
    EXPECT_TRUE(rows[0].saved.has_value());
    EXPECT_FALSE(rows[1].saved.has_value());
}

TEST(LocalDeviceRow, EachAddressMakesOneRowInTheGivenOrder) {
    // Normalising drops the brackets, so b gets a's key and loses its row. desk.local is a host
    // name, so c is keyed by its id.
    const std::vector<SavedComputer> saved = {
        savedAt(SavedMacEndpoint::address(QStringLiteral("192.168.1.30")), QStringLiteral("a"),
                QStringLiteral("A")),
        savedAt(SavedMacEndpoint::address(QStringLiteral("[192.168.1.30]")), QStringLiteral("b"),
                QStringLiteral("B")),
        savedAt(SavedMacEndpoint::address(QStringLiteral("desk.local")), QStringLiteral("c"),
                QStringLiteral("C")),
    };
    const std::vector<DiscoveredMac> discovered = {
        // Shares an address with the next one: the later computer is hidden.
        discoveredAt(QStringLiteral("x"), QStringLiteral("X"),
                     {QStringLiteral("10.0.0.1"), QStringLiteral("fe80::1%eth0")}),
        discoveredAt(QStringLiteral("y"), QStringLiteral("Y"),
                     {QStringLiteral("10.0.0.2"), QStringLiteral("fe80:0::1%eth0")}),
        // No address normalises: keyed by its id.
        {QStringLiteral("z"), QStringLiteral("Z"), SavedMacEndpoint::address(QStringLiteral("nowhere")), {}},
        // Its endpoint is taken by a saved computer.
        discoveredAt(QStringLiteral("w"), QStringLiteral("W"), {QStringLiteral("192.168.1.30")}),
    };
    EXPECT_EQ(ids(LocalDeviceRow::rows(saved, discovered)),
              (QStringList{QStringLiteral("192.168.1.30"), QStringLiteral("c"), QStringLiteral("10.0.0.1"),
                           QStringLiteral("z")}));
}

}  // namespace
}  // namespace brimvale
