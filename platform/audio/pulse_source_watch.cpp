#include "platform/audio/audio_error.h"
#include "platform/audio/pulse_connection.h"
#include "platform/audio/source_watch.h"

#include <string>

namespace brimvale {
namespace {

class PulseSourceWatch final : public SourceWatch {
public:
    PulseSourceWatch(const QByteArray& sourceName, std::function<void()> removed)
        : removed_(std::move(removed)) {
        connection_ =
            PulseConnection::open("Brimvale microphone watch", QStringLiteral("No sound server answers."));
        PulseConnection::Lock lock(*connection_);
        pa_context* context = connection_->context();
        name_ = sourceName.toStdString();
        if (name_.empty()) {
            connection_->finish(pa_context_get_server_info(context, &serverInfo, this));
        }
        if (!name_.empty()) {
            connection_->finish(
                pa_context_get_source_info_by_name(context, name_.c_str(), &sourceInfo, this));
        }
        if (index_ == PA_INVALID_INDEX) {
            throw AudioError(QStringLiteral("This device has no microphone."));
        }
        pa_context_set_subscribe_callback(context, &event, this);
        connection_->finish(pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SOURCE,
                                                 &PulseConnection::signalSuccess, connection_.get()));
    }

    ~PulseSourceWatch() override {
        PulseConnection::Lock lock(*connection_);
        pa_context_set_subscribe_callback(connection_->context(), nullptr, nullptr);
    }

    QByteArray sourceName() const override { return QByteArray::fromStdString(name_); }

private:
    static void serverInfo(pa_context*, const pa_server_info* info, void* self) {
        auto* watch = static_cast<PulseSourceWatch*>(self);
        if (info != nullptr && info->default_source_name != nullptr) {
            watch->name_ = info->default_source_name;
        }
        pa_threaded_mainloop_signal(watch->connection_->loop(), 0);
    }

    static void sourceInfo(pa_context*, const pa_source_info* info, int last, void* self) {
        auto* watch = static_cast<PulseSourceWatch*>(self);
        if (last == 0 && info != nullptr) {
            watch->index_ = info->index;
            return;
        }
        pa_threaded_mainloop_signal(watch->connection_->loop(), 0);
    }

    static void event(pa_context*, pa_subscription_event_type_t type, std::uint32_t index, void* self) {
        auto* watch = static_cast<PulseSourceWatch*>(self);
        const auto facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
        const auto kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
        if (facility == PA_SUBSCRIPTION_EVENT_SOURCE && kind == PA_SUBSCRIPTION_EVENT_REMOVE &&
            index == watch->index_ && watch->removed_) {
            watch->removed_();
        }
    }

    std::shared_ptr<PulseConnection> connection_;
    std::string name_;
    std::uint32_t index_ = PA_INVALID_INDEX;
    std::function<void()> removed_;
};

}  // namespace

std::unique_ptr<SourceWatch> watchSource(const QByteArray& sourceName, std::function<void()> removed) {
    return std::make_unique<PulseSourceWatch>(sourceName, std::move(removed));
}

}  // namespace brimvale
