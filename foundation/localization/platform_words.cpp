/*
 * Hands out a fixed table of string-table keys as a list built anew on each call. The literals sit
 * inside QT_TRANSLATE_NOOP, which yields the text unchanged at run time and lets Qt's lupdate
 * collect it under the context "Localizable". Nothing is translated here: a caller takes a key
 * from the list and asks a LocalizationBundle for its text, as platform_words_test.cpp does for
 * English. The constant array is the only state, so calls need no particular order.
 */
#include "foundation/localization/platform_words.h"

#include <QCoreApplication>

namespace brimvale {

// Keys come back in array order, with nothing sorted or dropped, so a key listed twice would be
// returned twice. The test asserts that the list is not empty and that each key matches its
// pattern of platform words, such as "Finder", "Mac", "brew" or the ⌘ sign; an entry without such
// a word fails there.
QStringList platformWordKeys() {
    // A key is its whole text, so an entry has to match the table's key character for character:
    // the ellipsis in "Scanning your Mac…" is one character, the apostrophe in "The Mac’s displays
    // are covered." is the curly one, and "%@" stays unfilled. Adjacent literals are joined by the
    // compiler into one key, which is why a broken line ends in a space before its closing quote.
    // A new entry also needs an English text free of the platform's words, or the test fails.
    static const char* const kKeys[] = {
        QT_TRANSLATE_NOOP("Localizable", "Show in Finder"),
        QT_TRANSLATE_NOOP("Localizable", "Apple container is not installed"),
        QT_TRANSLATE_NOOP("Localizable", "Checking for Apple container…"),
        QT_TRANSLATE_NOOP("Localizable",
                          "Container Manager uses Apple's open-source container tool, which runs each Linux "
                          "container in its own lightweight virtual machine. Install it with Homebrew or "
                          "Apple's signed installer, then check again."),
        QT_TRANSLATE_NOOP("Localizable", "brew install container"),
        QT_TRANSLATE_NOOP("Localizable", "Run and manage Linux containers with Apple's container tool."),
        QT_TRANSLATE_NOOP("Localizable",
                          "Start it to see, run and manage containers. The first start downloads Apple's "
                          "default Linux kernel."),
        QT_TRANSLATE_NOOP("Localizable",
                          "One entry per line. Images that are not on this Mac are pulled first."),
        QT_TRANSLATE_NOOP("Localizable", "Open System Settings"),
        QT_TRANSLATE_NOOP("Localizable", "This Mac"),
        QT_TRANSLATE_NOOP("Localizable", "⌘"),
        QT_TRANSLATE_NOOP("Localizable", "⌘N"),
        QT_TRANSLATE_NOOP("Localizable", "Refresh tasks (⌘R)"),
        QT_TRANSLATE_NOOP("Localizable", "Press ⌘↩ to send."),
        QT_TRANSLATE_NOOP("Localizable", "⌘-click to select pages. Drag to reorder. Double-click to read."),
        QT_TRANSLATE_NOOP("Localizable", "Return to This Mac"),
        QT_TRANSLATE_NOOP("Localizable", "Control Another Mac"),
        QT_TRANSLATE_NOOP("Localizable", "Choose how this Mac will share input."),
        QT_TRANSLATE_NOOP("Localizable", "Enter the login password for this Mac."),
        QT_TRANSLATE_NOOP("Localizable", "Saved on this Mac"),
        QT_TRANSLATE_NOOP("Localizable", "Saved only on this Mac"),
        QT_TRANSLATE_NOOP("Localizable", "Utilities run on this Mac."),
        QT_TRANSLATE_NOOP("Localizable", "Texts are compared on this Mac."),
        QT_TRANSLATE_NOOP("Localizable", "Scanning your Mac…"),
        QT_TRANSLATE_NOOP("Localizable", "Small tools for your Mac."),
        QT_TRANSLATE_NOOP("Localizable", "Controlling %@. Press %@ to return to this Mac."),
        QT_TRANSLATE_NOOP("Localizable", "Select the other Mac to connect."),
        QT_TRANSLATE_NOOP("Localizable", "Brimvale needs permission to share input on this Mac."),
        QT_TRANSLATE_NOOP("Localizable", "Allow Screen Recording in System Settings to capture your screen."),
        QT_TRANSLATE_NOOP("Localizable", "Allow Screen Recording access in System Settings, then try again."),
        QT_TRANSLATE_NOOP("Localizable",
                          "Allow Microphone access in System Settings, or continue without the microphone."),
        QT_TRANSLATE_NOOP("Localizable",
                          "Allow Brimvale to use Bluetooth in System Settings, then try again."),
        QT_TRANSLATE_NOOP("Localizable", "Press ⌘↩ to invoke."),
        QT_TRANSLATE_NOOP("Localizable", "brew install grpcurl"),
        QT_TRANSLATE_NOOP("Localizable",
                          "gRPC requests run through the grpcurl command-line tool. Install it with "
                          "Homebrew, then check again."),
        // What a host tells its controller, shown there through the tables.
        QT_TRANSLATE_NOOP("Localizable",
                          "The Mac is locked. Unlock it locally to resume the remote desktop."),
        QT_TRANSLATE_NOOP("Localizable", "Privacy Screen is on. The Mac’s displays are covered."),
        QT_TRANSLATE_NOOP("Localizable",
                          "Someone is unlocking Privacy Screen on the Mac. Remote control is paused."),
        QT_TRANSLATE_NOOP(
            "Localizable",
            "Secure Keyboard Entry is active on the Mac. Remote control will resume when it ends."),
        QT_TRANSLATE_NOOP(
            "Localizable",
            "Privacy Screen could not start. Check Input Monitoring and Accessibility on the Mac."),
        QT_TRANSLATE_NOOP(
            "Localizable",
            "macOS could not create a virtual display at this size. Choose another resolution."),
        QT_TRANSLATE_NOOP("Localizable",
                          "Could not read the window list. Grant Screen Recording on the Mac and refresh."),
        QT_TRANSLATE_NOOP("Localizable",
                          "Exit fullscreen for this window on the Mac before starting control."),
        QT_TRANSLATE_NOOP(
            "Localizable",
            "macOS display configuration took too long. Virtual display setup stopped. Try again later."),
        QT_TRANSLATE_NOOP(
            "Localizable",
            "macOS is still removing previous virtual screens. Wait a moment before trying again."),
        QT_TRANSLATE_NOOP(
            "Localizable",
            "Enable Accessibility permission on the Mac to move windows and send remote input."),
        QT_TRANSLATE_NOOP("Localizable", "Could not start the Mac video encoder."),
        QT_TRANSLATE_NOOP("Localizable", "Update Brimvale on both Macs to edit repository files."),
    };
    QStringList keys;
    for (const char* key : kKeys) {
        // The literals hold characters outside ASCII, such as ⌘, ↩, … and ’, and are read as
        // UTF-8. Read as Latin-1, the three bytes of ⌘ would become three characters and the key
        // would no longer match the tables.
        keys.append(QString::fromUtf8(key));
    }
    return keys;
}

}  // namespace brimvale
