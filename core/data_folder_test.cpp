/*
 * Checks how the folder functions choose between BRIMVALE_HOME, the XDG variables and HOME, which
 * relative paths dataPath refuses, and what ensureFolder leaves on disk. The table tests set
 * variables through ScopedEnvironment, so each row starts from the process's own environment,
 * while the ensureFolder tests work inside a QTemporaryDir. Environment and umask belong to the
 * whole process, so these tests must not run beside other threads that depend on them.
 */
#include "core/data_folder.h"

#include "core/file_error.h"
#include "testing/support/temporary_home.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>

#include <sys/stat.h>

namespace brimvale {
namespace {

// Sets or unsets variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    // An empty optional marks a variable that was not set at all, which has to be unset again
    // rather than left empty.
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                qputenv(name.constData(), *value);
            } else {
                qunsetenv(name.constData());
            }
        }
    }

    void set(const char* name, std::optional<QByteArray> value) {
        // Only the first set() of a name records its value. Without this check a second call would
        // save the test's own value and the destructor would restore that.
        if (!saved_.contains(name)) {
            saved_[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
        }
        if (value) {
            qputenv(name, *value);
        } else {
            qunsetenv(name);
        }
    }

private:
    std::map<QByteArray, std::optional<QByteArray>> saved_;
};

mode_t modeOf(const QString& path) {
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    // Drops the file type bits of st_mode, keeping the permissions and the setuid, setgid and
    // sticky bits.
    return status.st_mode & 07777;
}

TEST(DataFolder, FollowsTheEnvironmentInOrder) {
    struct Case {
        std::optional<QByteArray> brimvaleHome, xdgData, xdgConfig;
        QString data, config;
    };
    const std::nullopt_t unset = std::nullopt;
    // The rows go from BRIMVALE_HOME winning over both XDG variables, through an empty
    // BRIMVALE_HOME that counts as unset, to the fallbacks below HOME. Values such as "/b/" and
    // "/c//x" show that the results come out cleaned.
    const Case cases[] = {
        {"/b", "/d", "/c", QStringLiteral("/b"), QStringLiteral("/b/config")},
        {"/b/", unset, unset, QStringLiteral("/b"), QStringLiteral("/b/config")},
        {unset, "/d", "/c", QStringLiteral("/d/Brimvale"), QStringLiteral("/c/Brimvale")},
        {"", "/d/", "/c//x", QStringLiteral("/d/Brimvale"), QStringLiteral("/c/x/Brimvale")},
        {unset, unset, unset, QStringLiteral("/h/.local/share/Brimvale"),
         QStringLiteral("/h/.config/Brimvale")},
        // Relative XDG values are ignored.
        {unset, "relative", "", QStringLiteral("/h/.local/share/Brimvale"),
         QStringLiteral("/h/.config/Brimvale")},
    };
    for (const auto& c : cases) {
        // Lives inside the loop so that the old values are back before the next row.
        ScopedEnvironment environment;
        // QDir::homePath() reads HOME, which makes the "/h/..." results independent of the user
        // running the test.
        environment.set("HOME", "/h");
        environment.set("BRIMVALE_HOME", c.brimvaleHome);
        environment.set("XDG_DATA_HOME", c.xdgData);
        environment.set("XDG_CONFIG_HOME", c.xdgConfig);
        EXPECT_EQ(dataFolder(), c.data) << c.data.toStdString();
        EXPECT_EQ(configFolder(), c.config) << c.config.toStdString();
    }
}

TEST(DataFolder, CacheFollowsTheSameScheme) {
    struct Case {
        std::optional<QByteArray> brimvaleHome, xdgCache;
        QString cache;
    };
    const std::nullopt_t unset = std::nullopt;
    const Case cases[] = {
        {"/b", "/x", QStringLiteral("/b/cache")},
        {unset, "/x/", QStringLiteral("/x/Brimvale")},
        {unset, unset, QStringLiteral("/h/.cache/Brimvale")},
        {"", "relative", QStringLiteral("/h/.cache/Brimvale")},
    };
    for (const auto& c : cases) {
        ScopedEnvironment environment;
        environment.set("HOME", "/h");
        environment.set("BRIMVALE_HOME", c.brimvaleHome);
        environment.set("XDG_CACHE_HOME", c.xdgCache);
        EXPECT_EQ(cacheFolder(), c.cache);
    }
}

TEST(DataFolder, TemporaryHomeMovesDataAndSettings) {
    const testing::TemporaryHome home;
    EXPECT_TRUE(dataFolder().startsWith(home.path() + QLatin1Char('/')));
    EXPECT_TRUE(configFolder().startsWith(home.path() + QLatin1Char('/')));
    EXPECT_EQ(dataPath(u"Tasks/list.json"), dataFolder() + QStringLiteral("/Tasks/list.json"));
    // The "." component and the doubled slash vanish in cleaning; only ".." is refused.
    EXPECT_EQ(dataPath(u"./Tasks//x"), dataFolder() + QStringLiteral("/Tasks/x"));
}

TEST(DataFolder, DataPathRefusesToLeaveTheFolder) {
    // "a/.." and "Tasks/../../x" show that the component is refused wherever it stands, not just
    // at the front.
    for (const char16_t* path : {u"/etc/passwd", u"..", u"../x", u"Tasks/../../x", u"a/.."}) {
        EXPECT_THROW((void)dataPath(path), std::invalid_argument) << QString::fromUtf16(path).toStdString();
    }
}

TEST(DataFolder, EnsureFolderCreatesEveryMissingLevelWithTheMode) {
    const QTemporaryDir root;
    // mkdir applies the umask, so it is fixed here: 022 takes nothing from 0700 or 0755, whereas
    // 077 would turn the shared 0755 into 0700.
    const mode_t savedUmask = ::umask(022);
    const QString deep = root.filePath(QStringLiteral("a/b/c"));
    ensureFolder(deep);
    EXPECT_EQ(modeOf(root.filePath(QStringLiteral("a"))), 0700u);
    EXPECT_EQ(modeOf(deep), 0700u);

    ensureFolder(root.filePath(QStringLiteral("shared/x")), kSharedFolderMode);
    EXPECT_EQ(modeOf(root.filePath(QStringLiteral("shared/x"))), 0755u);

    // A folder that exists keeps its mode; calling again is harmless.
    ::chmod(QFile::encodeName(deep).constData(), 0750);
    // 0750 differs from the default 0700, so a call that reset the mode would show.
    ensureFolder(deep);
    EXPECT_EQ(modeOf(deep), 0750u);
    ::umask(savedUmask);
}

TEST(DataFolder, EnsureFolderReportsAFileInTheWay) {
    const QTemporaryDir root;
    QFile file(root.filePath(QStringLiteral("file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The two paths fail at different steps: "file" passes mkdir with EEXIST and is caught by the
    // directory check, while "file/sub" fails in mkdir itself. Both must name the full path asked
    // for.
    for (const QString& path :
         {root.filePath(QStringLiteral("file")), root.filePath(QStringLiteral("file/sub"))}) {
        try {
            ensureFolder(path);
            FAIL() << "created " << path.toStdString();
        } catch (const FileError& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("The folder \"%1\" could not be created (Not a directory).").arg(path));
        }
    }
}

}  // namespace
}  // namespace brimvale
