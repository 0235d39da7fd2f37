/*
 * Answers remote "list" and "invoke" requests from a cached list of pressable targets, with one
 * request at a time doing the scan or press. handle() checks a request, then parks it in
 * waitForPress() or passes it to refreshAndAnswer(), which rescans, updates the list and its
 * revision, and presses the chosen target. Both of these suspend, so on resuming they compare
 * epoch_ with the value they started with; reset() changes it, and the older run then ends without
 * a reply. The revision ties an invoke to the list the controller was shown, and a press uses it
 * up.
 */
#include "sharing/assistant/app_actions_host.h"

#include "core/cancellable_sleep.h"
#include "core/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>

#include <algorithm>
#include <unistd.h>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using Operation = RemoteAppAction::Operation;

QString newRevision() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// The owner of /proc/<pid> stands for the owner of the process. If stat fails, as it does once the
// process has gone, the answer is false.
bool processOwnedByThisUser(std::int64_t processID) {
    struct stat info {};
    const QByteArray path = QByteArray("/proc/") + QByteArray::number(processID);
    return ::stat(path.constData(), &info) == 0 && info.st_uid == ::getuid();
}

}  // namespace

AppActionsHost::AppActionsHost(std::function<double()> now, QObject* parent)
    : QObject(parent),
      antigravityConfigPath(QDir::home().filePath(QStringLiteral(".gemini/config/config.json"))),
      ownedByThisUser(processOwnedByThisUser),
      now_(std::move(now)),
      revision_(newRevision()),
      epoch_(QUuid::createUuid()) {}

// The new epoch makes suspended runs leave without touching the flags, so both flags have to be
// cleared here. With validUntil_ at 0, an invoke is stale until the next list.
void AppActionsHost::reset() {
    epoch_ = QUuid::createUuid();
    busy_ = false;
    waitingForPress_ = false;
    targets_.clear();
    revision_ = newRevision();
    validUntil_ = 0;
    cooldownUntil_ = 0;
}

AppActionsWire AppActionsHost::result(const AppActionsWire& request, const QString& status) {
    AppActionsWire reply;
    reply.op = QStringLiteral("result");
    reply.id = request.id;
    reply.status = status;
    return reply;
}

// An empty optional means that no reply is sent: for a malformed id, an unknown op, a list that
// arrives while another request runs, or a run overtaken by reset().
QCoro::Task<std::optional<AppActionsWire>> AppActionsHost::handle(AppActionsWire request, TargetsFunction targets,
                                                                  AvailabilityFunction microphoneAvailable) {
    if (!isCanonicalUuidText(request.id)) {
        co_return std::nullopt;
    }
    const bool isList = request.op == QLatin1String("list");
    if (!isList && request.op != QLatin1String("invoke")) {
        co_return std::nullopt;
    }
    if (busy_) {
        if (isList) {
            co_return std::nullopt;
        }
        if (waitingForPress_) {
            co_return result(request, QStringLiteral("busy"));
        }
        co_return co_await waitForPress(std::move(request), std::move(targets), std::move(microphoneAvailable));
    }
    if (!isList) {
        // Turns away an outdated invoke before it costs a scan. A list made at 100 s is good until
        // just before 103 s, and a disabled action counts as absent.
        const bool fresh = request.revision == revision_ && now_() < validUntil_ && request.actionID;
        const bool present = fresh && std::any_of(targets_.begin(), targets_.end(), [&](const auto& target) {
                                 return target->action().id() == *request.actionID && target->action().enabled;
                             });
        if (!present) {
            co_return result(request, QStringLiteral("stale"));
        }
    }
    co_return co_await refreshAndAnswer(std::move(request), std::move(targets), std::move(microphoneAvailable));
}

