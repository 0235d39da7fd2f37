/*
 * Supplies the far side of authenticated git operations: an HTTP server process, a certificate for
 * running it over TLS, and handlers that stand in for the user at a credential prompt. For TLS,
 * makeServerCertificate() comes first and its result is passed to GitHttpServer with the same
 * sandbox, whose git configuration it extends. ScriptedAnswers replies at once from its list,
 * while answerWhenWithdrawn() holds a prompt open until it is cancelled.
 */
#pragma once

#include "git/service/git_authenticate.h"
#include "git/service/git_one_shot.h"
#include "git/testing/git_test_repositories.h"
#include "testing/support/wait_until.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <vector>

// Servers and credential handlers for the Git tests.
namespace brimvale::git_testing {

// Answers prompts from a list, in order, and records what it was asked. Called on any thread.
class ScriptedAnswers {
public:
    explicit ScriptedAnswers(std::vector<std::optional<QString>> answers) : answers_(std::move(answers)) {}

    // Once the list is used up, further prompts are still recorded but get no answer: with two
    // answers given, the third prompt receives nullopt. The lock covers both lists, so a prompt
    // and the answer taken for it stay in step.
    QCoro::Task<std::optional<QString>> answer(GitWire prompt, CancellationToken) {
        std::scoped_lock lock(mutex_);
        prompts_.push_back(prompt);
        std::optional<QString> next;
        if (!answers_.empty()) {
            next = answers_.front();
            answers_.erase(answers_.begin());
        }
        co_return next;
    }

    // The handler keeps a bare pointer to this object, which must therefore outlive the requests
    // that use it.
    GitAuthenticate handler() {
        return [this](GitWire prompt, CancellationToken cancel) { return answer(std::move(prompt), cancel); };
    }

    // Returns a copy made under the lock, so a test can inspect it while prompts are still
    // arriving.
    std::vector<GitWire> prompts() {
        std::scoped_lock lock(mutex_);
        return prompts_;
    }

private:
    std::mutex mutex_;
    std::vector<std::optional<QString>> answers_;
    std::vector<GitWire> prompts_;
};

// The test server (git/testing/git_http_server.py): git http-backend behind Basic authentication as "ann" with "s3cret".
class GitHttpServer {
public:
    GitHttpServer(const QString& script, const GitSandbox& sandbox, const QString& certificate = {}) {
        QStringList arguments{script, sandbox.root(), QStringLiteral("ann"),
                              QStringLiteral("s3cret")};
        if (!certificate.isEmpty()) {
            arguments << certificate;
        }
        process_.setProcessEnvironment(sandbox.environment());
        process_.start(QStringLiteral("/usr/bin/python3"), arguments);
        // The first line of output is the port. The wait also ends when the process exits early;
        // the line is then empty, toInt() gives 0, and the check below fails with the server's
        // error output.
        EXPECT_TRUE(brimvale::testing::waitUntil([&] { return process_.canReadLine() || process_.state() == QProcess::NotRunning; },
                                       std::chrono::seconds(30)));
        port_ = process_.readLine().trimmed().toInt();
        EXPECT_GT(port_, 0) << process_.readAllStandardError().constData();
    }
    // Waiting after the kill reaps the process before QProcess is destroyed.
    ~GitHttpServer() {
        process_.kill();
        process_.waitForFinished();
    }
    int port() const { return port_; }

private:
    QProcess process_;
    int port_ = 0;
};

// A self-signed certificate for 127.0.0.1 that the sandbox's git trusts; returns the PEM file
// holding key and certificate for the server.
inline QString makeServerCertificate(const QString& folder, const GitSandbox& sandbox) {
    const QString pem = folder + QStringLiteral("/server.pem");
    const QString certificate = folder + QStringLiteral("/cert.pem");
    QProcess openssl;
    // The key is left unencrypted (-nodes) so that nothing asks for a passphrase. The address is
    // also given as a subjectAltName, which is where TLS clients look for an IP address.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-keyout"), pem, QStringLiteral("-out"), certificate,
                   QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-days"), QStringLiteral("2")});
    EXPECT_TRUE(openssl.waitForFinished(60'000));
    EXPECT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().constData();
    // openssl writes key and certificate to separate files. Appending the certificate here gives
    // the server both in one PEM file, while cert.pem stays alone for git to trust.
    QFile key(pem);
    EXPECT_TRUE(key.open(QIODevice::Append));
    key.write(GitSandbox::readFile(certificate));
    key.close();
    // Append mode keeps the identity and branch settings that the sandbox has already written.
    QFile config(sandbox.home() + QStringLiteral("/.gitconfig"));
    EXPECT_TRUE(config.open(QIODevice::Append));
    config.write("[http]\n\tsslCAInfo = " + QFile::encodeName(certificate) + "\n");
    return pem;
}

// A credential handler that never answers: it returns nothing once its prompt is withdrawn.
inline QCoro::Task<std::optional<QString>> answerWhenWithdrawn(GitWire, CancellationToken cancel) {
    auto withdrawn = GitOneShot<std::optional<QString>>::make();
    // The registration is a local of the coroutine, so it lives across the await below and the
    // callback stays registered while the prompt is open.
    const CancellationRegistration registration = cancel.onCancel([withdrawn] { withdrawn->resolve(std::nullopt); });
    std::optional<QString> answer = co_await *withdrawn;
    co_return answer;
}

}  // namespace brimvale::git_testing
