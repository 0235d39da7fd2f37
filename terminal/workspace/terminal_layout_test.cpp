/*
 * Checks the layout tree's operations and the layout file's writing, reading and refusal of
 * damaged data. Fixed UUIDs let the expected trees be built by hand and compared by value, and
 * since split IDs and fractions take part in that comparison, each expected tree also shows which
 * split survived. The writing test runs jq, which must be on the path, so that a separate JSON
 * parser confirms the stored shape.
 */
#include "terminal/workspace/terminal_layout.h"

#include "core/json_error.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The pane IDs end in lower-case letters, so the upper-case form shows in the written file.
const QUuid a = QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-00000000000a"));
const QUuid b = QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-00000000000b"));
const QUuid c = QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-00000000000c"));
const QUuid s1 = QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-000000000001"));
const QUuid s2 = QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-000000000002"));

using L = TerminalLayout;
constexpr auto right = TerminalSplitDirection::right;
constexpr auto down = TerminalSplitDirection::down;

TEST(TerminalLayout, TreeOperations) {
    // Pane a stands on the left with 0.3 of the width; on the right, b lies above c.
    const L tree = L::split(s1, right, 0.3, L::pane(a), L::split(s2, down, 0.5, L::pane(b), L::pane(c)));
    EXPECT_EQ(tree.paneIDs(), (std::vector<QUuid>{a, b, c}));
    // The width is 148 + 7 + 148 = 303. The height is the larger of 100 for a and 100 + 7 + 100 =
    // 207 for b and c.
    EXPECT_EQ(tree.minimumSize(), (L::Size{303, 207}));
    EXPECT_EQ(L::split(s1, down, 0.5, L::pane(a), L::pane(b)).minimumSize(), (L::Size{148, 207}));

    // Split s2 is left with c alone and dissolves, while s1 keeps its ID and fraction. In the next
    // check the root s1 dissolves and s2 becomes the root.
    EXPECT_EQ(tree.removingPane(b), L::split(s1, right, 0.3, L::pane(a), L::pane(c)));
    EXPECT_EQ(tree.removingPane(a), L::split(s2, down, 0.5, L::pane(b), L::pane(c)));
    EXPECT_FALSE(L::pane(a).removingPane(a));
    // A new UUID matches no pane. The splits are rebuilt on the way, so this comparison goes
    // through the values and not just the shared pointer.
    EXPECT_EQ(tree.removingPane(QUuid::createUuid()), tree);

    // The new split gets a random ID, so its parts are checked one by one instead of against an
    // expected tree.
    const L split = L::pane(a).splittingPane(a, down, b);
    EXPECT_EQ(split.splitNode()->fraction, 0.5);
    EXPECT_EQ(split.splitNode()->direction, down);
    EXPECT_EQ(split.paneIDs(), (std::vector<QUuid>{a, b}));
    EXPECT_EQ(tree.splittingPane(QUuid::createUuid(), right, b), tree);

    struct Case {
        double asked;
        double stored;
    };
    for (const Case& f : {Case{1.2, 0.95}, Case{0.01, 0.05}, Case{0.3, 0.3}}) {
        // Split s2 is the root's second child. Exact comparison works because clamping returns
        // either the value asked for or a limit, without arithmetic.
        EXPECT_EQ(tree.settingFraction(s2, f.asked).second().splitNode()->fraction, f.stored) << f.asked;
    }
    EXPECT_EQ(tree.settingFraction(QUuid::createUuid(), 0.9), tree);
}

// The selected IDs are those of the one tab and the one project, and the focus is on c, the second
// pane. The space in the directory tests the URL encoding.
TerminalWorkspaceState sampleState() {
    TerminalTab tab{b, QStringLiteral("build"), L::split(s1, right, 0.25, L::pane(a), L::pane(c)), c};
    TerminalProject project{s2, QUrl::fromLocalFile(QStringLiteral("/home/user/my project/")), {tab}, b};
    return {{project}, s2};
}

