/*
 * Captures what other programs play by loading a null sink, moving their sink inputs onto it and
 * recording its monitor. The constructor does this in order: it notes the default sink, unloads
 * sinks left by dead processes, loads its own, subscribes to new inputs, lists the present ones
 * and starts recording. From then on PulseAudio's thread moves newly started programs and hands
 * recorded chunks to the handler. movedFrom_ remembers where the inputs were, and tearDown uses it
 * to put them back before the sink is unloaded.
 */
#include "platform/audio/audio_error.h"
#include "platform/audio/computer_audio_source.h"
#include "platform/audio/pulse_connection.h"

#include <QLoggingCategory>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace brimvale {

Q_LOGGING_CATEGORY(lcComputerAudioCapture, "brimvale.ComputerAudioCapture")

namespace {

// Each capture's output has a name of its own: one left behind by a process that died (modules
// outlive their client) must not be mistaken for it, or every program would play into nowhere.
constexpr std::string_view kSinkPrefix = "brimvale_computer_audio";
// The process id separates running processes and the counter separates captures within one: the
// second capture of process 4321 gets brimvale_computer_audio_4321_2. isLeftOverSink parses this
// form, so the two must change together.
std::string newComputerAudioSinkName() {
    static std::atomic<unsigned> captures{0};
    return std::string(kSinkPrefix) + "_" + std::to_string(::getpid()) + "_" + std::to_string(++captures);
}

// Whether a null sink's module arguments name the output of a capture whose process is no longer
// a client of the server (`connected`: the process ids of the server's clients), or the one
// fixed-name output of earlier builds.
bool isLeftOverSink(std::string_view arguments, const std::set<std::string, std::less<>>& connected) {
    const std::optional<std::string> sink = moduleArgument(arguments, "sink_name");
    if (!sink) {
        return false;
    }
    const std::string_view name = *sink;
    // The bare prefix carries no process id to look up, so it counts as left over whoever is
    // connected.
    if (name == kSinkPrefix) {
        return true;
    }
    if (!name.starts_with(kSinkPrefix) || name.size() <= kSinkPrefix.size() ||
        name[kSinkPrefix.size()] != '_') {
        return false;
    }
    // For brimvale_computer_audio_4321_2 the rest is "4321_2", split at 4 into "4321" and "2".
    // Both parts must be non-empty digits, so "4321", "4321_" and "4321_x" are turned down and a
    // sink that merely shares the prefix stays loaded.
    const std::string_view rest = name.substr(kSinkPrefix.size() + 1);
    const std::size_t split = rest.find('_');
    const std::string_view pid = rest.substr(0, split);
    const auto digits = [](std::string_view text) {
        return !text.empty() &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (split == std::string_view::npos || !digits(pid) || !digits(rest.substr(split + 1))) {
        return false;
    }
    // The set's transparent comparison takes the string_view as it is. With 4321 among the clients
    // the sink is still in use and stays.
    return !connected.contains(pid);
}
// A frame is two 16-bit samples, 4 bytes, so this is 3840 bytes: 960 frames at 48000 a second. It
// is the fragment size asked of the server, not a promise about the size of a chunk.
constexpr std::uint32_t kChunkBytes = 960 * 4;  // 20 ms

QString stepFailed(const char* step, int status) {
    return QStringLiteral("%1 failed (%2).").arg(QLatin1String(step)).arg(status);
}

class PulseComputerAudioSource final : public ComputerAudioSource {
public:
    // sinkName_ has its value before this body runs, through its member initializer. The lock is
    // held throughout, but finish and the wait in startRecording release it while they sleep, so
    // callbacks run in between.
    explicit PulseComputerAudioSource(ChunkHandler handler) : handler_(std::move(handler)) {
        connection_ =
            PulseConnection::open("Brimvale computer audio", stepFailed("Create computer audio channel", -1));
        PulseConnection::Lock lock(*connection_);
        pa_context* context = connection_->context();
        // The default sink is read before our own is loaded, so the name kept for restoring
        // programs cannot be ours.
        connection_->finish(pa_context_get_server_info(context, &serverInfo, this));
        unloadLeftOverSinks();
        const std::string arguments = "sink_name=" + sinkName_ +
                                      " rate=48000 channels=2 format=s16le"
                                      " sink_properties=device.description=Brimvale-computer-audio";
        connection_->finish(
            pa_context_load_module(context, "module-null-sink", arguments.c_str(), &moduleLoaded, this));
        // Nothing has been subscribed or moved yet, so there is nothing to undo here.
        if (module_ == PA_INVALID_INDEX) {
            throw AudioError(stepFailed("Connect computer audio channel", pa_context_errno(context)));
        }
        // New programs are moved as they start; those already playing are moved now.
        pa_context_set_subscribe_callback(context, &subscription, this);
        connection_->finish(pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SINK_INPUT,
                                                 &PulseConnection::signalSuccess, connection_.get()));
        connection_->finish(pa_context_get_sink_input_info_list(context, &sinkInputListed, this));
        if (!startRecording()) {
            // The error is read before tearDown, whose own requests could replace it. tearDown is
            // called by hand because a constructor that throws gets no destructor call.
            const int status = pa_context_errno(context);
            tearDown();
            throw AudioError(
                stepFailed("Start computer audio streaming; allow system audio recording", status));
        }
        qCInfo(lcComputerAudioCapture)
            << "Computer audio transferred; local playback suppressed while tap is read";
    }

    ~PulseComputerAudioSource() override {
        PulseConnection::Lock lock(*connection_);
        tearDown();
        qCInfo(lcComputerAudioCapture) << "Computer audio released; original local playback restored";
    }

private:
    // A host that was killed while capturing left its output loaded with the server; it goes
    // before ours is made, so outputs do not pile up run after run.
    void unloadLeftOverSinks() {
        const std::set<std::string, std::less<>> connected = connection_->clientProcessIDs();
        // The modules are a copied list, so unloading one does not disturb the walk. A refused
        // unload is passed over without a log line and the next module is tried.
        for (const PulseConnection::Module& module : connection_->modules()) {
            if (module.name == "module-null-sink" && isLeftOverSink(module.argument, connected) &&
                connection_->unloadModule(module.index)) {
                qCInfo(lcComputerAudioCapture) << "Unloaded a computer audio output left by an earlier run";
            }
        }
    }

    // Opens the recording on the sink's monitor and blocks until it is ready. On false, record_
    // may already hold a stream, which the caller's tearDown releases.
    bool startRecording() {
        const pa_sample_spec spec{PA_SAMPLE_S16LE, 48000, 2};
        record_ = pa_stream_new(connection_->context(), "Computer audio capture", &spec, nullptr);
        if (record_ == nullptr) {
            return false;
        }
        pa_stream_set_state_callback(record_, &streamStateChanged, connection_.get());
        pa_stream_set_read_callback(record_, &readable, this);
        pa_buffer_attr attributes{};
        attributes.maxlength = static_cast<std::uint32_t>(-1);
        attributes.fragsize = kChunkBytes;
        // PulseAudio names a sink's monitor source after the sink with ".monitor" added.
        const std::string monitor = sinkName_ + ".monitor";
        if (pa_stream_connect_record(record_, monitor.c_str(), &attributes, PA_STREAM_ADJUST_LATENCY) < 0) {
            return false;
        }
        for (;;) {
            const pa_stream_state_t state = pa_stream_get_state(record_);
            if (state == PA_STREAM_READY) {
                return true;
            }
            if (!PA_STREAM_IS_GOOD(state)) {
                return false;
            }
            pa_threaded_mainloop_wait(connection_->loop());
        }
    }

    // With the lock held.
    void tearDown() {
        pa_context* context = connection_->context();
        // The finish calls below release the lock, so a sink input reply still on its way may call
        // take. The flag turns it back, which keeps movedFrom_ from changing under the loop and
        // stops a program from being moved again.
        stopping_ = true;
        if (record_ != nullptr) {
            pa_stream_set_read_callback(record_, nullptr, nullptr);
            pa_stream_set_state_callback(record_, nullptr, nullptr);
            pa_stream_disconnect(record_);
            pa_stream_unref(record_);
            record_ = nullptr;
        }
        // The subscription goes before the loop, since a removal event during a wait would erase
        // from movedFrom_ while it is being walked.
        pa_context_set_subscribe_callback(context, nullptr, nullptr);
        for (const auto& [input, sink] : movedFrom_) {
            // An input that came from sink 2 goes back to 2 by index. PA_INVALID_INDEX means its
            // former sink is not known, and it goes to the default sink noted at the start.
            pa_operation* move =
                sink != PA_INVALID_INDEX
                    ? pa_context_move_sink_input_by_index(context, input, sink,
                                                          &PulseConnection::signalSuccess, connection_.get())
                    : pa_context_move_sink_input_by_name(context, input, defaultSink_.c_str(),
                                                         &PulseConnection::signalSuccess, connection_.get());
            connection_->finish(move);
        }
        movedFrom_.clear();
        // The programs have been moved off by now, so the server need not find a place for them
        // when the sink disappears. Clearing module_ keeps a further call from unloading the same
        // index.
        if (module_ != PA_INVALID_INDEX) {
            connection_->finish(pa_context_unload_module(context, module_, &PulseConnection::signalSuccess,
                                                         connection_.get()));
            module_ = PA_INVALID_INDEX;
        }
    }

    // Runs in callbacks on the main loop's thread, for inputs from the first listing and for new
    // ones.
    void take(const pa_sink_input_info& info) {
        if (stopping_ || movedFrom_.contains(info.index) || isOurs(info)) {
            return;
        }
        // A program already on our output keeps the output it came from, if we know it.
        movedFrom_[info.index] = info.sink == sinkIndex() ? PA_INVALID_INDEX : info.sink;
        // The move is not waited for: this is the main loop's own thread, and waiting here would
        // block the thread that has to deliver the answer.
        pa_operation* move = pa_context_move_sink_input_by_name(connection_->context(), info.index,
                                                                sinkName_.c_str(), nullptr, nullptr);
        if (move != nullptr) {
            pa_operation_unref(move);
        }
    }

    // Playback from this process stays where it is and so out of the recording. An input that
    // gives no process id counts as another program's.
    static bool isOurs(const pa_sink_input_info& info) {
        const char* pid = pa_proplist_gets(info.proplist, PA_PROP_APPLICATION_PROCESS_ID);
        return pid != nullptr && std::to_string(::getpid()) == pid;
    }

    std::uint32_t sinkIndex() const { return ownSink_; }

    static void serverInfo(pa_context*, const pa_server_info* info, void* self) {
        auto* source = static_cast<PulseComputerAudioSource*>(self);
        if (info != nullptr && info->default_sink_name != nullptr) {
            source->defaultSink_ = info->default_sink_name;
        }
        pa_threaded_mainloop_signal(source->connection_->loop(), 0);
    }

    static void moduleLoaded(pa_context* context, std::uint32_t index, void* self) {
        auto* source = static_cast<PulseComputerAudioSource*>(self);
        source->module_ = index;
        // Loading reports the module's index, not the sink's, so the sink is looked up by name.
        // The request goes out before the constructor asks for sink inputs, as take compares their
        // sink with ownSink_.
        if (index != PA_INVALID_INDEX) {
            pa_operation* op =
                pa_context_get_sink_info_by_name(context, source->sinkName_.c_str(), &sinkFound, self);
            if (op != nullptr) {
                pa_operation_unref(op);
            }
        }
        pa_threaded_mainloop_signal(source->connection_->loop(), 0);
    }

    static void sinkFound(pa_context*, const pa_sink_info* info, int, void* self) {
        // The closing call of the reply has no info and is skipped. Nobody waits for this answer,
        // so there is no signal.
        if (info != nullptr) {
            static_cast<PulseComputerAudioSource*>(self)->ownSink_ = info->index;
        }
    }

    static void sinkInputListed(pa_context*, const pa_sink_input_info* info, int last, void* self) {
        auto* source = static_cast<PulseComputerAudioSource*>(self);
        // A list reply calls once per entry and then with last set, to 1 at the end or negative on
        // failure. Signalling only there wakes the constructor once the present inputs have been
        // taken.
        if (last != 0 || info == nullptr) {
            pa_threaded_mainloop_signal(source->connection_->loop(), 0);
            return;
        }
        source->take(*info);
    }

    static void newSinkInput(pa_context*, const pa_sink_input_info* info, int last, void* self) {
        if (last == 0 && info != nullptr) {
            static_cast<PulseComputerAudioSource*>(self)->take(*info);
        }
    }

    static void subscription(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index,
                             void* self) {
        auto* source = static_cast<PulseComputerAudioSource*>(self);
        const auto facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
        const auto kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
        if (facility != PA_SUBSCRIPTION_EVENT_SINK_INPUT) {
            return;
        }
        if (kind == PA_SUBSCRIPTION_EVENT_REMOVE) {
            // An ended input is forgotten, so tearDown does not try to move an index that no
            // longer exists.
            source->movedFrom_.erase(index);
            return;
        }
        if (kind == PA_SUBSCRIPTION_EVENT_NEW) {
            // The event carries just an index; the sink and the process id that take needs must be
            // asked for.
            pa_operation* op = pa_context_get_sink_input_info(context, index, &newSinkInput, self);
            if (op != nullptr) {
                pa_operation_unref(op);
            }
        }
    }

    static void streamStateChanged(pa_stream*, void* connection) {
        pa_threaded_mainloop_signal(static_cast<PulseConnection*>(connection)->loop(), 0);
    }

    static void readable(pa_stream* stream, std::size_t, void* self) {
        auto* source = static_cast<PulseComputerAudioSource*>(self);
        const void* data = nullptr;
        std::size_t size = 0;
        // One notice can cover several fragments, so the loop reads until nothing is left.
        while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &size) == 0) {
            // No data and no size means an empty buffer, which must not be dropped. No data with a
            // size is a hole and does need the drop.
            if (size == 0) {
                break;
            }
            // A hole in the stream is silence of its size.
            const QByteArray chunk =
                data != nullptr ? QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(size))
                                : QByteArray(static_cast<qsizetype>(size), '\0');
            // The peeked memory is valid until the drop, so the chunk was copied before it.
            pa_stream_drop(stream);
            if (source->handler_ && !source->stopping_) {
                // The handler runs on the main loop's thread with the loop locked, so a slow one
                // holds up the other callbacks and whoever waits for the lock.
                source->handler_(chunk);
            }
        }
    }

    ChunkHandler handler_;
    std::shared_ptr<PulseConnection> connection_;
    std::string defaultSink_;
    std::uint32_t module_ = PA_INVALID_INDEX;
    const std::string sinkName_ = newComputerAudioSinkName();
    std::uint32_t ownSink_ = PA_INVALID_INDEX;
    pa_stream* record_ = nullptr;
    std::map<std::uint32_t, std::uint32_t> movedFrom_;  // sink input to the sink it came from
    bool stopping_ = false;
};

}  // namespace

std::unique_ptr<ComputerAudioSource> startComputerAudio(ComputerAudioSource::ChunkHandler handler) {
    // Returns with the capture running; the handler may already have been called by then.
    return std::make_unique<PulseComputerAudioSource>(std::move(handler));
}

}  // namespace brimvale
