/*
 * Builds throwaway git repositories under one temporary root and runs the real git binary on them.
 * Constructing a GitSandbox points HOME at a folder inside that root and prepares a cleaned
 * environment, which the git runs here then use; destroying it puts the old HOME back. tryGit()
 * only reports what happened, git() turns a non-zero exit into a test failure, and
 * cloneWithOrigin() strings git() calls together into an origin and a clone of it.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Real repositories for the Git tests: a private temporary tree with its own home folder (so the
// user's git configuration never takes part) and a helper that runs git there and fails the test
// when git fails.
namespace brimvale::git_testing {

class GitSandbox {
public:
    // The old HOME is read before the body replaces it, so that the destructor can put it back.
    GitSandbox() : previousHome_(qgetenv("HOME")) {
        home_ = root_.path() + QStringLiteral("/home");
        QDir().mkpath(home_);
        // This changes HOME for the whole process, so code that reads it directly, without
        // environment_, lands in the sandbox too.
        qputenv("HOME", QFile::encodeName(home_));
        environment_ = QProcessEnvironment::systemEnvironment();
        // An inherited GIT_DIR or GIT_WORK_TREE would send the commands to another repository.
        // keys() returns a separate list, so removing entries while looping is sound.
        for (const QString& key : environment_.keys()) {
            if (key.startsWith(QLatin1String("GIT_"))) {
                environment_.remove(key);
            }
        }
        // These go in after the loop, because GIT_CONFIG_NOSYSTEM matches the GIT_ prefix and
        // would be dropped by it.
        environment_.insert(QStringLiteral("HOME"), home_);
        environment_.insert(QStringLiteral("GIT_CONFIG_NOSYSTEM"), QStringLiteral("1"));
        // Commits need an identity, and cloneWithOrigin() pushes a branch called main, which the
        // defaultBranch setting makes `git init` create.
        writeFile(home_ + QStringLiteral("/.gitconfig"),
                  "[user]\n\tname = Test Author\n\temail = author@example.invalid\n"
                  "[init]\n\tdefaultBranch = main\n[protocol \"file\"]\n\tallow = always\n");
    }
    ~GitSandbox() { qputenv("HOME", previousHome_); }
    GitSandbox(const GitSandbox&) = delete;
    GitSandbox& operator=(const GitSandbox&) = delete;

    QString root() const { return root_.path(); }
    QString home() const { return home_; }
    // The environment the service gets: the process environment with this home.
    QProcessEnvironment environment() const { return environment_; }

    struct Run {
        int exitCode = 0;
        QByteArray out;
        QByteArray err;
    };

    // The write channel is closed after the input, even an empty one, so a command that reads
    // standard input sees its end instead of waiting for more.
    Run tryGit(const QString& directory, const QStringList& arguments, const QByteArray& input = {}) const {
        QProcess process;
        process.setProgram(QStringLiteral("/usr/bin/git"));
        process.setArguments(QStringList{QStringLiteral("-C"), directory} + arguments);
        process.setProcessEnvironment(environment_);
        process.start();
        process.write(input);
        process.closeWriteChannel();
        process.waitForFinished(120'000);
        return Run{process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
    }

    // Trimming drops the final newline but also leading blanks: " M README\n" comes back as "M
    // README". Use tryGit() where the exact bytes count.
    QString git(const QString& directory, const QStringList& arguments) const {
        const Run run = tryGit(directory, arguments);
        EXPECT_EQ(run.exitCode, 0) << "git " << arguments.join(QLatin1Char(' ')).toStdString() << ": "
                                   << run.err.constData();
        return QString::fromUtf8(run.out).trimmed();
    }

    // ASSERT_TRUE returns from this helper only, and needs it to return void; the caller carries
    // on after a failure.
    static void writeFile(const QString& path, const QByteArray& content) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(content);
    }

    // A file that cannot be opened and an empty file give the same empty result.
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A bare "origin" with one commit on main, and a clone of it at `name` below the root.
    QString cloneWithOrigin(const QString& name) {
        const QString origin = root() + QStringLiteral("/origin.git");
        // The origin is made by the first call and shared by later ones, so two clones with
        // different names can push and fetch through it.
        if (!QDir(origin).exists()) {
            git(root(), {QStringLiteral("init"), QStringLiteral("--bare"), origin});
            const QString seed = root() + QStringLiteral("/seed");
            git(root(), {QStringLiteral("init"), seed});
            writeFile(seed + QStringLiteral("/README"), "hello\n");
            git(seed, {QStringLiteral("add"), QStringLiteral("README")});
            git(seed, {QStringLiteral("commit"), QStringLiteral("-m"), QStringLiteral("First")});
            git(seed, {QStringLiteral("push"), origin, QStringLiteral("main")});
        }
        const QString work = root() + QLatin1Char('/') + name;
        git(root(), {QStringLiteral("clone"), QStringLiteral("--quiet"), origin, work});
        return work;
    }

    QString originPath() const { return root() + QStringLiteral("/origin.git"); }

private:
    // The destructor body restores HOME before this member removes the tree.
    QTemporaryDir root_;
    QString home_;
    QByteArray previousHome_;
    QProcessEnvironment environment_;
};

}  // namespace brimvale::git_testing
