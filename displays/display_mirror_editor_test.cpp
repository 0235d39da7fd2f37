/*
 * Checks the editor as a plain value, without any display services: which mode a starting layout
 * gives, what each mode brings back when it is entered again, and which requests leave the editor
 * untouched. Sources are written as pairs of a display and the one it mirrors.
 */
#include "displays/display_mirror_editor.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Mode = DisplayMirrorEditor::Mode;
using Sources = std::map<std::uint32_t, std::uint32_t>;
constexpr std::uint32_t A = 1, B = 2, C = 3;

TEST(DisplayMirrorEditorTest, TheModeFollowsTheLayoutItStartsFrom) {
    struct Case {
        const char* what;
        DisplayMirrorLayout layout;
        Mode mode;
        std::optional<std::uint32_t> source;
    };
    // The first two cases differ by one entry: with three displays, two entries onto B are the
    // mirrored mode and one is custom. With two displays a single entry is enough for mirrored.
    const Case cases[] = {
        {"A and C mirror B", {{A, B, C}, {{A, B}, {C, B}}}, Mode::mirrored, B},
        {"only A mirrors B of three", {{A, B, C}, {{A, B}}}, Mode::custom, std::nullopt},
        {"A mirrors B of two", {{A, B}, {{A, B}}}, Mode::mirrored, B},
        {"no sources", {{A, B, C}, {}}, Mode::independent, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DisplayMirrorEditor editor(c.layout);
        EXPECT_EQ(editor.mode, c.mode);
        EXPECT_EQ(editor.mirrorSource, c.source);
        // The custom layout is saved only on leaving the custom mode, so a new editor has none,
        // even one that starts in it.
        EXPECT_FALSE(editor.customLayout.has_value());
    }
}

TEST(DisplayMirrorEditorTest, SwitchingModesRestoresWhatEachModeHeld) {
    // Mirrored onto B, independent, mirrored again preferring A: B again.
    DisplayMirrorEditor editor({{A, B, C}, {{A, B}, {C, B}}});
    editor.setMode(Mode::independent, A);
    EXPECT_TRUE(editor.layout.sources.empty());
    // A is preferred, but the source B survived the independent mode and comes first.
    editor.setMode(Mode::mirrored, A);
    EXPECT_EQ(editor.layout.sources, (Sources{{A, B}, {C, B}}));

    // Independent with nothing remembered: the preferred display becomes the source.
    DisplayMirrorEditor fresh({{A, B, C}, {}});
    fresh.setMode(Mode::mirrored, C);
    EXPECT_EQ(fresh.layout.sources, (Sources{{A, C}, {B, C}}));
    // The chosen source is remembered as well, not just written into the layout.
    EXPECT_EQ(fresh.mirrorSource, C);

    // Custom X, mirrored, custom again: X again.
    DisplayMirrorEditor custom({{A, B, C}, {{A, B}}});
    custom.setMode(Mode::mirrored, A);
    // Nothing is remembered yet, so the source comes from the layout: A is preferred and mirrors
    // B, which makes B the source for C too.
    EXPECT_EQ(custom.layout.sources, (Sources{{A, B}, {C, B}})) << "A mirrored B: B is the source";
    custom.setMode(Mode::custom, A);
    EXPECT_EQ(custom.layout.sources, (Sources{{A, B}}));

    // Independent to custom with nothing remembered keeps no sources.
    DisplayMirrorEditor plain({{A, B, C}, {}});
    plain.setMode(Mode::custom, A);
    EXPECT_EQ(plain.mode, Mode::custom);
    EXPECT_TRUE(plain.layout.sources.empty());
}

TEST(DisplayMirrorEditorTest, RequestsThatCannotApplyChangeNothing) {
    // Two displays without sources, so it starts independent; the custom mode needs at least
    // three.
    const DisplayMirrorEditor two({{A, B}, {}});
    struct Case {
        const char* what;
        DisplayMirrorEditor before;
        std::function<void(DisplayMirrorEditor&)> request;
    };
    const Case cases[] = {
        {"custom with two displays", two, [](auto& e) { e.setMode(Mode::custom, A); }},
        {"the same mode", two, [](auto& e) { e.setMode(Mode::independent, A); }},
        {"a preferred display outside", two, [](auto& e) { e.setMode(Mode::mirrored, 9); }},
        {"one display", DisplayMirrorEditor({{A}, {}}), [](auto& e) { e.setMode(Mode::mirrored, A); }},
        {"source while independent", two, [](auto& e) { e.setMirrorSource(B); }},
        {"source while custom", DisplayMirrorEditor({{A, B, C}, {{A, B}}}), [](auto& e) { e.setMirrorSource(C); }},
        {"source outside", DisplayMirrorEditor({{A, B}, {{A, B}}}), [](auto& e) { e.setMirrorSource(9); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DisplayMirrorEditor editor = c.before;
        c.request(editor);
        // Compares the whole value, so a changed mode, remembered source or saved layout would
        // fail as well as a changed layout.
        EXPECT_EQ(editor, c.before);
    }
    DisplayMirrorEditor mirrored({{A, B, C}, {{A, B}, {C, B}}});
    // The counterpart to the refused requests: B, the source until now, becomes a mirror of C.
    mirrored.setMirrorSource(C);
    EXPECT_EQ(mirrored.layout.sources, (Sources{{A, C}, {B, C}}));
}

}  // namespace
}  // namespace brimvale
