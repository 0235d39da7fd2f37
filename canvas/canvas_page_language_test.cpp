// The mind map's and the whiteboard's own lines follow a live change of language: the library's
// lines, and the names a new topic is given until the user names it.
#include "canvas/canvas_office_test_support.h"

namespace brimvale {
namespace {

using namespace office_test;

// The library's lines as the page lists them.
json libraryLines(OfficePage& page) {
    return page.evaluate(QStringLiteral(
        "Array.from(document.querySelectorAll('#documents li')).map((item) => item.textContent)"));
}

// The mind map's topics, the root first, in the order the page shows them.
json topics(OfficePage& page) {
    return page.evaluate(QStringLiteral(
        "Array.from(document.querySelectorAll('#map .node')).map((node) => node.textContent)"));
}

// With BRIMVALE_SCREENSHOTS set, the page as it stands, in the language it shows, in the room it has
// in the main window at 880 x 620 and at 1024 x 700.
void shoot(OfficePage& page, const QString& name) {
    const QString folder = qEnvironmentVariable("BRIMVALE_SCREENSHOTS");
    if (folder.isEmpty()) {
        return;
    }
    const QSize size = page.host.webView()->size();
    for (const auto& [room, width] : {std::pair{OfficePage::kSmallPage, 880}, std::pair{OfficePage::kLargePage, 1024}}) {
        page.host.webView()->resize(room);
        QTest::qWait(500);
        page.host.webView()->grab().save(QStringLiteral("%1/%2-%3.png").arg(folder, name).arg(width));
    }
    page.host.webView()->resize(size);
}

TEST(CanvasPageLanguage, AnEmptyLibrarySaysSoInTheLanguageSwitchedTo) {
    for (const CanvasToolKind kind : {CanvasToolKind::mindMap, CanvasToolKind::whiteboard}) {
        OfficePage page(kind);
        const std::string tool = canvasToolRawValue(kind).toStdString();
        ASSERT_EQ(libraryLines(page), json::parse(R"(["Nothing here yet."])")) << tool;
        for (const auto& [language, empty] : {std::pair{"zh-Hans", "这里还没有内容。"},
                                              std::pair{"zh-Hant", "這裡還沒有內容。"},
                                              std::pair{"en", "Nothing here yet."}}) {
            page.host.setLanguage(QString::fromLatin1(language));
            EXPECT_TRUE(testing::waitUntil(
                [&] { return libraryLines(page) == json::array({std::string(empty)}); }))
                << tool << " in " << language << ": " << libraryLines(page).dump();
            shoot(page, QStringLiteral("%1-empty-%2").arg(canvasToolRawValue(kind), QString::fromLatin1(language)));
        }
    }
}

// A new map's root is called "Central topic" in the language it was made in; switched, it takes
// the new language's name, and an untouched map is not saved for it. A map once saved keeps the
// names it was saved with, its line in the library too; names the user gave stay.
TEST(CanvasPageLanguage, TopicsStillNamedAsTheyWereMadeTakeTheNewLanguagesNames) {
    OfficePage page(CanvasToolKind::mindMap);
    ASSERT_EQ(topics(page), json::parse(R"(["Central topic"])"));
    page.host.setLanguage(QStringLiteral("zh-Hans"));
    EXPECT_TRUE(testing::waitUntil([&] { return topics(page) == json::parse(R"(["中心主题"])"); }))
        << topics(page).dump();
    EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().saves")), 0) << "an untouched map is not kept";
    EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().dirty")), false);
    shoot(page, QStringLiteral("mindmap-new-zh-Hans"));

    page.host.setLanguage(QStringLiteral("en"));
    ASSERT_TRUE(testing::waitUntil([&] { return topics(page) == json::parse(R"(["Central topic"])"); }));
    page.evaluate(QStringLiteral("(() => { document.getElementById('addChild').click(); return true; })()"));
    ASSERT_TRUE(testing::waitUntil([&] {
        return page.status() == u"Saved" && libraryLines(page) == json::parse(R"(["Central topic"])");
    })) << page.status().toStdString() << " " << libraryLines(page).dump();
    page.host.setLanguage(QStringLiteral("zh-Hant"));
    ASSERT_TRUE(testing::waitUntil(
        [&] { return page.evaluate(QStringLiteral("document.documentElement.lang")) == json("zh-Hant"); }));
    EXPECT_EQ(page.status(), u"已儲存");
    EXPECT_EQ(topics(page), json::parse(R"(["Central topic", "New topic"])")) << "a saved map is not rewritten";
    EXPECT_EQ(libraryLines(page), json::parse(R"(["Central topic"])"));
    EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().dirty")), false);
    page.reload();
    EXPECT_EQ(topics(page), json::parse(R"(["Central topic", "New topic"])")) << "kept as saved";

    // A map whose topics the user named: nothing of it changes.
    QTemporaryDir work;
    writeText(work.path() + QStringLiteral("/Garden.json"),
              R"({"format":"brimvale.mindmap","title":"","root":{"id":"r","text":"Garden",)"
              R"("children":[{"id":"c","text":"Tomatoes","children":[]}]}})");
    page.handOver(work.path() + QStringLiteral("/Garden.json"));
    ASSERT_TRUE(testing::waitUntil([&] {
        return topics(page) == json::parse(R"(["Garden", "Tomatoes"])") && page.status() == u"已儲存";
    })) << topics(page).dump() << " " << page.status().toStdString();
    const json saves = page.evaluate(QStringLiteral("BV.state().saves"));
    page.host.setLanguage(QStringLiteral("zh-Hans"));
    ASSERT_TRUE(testing::waitUntil(
        [&] { return page.evaluate(QStringLiteral("document.documentElement.lang")) == json("zh-Hans"); }));
    EXPECT_EQ(topics(page), json::parse(R"(["Garden", "Tomatoes"])"));
    EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().saves")), saves) << "nothing to save again";
    shoot(page, QStringLiteral("mindmap-named-zh-Hans"));
}

}  // namespace
}  // namespace brimvale
