/*
 * Settles which medium carries input sharing and supplies the string-table keys that name and
 * describe it. Only the choice itself needs the system D-Bus; the two key lookups depend on
 * nothing but the medium they are given.
 */
#include "sharing/input/protocol/input_sharing_medium.h"

#include "sharing/input/protocol/bluez_input_radio.h"

#include <QCoreApplication>
#include <QDBusConnection>

namespace brimvale {

InputSharingRadio::Medium inputSharingMedium() {
    static const InputSharingRadio::Medium medium =
        BluezInputRadio::adapterPresent(QDBusConnection::systemBus())
            ? InputSharingRadio::Medium::bluetooth
            : InputSharingRadio::Medium::localNetwork;
    return medium;
}

const char* inputSharingTitleKey(InputSharingRadio::Medium medium) {
    // QT_TRANSLATE_NOOP marks the text for extraction and yields the literal unchanged, so a
    // caller still has to translate the key it gets back.
    return medium == InputSharingRadio::Medium::localNetwork
               ? QT_TRANSLATE_NOOP("Localizable", "Keyboard & Mouse over the Local Network")
               : QT_TRANSLATE_NOOP("Localizable", "Bluetooth Keyboard & Mouse");
}

const char* inputSharingDetailKey(InputSharingRadio::Medium medium) {
    return medium == InputSharingRadio::Medium::localNetwork
               ? QT_TRANSLATE_NOOP("Localizable",
                                   "Share a keyboard and mouse between two computers over the local network.")
               : QT_TRANSLATE_NOOP("Localizable",
                                   "Share a keyboard and mouse between two Macs over Bluetooth.");
}

}  // namespace brimvale
