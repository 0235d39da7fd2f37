/*
 * Carries the credential questions of one git run from the helper script to the authentication
 * handler and the answers back. make() prepares the folder, and the owner then calls poll() again
 * and again: one round picks up a question and launches the handler, receive() stores the result,
 * and a later round writes it to the waiting script. task_ stays set from the pick-up until the
 * answer is written, so one question is in hand at a time. mutex_ guards this state, because the
 * handler may finish on another thread, and end() closes the cycle for good.
 */
#include "git/service/git_ask_pass.h"

#include "core/atomic_file.h"
#include "core/file_error.h"
#include "core/launch.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <utility>

namespace brimvale {
namespace {

// Runs the handler for one prompt and reports back. The relay is held weakly, so a slow handler
// does not keep it alive, and an exception counts as a declined prompt.
QCoro::Task<> answerPrompt(std::weak_ptr<GitAskPass> relay, GitAuthenticate authenticate, GitWire prompt,
                           CancellationToken cancel) {
    std::optional<QString> answer;
    try {
        answer = co_await authenticate(std::move(prompt), cancel);
    } catch (...) {
        answer.reset();
    }
    if (auto strong = relay.lock()) {
        strong->receive(answer);
    }
}

// Writes all of `bytes` in one call. Linux has no switch that keeps a write to a FIFO without
// reader from raising SIGPIPE, so the signal is blocked on this thread for the write and a
// pending one is taken back; the write then fails with EPIPE like any short write.
bool writeWithoutSigpipe(int fd, const QByteArray& bytes) {
    sigset_t pipeOnly;
    sigset_t previous;
    ::sigemptyset(&pipeOnly);
    ::sigaddset(&pipeOnly, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);
    const ssize_t written = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size()));
    const int error = errno;
    if (written < 0 && error == EPIPE) {
        const timespec zero = {0, 0};
        // The zero timeout makes this a mere check that ends once no SIGPIPE is pending. It must
        // come before the old mask is restored, or the pending signal would be delivered at that
        // moment.
        while (::sigtimedwait(&pipeOnly, nullptr, &zero) == SIGPIPE) {
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return written == bytes.size();
}

}  // namespace

GitAskPass::GitAskPass(QString directory, QString requestID, GitAuthenticate authenticate)
    : directory_(std::move(directory)), requestID_(std::move(requestID)), authenticate_(std::move(authenticate)) {}

std::shared_ptr<GitAskPass> GitAskPass::make(const QString& requestID, GitAuthenticate authenticate) {
    const QString directory = QDir::tempPath() + QStringLiteral("/brimvale-askpass-") +
                              QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QByteArray native = QFile::encodeName(directory);
    // mkdir fails if the path exists, so the folder is always a new one, and it is private from
    // its first moment.
    if (::mkdir(native.constData(), 0700) != 0) {
        throw FileError::forErrno(QStringLiteral("The folder"), directory, QStringLiteral("could not be created"), errno);
    }
    // poll() uses weak_from_this(), which needs the object to be owned by a shared_ptr.
    auto relay = std::make_shared<GitAskPass>(directory, requestID, std::move(authenticate));
    try {
        const QByteArray fifo = native + "/answer";
        if (::mkfifo(fifo.constData(), 0600) != 0) {
            throw FileError::forErrno(QStringLiteral("The FIFO"), directory + QStringLiteral("/answer"),
                                      QStringLiteral("could not be created"), errno);
        }
        AtomicFile::write(relay->helper(), QByteArray(kScript), 0700);
        // chmod is not subject to the umask, so the owner can run the script whatever mask the
        // process has.
        if (::chmod(QFile::encodeName(relay->helper()).constData(), 0700) != 0) {
            throw FileError::forErrno(QStringLiteral("The file"), relay->helper(), QStringLiteral("could not be made executable"), errno);
        }
    } catch (...) {
        QDir(directory).removeRecursively();
        throw;
    }
    return relay;
}

QString GitAskPass::helper() const {
    return directory_ + QStringLiteral("/askpass");
}

// The limit is in UTF-8 bytes, not characters: 5,000 times "é" is 10,000 bytes and is refused. The
// answer travels as a single line, so it cannot hold a line break.
bool GitAskPass::isUsableAnswer(const QString& answer) {
    return answer.toUtf8().size() <= kMaxBytes && !answer.contains(QChar(0)) &&
           !answer.contains(QLatin1Char('\n')) && !answer.contains(QLatin1Char('\r'));
}

void GitAskPass::poll() {
    std::optional<GitWire> prompt;
    CancellationToken token;
    {
        std::scoped_lock lock(mutex_);
        if (ended_) {
            return;
        }
        // Comes before the test of task_, which is still set while an answer waits; in the other
        // order the answer would never be written.
        if (answered_ && answer_) {
            const QByteArray fifo = QFile::encodeName(directory_ + QStringLiteral("/answer"));
            // Without a reader yet (the script's cat has not opened it), the open fails; next round.
            const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                return;
            }
            QByteArray bytes = answer_->toUtf8();
            bytes.append('\n');
            if (!writeWithoutSigpipe(fd, bytes)) {
                // The answer is wiped below whatever happened, so a failed or partial write cannot
                // be repeated and has to stop the run.
                rejected_ = true;
            }
            bytes.fill('\0');
            ::close(fd);
            answer_->fill(QChar(0));
            answer_.reset();
            answered_ = false;
            // Frees the relay for the next question, such as the password after the user name.
            task_.reset();
            return;
        }
        if (task_) {
            return;
        }
        const QString promptPath = directory_ + QStringLiteral("/prompt");
        QFile file(promptPath);
        // The script writes prompt.tmp and then renames it, so once this file exists it is
        // complete.
        if (!file.open(QIODevice::ReadOnly)) {
            return;
        }
        // One byte past the limit is enough to tell that a prompt is too long: 8,193 bytes read
        // means refusal, without loading the rest.
        const QByteArray text = file.read(kMaxBytes + 1);
        file.close();
        // Left in place, the same question would be taken up again after its answer.
        QFile::remove(promptPath);
        if (text.size() > kMaxBytes) {
            rejected_ = true;
            return;
        }
        GitWire wire;
        wire.op = QLatin1String(git_wire::kAuthPrompt);
        wire.requestID = requestID_;
        wire.promptID = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        wire.prompt = QString::fromUtf8(text);
        prompt = std::move(wire);
        task_.emplace();
        // Taken under the lock, since end() may empty task_ as soon as the lock is free.
        token = task_->token();
    }
    // Outside the lock: a handler that answers at once calls receive() before launch returns.
    launch(answerPrompt(weak_from_this(), authenticate_, std::move(*prompt), token),
           [](std::exception_ptr) {});
}

void GitAskPass::receive(const std::optional<QString>& answer) {
    std::scoped_lock lock(mutex_);
    // A handler can finish after end(); its late answer must not be stored once the state has been
    // cleared.
    if (ended_) {
        return;
    }
    if (answer && isUsableAnswer(*answer)) {
        answer_ = *answer;
        answered_ = true;
    } else {
        rejected_ = true;
    }
}

bool GitAskPass::rejected() const {
    std::scoped_lock lock(mutex_);
    return rejected_;
}

// ended_ is set first, so that no later poll() or receive() changes anything. The cancellation
// runs outside the lock because it may wake the handler at once, which then calls receive() and
// locks mutex_ again.
void GitAskPass::end() {
    std::optional<CancellationSource> task;
    {
        std::scoped_lock lock(mutex_);
        ended_ = true;
        if (answer_) {
            answer_->fill(QChar(0));
        }
        answer_.reset();
        answered_ = false;
        task = std::exchange(task_, std::nullopt);
    }
    if (task) {
        task->cancel();
    }
    QDir(directory_).removeRecursively();
}

}  // namespace brimvale