// Holds one invoke while another request runs, looking every 20 ms for at most 3 s. If that other
// request pressed something, the revision has changed and this one ends as "stale"; if it was a
// list that found nothing new, this one can still press.
QCoro::Task<std::optional<AppActionsWire>> AppActionsHost::waitForPress(AppActionsWire request, TargetsFunction targets,
                                                                        AvailabilityFunction microphoneAvailable) {
    QPointer<AppActionsHost> self(this);
    const QUuid epoch = epoch_;
    const double start = now_();
    waitingForPress_ = true;
    while (true) {
        try {
            co_await sleepFor(20ms, CancellationToken());
        } catch (const CancellationError&) {
        }
        // Test self first: the host may have been destroyed during the sleep, and epoch_ is a
        // member.
        if (!self || epoch_ != epoch) {
            co_return std::nullopt;
        }
        if (now_() - start >= 3.0) {
            waitingForPress_ = false;
            co_return result(request, QStringLiteral("busy"));
        }
        if (!busy_) {
            break;
        }
    }
    // Handled again from the start, as if it had just arrived; the slot stays taken meanwhile.
    auto reply = co_await handle(std::move(request), std::move(targets), std::move(microphoneAvailable));
    // After a reset the slot may already belong to a newer invoke, so only the same epoch gives it
    // back.
    if (self && epoch_ == epoch) {
        waitingForPress_ = false;
    }
    co_return reply;
}

QCoro::Task<std::optional<AppActionsWire>> AppActionsHost::refreshAndAnswer(AppActionsWire request,
                                                                            TargetsFunction targets,
                                                                            AvailabilityFunction microphoneAvailable) {
    QPointer<AppActionsHost> self(this);
    const QUuid epoch = epoch_;
    busy_ = true;
    Targets candidates;
    // During the cool-down candidates stays empty without a scan, so a list gets an empty
    // snapshot.
    if (now_() >= cooldownUntil_) {
        candidates = co_await targets(request);
    }
    if (!self || epoch_ != epoch) {
        co_return std::nullopt;
    }
    const bool includeApprovals = request.includeApprovals.value_or(false);
    std::erase_if(candidates, [&](const auto& target) {
        return !includeApprovals && RemoteAppAction::isApproval(target->action().operation);
    });
    QHash<QString, int> idCounts;
    for (const auto& target : candidates) {
        ++idCounts[target->action().id()];
    }
    // An invoke names its target by id alone, so an id that occurs twice is ambiguous and all its
    // holders go, not just the extra ones.
    std::erase_if(candidates, [&](const auto& target) { return idCounts.value(target->action().id()) > 1; });
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        return static_cast<int>(a->action().operation) < static_cast<int>(b->action().operation);
    });
    // An unchanged list keeps its revision, so a controller that lists repeatedly can still invoke
    // with the one it has. The sort above matters here, as sameList() compares position by
    // position.
    if (!sameList(candidates, targets_)) {
        revision_ = newRevision();
    }
    targets_ = std::move(candidates);
    validUntil_ = now_() + 3.0;

    if (request.op == QLatin1String("list")) {
        busy_ = false;
        AppActionsWire reply;
        reply.op = QStringLiteral("snapshot");
        reply.id = request.id;
        reply.revision = revision_;
        std::vector<RemoteAppAction> actions;
        for (const auto& target : targets_) {
            actions.push_back(target->action());
        }
        reply.actions = std::move(actions);
        co_return reply;
    }

    std::shared_ptr<AppActionTarget> chosen;
    // The rescan may just have replaced revision_. Any difference from the listed targets, even in
    // a button other than the requested one, therefore ends in "stale".
    if (request.revision == revision_ && request.actionID) {
        for (const auto& target : targets_) {
            if (target->action().id() == *request.actionID) {
                chosen = target;
                break;
            }
        }
    }
    if (!chosen || !chosen->action().enabled) {
        busy_ = false;
        co_return result(request, QStringLiteral("stale"));
    }
    if (const auto problem = microphoneProblem(*chosen, microphoneAvailable)) {
        busy_ = false;
        co_return result(request, *problem);
    }
    // Done before the press suspends, so the same revision can't press twice, and an invoke
    // waiting meanwhile will find it outdated. A press that fails uses up the list as well.
    targets_.clear();
    revision_ = newRevision();
    validUntil_ = 0;

    // Shared because shouldPress is copied into a std::function, and what it writes must be
    // readable here after the press.
    auto problemAtPress = std::make_shared<std::optional<QString>>();
    CancellationSource cancel;
    const CancellationToken pressToken = cancel.token();
    // Lets the target ask again at the moment of pressing, since a reset or a microphone change
    // may have come after the check above. The reason for a refusal is kept for the reply.
    std::function<bool()> shouldPress = [self, epoch, chosen, microphoneAvailable, problemAtPress, token = pressToken] {
        if (!self || self->epoch_ != epoch || token.isCancelled()) {
            return false;
        }
        *problemAtPress = self->microphoneProblem(*chosen, microphoneAvailable);
        return !problemAtPress->has_value();
    };
    const bool pressed = co_await chosen->press(shouldPress, pressToken);
    if (!self || epoch_ != epoch) {
        co_return std::nullopt;
    }
    // Counted from the end of the press, whether it worked or not.
    cooldownUntil_ = now_() + 1.0;
    busy_ = false;
    if (pressed) {
        co_return result(request, QStringLiteral("sent"));
    }
    co_return result(request, problemAtPress->value_or(QStringLiteral("failed")));
}

