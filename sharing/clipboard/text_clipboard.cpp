/*
 * Moves plain text between this device's clipboard and a connected peer, through three clipboard
 * hooks and the send callback that start() installs. Outgoing text passes through sendText(),
 * which cuts it into wires; incoming wires enter receive(), which deals with the control
 * operations itself and feeds the rest to the assembly until a whole text comes out. Both
 * directions update lastChange_ and lastText_, which is how poll() tells a new local copy from
 * text already exchanged. Sending, receiving and polling do nothing before start(), after stop()
 * or during a privacy pause.
 */
#include "sharing/clipboard/text_clipboard.h"

#include "core/text_measures.h"
#include "foundation/localization/localizer.h"
#include "link/wire/tolm_error.h"
#include "platform/pasteboard/pasteboard.h"

#include <QUuid>

namespace brimvale {
namespace {

// Kept, not said: the sentence shows in the language of the moment it is read.
LocalizedText idle() {
    return LocalizedText::tr("Shares text only, without images or files.");
}

QString freshId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

}  // namespace

// These are the operations receive() handles before the assembly sees a wire, so the two lists
// have to change together.
bool TextClipboard::ownsOperation(const QString& op) {
    return op == QLatin1String("read") || op == QLatin1String("empty") || op == QLatin1String("oversize") ||
           op == QLatin1String("unavailable");
}

TextClipboard::Hooks TextClipboard::hooksFor(Pasteboard& pasteboard) {
    // The hooks keep a reference, so the pasteboard has to outlive every TextClipboard built on
    // them.
    return Hooks{
        [&pasteboard]() -> std::optional<QString> {
            const PasteboardContent content = pasteboard.readContent();
            if (content.kind != PasteboardContent::Kind::text || pasteboard.holdsSecret()) {
                return std::nullopt;
            }
            return content.text;
        },
        [&pasteboard](const QString& text) { pasteboard.writeText(text); },
        [&pasteboard] { return pasteboard.changeCount(); },
    };
}

TextClipboard::TextClipboard(Hooks hooks, std::function<Clock::time_point()> now, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)), now_(std::move(now)), status_(idle()) {
    timer_.setInterval(kPollInterval);
    connect(&timer_, &QTimer::timeout, this, &TextClipboard::poll);
    confirmationTimer_.setSingleShot(true);
    confirmationTimer_.setInterval(kConfirmationLifetime);
    connect(&confirmationTimer_, &QTimer::timeout, this, [this] { setStatus(idle()); });
}

void TextClipboard::setAutomatic(bool on) {
    if (automatic_ == on) {
        return;
    }
    automatic_ = on;
    Q_EMIT changed();
}

QString TextClipboard::prompt() const {
    if (!pendingText_) {
        return {};
    }
    return Localizer::tr("Text from %@ – Copy?", peerName_);
}

void TextClipboard::start(Send send, QString peerName) {
    // Clears what an earlier connection left, such as a half-assembled text or a waiting prompt.
    // It also turns automatic mode off, so setAutomatic(true) has to come after start().
    stop();
    send_ = std::move(send);
    peerName_ = std::move(peerName);
    available_ = true;
    lastChange_ = hooks_.version();  // what is already on the clipboard is not sent automatically
    timer_.start();
    Q_EMIT changed();
}

// The privacy fields are left alone: a pause, and the mark on what was copied during it, carry
// over to the next connection.
void TextClipboard::stop() {
    timer_.stop();
    send_ = nullptr;
    available_ = false;
    automatic_ = false;
    assembly_.reset();
    confirmationTimer_.stop();
    status_ = idle();
    lastText_.reset();
    readRequestedAt_.reset();
    pendingText_.reset();
    Q_EMIT changed();
}

std::optional<QString> TextClipboard::readUnlessPrivate() const {
    // The mark is a change count, so it lapses by itself once something else is copied.
    if (privateChange_ && *privateChange_ == hooks_.version()) {
        return std::nullopt;
    }
    return hooks_.read();
}

void TextClipboard::sendWire(const ClipboardWire& wire) {
    if (!send_) {
        return;
    }
    TolmMessage message{QString(tolm_types::kClipboard)};
    message.clipboard = wire;
    send_(message);
}

void TextClipboard::sendText(const QString& text) {
    if (!usable()) {
        return;
    }
    std::vector<ClipboardWire> wires;
    try {
        // All wires are built before the first is sent, so a text rejected here sends nothing and
        // leaves lastText_ as it was.
        wires = clipboardTextWires(text, freshId());
    } catch (const TolmError& error) {
        setStatus(LocalizedText::written(error.message()));
        return;
    }
    for (const ClipboardWire& wire : wires) {
        sendWire(wire);
    }
    lastText_ = text;
    lastChange_ = hooks_.version();
    setStatus(LocalizedText::tr("Text sent to the other device’s clipboard."), true);
}

void TextClipboard::sendLocalText() {
    if (!usable()) {
        return;
    }
    if (const auto text = readUnlessPrivate()) {
        sendText(*text);
    } else {
        setStatus(LocalizedText::tr("No text on this device’s clipboard."));
    }
}

