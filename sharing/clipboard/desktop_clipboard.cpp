#include "sharing/clipboard/desktop_clipboard.h"

#include "core/text_measures.h"
#include "files/clipboard_transfer_ids.h"
#include "foundation/localization/localizer.h"
#include "link/wire/tolm_error.h"

#include <QUuid>

#include <algorithm>

namespace brimvale {
namespace {

QString desktopClipboardID() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

bool isOfferedName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0)) && text::utf8Length(name) <= 240;
}

}  // namespace

DesktopClipboard::Hooks DesktopClipboard::hooksFor(Pasteboard& pasteboard) {
    return Hooks{
        [&pasteboard] { return pasteboard.readContent(); },
        [&pasteboard](const QString& text) { pasteboard.writeText(text); },
        [&pasteboard](const QStringList& paths) { pasteboard.writeFiles(paths); },
        [&pasteboard] { return pasteboard.changeCount(); },
        [&pasteboard] { return pasteboard.holdsSecret(); },
    };
}

DesktopClipboard::DesktopClipboard(Hooks hooks, std::function<Clock::time_point()> now, bool watch, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)), now_(std::move(now)), watch_(watch) {
    timer_.setInterval(kPollInterval);
    connect(&timer_, &QTimer::timeout, this, &DesktopClipboard::poll);
}

QString DesktopClipboard::prompt() const {
    if (pendingFiles_) {
        return Localizer::tr("Files from %@ – Copy?", peerName_);
    }
    if (pendingText_) {
        return Localizer::tr("Text from %@ – Copy?", peerName_);
    }
    return {};
}

void DesktopClipboard::start(bool controller, Send send, Upload upload, QString peerName) {
    stop();
    controller_ = controller;
    send_ = std::move(send);
    upload_ = std::move(upload);
    peerName_ = std::move(peerName);
    available_ = true;
    lastChange_ = hooks_.changeCount();  // what was copied before the session is not offered
    if (watch_) {
        timer_.start();
    }
    Q_EMIT changed();
}

void DesktopClipboard::stop() {
    timer_.stop();
    send_ = nullptr;
    upload_ = nullptr;
    available_ = false;
    privacyPaused_ = false;
    status_.clear();
    lastApplied_.reset();
    offeredID_.reset();
    offeredPaths_.clear();
    dropPendingOffers();
}

void DesktopClipboard::dropPendingOffers() {
    assembly_.reset();
    pendingText_.reset();
    pendingFiles_.reset();
    endFetch();
    Q_EMIT changed();
}

void DesktopClipboard::endFetch() {
    fetchingID_.reset();
    fetchIDs_.clear();
    fetchedPaths_.clear();
    fetchProgress_.clear();
}

void DesktopClipboard::failFetch(const QString& reason) {
    endFetch();
    setStatus(QStringLiteral("The files from %1 could not be copied: %2").arg(peerName_, reason));
}

void DesktopClipboard::setPrivacyPaused(bool paused) {
    if (privacyPaused_ == paused) {
        return;
    }
    privacyPaused_ = paused;
    dropPendingOffers();
    if (!paused) {
        lastChange_ = hooks_.changeCount();  // what was copied during the pause stays home
    }
}

void DesktopClipboard::sendWire(const ClipboardWire& wire) {
    if (!send_) {
        return;
    }
    TolmMessage message{QString(tolm_types::kClipboard)};
    message.clipboard = wire;
    send_(message);
}

void DesktopClipboard::setStatus(const QString& status) {
    status_ = status;
    Q_EMIT changed();
}

void DesktopClipboard::withdrawOffer() {
    if (offeredID_) {
        sendWire(ClipboardWire{QStringLiteral("clear"), *offeredID_});
        offeredID_.reset();
        offeredPaths_.clear();
    }
}

void DesktopClipboard::poll() {
    if (fetchingID_ && now_() - fetchActivity_ >= kFetchStallLimit) {
        failFetch(QStringLiteral("Nothing arrived for 30 seconds."));
    }
    if (!available_ || privacyPaused_) {
        return;
    }
    const std::int64_t change = hooks_.changeCount();
    if (change == lastChange_) {
        return;
    }
    const PasteboardContent content = hooks_.read();
    if (content.kind == PasteboardContent::Kind::empty) {
        // Right after another program takes the X11 clipboard its content may not be readable
        // yet: the change is looked at again on the next tick.
        withdrawOffer();
        return;
    }
    lastChange_ = change;
    if (lastApplied_ && content == *lastApplied_) {
        return;  // what the peer sent us: not offered back
    }
    lastApplied_.reset();
    if (hooks_.secret() || content.kind == PasteboardContent::Kind::image) {
        withdrawOffer();
        return;
    }
    withdrawOffer();
    if (content.kind == PasteboardContent::Kind::text) {
        try {
            for (const ClipboardWire& wire : clipboardTextWires(content.text, desktopClipboardID())) {
                sendWire(wire);
            }
        } catch (const TolmError& error) {
            setStatus(error.message());
        }
        return;
    }
    if (content.files.size() > kMaxOfferedFiles) {
        setStatus(QStringLiteral("Copy at most 100 files to share them."));
        return;
    }
    ClipboardWire offer{QStringLiteral("files"), desktopClipboardID()};
    QStringList names;
    for (const QString& path : content.files) {
        names.push_back(path.section(QLatin1Char('/'), -1));
    }
    offer.names = names;
    offeredID_ = offer.id;
    offeredPaths_ = content.files;
    sendWire(offer);
}

