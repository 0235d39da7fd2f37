/*
 * Lists the sound server's microphones and watches for inputs coming and going, each over a
 * PulseConnection opened for that use. PulseAudio answers through callbacks on its own loop
 * thread, so operations are started under the connection's lock and handed to its finish. Without
 * a server, callers get an empty list or a null watch instead of an AudioError.
 */
#include "platform/audio/audio_error.h"
#include "platform/audio/audio_input_devices.h"
#include "platform/audio/pulse_connection.h"

namespace brimvale {

namespace {

struct InputListing {
    const PulseConnection* connection = nullptr;
    std::vector<AudioInputDevice> devices;
};

void collectInput(pa_context*, const pa_source_info* info, int last, void* data) {
    auto* listing = static_cast<InputListing*>(data);
    // PulseAudio calls once per source and then once more with `last` nonzero, positive at the end
    // and negative on an error; that final call has no info and wakes the thread waiting on the
    // loop.
    if (last != 0 || info == nullptr) {
        pa_threaded_mainloop_signal(listing->connection->loop(), 0);
        return;
    }
    // A monitor hears an output, not a microphone.
    if (info->monitor_of_sink != PA_INVALID_INDEX) {
        return;
    }
    // The strings are copied because `info` belongs to PulseAudio and is valid only during this
    // call.
    listing->devices.push_back(
        {QString::fromUtf8(info->name),
         QString::fromUtf8(info->description != nullptr ? info->description : info->name)});
}

class PulseAudioInputWatch final : public AudioInputWatch {
public:
    PulseAudioInputWatch(std::shared_ptr<PulseConnection> connection, std::function<void()> changed)
        : connection_(std::move(connection)), changed_(std::move(changed)) {
        PulseConnection::Lock lock(*connection_);
        // Set before subscribing, so the first event already finds its handler.
        pa_context_set_subscribe_callback(connection_->context(), &event, this);
        connection_->finish(pa_context_subscribe(connection_->context(), PA_SUBSCRIPTION_MASK_SOURCE,
                                                 &PulseConnection::signalSuccess, connection_.get()));
    }

    ~PulseAudioInputWatch() override {
        // Callbacks run with the loop locked, so holding the lock waits out an event in progress,
        // and none can reach this object afterwards.
        PulseConnection::Lock lock(*connection_);
        pa_context_set_subscribe_callback(connection_->context(), nullptr, nullptr);
    }

private:
    static void event(pa_context*, pa_subscription_event_type_t type, std::uint32_t, void* self) {
        // One number packs kind and facility: a removed source is 0x21, which splits into 0x20
        // (remove) and 0x01 (source). Change events, such as a new volume, are passed over.
        const auto kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
        if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SOURCE &&
            (kind == PA_SUBSCRIPTION_EVENT_NEW || kind == PA_SUBSCRIPTION_EVENT_REMOVE)) {
            static_cast<PulseAudioInputWatch*>(self)->changed_();
        }
    }

    std::shared_ptr<PulseConnection> connection_;
    std::function<void()> changed_;
};

}  // namespace

std::unique_ptr<AudioInputWatch> watchAudioInputs(std::function<void()> changed) {
    try {
        return std::make_unique<PulseAudioInputWatch>(
            PulseConnection::open("Brimvale input watch", QStringLiteral("No sound server answers.")),
            std::move(changed));
    } catch (const AudioError&) {
        return nullptr;
    }
}

std::vector<AudioInputDevice> listAudioInputs() {
    std::shared_ptr<PulseConnection> connection;
    try {
        connection = PulseConnection::open("Brimvale inputs", QStringLiteral("No sound server answers."));
    } catch (const AudioError&) {
        return {};
    }
    InputListing listing;
    listing.connection = connection.get();
    // Declared after the listing and the connection, so it is released before either is destroyed.
    PulseConnection::Lock lock(*connection);
    connection->finish(pa_context_get_source_info_list(connection->context(), &collectInput, &listing));
    return listing.devices;
}

}  // namespace brimvale
