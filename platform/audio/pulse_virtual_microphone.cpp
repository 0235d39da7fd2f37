#include "platform/audio/audio_error.h"
#include "platform/audio/pulse_connection.h"
#include "platform/audio/virtual_microphone.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace brimvale {
namespace {

class PulseVirtualMicrophone final : public VirtualMicrophone {
public:
    PulseVirtualMicrophone() {
        connection_ = PulseConnection::open("Brimvale remote microphone",
                                            QStringLiteral("the sound server is not available"));
    }

    ~PulseVirtualMicrophone() override { closePipe(); }

    bool ensureLoaded() override {
        if (isLoaded()) {
            return true;
        }
        // The FIFO lives in a folder only this user can enter.
        if (!folder_) {
            folder_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/brimvale-mic-XXXXXX"));
        }
        fifo_ = folder_->filePath(QStringLiteral("voice")).toStdString();
        const std::string arguments = std::string("source_name=") + kSourceName + " file=" + fifo_ +
                                      " format=s16le rate=48000 channels=1"
                                      " source_properties=device.description=Brimvale-remote-microphone";
        PulseConnection::Lock lock(*connection_);
        connection_->finish(pa_context_load_module(connection_->context(), "module-pipe-source", arguments.c_str(),
                                                   &moduleLoaded, this));
        return module_ != PA_INVALID_INDEX;
    }

    bool isLoaded() override { return sourceExists(QString::fromLatin1(kSourceName)); }

    void unload() override {
        closePipe();
        if (module_ == PA_INVALID_INDEX) {
            return;
        }
        PulseConnection::Lock lock(*connection_);
        connection_->finish(pa_context_unload_module(connection_->context(), module_, &PulseConnection::signalSuccess,
                                                     connection_.get()));
        module_ = PA_INVALID_INDEX;
    }

    QString defaultSource() override {
        PulseConnection::Lock lock(*connection_);
        defaultSource_.clear();
        connection_->finish(pa_context_get_server_info(connection_->context(), &serverInfo, this));
        return defaultSource_;
    }

    bool setDefaultSource(const QString& name) override {
        const QByteArray bytes = name.toUtf8();
        PulseConnection::Lock lock(*connection_);
        succeeded_ = false;
        connection_->finish(pa_context_set_default_source(connection_->context(), bytes.constData(), &done, this));
        return succeeded_;
    }

    bool sourceExists(const QString& name) override {
        const QByteArray bytes = name.toUtf8();
        PulseConnection::Lock lock(*connection_);
        found_ = PA_INVALID_INDEX;
        connection_->finish(pa_context_get_source_info_by_name(connection_->context(), bytes.constData(), &sourceFound, this));
        return found_ != PA_INVALID_INDEX;
    }

    bool isRecordedFrom() override {
        const QByteArray name(kSourceName);
        PulseConnection::Lock lock(*connection_);
        found_ = PA_INVALID_INDEX;
        connection_->finish(pa_context_get_source_info_by_name(connection_->context(), name.constData(), &sourceFound, this));
        if (found_ == PA_INVALID_INDEX) {
            return false;
        }
        recording_ = false;
        listed_ = false;
        connection_->finish(pa_context_get_source_output_info_list(connection_->context(), &outputListed, this));
        // A list that could not be read counts as recording.
        return recording_ || !listed_;
    }

    bool write(const QByteArray& block) override {
        if (pipe_ < 0 && !fifo_.empty()) {
            pipe_ = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        }
        if (pipe_ < 0) {
            return false;
        }
        const ssize_t written = ::write(pipe_, block.constData(), static_cast<std::size_t>(block.size()));
        // A full pipe means the source is behind: the block is dropped, as newer sound is
        // dropped rather than queued.
        return written == block.size() || (written < 0 && errno == EAGAIN);
    }

private:
    void closePipe() {
        if (pipe_ >= 0) {
            ::close(pipe_);
            pipe_ = -1;
        }
    }

    static PulseVirtualMicrophone* self(void* pointer) { return static_cast<PulseVirtualMicrophone*>(pointer); }
    void wake() { pa_threaded_mainloop_signal(connection_->loop(), 0); }

    static void moduleLoaded(pa_context*, std::uint32_t index, void* pointer) {
        self(pointer)->module_ = index;
        self(pointer)->wake();
    }
    static void serverInfo(pa_context*, const pa_server_info* info, void* pointer) {
        if (info != nullptr && info->default_source_name != nullptr) {
            self(pointer)->defaultSource_ = QString::fromUtf8(info->default_source_name);
        }
        self(pointer)->wake();
    }
    static void done(pa_context*, int success, void* pointer) {
        self(pointer)->succeeded_ = success != 0;
        self(pointer)->wake();
    }
    static void sourceFound(pa_context*, const pa_source_info* info, int last, void* pointer) {
        if (last == 0 && info != nullptr) {
            self(pointer)->found_ = info->index;
            return;
        }
        self(pointer)->wake();
    }
    static void outputListed(pa_context*, const pa_source_output_info* info, int last, void* pointer) {
        auto* microphone = self(pointer);
        if (last < 0) {
            microphone->wake();
            return;
        }
        if (last > 0 || info == nullptr) {
            microphone->listed_ = true;
            microphone->wake();
            return;
        }
        if (info->source == microphone->found_) {
            microphone->recording_ = true;
        }
    }

    std::shared_ptr<PulseConnection> connection_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::string fifo_;
    int pipe_ = -1;
    std::uint32_t module_ = PA_INVALID_INDEX;
    // Answers of the last request, written on the server's thread while the caller waits.
    QString defaultSource_;
    bool succeeded_ = false;
    std::uint32_t found_ = PA_INVALID_INDEX;
    bool recording_ = false;
    bool listed_ = false;
};

}  // namespace

std::unique_ptr<VirtualMicrophone> connectVirtualMicrophone() {
    return std::make_unique<PulseVirtualMicrophone>();
}

}  // namespace brimvale
