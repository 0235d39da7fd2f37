#pragma once

#include "files/window/file_transfer_model.h"
#include "sharing/note/shared_note_session.h"
#include "sharing/note/shared_note_store.h"

#include <QObject>
#include <QString>

#include <optional>

namespace brimvale {

// This computer as the controlled side: its listener and the session of the controller attached
// to it. The shell reads whether a controller is attached, shows its device name, ends the
// session from the tray and stops hosting at quit.
class HostController : public QObject {
    Q_OBJECT

public:
    // The process-wide controller (the live host), made on first use.
    static HostController& shared();

    using QObject::QObject;

    // Whether a controller's connection is attached now (the host's peer). Not published: the
    // device name changes with every session start and end.
    virtual bool hasPeer() const = 0;
    // Closes the attached controller's connection once; nothing without one.
    virtual void cancelPeer() = 0;
    // The device name the attached controller announced; none until known and after the session.
    virtual std::optional<QString> deviceName() const = 0;

    virtual SharedNoteSession& sharedNote() = 0;
    virtual FileTransferModel& files() = 0;

    // Ends the current session and shows `status`, or the waiting text when none is given. The
    // listener keeps running.
    virtual void resetSession(const std::optional<QString>& status) = 0;
    // Stops hosting for good, at quit.
    virtual void stop() = 0;

    // Hosting means a peer is attached and its device name is known.
    bool isHosting() const { return hasPeer() && deviceName().has_value(); }

Q_SIGNALS:
    void deviceNameChanged();
};

class NullMacHostController : public HostController {
    Q_OBJECT

public:
    using HostController::HostController;

    bool hasPeer() const override { return false; }
    void cancelPeer() override {}
    std::optional<QString> deviceName() const override { return std::nullopt; }
    SharedNoteSession& sharedNote() override { return sharedNote_; }
    FileTransferModel& files() override { return files_; }
    void resetSession(const std::optional<QString>&) override {}
    void stop() override {}

private:
    // Never started, so never connected; over a store with no file, so nothing is read or kept.
    SharedNoteStore noteStore_{QString(), QString()};
    SharedNoteSession sharedNote_{noteStore_, sharedNoteClock, this};
    FileTransferModel files_{this};
};

}  // namespace brimvale