TEST(TerminalLayoutFile, WritesTheStoredShape) {
    const QByteArray bytes = encodeTerminalLayoutFile(sampleState());
    EXPECT_TRUE(bytes.contains("\"directory\":\"file:\\/\\/\\/home\\/user\\/my%20project\\/\""))
        << bytes.toStdString();
    // Holds because the JSON is compact, the path's space is written as %20 and the tab's name has
    // none.
    EXPECT_FALSE(bytes.contains(' '));
    EXPECT_EQ(decodeTerminalLayoutFile(bytes), sampleState());

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("layout.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing writes out the buffered bytes, which jq must find when it opens the file.
    file.close();
    QProcess jq;
    // With -e, jq reports the result in its exit code: 0 for true, 1 for false or null.
    jq.start(QStringLiteral("jq"),
             {QStringLiteral("-e"),
              QStringLiteral(".selectedProjectID == \"00000000-0000-0000-0000-000000000002\" and "
                             ".projects[0].tabs[0].layout.split.first.pane._0 == \"00000000-0000-0000-0000-00000000000A\" and "
                             ".projects[0].tabs[0].layout.split.direction == \"right\" and "
                             ".projects[0].tabs[0].name == \"build\" and "
                             ".projects[0].tabs[0].focusedPaneID == \"00000000-0000-0000-0000-00000000000C\""),
              file.fileName()});
    // Also false when jq could not be started, and the test then stops here.
    ASSERT_TRUE(jq.waitForFinished(30000));
    EXPECT_EQ(jq.exitCode(), 0) << jq.readAllStandardError().toStdString();
}

TEST(TerminalLayoutFile, ReadsWhatOthersMayWrite) {
    // Differs from the written form in its plain slashes, lower-case UUIDs, unknown key and
    // missing selected tab, and it must still be read.
    const QByteArray plainSlashes =
        R"({"projects":[{"id":"00000000-0000-0000-0000-00000000000a","directory":"file:///tmp/x/","tabs":[],)"
        R"("unknown":1}],"selectedProjectID":"00000000-0000-0000-0000-0000000000FF"})";
    const auto state = decodeTerminalLayoutFile(plainSlashes);
    ASSERT_EQ(state.projects.size(), 1u);
    EXPECT_EQ(state.projects[0].path(), QStringLiteral("/tmp/x/"));
    // The selected ID ends in FF and names no project, so the first one is chosen. A project
    // without tabs has no such fallback and gives null.
    EXPECT_EQ(state.selectedProject(), &state.projects[0]);
    EXPECT_EQ(state.projects[0].selectedTab(), nullptr);
    EXPECT_TRUE(decodeTerminalLayoutFile(R"({"projects":[]})").projects.empty());
}

TEST(TerminalLayoutFile, RefusesDamagedFilesWhole) {
    // Everything but the layout is valid, so a case built from this text can fail only on what
    // replaces %1.
    const char* tab = R"({"projects":[{"id":"00000000-0000-0000-0000-00000000000a","directory":"file:///tmp/",)"
                      R"("tabs":[{"id":"00000000-0000-0000-0000-00000000000b","focusedPaneID":)"
                      R"("00000000-0000-0000-0000-00000000000c","layout":%1}]}]})";
    struct Case {
        QByteArray bytes;
        const char* why;
    };
    const Case cases[] = {
        {"{", "not JSON"},
        {R"({"selectedProjectID":"00000000-0000-0000-0000-00000000000a"})", "projects missing"},
        {QString::fromLatin1(tab).arg(QStringLiteral("{}")).toUtf8(), "neither pane nor split"},
        {QString::fromLatin1(tab)
             .arg(QStringLiteral(R"({"pane":{"_0":"00000000-0000-0000-0000-00000000000c"},"split":{}})"))
             .toUtf8(),
         "both pane and split"},
        {QString::fromLatin1(tab).arg(QStringLiteral(R"({"pane":{"_0":"not-a-uuid"}})")).toUtf8(), "bad UUID"},
        {QString::fromLatin1(tab)
             .arg(QStringLiteral(R"({"split":{"id":"00000000-0000-0000-0000-000000000001","direction":"left",)"
                                 R"("fraction":0.5,"first":{"pane":{"_0":"00000000-0000-0000-0000-00000000000c"}},)"
                                 R"("second":{"pane":{"_0":"00000000-0000-0000-0000-00000000000d"}}}})"))
             .toUtf8(),
         "bad direction"},
        {R"({"projects":[{"id":"00000000-0000-0000-0000-00000000000a","directory":"https://x/","tabs":[]}]})",
         "not a file URL"},
    };
    for (const auto& c : cases) {
        // Another exception type, such as one from the JSON library itself, would fail here too.
        EXPECT_THROW(decodeTerminalLayoutFile(c.bytes), json::JsonError) << c.why;
    }
    try {
        // Index 2 is the case whose layout is {}, with neither key, so this test depends on the
        // order of the cases. That it throws at all is checked by the loop above; here only the
        // message counts.
        decodeTerminalLayoutFile(cases[2].bytes);
    } catch (const json::JsonError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("Invalid number of keys found, expected one.")))
            << error.message().toStdString();
    }
}

}  // namespace
}  // namespace brimvale
