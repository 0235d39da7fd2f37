/*
 * Checks how the controller holds output and merges sizes, then the theme's colour sequences and
 * the appearance's JSON form. The controller tests bind no surface, so output stays queued and
 * questions get empty answers. Size delivery is queued on the event loop, so that test has to turn
 * the loop before it can see a result.
 */
#include "terminal/plinket/terminal_controller.h"

#include "terminal/plinket/terminal_appearance.h"
#include "testing/support/wait_until.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(PlinketTerminalController, HeldOutputKeepsTheNewestFourMebibytes) {
    PlinketTerminalController controller;
    controller.processRemoteOutput(QByteArray());
    EXPECT_EQ(controller.pendingOutputSize(), 0);
    controller.processRemoteOutput(QByteArray(3 * 1024 * 1024, 'a'));
    controller.processRemoteOutput(QByteArray(2 * 1024 * 1024, 'b'));
    // 3 MiB and 2 MiB make 5 MiB against a limit of 4, so the oldest 1 MiB of 'a' goes and 2 MiB
    // of each letter stay.
    EXPECT_EQ(controller.pendingOutputSize(), PlinketTerminalController::kMaximumPendingOutput);
    const auto chunks = controller.takePendingOutput();
    QByteArray all;
    for (const QByteArray& chunk : chunks) {
        all += chunk;
    }
    EXPECT_EQ(all.size(), PlinketTerminalController::kMaximumPendingOutput);
    EXPECT_TRUE(all.endsWith(QByteArray(2 * 1024 * 1024, 'b')));
    // An 'a' at the front shows that the first chunk was trimmed and not dropped whole.
    EXPECT_EQ(all.front(), 'a');
    EXPECT_EQ(controller.pendingOutputSize(), 0);
}

TEST(PlinketTerminalController, SizesAreDeliveredOnceOnALaterTurn) {
    PlinketTerminalController controller;
    std::vector<PlinketTerminalSize> delivered;
    controller.setOnSizeChange([&](const PlinketTerminalSize& size) { delivered.push_back(size); });
    // The first call queues a delivery; the next two only replace the size it will read, so 100 by
    // 30 is what arrives.
    controller.recordSize({80, 24, 8, 16});
    controller.recordSize({90, 24, 8, 16});
    controller.recordSize({100, 30, 8, 16});
    EXPECT_TRUE(delivered.empty());
    ASSERT_TRUE(testing::waitUntil([&] { return !delivered.empty(); }));
    // One more pass over the events would bring out a second delivery, if one had been queued.
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, (std::vector<PlinketTerminalSize>{{100, 30, 8, 16}}));

    // A host that registers late still hears the known size, once.
    std::vector<PlinketTerminalSize> late;
    // The recorded size outlives its delivery, so setting a callback is enough to queue it again.
    controller.setOnSizeChange([&](const PlinketTerminalSize& size) { late.push_back(size); });
    ASSERT_TRUE(testing::waitUntil([&] { return !late.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(late.size(), 1u);
}

TEST(PlinketTerminalController, AnswersNothingWithoutASurface) {
    PlinketTerminalController controller;
    // Unlike output, inserted text is not held for a later surface.
    controller.insertText(QStringLiteral("dropped"));
    EXPECT_FALSE(controller.currentSize());
    EXPECT_FALSE(controller.visibleText());
    EXPECT_FALSE(controller.diagnostics());
    EXPECT_FALSE(controller.cursorRect());
}

TEST(PlinketTerminalTheme, SequencesSetEveryColourOfTheTheme) {
    const std::string sequences = PlinketTerminalTheme::midnightBloom().themeSequences();
    // A search from position 0 backwards can match only at the start, so this tests for a prefix.
    EXPECT_EQ(sequences.rfind("\x1b]10;rgb:E6E6/EDED/F7F7\x07\x1b]11;rgb:0D0D/1313/2121\x07\x1b]12;rgb:FFFF/8A8A/5B5B\x07"
                              "\x1b]17;rgb:2424/3B3B/5353\x07\x1b]19;rgb:F8F8/FBFB/FFFF\x07\x1b]4;0;rgb:1717/2020/3333\x07",
                              0),
              0u);
    EXPECT_TRUE(sequences.ends_with("\x1b]4;15;rgb:FFFF/FFFF/FFFF\x07"));

    // A copy, because the built-in theme is a const reference. Without selection colours and
    // palette, only commands 10, 11 and 12 remain.
    PlinketTerminalTheme bare = PlinketTerminalTheme::blueprint();
    bare.selectionBackground.reset();
    bare.selectionForeground.reset();
    bare.ansiPalette.clear();
    EXPECT_EQ(bare.themeSequences(),
              "\x1b]10;rgb:1616/3232/4F4F\x07\x1b]11;rgb:F3F3/F8F8/FFFF\x07\x1b]12;rgb:2525/6363/EBEB\x07");
    // The top byte is ignored: only the low 24 bits make the colour.
    EXPECT_EQ(PlinketTerminalColor::fromHex(0xFF000000u).rgbSpec(), "rgb:0000/0000/0000");
    EXPECT_EQ(PlinketTerminalTheme::builtInThemes().size(), 5u);
}

TEST(PlinketTerminalAppearance, ReadsAndWritesItsStoredForm) {
    PlinketTerminalAppearance appearance;
    appearance.theme = PlinketTerminalTheme::jadeNight();
    appearance.theme->selectionForeground.reset();
    appearance.fontSize = 14;
    const nlohmann::json written = appearance;
    // An unset optional colour leaves its key out.
    EXPECT_FALSE(written["theme"].contains("selectionForeground"));
    EXPECT_EQ(written.get<PlinketTerminalAppearance>(), appearance);
    // The path list is the one key that must be there; theme and font settings may be absent.
    EXPECT_EQ(nlohmann::json::parse(R"({"extraConfigFilePaths":[]})").get<PlinketTerminalAppearance>(),
              PlinketTerminalAppearance{});
    EXPECT_ANY_THROW(nlohmann::json::object().get<PlinketTerminalAppearance>());
    nlohmann::json noCursor = written["theme"];
    noCursor.erase("cursor");
    EXPECT_ANY_THROW(noCursor.get<PlinketTerminalTheme>());

    PlinketTerminalAppearance sizes;
    // Each pair is a given size and the size used: one below the range, one above it and one
    // inside.
    for (const auto& [given, used] : {std::pair{0.5, 1.0}, std::pair{300.0, 255.0}, std::pair{13.0, 13.0}}) {
        sizes.fontSize = given;
        EXPECT_EQ(sizes.clampedFontSize(), used);
    }
    sizes.fontFamily = PlinketTerminalFontFamily{QStringLiteral("   ")};
    EXPECT_FALSE(sizes.trimmedFontFamily());
    sizes.fontFamily = PlinketTerminalFontFamily{QStringLiteral(" DejaVu Sans Mono\n")};
    EXPECT_EQ(sizes.trimmedFontFamily(), QStringLiteral("DejaVu Sans Mono"));
}

}  // namespace
}  // namespace brimvale