void TextClipboard::requestRemoteText() {
    if (!usable()) {
        return;
    }
    setStatus(LocalizedText::tr("Getting remote clipboard…"));
    if (send_) {
        // Noted before sending, so that even an answer delivered from within send_ counts as
        // requested.
        readRequestedAt_ = now_();
        sendWire(ClipboardWire{QStringLiteral("read"), freshId(), {}, {}, {}, {}, {}});
    }
}

void TextClipboard::receive(const ClipboardWire& wire) {
    if (!usable()) {
        return;
    }
    if (wire.op == QLatin1String("read")) {
        const auto local = readUnlessPrivate();
        // Files, secret content and text copied during a privacy pause are all answered as
        // "empty"; the peer is not told which it was.
        if (!local) {
            // The length counts UTF-8 bytes, not QString units: "é" is one unit but two bytes.
            // Answering here tells the peer, whereas an error in sendText() shows only on this
            // side.
            sendWire(ClipboardWire{QStringLiteral("empty"), wire.id, {}, {}, {}, {}, {}});
        } else if (text::utf8Length(*local) > kClipboardTextLimit) {
            sendWire(ClipboardWire{QStringLiteral("oversize"), wire.id, {}, {}, {}, {}, {}});
        } else {
            sendText(*local);
        }
        return;
    }
    if (wire.op == QLatin1String("unavailable")) {
        setStatus(LocalizedText::tr("Tap Send local text on the other device."));
        return;
    }
    if (wire.op == QLatin1String("empty")) {
        setStatus(LocalizedText::tr("No text on the other device’s clipboard."));
        return;
    }
    if (wire.op == QLatin1String("oversize")) {
        setStatus(LocalizedText::tr("The remote clipboard exceeds 1 MB. Copy smaller sections."));
        return;
    }
    std::optional<QString> text;
    try {
        text = assembly_.accept(wire, now_());
    } catch (const TolmError& error) {
        setStatus(LocalizedText::written(error.message()));
        return;
    }
    if (!text) {
        return;
    }
    // The answer is matched by time, because sendText() gives it a fresh id. A read asked for at
    // second 100 covers a text completed before second 130; at 130 exactly it no longer does.
    const bool requested = readRequestedAt_ && now_() < *readRequestedAt_ + kRequestedAnswerWindow;
    if (requested || automatic_) {
        // One request admits one text; without automatic mode the next one waits for the user.
        readRequestedAt_.reset();
        apply(*text);
        return;
    }
    // A newer text replaces one still waiting, so the prompt stands for the latest.
    pendingText_ = *text;
    Q_EMIT changed();
}

void TextClipboard::apply(const QString& text) {
    hooks_.write(text);
    lastText_ = text;
    lastChange_ = hooks_.version();  // so the automatic mode does not send it back
    setStatus(LocalizedText::tr("Copied to this device’s clipboard."), true);
}

void TextClipboard::answeredElsewhere(bool copied) {
    if (!readRequestedAt_) {
        return;
    }
    readRequestedAt_.reset();
    setStatus(copied ? LocalizedText::tr("Copied to this device’s clipboard.") : idle(), copied);
}

void TextClipboard::acceptPrompt() {
    if (!pendingText_) {
        return;
    }
    // Emptied first, so that listeners to the change apply() signals find no prompt.
    const QString text = *std::exchange(pendingText_, std::nullopt);
    if (!usable()) {
        Q_EMIT changed();
        return;
    }
    apply(text);
}

void TextClipboard::declinePrompt() {
    if (pendingText_) {
        pendingText_.reset();
        Q_EMIT changed();
    }
}

void TextClipboard::poll() {
    if (!usable() || !automatic_) {
        return;
    }
    const std::int64_t version = hooks_.version();
    if (version == lastChange_) {
        return;
    }
    // Recorded before reading, so content that may not be read is tried once and not on every
    // tick.
    lastChange_ = version;
    const auto text = readUnlessPrivate();
    // Copying the last exchanged text again raises the count but sends nothing.
    if (text && (!lastText_ || *lastText_ != *text)) {
        sendText(*text);
    }
}

void TextClipboard::setPrivacyPaused(bool paused) {
    if (paused == this->paused()) {
        return;
    }
    if (paused) {
        changeAtPrivacyPause_ = hooks_.version();
        assembly_.reset();
        pendingText_.reset();
    } else {
        const std::int64_t version = hooks_.version();
        // With count 5 at the pause and 7 now, 7 is marked private; still at 5, the content
        // predates the pause and stays readable. One mark is enough, as the clipboard holds only
        // its latest content.
        if (version != *changeAtPrivacyPause_) {
            privateChange_ = version;
        }
        lastChange_ = version;
        // Reset last, because the comparison above needs the value and paused() is derived from
        // it.
        changeAtPrivacyPause_.reset();
    }
    Q_EMIT changed();
}

void TextClipboard::setStatus(LocalizedText status, bool confirmation) {
    status_ = std::move(status);
    if (confirmation) {
        // Starting a running timer restarts it, so a second confirmation gets its full lifetime.
        confirmationTimer_.start();
    } else {
        confirmationTimer_.stop();
    }
    Q_EMIT changed();
}

}  // namespace brimvale