void DesktopClipboard::receive(const ClipboardWire& wire) {
    const qsizetype idBytes = text::utf8Length(wire.id);
    if (!available_ || privacyPaused_ || idBytes < 1 || idBytes > kClipboardIdLimit) {
        return;
    }
    const QString& op = wire.op;
    if (op == QLatin1String("begin") || op == QLatin1String("chunk") || op == QLatin1String("commit")) {
        try {
            if (const auto text = assembly_.accept(wire, now_())) {
                pendingFiles_.reset();
                pendingText_ = *text;
                Q_EMIT changed();
            }
        } catch (const TolmError& error) {
            setStatus(error.message());
        }
    } else if (op == QLatin1String("files")) {
        const QStringList names = wire.names.value_or(QStringList());
        if (names.isEmpty() || names.size() > kMaxOfferedFiles || !std::all_of(names.begin(), names.end(), isOfferedName)) {
            return;  // nothing a user could be asked about
        }
        pendingText_.reset();
        pendingFiles_ = std::make_pair(wire.id, names);
        Q_EMIT changed();
    } else if (op == QLatin1String("clear")) {
        if (pendingFiles_ && pendingFiles_->first == wire.id) {
            pendingFiles_.reset();
            Q_EMIT changed();
        }
    } else if (op == QLatin1String("fetch")) {
        // Only the offer that stands is sent: a fetch of an older one, or a made-up id, is not.
        if (offeredID_ == wire.id && upload_) {
            upload_(offeredPaths_, wire.id, [] {});
            setStatus(QStringLiteral("Sending files to %1…").arg(peerName_));
        }
    } else if (op == QLatin1String("applied")) {
        if (offeredID_ == wire.id) {
            setStatus(QStringLiteral("Copied to %1.").arg(peerName_));
        }
    }
}

void DesktopClipboard::acceptPrompt() {
    if (pendingText_) {
        const QString text = *pendingText_;
        pendingText_.reset();
        hooks_.writeText(text);
        lastApplied_ = PasteboardContent{PasteboardContent::Kind::text, text, {}};
        Q_EMIT changed();
        Q_EMIT textPromptAnswered(true);
        return;
    }
    if (pendingFiles_) {
        endFetch();
        fetchingID_ = pendingFiles_->first;
        const QStringList& names = pendingFiles_->second;
        for (qsizetype index = 0; index < names.size(); ++index) {
            const ClipboardTransferIDs ids = clipboardTransferIDs(*fetchingID_, index, names[index]);
            fetchIDs_.emplace(ids.batch, index);
            fetchIDs_.emplace(ids.legacy, index);
        }
        fetchActivity_ = now_();
        sendWire(ClipboardWire{QStringLiteral("fetch"), pendingFiles_->first});
        pendingFiles_.reset();
        setStatus(QStringLiteral("Receiving files from %1…").arg(peerName_));
    }
}

void DesktopClipboard::declinePrompt() {
    const bool text = std::exchange(pendingText_, std::nullopt).has_value();
    pendingFiles_.reset();
    Q_EMIT changed();
    if (text) {
        Q_EMIT textPromptAnswered(false);
    }
}

void DesktopClipboard::filesReceived(const QStringList& paths) {
    if (!fetchingID_ || paths.isEmpty()) {
        return;
    }
    hooks_.writeFiles(paths);
    lastApplied_ = PasteboardContent{PasteboardContent::Kind::files, {}, paths};
    sendWire(ClipboardWire{QStringLiteral("applied"), *fetchingID_});
    endFetch();
    setStatus(QStringLiteral("Copied from %1.").arg(peerName_));
}

void DesktopClipboard::transfersChanged(const std::vector<FileTransferItem>& items) {
    if (!fetchingID_) {
        return;
    }
    for (const FileTransferItem& item : items) {
        const auto answer = fetchIDs_.find(item.id);
        if (item.sending || answer == fetchIDs_.end()) {
            continue;
        }
        auto& progress = fetchProgress_[item.id];
        if (progress != std::make_pair(item.status, item.completed)) {
            progress = {item.status, item.completed};
            fetchActivity_ = now_();
        }
        if (item.status == QLatin1String("Received")) {
            if (item.url) {
                fetchedPaths_[answer->second] = *item.url;
            }
        } else if (!item.active) {
            // Canceled, refused or broken: the engine's sentence says why.
            failFetch(item.status);
            return;
        }
    }
    const qsizetype offered = static_cast<qsizetype>(fetchIDs_.size() / 2);
    if (static_cast<qsizetype>(fetchedPaths_.size()) < offered) {
        return;
    }
    // In the order they were offered, as the peer's clipboard held them (a name taken in the
    // receiving folder lands numbered).
    QStringList paths;
    for (const auto& [index, path] : fetchedPaths_) {
        paths.push_back(path);
    }
    filesReceived(paths);
}

}  // namespace brimvale
