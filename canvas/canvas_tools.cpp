#include "canvas/canvas_tools.h"

#include "core/error.h"
#include "core/launch.h"

#include <QDir>
#include <QPointer>

#include <qcoro/qcorosignal.h>

#include <map>
#include <optional>
#include <set>

namespace brimvale {

namespace {

// Counts the pages still answering in one pass of prepareToQuit.
class PendingAnswers : public QObject {
    Q_OBJECT

public:
    int waiting = 0;
    std::map<CanvasToolKind, QString> failed;
    void answered(CanvasToolKind kind, std::optional<QString> failure) {
        if (failure) {
            failed[kind] = *failure;
        }
        if (--waiting == 0) {
            Q_EMIT allAnswered();
        }
    }
Q_SIGNALS:
    void allAnswered();
};

QCoro::Task<> askHost(QPointer<CanvasToolHost> host, CanvasToolKind kind, std::chrono::milliseconds timeout,
                      std::shared_ptr<PendingAnswers> answers) {
    std::optional<QString> failure = QString();
    try {
        if (host) {
            QCoro::Task<> leaving = host->prepareToLeave(timeout);
            co_await leaving;
            failure.reset();
        }
    } catch (const Error& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    answers->answered(kind, failure);
}

QString standardized(const QString& path) {
    return QDir::cleanPath(QDir(path).absolutePath());
}

}  // namespace

// One storage-folder change; the next one waits for it to end.
struct CanvasTools::FolderChange : QObject {
    Q_OBJECT

public:
    bool ended = false;
    void end() {
        ended = true;
        Q_EMIT finished();
    }
Q_SIGNALS:
    void finished();
};

CanvasTools::CanvasTools(HostFactory makeHost, QObject* parent)
    : QObject(parent), makeHost_(std::move(makeHost)) {}

CanvasTools::~CanvasTools() = default;

std::map<CanvasToolKind, CanvasToolHost*> CanvasTools::hosts() const {
    return hosts_;
}

CanvasToolHost& CanvasTools::host(CanvasToolKind kind) {
    CanvasToolHost*& host = hosts_[kind];
    if (host == nullptr) {
        host = makeHost_(kind, this);
    }
    return *host;
}

void CanvasTools::releasePages() {
    for (const auto& [kind, host] : hosts_) {
        host->releasePage();
    }
}

QCoro::Task<bool> CanvasTools::prepareToQuit(std::chrono::milliseconds timeout) {
    std::set<CanvasToolKind> asked;
    std::map<CanvasToolKind, QString> failed;
    while (true) {
        std::vector<std::pair<CanvasToolKind, CanvasToolHost*>> pass;
        for (const auto& [kind, host] : hosts_) {
            if (!asked.contains(kind)) {
                pass.emplace_back(kind, host);
            }
        }
        if (pass.empty()) {
            break;
        }
        auto answers = std::make_shared<PendingAnswers>();
        answers->waiting = static_cast<int>(pass.size());
        for (const auto& [kind, host] : pass) {
            asked.insert(kind);
            launch(askHost(QPointer<CanvasToolHost>(host), kind, timeout, answers),
                   [](std::exception_ptr) {});
        }
        if (answers->waiting > 0) {
            co_await qCoro(answers.get(), &PendingAnswers::allAnswered);
        }
        failed.insert(answers->failed.begin(), answers->failed.end());
    }
    if (failed.empty()) {
        co_return true;
    }
    // std::map keeps the tools' own order.
    std::vector<UnsavedEditor> unsaved;
    for (const auto& [kind, reason] : failed) {
        unsaved.push_back({kind, reason});
    }
    if (confirmation_ && confirmation_(unsaved)) {
        co_return true;
    }
    for (const auto& [kind, host] : hosts_) {
        host->resumeEditing();
    }
    co_return false;
}

QCoro::Task<> CanvasTools::changeStorageRoot(QString root, StorageSettings settings) {
    const std::shared_ptr<FolderChange> previous = folderChange_;
    auto mine = std::make_shared<FolderChange>();
    folderChange_ = mine;
    if (previous && !previous->ended) {
        co_await qCoro(previous.get(), &FolderChange::finished);
    }
    std::exception_ptr failure;
    try {
        QCoro::Task<> applying = applyStorageRoot(root, settings);
        co_await applying;
    } catch (...) {
        failure = std::current_exception();
    }
    mine->end();
    if (folderChange_ == mine) {
        folderChange_.reset();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<> CanvasTools::applyStorageRoot(QString root, StorageSettings settings) {
    const QString current = standardized(settings.root());
    if (standardized(root) == current) {
        co_return;
    }
    std::vector<QPointer<CanvasToolHost>> prepared;
    std::set<CanvasToolHost*> seen;
    const auto resumeAll = [&prepared] {
        for (const auto& host : prepared) {
            if (host) {
                host->resumeEditing();
            }
        }
    };
    while (true) {
        CanvasToolHost* next = nullptr;
        for (const auto& [kind, host] : hosts_) {
            if (!seen.contains(host) && standardized(host->root()) == current) {
                next = host;
                break;
            }
        }
        if (next == nullptr) {
            break;
        }
        seen.insert(next);
        prepared.emplace_back(next);
        try {
            QCoro::Task<> leaving = next->prepareToLeave(std::chrono::milliseconds(kFolderChangeTimeout));
            co_await leaving;
        } catch (...) {
            resumeAll();
            throw;
        }
    }
    try {
        settings.setRoot(root);
    } catch (...) {
        resumeAll();
        throw;
    }
    for (const auto& host : prepared) {
        if (host) {
            host->relocate(root);
        }
    }
}

}  // namespace brimvale

#include "canvas_tools.moc"
