#pragma once

#include "foundation/localization/localized_text.h"
#include "link/wire/tolm_message.h"
#include "sharing/clipboard/clipboard_assembly.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace brimvale {

class Pasteboard;

// The one-shot text clipboard of one connection side: sends this device's clipboard text to the
// peer on request or automatically, and takes the peer's. Lives on the main thread for the life
// of its controller.
//
// Text from the peer is written to the clipboard at once only when this side asked for it (a
// "read" less than 30 seconds ago) or automatic mode is on; otherwise it waits in `prompt` until
// the user accepts or declines it, so a peer cannot replace what the user copied unasked.
class TextClipboard : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(bool automatic READ automatic WRITE setAutomatic NOTIFY changed)
    Q_PROPERTY(QString prompt READ prompt NOTIFY changed)

public:
    using Clock = ClipboardAssembly::Clock;
    using Send = std::function<void(const TolmMessage&)>;

    struct Hooks {
        std::function<std::optional<QString>()> read;  // the clipboard's plain text, if it holds text
        std::function<void(const QString&)> write;
        std::function<std::int64_t()> version;  // the change count
    };

    static constexpr std::chrono::milliseconds kPollInterval{600};
    static constexpr std::chrono::seconds kRequestedAnswerWindow{30};
    // How long "sent" and "copied" stay: they say what just happened, and soon stop being news.
    static constexpr std::chrono::seconds kConfirmationLifetime{4};

    // Hooks over a pasteboard: files, images and content a password manager marked as secret
    // read as no text.
    static Hooks hooksFor(Pasteboard& pasteboard);
    // The operations only this clipboard knows ("read" and its three answers): a session routes
    // them here even while the desktop clipboard takes the transfers.
    static bool ownsOperation(const QString& op);

    explicit TextClipboard(Hooks hooks, std::function<Clock::time_point()> now = &Clock::now,
                           QObject* parent = nullptr);

    bool available() const { return available_; }
    // The last status sentence, in the app language of the moment.
    QString status() const { return status_.text(); }
    bool automatic() const { return automatic_; }
    void setAutomatic(bool on);
    // "Text from <peer> – Copy?" while a text waits for the user; empty otherwise.
    QString prompt() const;

    void start(Send send, QString peerName = {});
    void stop();
    void sendLocalText();
    void requestRemoteText();
    void receive(const ClipboardWire& wire);
    void setPrivacyPaused(bool paused);
    void sendText(const QString& text);
    void acceptPrompt();
    void declinePrompt();
    // The peer's text came through the desktop clipboard's question, which the user answered: a
    // read this side asked for is answered with it.
    void answeredElsewhere(bool copied);

    // One tick of the automatic mode's poll (the timer calls it every 0.6 seconds).
    void poll();

Q_SIGNALS:
    void changed();

private:
    bool paused() const { return changeAtPrivacyPause_.has_value(); }
    bool usable() const { return available_ && !paused(); }
    std::optional<QString> readUnlessPrivate() const;
    void sendWire(const ClipboardWire& wire);
    void apply(const QString& text);
    // A confirmation goes back to the idle line after kConfirmationLifetime; any later status
    // replaces it at once.
    void setStatus(LocalizedText status, bool confirmation = false);

    Hooks hooks_;
    std::function<Clock::time_point()> now_;
    bool available_ = false;
    LocalizedText status_;
    bool automatic_ = false;
    Send send_;
    QString peerName_;
    ClipboardAssembly assembly_;
    QTimer timer_;
    QTimer confirmationTimer_;
    std::int64_t lastChange_ = 0;
    std::optional<QString> lastText_;
    std::optional<std::int64_t> changeAtPrivacyPause_;
    std::optional<std::int64_t> privateChange_;
    std::optional<Clock::time_point> readRequestedAt_;
    std::optional<QString> pendingText_;
};

}  // namespace brimvale
