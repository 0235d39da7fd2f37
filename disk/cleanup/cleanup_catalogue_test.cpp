/*
 * Builds the rule list from made-up inputs for one user and compares ids, positions, scopes and
 * paths with literal values. Each test starts from the same small set of inputs, changes the
 * fields it is about, if any, builds the rules and looks them up by id or by index. Because sizes
 * and indexes are written out, adding, removing or moving a rule means changing the numbers here
 * as well. The tests share no state, so they can run in any order.
 */
#include "disk/cleanup/cleanup_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brimvale {
namespace {

// Leaves `desktop` unset, so the tests see the other platform's places and the full set of rules
// even though the home is /home/ann. The user id 501 comes back in expected paths such as
// "/.Trashes/501".
CleanupCatalogueInputs annInputs() {
    CleanupCatalogueInputs inputs;
    inputs.home = QStringLiteral("/home/ann");
    inputs.userId = 501;
    return inputs;
}

// The reference points into `rules`, so the vector must outlive it. An unknown id throws, which
// fails the calling test with the id in the message.
const DiskCleanupRule& ruleById(const std::vector<DiskCleanupRule>& rules, const QString& id) {
    const auto it = std::find_if(rules.begin(), rules.end(), [&](const auto& rule) { return rule.id == id; });
    if (it == rules.end()) {
        throw std::runtime_error("no rule " + id.toStdString());
    }
    return *it;
}

// std::get throws when the rule holds another kind of scope, so asking for a scope also checks its
// kind. Callers that pass a temporary rule list must copy the result in the same statement.
template <typename Scope>
const Scope& scopeOf(const std::vector<DiskCleanupRule>& rules, const char* id) {
    return std::get<Scope>(ruleById(rules, QString::fromUtf8(id)).scope);
}

TEST(CleanupCatalogue, HasItsRulesInOrderWithAndWithoutAPerUserCacheFolder) {
    auto inputs = annInputs();
    const auto without = buildCleanupRules(inputs);
    // 53 fixed rules plus one volume-trash rule for the startup root. Indexes 31 and 32 below are
    // the seam between the first 32 rules and those appended by
    // buildSystemAndPersonalCleanupRules.
    ASSERT_EQ(without.size(), 54u);
    EXPECT_EQ(without.front().id, QStringLiteral("userLogs"));
    EXPECT_EQ(without[31].id, QStringLiteral("trash"));
    EXPECT_EQ(without[32].id, QStringLiteral("recentUserLogs"));
    EXPECT_EQ(without.back().id, QStringLiteral("volumeTrash./"));
    EXPECT_TRUE(scopeOf<DiskCleanupRule::Directories>(without, "clangModuleCache").locations.empty());

    inputs.userCacheDirectory = QStringLiteral("/private/var/folders/xy/abc/C");
    const auto with = buildCleanupRules(inputs);
    ASSERT_EQ(with.size(), 55u);
    EXPECT_EQ(with.back().id, QStringLiteral("darwinCaches"));
    // The clang folder is left out of this rule because clangModuleCache already covers
    // clang/ModuleCache inside the same cache folder.
    EXPECT_EQ(std::get<DiskCleanupRule::Children>(with.back().scope).excluding, std::set<QString>{QStringLiteral("clang")});
    EXPECT_EQ(scopeOf<DiskCleanupRule::Directories>(with, "clangModuleCache").locations,
              std::vector<QString>{QStringLiteral("/private/var/folders/xy/abc/C/clang/ModuleCache")});
}

TEST(CleanupCatalogue, EveryRuleIdIsUnique) {
    auto inputs = annInputs();
    inputs.extraVolumes = {QStringLiteral("/media/ann/Backup"), QStringLiteral("/media/ann/Work")};
    inputs.userCacheDirectory = QStringLiteral("/private/var/folders/xy/abc/C");
    std::set<QString> ids;
    for (const auto& rule : buildCleanupRules(inputs)) {
        // `insert` reports false in `second` for an id already in the set, so a duplicate is named
        // in the failure.
        EXPECT_TRUE(ids.insert(rule.id).second) << rule.id.toStdString();
    }
    for (const char* id : {"chrome", "safari", "chromeServiceWorker", "edgeServiceWorker", "braveServiceWorker"}) {
        EXPECT_TRUE(ids.count(QString::fromUtf8(id))) << id;
    }
    EXPECT_FALSE(ids.count(QStringLiteral("firefoxServiceWorker")));
}

TEST(CleanupCatalogue, ExtraVolumesGetDocumentVersionsAndTrashRulesAfterTheStartupRoot) {
    auto inputs = annInputs();
    inputs.extraVolumes = {QStringLiteral("/media/ann/Backup"), QStringLiteral("/media/ann/Work")};
    inputs.userCacheDirectory = QStringLiteral("/private/var/folders/xy/abc/C");
    const auto rules = buildCleanupRules(inputs);
    EXPECT_EQ(scopeOf<DiskCleanupRule::Directories>(rules, "documentVersions").locations,
              (std::vector<QString>{QStringLiteral("/.DocumentRevisions-V100"),
                                    QStringLiteral("/media/ann/Backup/.DocumentRevisions-V100"),
                                    QStringLiteral("/media/ann/Work/.DocumentRevisions-V100")}));
    // 53 fixed rules, three volume-trash rules at indexes 53 to 55, and the per-user cache rule
    // last at index 56.
    ASSERT_EQ(rules.size(), 57u);
    const QString expected[] = {QStringLiteral("volumeTrash./"), QStringLiteral("volumeTrash./media/ann/Backup"),
                                QStringLiteral("volumeTrash./media/ann/Work")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rules[53 + i].id, expected[i]);
    }
    EXPECT_EQ(std::get<DiskCleanupRule::Children>(rules[53].scope).folder, QStringLiteral("/.Trashes/501"));
    EXPECT_EQ(std::get<DiskCleanupRule::Children>(rules[54].scope).folder, QStringLiteral("/media/ann/Backup/.Trashes/501"));
    EXPECT_EQ(scopeOf<DiskCleanupRule::Directories>(rules, "claudeCodeTemporary").locations,
              std::vector<QString>{QStringLiteral("/private/tmp/claude-501")});
}

