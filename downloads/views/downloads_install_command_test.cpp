/*
 * Checks the command for each tool, the copy button and the contrast of the text on its plate.
 * Each test builds its own views. The clipboard and the appearance are shared by the whole
 * application, so a test sets them before it relies on them.
 */
#include "downloads/views/downloads_install_command.h"

#include "foundation/theme/adaptive_color.h"
#include "tasks/tasks_icon_button.h"
#include "testing/support/pixel_contrast.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(DownloadsInstallCommand, EachToolNamesItsDebianPackage) {
    // The commands are spelled out here and not taken from command(), so a change there shows up
    // as a failure.
    const struct {
        DownloadHelperTool tool;
        const char* command;
    } cases[] = {
        {DownloadHelperTool::ytDLP, "sudo apt install yt-dlp"},
        {DownloadHelperTool::ffmpeg, "sudo apt install ffmpeg"},
        {DownloadHelperTool::aria2c, "sudo apt install aria2"},
    };
    for (const auto& c : cases) {
        DownloadsInstallCommand view(c.tool);
        EXPECT_EQ(view.commandLabel()->text(), QString::fromUtf8(c.command));
        EXPECT_TRUE(view.commandLabel()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    }
}

TEST(DownloadsInstallCommand, CopyReplacesTheClipboardWithTheCommandAlone) {
    // Other text is put in first, so the check fails if the click does nothing or adds to it.
    QGuiApplication::clipboard()->setText(QStringLiteral("something else\n"));
    DownloadsInstallCommand view(DownloadHelperTool::aria2c);
    view.show();
    QTest::mouseClick(view.copyButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("sudo apt install aria2"));
    EXPECT_EQ(view.copyButton()->toolTip(), QStringLiteral("Copy Command"));
}

// The command must be readable on its plate in both appearances.
TEST(DownloadsInstallCommand, TheCommandIsReadableOnItsPlate) {
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        setCurrentAppearance(appearance);
        DownloadsInstallCommand view(DownloadHelperTool::ytDLP);
        view.resize(view.sizeHint());
        view.show();
        const QImage image = view.grab().toImage();
        // Two pixels in from the label's edge leaves the border line out of the measured area.
        const QRect plate = view.commandLabel()->geometry().adjusted(2, 2, -2, -2);
        const testing::AreaContrast contrast = testing::areaContrast(image, plate);
        EXPECT_GE(contrast.ratio, 4.5) << (appearance == Appearance::light ? "light" : "dark");
        testing::keepScreenshot(image, appearance == Appearance::light ? QStringLiteral("install-command-light")
                                                                       : QStringLiteral("install-command-dark"));
    }
    // The appearance is global, so the light one is set again for the tests that follow; EXPECT
    // does not leave the test early, so a failed contrast check does not skip this line.
    setCurrentAppearance(Appearance::light);
}

}  // namespace
}  // namespace brimvale
