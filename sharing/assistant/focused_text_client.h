#pragma once

#include "link/wire/focused_text_wire.h"
#include "link/wire/tolm_message.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace brimvale {

// The controller's side of editing the host's focused text field: loads the field's text as a
// draft, sends the replacement, and reads the host's replies. One per controller, main thread.
class FocusedTextClient : public QObject {
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

public:
    enum class State { idle, loading, ready, insertOnly, sending, sent, failed };
    Q_ENUM(State)

    static constexpr qsizetype kMaxCharacters = 2000;
    static constexpr qsizetype kMaxBytes = 16384;
    // How long the host may take to answer a request.
    static constexpr int kTimeoutMilliseconds = 10000;

    explicit FocusedTextClient(QObject* parent = nullptr);

    // Starts an edit session: asks the host for its focused field's text.
    void begin(std::function<void(const TolmMessage&)> transmit);
    // From `ready`: replaces the whole field with the draft (empty clears it). From
    // `insertOnly`: types the draft into the focused field.
    void send(const QString& draft);
    void close();
    void receive(const FocusedTextWire& wire);
    void sessionEnded();

    State state() const { return state_; }
    const std::optional<QString>& snapshot() const { return snapshot_; }
    const QString& notice() const { return notice_; }
    const std::optional<QString>& id() const { return id_; }

Q_SIGNALS:
    void stateChanged();
    void noticeChanged();
    void snapshotChanged();

private:
    void setState(State state);
    void setNotice(const QString& notice);
    void armTimeout();
    void transmit(const FocusedTextWire& wire);

    State state_ = State::idle;
    std::optional<QString> snapshot_;
    QString notice_;
    std::optional<QString> id_;
    std::optional<QString> token_;
    std::function<void(const TolmMessage&)> transmit_;
    QTimer timeout_;
};

}  // namespace brimvale
