#include "foundation/localization/localization_bundle.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Texts written with the other platform's words read in this desktop's words: the keys stay as
// written, the English table says what a Linux desktop calls the thing.
TEST(DesktopWords, TheOtherPlatformsTermsReadAsThisDesktopCallsThem) {
    const LocalizationBundle& bundle = LocalizationBundle::main();
    struct Case {
        const char* key;
        const char* english;
    };
    const Case cases[] = {
        {"Startup Disk", "System Disk"},
        {"Import from Files or Photos", "Import Files"},
        {"Import from Files", "Import Files…"},  // the import question's answers, each opening a chooser
        {"Import folder", "Import Folders…"},
        {"Zoom", "Maximize"},  // the Window menu's item that fills the screen with the window
        {"Display Output (%@)", "Display (%@)"},
        {"This Mac", "This computer"},
        // The computer is a common noun, not a product's name.
        {"Return to This Mac", "Return to this computer"},
        {"This Mac · Main display", "This computer · Main display"},
        {"Other Mac · Display %d", "Other computer · Display %d"},
        {"Nearby Mac", "Nearby computer"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bundle.string(QString::fromUtf8(c.key), QStringLiteral("en")), QString::fromUtf8(c.english))
            << c.key;
    }
}

// The sidebar's footer ("This Mac") and its entry ("This computer") name one thing: they read
// alike in every language.
TEST(DesktopWords, ThisComputerReadsTheSameWhereverItIsNamed) {
    const LocalizationBundle& bundle = LocalizationBundle::main();
    for (const QString& localization : bundle.localizations()) {
        EXPECT_EQ(bundle.string(QStringLiteral("This Mac"), localization),
                  bundle.string(QStringLiteral("This computer"), localization))
            << localization.toStdString();
    }
}

}  // namespace
}  // namespace brimvale