bool AppActionsHost::sameList(const Targets& a, const Targets& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const AppActionTarget& x = *a[i];
        const AppActionTarget& y = *b[i];
        if (!(x.action() == y.action()) || !(x.element() == y.element()) || !(x.window() == y.window())) {
            return false;
        }
        const auto& cx = x.approvalContext();
        const auto& cy = y.approvalContext();
        if (cx.has_value() != cy.has_value()) {
            return false;
        }
        if (cx && (!(cx->card == cy->card) || !(cx->snapshot == cy->snapshot))) {
            return false;
        }
    }
    return true;
}

// Run once before the press and again from shouldPress, reading the config file each time. The
// config and process owner matter only for operations that start the microphone in this one
// application, but microphoneAvailable is asked about every action. An unset callback counts as a
// refusal.
std::optional<QString> AppActionsHost::microphoneProblem(const AppActionTarget& target,
                                                         const AvailabilityFunction& microphoneAvailable) const {
    if (target.application() == AppVoiceActionMatcher::Application::antigravity &&
        RemoteAppAction::startsMicrophone(target.action().operation)) {
        if (!ownedByThisUser || !ownedByThisUser(target.processID()) ||
            !antigravityUsesDefaultMicrophone(antigravityConfigPath)) {
            return QStringLiteral("antigravityMicrophoneUnverified");
        }
    }
    if (!microphoneAvailable || !microphoneAvailable(target.action())) {
        return QStringLiteral("microphoneUnavailable");
    }
    return std::nullopt;
}

bool AppActionsHost::antigravityUsesDefaultMicrophone(const QString& configPath) {
    QFile file(configPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // Asks for one byte more than the 1 MiB limit, so an oversized file shows itself without being
    // read whole.
    const QByteArray data = file.read(1'048'577);
    if (data.size() > 1'048'576) {
        return false;
    }
    const nlohmann::json root = nlohmann::json::parse(data.constData(), data.constData() + data.size(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        return false;
    }
    const auto settings = root.find("userSettings");
    // A missing section or key means the default device, while one of the wrong type gives false.
    if (settings == root.end()) {
        return true;
    }
    if (!settings->is_object()) {
        return false;
    }
    const auto device = settings->find("voiceInputDeviceId");
    if (device == settings->end()) {
        return true;
    }
    if (!device->is_string()) {
        return false;
    }
    const std::string id = device->get<std::string>();
    return id.empty() || id == "default";
}

}  // namespace brimvale
