/*
 * Checks the run form's draft from the outside: the first problem it reports, the canonical form
 * of port and volume entries, and the argument list it ends up as. Where a test has a table, input
 * and expected value sit in one row and the row's text is printed on failure, so a new rule needs
 * just a new row. Validation cases start from a draft that already has a usable image and change
 * what they are about. The last test sends several fields through runArguments together, because
 * their order and trimming matter as much as their values.
 */
#include "containers/records/container_run_draft.h"

#include <QDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Kind = ContainerRunDraft::Issue::Kind;

// The image is filled in first because a blank one is itself a problem, so a case that expects no
// issue could not pass without it. The change runs afterwards and may overwrite the image.
ContainerRunDraft draftWith(std::function<void(ContainerRunDraft&)> change) {
    ContainerRunDraft draft;
    draft.image = QStringLiteral("alpine");
    change(draft);
    return draft;
}

// Rows come in pairs around a limit: 63 letters pass as a name and 64 do not, a 64 digit digest
// passes and 63 do not. Details are expected trimmed, so "  70000:80  " is reported as "70000:80".
// The last row sets memory before cpus and still expects cpus, which shows that the order of the
// check decides, not the order of typing.
TEST(ContainerRunDraft, ValidationReportsTheFirstProblem) {
    const struct {
        const char* name;
        std::function<void(ContainerRunDraft&)> change;
        std::optional<ContainerRunDraft::Issue> expected;
    } cases[] = {
        {"blank image", [](auto& d) { d.image = " \n"; }, ContainerRunDraft::Issue{Kind::missingImage, {}}},
        {"upper case image", [](auto& d) { d.image = "Alpine"; }, ContainerRunDraft::Issue{Kind::image, {}}},
        {"option as image", [](auto& d) { d.image = "--privileged"; }, ContainerRunDraft::Issue{Kind::image, {}}},
        {"registry, port, tag", [](auto& d) { d.image = "reg.example:5000/team/app:1.0"; }, std::nullopt},
        {"digest", [](auto& d) { d.image = "app@sha256:" + QString(64, u'a'); }, std::nullopt},
        {"short digest", [](auto& d) { d.image = "app@sha256:" + QString(63, u'a'); }, ContainerRunDraft::Issue{Kind::image, {}}},
        {"one letter name", [](auto& d) { d.name = "a"; }, ContainerRunDraft::Issue{Kind::name, {}}},
        {"63 letters", [](auto& d) { d.name = QString(63, u'a'); }, std::nullopt},
        {"64 letters", [](auto& d) { d.name = QString(64, u'a'); }, ContainerRunDraft::Issue{Kind::name, {}}},
        {"duplicate", [](auto& d) { d.name = " web "; }, ContainerRunDraft::Issue{Kind::duplicateName, "web"}},
        {"other case", [](auto& d) { d.name = "Web"; }, std::nullopt},
        {"ports with comments", [](auto& d) { d.ports = "# web\n\n8080:80\n"; }, std::nullopt},
        {"bad second port", [](auto& d) { d.ports = "8080\n  70000:80  "; }, ContainerRunDraft::Issue{Kind::port, "70000:80"}},
        {"env digit", [](auto& d) { d.environment = "1A=x"; }, ContainerRunDraft::Issue{Kind::environment, "1A=x"}},
        {"volume relative", [](auto& d) { d.volumes = "./app:/app"; }, ContainerRunDraft::Issue{Kind::volume, "./app:/app"}},
        {"cpus zero", [](auto& d) { d.cpus = "0"; }, ContainerRunDraft::Issue{Kind::cpus, {}}},
        {"cpus plus", [](auto& d) { d.cpus = "+2"; }, std::nullopt},
        {"memory fraction", [](auto& d) { d.memory = "1.5G"; }, ContainerRunDraft::Issue{Kind::memory, {}}},
        {"memory P", [](auto& d) { d.memory = "1P"; }, std::nullopt},
        {"two problems", [](auto& d) { d.memory = "x"; d.cpus = "0"; }, ContainerRunDraft::Issue{Kind::cpus, {}}},
    };
    for (const auto& c : cases) {
        // The one existing name is "web" for each row: " web " collides after trimming, while
        // "Web" does not because case counts.
        EXPECT_EQ(draftWith(c.change).validate({QStringLiteral("web")}), c.expected) << c.name;
    }
}

