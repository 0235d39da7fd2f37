/*
 * Checks the decoder and the library against small JSON texts, files in a temporary folder and, at
 * the end, the application's own resources. The library tests write their files before the first
 * lookup, because index and specs are read on demand and then kept; files written after that show
 * that nothing is read twice. The decoder tests cover defaults, alternative names and the rule
 * that one wrong member rejects the whole document.
 */
#include "terminal/workspace/terminal_command_descriptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// QTemporaryDir deletes the folder together with this object, so it has to stay alive for as long
// as a library still reads from it.
class SpecFolder {
public:
    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(dir_.filePath(name));
        // ASSERT_TRUE returns from the function when it fails, which only compiles in a function
        // returning void. WriteOnly truncates, so writing the same name again replaces the file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

TEST(TerminalCommandSpec, ReadsMembersWithTheirDefaults) {
    const auto spec = TerminalCommandSpec::decode(
        R"({"n":"git","s":[{"n":["checkout","co"],"d":"Switch","u":3,"r":60}],
            "o":[{"n":["-C"],"v":1,"p":1,"g":["."]},{"n":"--quiet","p":2},{"n":"-x","p":0}]})");
    EXPECT_EQ(spec->names, QStringList{"git"});
    EXPECT_EQ(spec->priority, 50);
    EXPECT_EQ(spec->usage, 0);
    EXPECT_FALSE(spec->description);
    ASSERT_EQ(spec->subcommands.size(), 1u);
    EXPECT_EQ(spec->subcommands[0]->names, (QStringList{"checkout", "co"}));
    EXPECT_EQ(spec->subcommands[0]->priority, 60);
    EXPECT_EQ(spec->subcommands[0]->description, QStringLiteral("Switch"));
    ASSERT_EQ(spec->options.size(), 3u);
    EXPECT_TRUE(spec->options[0].isPersistent);
    EXPECT_EQ(spec->options[0].valueCount, 1);
    EXPECT_EQ(spec->options[1].names, QStringList{"--quiet"});
    // A "p" of 2 is an integer and therefore decodes, but only 1 makes an option persistent.
    EXPECT_FALSE(spec->options[1].isPersistent);
    EXPECT_FALSE(spec->options[2].isPersistent);
    EXPECT_TRUE(TerminalCommandSpec::decode("{}")->names.isEmpty());
}

TEST(TerminalCommandSpec, AWrongMemberAnywhereFailsTheWholeFile) {
    // In order: an option without its name, a boolean where an integer is due, a string for a
    // number, a bad name two levels down, a string for a list, a root that is no object, and JSON
    // cut short.
    const char* cases[] = {
        R"({"n":"x","o":[{"d":"an option without a name"}]})",
        R"({"n":"x","o":[{"n":"-a","p":true}]})",
        R"({"n":"x","u":"7"})",
        R"({"n":"x","s":[{"n":"sub","s":[{"n":5}]}]})",
        R"({"n":"x","g":"one"})",
        R"([1,2])",
        R"({"n":"x")",
    };
    for (const char* bytes : cases) {
        EXPECT_ANY_THROW(TerminalCommandSpec::decode(bytes)) << bytes;
    }
}

TEST(TerminalCommandSpecLibrary, ReadsOnlyIndexedFilesOnceAndRemembersMisses) {
    SpecFolder folder;
    // "gone" has an index entry but no file, "bad" has a file whose priority is a string, and "ls"
    // further down has a file but no index entry: three different ways to a null spec.
    folder.write("index.json", R"({"git":{"u":9,"d":"Version control"},"gone":{},"bad":{"u":1}})");
    folder.write("git.json", R"({"n":"git"})");
    folder.write("bad.json", R"({"n":"bad","r":"high"})");
    folder.write("ls.json", R"({"n":"ls"})");
    TerminalCommandSpecLibrary library(folder.path());

    ASSERT_EQ(library.commands().size(), 3u);
    EXPECT_EQ(library.commands().at("git").usage, 9);
    EXPECT_EQ(library.commands().at("git").description, QStringLiteral("Version control"));
    EXPECT_FALSE(library.commands().at("gone").description);
    ASSERT_TRUE(library.specNamed("git"));
    EXPECT_FALSE(library.specNamed("ls")) << "not in the index";
    EXPECT_FALSE(library.specNamed("bad"));
    EXPECT_FALSE(library.specNamed("gone"));
    EXPECT_FALSE(library.specNamed("../git")) << "a typed word never names a file";

    // Files appearing or changing later are not read again.
    folder.write("gone.json", R"({"n":"gone"})");
    folder.write("git.json", R"({"n":"changed"})");
    EXPECT_FALSE(library.specNamed("gone"));
    EXPECT_EQ(library.specNamed("git")->names, QStringList{"git"});
}

TEST(TerminalCommandSpecLibrary, ABadOrMissingIndexTurnsEveryCommandOff) {
    SpecFolder folder;
    // The string in "u" spoils the whole index, so git.json cannot be reached although it is valid
    // itself.
    folder.write("index.json", R"({"git":{"u":"many"}})");
    folder.write("git.json", R"({"n":"git"})");
    TerminalCommandSpecLibrary bad(folder.path());
    EXPECT_TRUE(bad.commands().empty());
    EXPECT_FALSE(bad.specNamed("git"));

    TerminalCommandSpecLibrary none(std::nullopt);
    EXPECT_TRUE(none.commands().empty());
    EXPECT_FALSE(none.specNamed("git"));
}

TEST(TerminalCommandSpecLibrary, OptionsInScopeFollowPersistenceUpThePath) {
    const auto spec = TerminalCommandSpec::decode(
        R"({"n":"tool","o":[{"n":"--global","p":1},{"n":"--local"}],
            "s":[{"n":"mid","o":[{"n":"--mid-keep","p":1},{"n":"--mid-only"}],
                  "s":[{"n":"leaf","o":[{"n":"--leaf"}]}]}]})");
    // mid and leaf point into the tree that spec owns, so spec must stay in scope to the end of
    // the test.
    const TerminalCommandSpec* mid = TerminalCommandSpecLibrary::subcommandNamed(*spec, "mid");
    ASSERT_NE(mid, nullptr);
    const TerminalCommandSpec* leaf = TerminalCommandSpecLibrary::subcommandNamed(*mid, "leaf");
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(TerminalCommandSpecLibrary::subcommandNamed(*spec, "Mid"), nullptr);

    QStringList names;
    for (const auto* option : TerminalCommandSpecLibrary::optionsInScope({spec.get(), mid, leaf})) {
        names << option->names.first();
    }
    // --local and --mid-only are absent because they are not persistent and their specs do not end
    // the path.
    EXPECT_EQ(names, (QStringList{"--leaf", "--mid-keep", "--global"}));
    EXPECT_EQ(TerminalCommandSpecLibrary::optionNamed({spec.get(), mid}, "--local"), nullptr);
    EXPECT_NE(TerminalCommandSpecLibrary::optionNamed({spec.get()}, "--local"), nullptr);
}

TEST(TerminalCommandSpecLibrary, TheShippedSpecsAllRead) {
    TerminalCommandSpecLibrary& library = TerminalCommandSpecLibrary::shared();
    ASSERT_GE(library.commands().size(), 10u);
    for (const auto& [name, command] : library.commands()) {
        const auto spec = library.specNamed(name);
        ASSERT_TRUE(spec) << name.toStdString();
        // value(0) tolerates an empty list, which first() does not. The first name has to equal
        // the index key, since that key is also the file's name.
        EXPECT_EQ(spec->names.value(0), name);
    }
}

}  // namespace
}  // namespace brimvale