TEST(CleanupCatalogue, UserPreferencesAreReadOrWithheld) {
    auto inputs = annInputs();
    // `auto` copies the scope before the temporary rule list is destroyed at the end of the
    // statement; a reference would dangle.
    const auto included = scopeOf<DiskCleanupRule::PropertyLists>(buildCleanupRules(inputs), "brokenPreferences");
    EXPECT_EQ(included.roots, (std::vector<QString>{QStringLiteral("/home/ann/Library/Preferences"),
                                                   QStringLiteral("/Library/Preferences")}));
    EXPECT_TRUE(included.withheld.empty());
    inputs.includeUserPreferences = false;
    const auto withheld = scopeOf<DiskCleanupRule::PropertyLists>(buildCleanupRules(inputs), "brokenPreferences");
    EXPECT_EQ(withheld.roots, std::vector<QString>{QStringLiteral("/Library/Preferences")});
    // The user's folder moves from `roots` to `withheld` instead of vanishing, so the rule still
    // records what it did not read.
    EXPECT_EQ(withheld.withheld, std::vector<QString>{QStringLiteral("/home/ann/Library/Preferences")});
}

TEST(CleanupCatalogue, RefusedBuildDataLocationStillGivesTheRule) {
    auto inputs = annInputs();
    // A refused setting must neither drop the rule nor change its standard location; the refusal
    // travels along in `custom`.
    inputs.customDerivedData = CustomDerivedDataLocation::unsupported();
    const auto scope = scopeOf<DiskCleanupRule::DerivedData>(buildCleanupRules(inputs), "derivedData");
    EXPECT_EQ(scope.standard, QStringLiteral("/home/ann/Library/Developer/Xcode/DerivedData"));
    EXPECT_EQ(scope.custom, CustomDerivedDataLocation::unsupported());
}

TEST(CleanupCatalogue, OtherAppCachesLeaveOutWhatOtherRulesCover) {
    const auto rules = buildCleanupRules(annInputs());
    const auto& other = scopeOf<DiskCleanupRule::Children>(rules, "otherApps");
    EXPECT_EQ(other.folder, QStringLiteral("/home/ann/Library/Caches"));
    EXPECT_TRUE(other.excludingSensitiveCaches);
    // Lowercased on both sides of the comparison below, so a difference in case alone between an
    // exclusion and a location does not fail the test.
    const auto lowered = [&] {
        std::set<QString> names;
        for (const auto& name : other.excluding) {
            names.insert(name.toLower());
        }
        return names;
    }();
    const QString caches = other.folder + u'/';
    // Every location another rule names directly inside the cache folder is kept out of this one.
    for (const auto& rule : rules) {
        // Stays empty for the scope kinds not handled below, and such rules then add nothing to
        // check.
        std::vector<QString> locations;
        if (const auto* directories = std::get_if<DiskCleanupRule::Directories>(&rule.scope)) {
            locations = directories->locations;
        } else if (const auto* browser = std::get_if<DiskCleanupRule::BrowserCaches>(&rule.scope)) {
            locations = browser->roots;
        } else if (const auto* matching = std::get_if<DiskCleanupRule::MatchingChildren>(&rule.scope)) {
            locations = {matching->folder};
        }
        for (const auto& location : locations) {
            if (location.startsWith(caches)) {
                // Only the first component below the cache folder counts: for
                // "/home/ann/Library/Caches/A/B" it is "A", since excluding that child keeps
                // everything beneath it out too.
                const QString first = location.mid(caches.size()).section(u'/', 0, 0);
                EXPECT_TRUE(lowered.count(first.toLower())) << rule.id.toStdString() << " " << first.toStdString();
            }
        }
    }
    // The loop above finds missing exclusions; this count also notices extra ones.
    EXPECT_EQ(other.excluding.size(), 31u);
}

TEST(CleanupCatalogue, AiCachesListEveryApplicationFolderThenTheToolFolders) {
    const auto ai = scopeOf<DiskCleanupRule::Directories>(buildCleanupRules(annInputs()), "aiCaches");
    // Index 35 is still an Application Support entry, while the last of the 42 lies in a dot
    // folder of the home, which pins the order of the two groups.
    ASSERT_EQ(ai.locations.size(), 42u);
    EXPECT_EQ(ai.locations.front(), QStringLiteral("/home/ann/Library/Application Support/Claude/Cache"));
    EXPECT_EQ(ai.locations[35], QStringLiteral("/home/ann/Library/Application Support/Antigravity/logs"));
    EXPECT_EQ(ai.locations.back(), QStringLiteral("/home/ann/.codex/.tmp"));
}

}  // namespace
}  // namespace brimvale