// A lone port stands for both sides, so "8080" becomes "8080:8080", and the protocol is lowered.
// Ranges must have equal length and rise: two host ports against one container port fail, as does
// "8081-8080".
TEST(ContainerRunDraft, PortMappingsNormalise) {
    const struct {
        const char* entry;
        std::optional<QString> expected;
    } cases[] = {
        {"8080", "8080:8080"},
        {"127.0.0.1:5432:5432/TCP", "127.0.0.1:5432:5432/tcp"},
        {"8080-8081:80-81", "8080-8081:80-81"},
        {"[::1]:53:53/udp", "[::1]:53:53/udp"},
        {"8080-8081:80", std::nullopt},
        {"0:80", std::nullopt},
        {"70000:80", std::nullopt},
        {"256.1.1.1:80:80", std::nullopt},
        {"8081-8080", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normalizedPortMapping(QString::fromUtf8(c.entry)), c.expected) << c.entry;
    }
}

// The home folder is a parameter, so the expected path does not depend on who runs the test.
TEST(ContainerRunDraft, VolumesNormalise) {
    EXPECT_EQ(normalizedVolume(QStringLiteral("~/Projects/app:/app"), QStringLiteral("/home/u")),
              QStringLiteral("/home/u/Projects/app:/app"));
    EXPECT_EQ(normalizedVolume(QStringLiteral("data:/var/lib/data:ro"), QStringLiteral("/h")),
              QStringLiteral("data:/var/lib/data:ro"));
    // In order: a relative host path, a third part that is a path instead of an option, a
    // container path that is not absolute, and an empty source.
    for (const char* bad : {"./app:/app", "app:/data:/x", "relative:data", ":/x"}) {
        EXPECT_FALSE(normalizedVolume(QString::fromUtf8(bad), QStringLiteral("/h"))) << bad;
    }
}

TEST(ContainerRunDraft, RunArgumentsKeepTheirOrder) {
    ContainerRunDraft draft;
    draft.image = QStringLiteral(" alpine:3 ");
    draft.name = QStringLiteral(" web ");
    draft.cpus = QStringLiteral("+2");
    draft.memory = QStringLiteral("512m");
    // The second line does not normalise, so it is dropped and the valid mapping beside it stays.
    draft.ports = QStringLiteral("8080:80\nbad");
    // Leading blanks go but the two trailing ones stay, since they may belong to the value.
    draft.environment = QStringLiteral("  GREETING=hi there  \n# comment");
    draft.volumes = QStringLiteral("data:/data");
    draft.removeWhenStopped = true;
    // The single quotes make one argument of the script and keep its double quotes and dollar sign
    // as typed. The command's words must follow the image, or they would be read as options of
    // "run".
    draft.command = QStringLiteral("sh -c 'echo \"$GREETING\"'");
    EXPECT_EQ(draft.runArguments(),
              (QStringList{"run", "--detach", "--name", "web", "--cpus", "+2", "--memory", "512M", "--publish",
                           "8080:80", "--env", "GREETING=hi there  ", "--volume", "data:/data", "--remove",
                           "--progress", "plain", "alpine:3", "sh", "-c", "echo \"$GREETING\""}));
    // Blank fields add no option at all; the progress option is there regardless.
    ContainerRunDraft plain;
    plain.image = QStringLiteral("alpine");
    EXPECT_EQ(plain.runArguments(), (QStringList{"run", "--detach", "--progress", "plain", "alpine"}));
}

}  // namespace
}  // namespace brimvale
