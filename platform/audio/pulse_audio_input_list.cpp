/*
 * Keeps the microphone list in step with the sound server and signals when it differs. One
 * long-lived connection carries the change events; each source event queues a refresh on the
 * list's own thread, which reads everything anew through listAudioInputs. The same refresh opens
 * and subscribes a new connection when there is none or the old one has died.
 */
#include "platform/audio/audio_error.h"
#include "platform/audio/audio_input_devices.h"
#include "platform/audio/audio_input_list.h"
#include "platform/audio/pulse_connection.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>


namespace brimvale {
namespace {

Q_LOGGING_CATEGORY(lcInputs, "brimvale.AudioInputs")

class PulseAudioInputList final : public AudioInputList {
public:
    // Fills the list before anyone can connect to the signal, so the first inputs are read with
    // inputs().
    PulseAudioInputList() { refresh(); }

    ~PulseAudioInputList() override { disconnectServer(); }

    std::vector<AudioInput> inputs() const override { return inputs_; }

    void refresh() override {
        if (!connection_ || !connection_->isAlive()) {
            disconnectServer();
            try {
                connection_ = PulseConnection::open("Brimvale microphones", QStringLiteral("No sound server answers."));
            } catch (const AudioError& error) {
                qCInfo(lcInputs) << "no inputs:" << error.message();
                // The connection stays empty here, so the next refresh tries to open one again.
                setInputs({});
                return;
            }
            PulseConnection::Lock lock(*connection_);
            pa_context_set_subscribe_callback(connection_->context(), &event, this);
            connection_->finish(pa_context_subscribe(connection_->context(), PA_SUBSCRIPTION_MASK_SOURCE,
                                                     &PulseConnection::signalSuccess, connection_.get()));
        }
        std::vector<AudioInput> found;
        // Read after subscribing: a source added in between raises an event and with it another
        // refresh. This call opens a connection of its own, and the lock above has been released
        // by now.
        for (const AudioInputDevice& device : listAudioInputs()) {
            found.push_back({device.name, device.description});
        }
        setInputs(std::move(found));
    }

private:
    void disconnectServer() {
        if (connection_) {
            // The inner scope gives the lock back before reset() may destroy the connection it
            // belongs to.
            PulseConnection::Lock lock(*connection_);
            pa_context_set_subscribe_callback(connection_->context(), nullptr, nullptr);
        }
        connection_.reset();
    }

    void setInputs(std::vector<AudioInput> found) {
        // Many events leave names and descriptions as they were, for example a volume change;
        // comparing first keeps those from reaching the listeners.
        if (found != inputs_) {
            inputs_ = std::move(found);
            Q_EMIT inputsChanged();
        }
    }

    // On the sound server's thread: a source came, went or changed its description. The list is
    // read again on the main thread.
    static void event(pa_context*, pa_subscription_event_type_t type, std::uint32_t, void* self) {
        if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SOURCE) {
            return;
        }
        auto* list = static_cast<PulseAudioInputList*>(self);
        // Queued because refresh waits for the server's answers, which the server's thread cannot
        // deliver while it is in this callback. The list may be destroyed before the queued call
        // runs, hence the guard.
        QMetaObject::invokeMethod(list, [guard = QPointer<AudioInputList>(list)] {
            if (guard) {
                guard->refresh();
            }
        }, Qt::QueuedConnection);
    }

    std::shared_ptr<PulseConnection> connection_;
    std::vector<AudioInput> inputs_;
};

}  // namespace

std::unique_ptr<AudioInputList> makeAudioInputList() {
    return std::make_unique<PulseAudioInputList>();
}

}  // namespace brimvale
