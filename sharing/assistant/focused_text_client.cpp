#include "sharing/assistant/focused_text_client.h"

#include "core/text_measures.h"
#include "link/wire/app_actions_wire.h"

#include <QUuid>

namespace brimvale {

FocusedTextClient::FocusedTextClient(QObject* parent) : QObject(parent) {
    timeout_.setSingleShot(true);
    timeout_.setInterval(kTimeoutMilliseconds);
    connect(&timeout_, &QTimer::timeout, this, [this] {
        if (state_ == State::loading || state_ == State::sending) {
            setNotice(QStringLiteral("The computer did not answer. Your draft is saved. Close and try again."));
            setState(State::failed);
        }
    });
}

void FocusedTextClient::setState(State state) {
    if (state_ != state) {
        state_ = state;
        Q_EMIT stateChanged();
    }
}

void FocusedTextClient::setNotice(const QString& notice) {
    if (notice_ != notice) {
        notice_ = notice;
        Q_EMIT noticeChanged();
    }
}

void FocusedTextClient::transmit(const FocusedTextWire& wire) {
    TolmMessage message(QStringLiteral("focusedText"));
    message.focusedText = wire;
    transmit_(message);
}

void FocusedTextClient::begin(std::function<void(const TolmMessage&)> transmit) {
    close();
    id_ = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    transmit_ = std::move(transmit);
    setState(State::loading);
    timeout_.start();
    this->transmit(FocusedTextWire{QStringLiteral("begin"), *id_, {}, {}, {}});
}

void FocusedTextClient::send(const QString& draft) {
    if (state_ == State::insertOnly && transmit_) {
        // Nothing was read, so nothing is replaced: the draft is typed into the focused field
        // as the session's ordinary text input.
        if (draft.isEmpty() || text::utf8Length(draft) > kMaxBytes) {
            return;
        }
        TolmMessage typed(QStringLiteral("text"));
        typed.text = draft;
        transmit_(typed);
        setState(State::sent);
        return;
    }
    if (state_ != State::ready || !id_ || !transmit_) {
        return;
    }
    setState(State::sending);
    timeout_.start();
    transmit(FocusedTextWire{QStringLiteral("replace"), *id_, token_, {}, draft});
}

void FocusedTextClient::close() {
    if (id_ && transmit_) {
        transmit(FocusedTextWire{QStringLiteral("cancel"), *id_, {}, {}, {}});
    }
    timeout_.stop();
    id_.reset();
    token_.reset();
    transmit_ = nullptr;
    snapshot_.reset();
    Q_EMIT snapshotChanged();
    setState(State::idle);
    setNotice(QString());
}

void FocusedTextClient::sessionEnded() {
    close();
    setNotice(QStringLiteral("The session ended. Your draft is saved. Reopen the editor to continue."));
    setState(State::failed);
}

void FocusedTextClient::receive(const FocusedTextWire& wire) {
    if (!id_ || wire.id != *id_) {
        return;
    }
    if (wire.op == QLatin1String("snapshot") && state_ == State::loading) {
        timeout_.stop();
        if (wire.status == QStringLiteral("ready")) {
            const bool fits = wire.text && text::graphemeCount(*wire.text) <= kMaxCharacters &&
                              text::utf8Length(*wire.text) <= kMaxBytes;
            if (fits && wire.token && isCanonicalUuidText(*wire.token)) {
                token_ = wire.token;
                snapshot_ = wire.text;
                Q_EMIT snapshotChanged();
                setNotice(QStringLiteral(
                    "Remote text loaded. Sending replaces the entire field; send an empty message to clear it."));
                setState(State::ready);
            } else {
                setNotice(QStringLiteral("Could not read remote text. Close and try again."));
                setState(State::failed);
            }
        } else if (wire.status == QStringLiteral("tooLong")) {
            setNotice(QStringLiteral("The field exceeds 2,000 characters or the read limit. Existing text will not be "
                                     "copied or cleared; sending only types new text."));
            setState(State::insertOnly);
        } else {
            setNotice(QStringLiteral(
                "No readable text field found. Select a text field on the computer. Sending only types new text."));
            setState(State::insertOnly);
        }
        return;
    }
    if (wire.op == QLatin1String("result") && state_ == State::sending) {
        if (wire.token != token_) {
            return;
        }
        timeout_.stop();
        if (wire.status == QStringLiteral("ok")) {
            setState(State::sent);
            setNotice(QString());
        } else if (wire.status == QStringLiteral("stale")) {
            setNotice(QStringLiteral(
                "The remote field changed and was not replaced. Your draft is saved. Close and reopen the editor."));
            setState(State::failed);
        } else {
            setNotice(QStringLiteral("Could not replace this field. Your draft is saved. Check the remote content."));
            setState(State::failed);
        }
    }
}

}  // namespace brimvale
