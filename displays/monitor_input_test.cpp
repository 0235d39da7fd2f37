/*
 * Pins down the typed code parser, the labels of same-named monitors, the list of offered inputs,
 * the error sentences and the identity of a monitor address. The tests work on plain values and
 * need no monitor. Several expect exact text, so a change of wording has to be made here too.
 */
#include "displays/monitor_input.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The EDID is filled with the bus number, so monitors on different small bus numbers differ in
// both parts of the address. label() finds a monitor's place by that address, so two monitors in
// one list need different buses.
InputMonitor monitorOn(std::uint64_t bus, const QString& name, std::optional<QString> serial = std::nullopt) {
    InputMonitor monitor;
    monitor.address = {bus, QByteArray(128, static_cast<char>(bus))};
    monitor.name = name;
    monitor.serial = std::move(serial);
    return monitor;
}

TEST(MonitorInput, TypedCodesAreReadInDecimalOrHexadecimal) {
    // An expected `{}` means refused. The limits are tried from both sides, 65535 against 65536.
    // "1e" is refused because without "0x" it is read as decimal, where e is no digit.
    const std::vector<std::pair<QString, std::optional<std::uint16_t>>> cases = {
        {QStringLiteral("0x1B"), 27},      {QStringLiteral("  0X1b \n"), 27}, {QStringLiteral("27"), 27},
        {QStringLiteral("+27"), 27},       {QStringLiteral("65535"), 65535},  {QStringLiteral("0xffff"), 65535},
        {QStringLiteral("0x"), {}},        {QString(), {}},                   {QStringLiteral("   "), {}},
        {QStringLiteral("0"), {}},         {QStringLiteral("0x0"), {}},       {QStringLiteral("-5"), {}},
        {QStringLiteral("65536"), {}},     {QStringLiteral("0x10000"), {}},   {QStringLiteral("1e"), {}},
        {QStringLiteral("0xg1"), {}},      {QStringLiteral("2 7"), {}},       {QStringLiteral("++27"), {}},
        {QStringLiteral("99999999999999999999999"), {}},
    };
    for (const auto& [typed, expected] : cases) {
        EXPECT_EQ(inputCode(typed), expected) << typed.toStdString();
    }
}

TEST(MonitorInput, SameNamedMonitorsAreToldApartBySerialOrPlace) {
    const auto a = monitorOn(1, QStringLiteral("Studio 27"), QStringLiteral("A1"));
    const auto b = monitorOn(2, QStringLiteral("Studio 27"), QStringLiteral("B2"));
    // Both serials are unique within the name, so they are shown instead of a place.
    EXPECT_EQ(a.label({a, b}), QStringLiteral("Studio 27 (A1)"));
    EXPECT_EQ(b.label({a, b}), QStringLiteral("Studio 27 (B2)"));

    const auto first = monitorOn(3, QStringLiteral("Studio 27"));
    const auto second = monitorOn(4, QStringLiteral("Studio 27"));
    const auto other = monitorOn(5, QStringLiteral("Office"));
    // "Office" stands first in the list but is not counted: places run over the monitors of the
    // same name only.
    EXPECT_EQ(first.label({other, first, second}), QStringLiteral("Studio 27 (1)"));
    EXPECT_EQ(second.label({other, first, second}), QStringLiteral("Studio 27 (2)"));
    EXPECT_EQ(other.label({other, first, second}), QStringLiteral("Office"));

    // A shared serial does not tell them apart.
    const auto twinA = monitorOn(6, QStringLiteral("Studio 27"), QStringLiteral("X"));
    const auto twinB = monitorOn(7, QStringLiteral("Studio 27"), QStringLiteral("X"));
    EXPECT_EQ(twinB.label({twinA, twinB}), QStringLiteral("Studio 27 (2)"));
    // Alone, the name is enough whatever the serial.
    EXPECT_EQ(a.label({a}), QStringLiteral("Studio 27"));
    // A monitor not in the list counts as the first.
    EXPECT_EQ(first.label({a, second, twinA}), QStringLiteral("Studio 27 (1)"));
}

TEST(MonitorInput, OptionsAddUnknownCodesOnceAfterTheStandardInputs) {
    const auto& standard = standardInputs();
    // Fatal, because the test indexes this list, and the later checks count on the first added
    // option standing at index 5.
    ASSERT_EQ(standard.size(), 5U);
    EXPECT_EQ(standard[2], (MonitorInput{QStringLiteral("USB-C"), 0x1B, MonitorInput::Connector::usbC}));

    EXPECT_EQ(inputOptions({}), standard);
    // 0x11 and 0x0F are standard inputs, the second 0x60 is a repeat and 0 is no input. That
    // leaves 0x60 and 0x1234, so 5 + 2 = 7 options in the order given.
    const auto options = inputOptions({0x11, 0x60, 0x60, 0, 0x0F, 0x1234});
    ASSERT_EQ(options.size(), 7U);
    EXPECT_EQ(options[5], (MonitorInput{QStringLiteral("0x60"), 0x60, MonitorInput::Connector::other}));
    EXPECT_EQ(options[6].name, QStringLiteral("0x1234"));
    EXPECT_EQ(formatInputCode(0x05), QStringLiteral("0x05"));
}

TEST(MonitorInput, ErrorsNameTheMonitorAndTheReportedCode) {
    const auto unchanged = MonitorInputError::inputUnchanged(QStringLiteral("Studio 27"), 0x0F);
    // Compares with the English sentence, so the test needs the Localizer to answer in English.
    EXPECT_EQ(unchanged.message(), QStringLiteral("Studio 27 still reports input 0x0F. Check its cable and input code."));
    EXPECT_EQ(unchanged.reported(), 0x0F);
    EXPECT_EQ(MonitorInputError::disconnected(QStringLiteral("Office")).message(),
              QStringLiteral("The connection to Office changed. Refresh the monitors and try again."));
}

TEST(MonitorInput, AddressesDifferByAdapterOrAnyEdidByte) {
    InputMonitor::Address address{3, QByteArray(128, 'a')};
    InputMonitor::Address other = address;
    EXPECT_EQ(address, other);
    // Equal addresses must have equal hashes. Nothing is asserted about the hashes of different
    // ones, since those may collide.
    EXPECT_EQ(qHash(address), qHash(other));
    // The last byte is changed to show that the whole block is compared and not just its
    // beginning.
    other.edid[127] = 'b';
    EXPECT_NE(address, other);
    // Starts again from an equal copy, so that the bus is the only difference.
    other = address;
    other.bus = 4;
    EXPECT_NE(address, other);
}

}  // namespace
}  // namespace brimvale
