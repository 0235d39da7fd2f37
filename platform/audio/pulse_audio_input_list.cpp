#include "platform/audio/audio_error.h"
#include "platform/audio/audio_input_list.h"
#include "platform/audio/pulse_connection.h"

namespace brimvale {

namespace {

struct InputListing {
    const PulseConnection* connection = nullptr;
    std::vector<AudioInputDevice> devices;
};

void collectInput(pa_context*, const pa_source_info* info, int last, void* data) {
    auto* listing = static_cast<InputListing*>(data);
    if (last != 0 || info == nullptr) {
        pa_threaded_mainloop_signal(listing->connection->loop(), 0);
        return;
    }
    // A monitor hears an output, not a microphone.
    if (info->monitor_of_sink != PA_INVALID_INDEX) {
        return;
    }
    listing->devices.push_back(
        {QString::fromUtf8(info->name),
         QString::fromUtf8(info->description != nullptr ? info->description : info->name)});
}

}  // namespace

std::vector<AudioInputDevice> listAudioInputs() {
    std::shared_ptr<PulseConnection> connection;
    try {
        connection = PulseConnection::open("Brimvale inputs", QStringLiteral("No sound server answers."));
    } catch (const AudioError&) {
        return {};
    }
    InputListing listing;
    listing.connection = connection.get();
    PulseConnection::Lock lock(*connection);
    connection->finish(pa_context_get_source_info_list(connection->context(), &collectInput, &listing));
    return listing.devices;
}

}  // namespace brimvale
