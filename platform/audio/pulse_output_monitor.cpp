#include "platform/audio/audio_error.h"
#include "platform/audio/output_monitor.h"
#include "platform/audio/pulse_connection.h"

#include <string>

namespace brimvale {
namespace {

const QString kNoServer = QStringLiteral("No sound server answers.");
const QString kNoOutput = QStringLiteral("This device has no sound output.");

// Asks the server for its default output and that output's monitor, then hands the monitor's
// name to `done` (empty when there is none). With the connection's lock held; `done` runs on the
// server's thread.
class MonitorLookup {
public:
    MonitorLookup(pa_context* context, std::function<void(const std::string&)> done)
        : context_(context), done_(std::move(done)) {}

    void begin() { release(pa_context_get_server_info(context_, &serverInfo, this)); }

private:
    static void release(pa_operation* operation) {
        if (operation != nullptr) {
            pa_operation_unref(operation);
        }
    }

    static void serverInfo(pa_context* context, const pa_server_info* info, void* self) {
        auto* lookup = static_cast<MonitorLookup*>(self);
        if (info == nullptr || info->default_sink_name == nullptr) {
            lookup->finish({});
            return;
        }
        release(pa_context_get_sink_info_by_name(context, info->default_sink_name, &sinkInfo, self));
    }

    static void sinkInfo(pa_context*, const pa_sink_info* info, int last, void* self) {
        auto* lookup = static_cast<MonitorLookup*>(self);
        if (last == 0 && info != nullptr) {
            if (info->monitor_source_name != nullptr) {
                lookup->monitor_ = info->monitor_source_name;
            }
            return;
        }
        lookup->finish(lookup->monitor_);
    }

    void finish(const std::string& monitor) {
        // `done` may start the next lookup, which replaces this object: nothing of it is read after.
        const auto done = done_;
        done(monitor);
    }

    pa_context* context_;
    std::function<void(const std::string&)> done_;
    std::string monitor_;
};

class PulseDefaultOutputWatch final : public DefaultOutputWatch {
public:
    explicit PulseDefaultOutputWatch(std::function<void(const QByteArray&)> changed)
        : changed_(std::move(changed)) {
        connection_ = PulseConnection::open("Brimvale output watch", kNoServer);
        PulseConnection::Lock lock(*connection_);
        pa_context* context = connection_->context();
        // What the default output is now, so only later changes are told.
        bool answered = false;
        MonitorLookup first(context, [this, &answered](const std::string& monitor) {
            monitor_ = monitor;
            answered = true;
            pa_threaded_mainloop_signal(connection_->loop(), 0);
        });
        first.begin();
        while (!answered && pa_context_get_state(context) == PA_CONTEXT_READY) {
            pa_threaded_mainloop_wait(connection_->loop());
        }
        pa_context_set_subscribe_callback(context, &event, this);
        connection_->finish(pa_context_subscribe(
            context,
            static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SERVER | PA_SUBSCRIPTION_MASK_SINK),
            &PulseConnection::signalSuccess, connection_.get()));
    }

    ~PulseDefaultOutputWatch() override {
        {
            PulseConnection::Lock lock(*connection_);
            pa_context_set_subscribe_callback(connection_->context(), nullptr, nullptr);
            closed_ = true;
        }
        // The server's thread ends here, before a lookup still under way loses its object.
        connection_.reset();
    }

private:
    static void event(pa_context*, pa_subscription_event_type_t, std::uint32_t, void* self) {
        auto* watch = static_cast<PulseDefaultOutputWatch*>(self);
        if (watch->lookup_) {
            // One lookup at a time; a change during it is looked at once it ends.
            watch->again_ = true;
            return;
        }
        watch->lookUp();
    }

    void lookUp() {
        lookup_ = std::make_unique<MonitorLookup>(connection_->context(),
                                                  [this](const std::string& monitor) { looked(monitor); });
        lookup_->begin();
    }

    void looked(const std::string& monitor) {
        // The lookup object is still running this call; it goes when the next one replaces it or
        // the watch ends.
        finished_ = std::move(lookup_);
        if (!closed_ && !monitor.empty() && monitor != monitor_) {
            monitor_ = monitor;
            if (changed_) {
                changed_(QByteArray::fromStdString(monitor));
            }
        }
        if (std::exchange(again_, false) && !closed_) {
            lookUp();
        }
    }

    std::shared_ptr<PulseConnection> connection_;
    std::function<void(const QByteArray&)> changed_;
    std::string monitor_;
    std::unique_ptr<MonitorLookup> lookup_;
    std::unique_ptr<MonitorLookup> finished_;
    bool again_ = false;
    bool closed_ = false;
};

}  // namespace

QByteArray defaultOutputMonitor() {
    const auto connection = PulseConnection::open("Brimvale output lookup", kNoServer);
    PulseConnection::Lock lock(*connection);
    std::string found;
    bool answered = false;
    MonitorLookup lookup(connection->context(), [&](const std::string& monitor) {
        found = monitor;
        answered = true;
        pa_threaded_mainloop_signal(connection->loop(), 0);
    });
    lookup.begin();
    while (!answered && pa_context_get_state(connection->context()) == PA_CONTEXT_READY) {
        pa_threaded_mainloop_wait(connection->loop());
    }
    if (found.empty()) {
        throw AudioError(kNoOutput);
    }
    return QByteArray::fromStdString(found);
}

std::unique_ptr<DefaultOutputWatch> watchDefaultOutput(
    std::function<void(const QByteArray& monitor)> changed) {
    return std::make_unique<PulseDefaultOutputWatch>(std::move(changed));
}

}  // namespace brimvale
