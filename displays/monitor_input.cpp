/*
 * Names monitors and their inputs for the user and turns typed input codes into numbers. Codes are
 * 16-bit, and 0 means no input throughout: inputCode refuses it and inputOptions leaves it out.
 * Apart from the standard list, which is built once, the functions keep no state. The error
 * factories choose the user's sentence for each kind of failed switch.
 */
#include "displays/monitor_input.h"

#include "foundation/localization/localizer.h"

#include <QHashFunctions>

#include <algorithm>

namespace brimvale {

// Collects the monitors of the same name first, since both the serial test and the place count
// look only at those. The pointers refer into `shown` and are not kept after the call.
QString InputMonitor::label(const std::vector<InputMonitor>& shown) const {
    std::vector<const InputMonitor*> sameName;
    for (const InputMonitor& other : shown) {
        if (other.name == name) {
            sameName.push_back(&other);
        }
    }
    if (sameName.size() < 2) {
        return name;
    }
    if (serial) {
        // The count includes this monitor's own entry in `shown`, so 1 means that no other monitor
        // of this name has the serial.
        const auto sameSerial = std::count_if(sameName.begin(), sameName.end(),
                                              [&](const InputMonitor* other) { return other->serial == serial; });
        if (sameSerial == 1) {
            return name + QStringLiteral(" (") + *serial + QLatin1Char(')');
        }
    }
    // Stays 1 when the address is not found, so a monitor outside `shown` is labelled as the
    // first.
    std::size_t place = 1;
    for (std::size_t i = 0; i < sameName.size(); ++i) {
        if (sameName[i]->address == address) {
            place = i + 1;
            break;
        }
    }
    return name + QStringLiteral(" (") + QString::number(place) + QLatin1Char(')');
}

std::size_t qHash(const InputMonitor::Address& address, std::size_t seed) noexcept {
    // Must cover no field that operator== ignores, or equal addresses could hash differently and
    // be missed in a lookup.
    return qHashMulti(seed, address.bus, address.edid);
}

const std::vector<MonitorInput>& standardInputs() {
    using Connector = MonitorInput::Connector;
    static const std::vector<MonitorInput> inputs = {
        {QStringLiteral("HDMI 1"), 0x11, Connector::hdmi},
        {QStringLiteral("HDMI 2"), 0x12, Connector::hdmi},
        {QStringLiteral("USB-C"), 0x1B, Connector::usbC},
        {QStringLiteral("DisplayPort 1"), 0x0F, Connector::displayPort},
        {QStringLiteral("DisplayPort 2"), 0x10, Connector::displayPort},
    };
    return inputs;
}

QString formatInputCode(std::uint16_t code) {
    // Only the digits are upper-cased, so the prefix keeps its small x. Two is the least width:
    // 0x05 gives "0x05" and 0x1234 gives "0x1234".
    return QStringLiteral("0x") + QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
}

std::vector<MonitorInput> inputOptions(const std::vector<std::uint16_t>& codes) {
    std::vector<MonitorInput> options = standardInputs();
    for (const std::uint16_t code : codes) {
        // Searches the growing list, codes added by this loop included, so a repeated code is
        // added once.
        const bool offered = std::any_of(options.begin(), options.end(),
                                         [code](const MonitorInput& input) { return input.code == code; });
        if (code == 0 || offered) {
            continue;
        }
        options.push_back({formatInputCode(code), code, MonitorInput::Connector::other});
    }
    return options;
}

std::optional<std::uint16_t> inputCode(const QString& typed) {
    // "  0X1b \n" becomes "0x1b", then "1b" in base 16, which is 27.
    QString text = typed.trimmed().toLower();
    int base = 10;
    if (text.startsWith(QStringLiteral("0x"))) {
        text.remove(0, 2);
        base = 16;
    }
    // One plus sign is dropped, after the prefix if there is one. "+27" is 27, but "++27" keeps a
    // sign and fails the digit check.
    if (text.startsWith(QLatin1Char('+'))) {
        text.remove(0, 1);
    }
    // Digits of the base only: QString's own parse would take spaces, signs and "0x" again.
    const bool digitsOnly = !text.isEmpty() && std::all_of(text.begin(), text.end(), [base](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
               (base == 16 && c >= QLatin1Char('a') && c <= QLatin1Char('f'));
    });
    if (!digitsOnly) {
        return std::nullopt;
    }
    bool ok = false;
    const unsigned long long value = text.toULongLong(&ok, base);
    // `ok` is false when the number overflows 64 bits; the upper bound catches what fits there but
    // not in 16 bits, such as 65536.
    if (!ok || value == 0 || value > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

MonitorInputError MonitorInputError::disconnected(const QString& name) {
    return {Kind::disconnected, name, 0,
            Localizer::tr("The connection to %@ changed. Refresh the monitors and try again.", name)};
}

MonitorInputError MonitorInputError::commandFailed(const QString& name) {
    return {Kind::commandFailed, name, 0,
            Localizer::tr("Could not send an input command to %@. Check that the monitor and connection support DDC/CI.",
                          name)};
}

MonitorInputError MonitorInputError::inputUnchanged(const QString& name, std::uint16_t reported) {
    // The placeholders are filled in order, the name first and then the code.
    return {Kind::inputUnchanged, name, reported,
            Localizer::tr("%@ still reports input %@. Check its cable and input code.", name,
                          formatInputCode(reported))};
}

}  // namespace brimvale
