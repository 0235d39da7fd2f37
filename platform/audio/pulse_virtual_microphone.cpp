#include "platform/audio/audio_error.h"
#include "platform/audio/pulse_connection.h"
#include "platform/audio/virtual_microphone.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace brimvale {

Q_LOGGING_CATEGORY(lcVirtualMicrophone, "brimvale.RemoteMicrophoneHost")

namespace {

// The FIFO's folder names the process that made it ("brimvale-mic-<pid>-XXXXXX"), so a source
// left by a process that has ended is told from one a running host feeds.
constexpr std::string_view kFolderPrefix = "brimvale-mic-";
constexpr const char* kFifoName = "voice";

QString newFolderTemplate() {
    return QDir::tempPath() + QLatin1Char('/') + QString::fromLatin1(kFolderPrefix) +
           QString::number(::getpid()) + QStringLiteral("-XXXXXX");
}

// The process id in a FIFO path of ours; none for a path of another form (earlier builds named
// no process).
std::optional<std::string> fifoProcess(const std::string& fifo) {
    const QFileInfo file(QString::fromStdString(fifo));
    const std::string folder = file.dir().dirName().toStdString();
    if (file.fileName() != QLatin1String(kFifoName) || !std::string_view(folder).starts_with(kFolderPrefix)) {
        return std::nullopt;
    }
    const std::string_view rest = std::string_view(folder).substr(kFolderPrefix.size());
    const std::size_t dash = rest.find('-');
    const std::string_view pid = rest.substr(0, dash);
    if (dash == std::string_view::npos || pid.empty() ||
        !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::string(pid);
}

// What a left-over source's module leaves on disk once unloaded: its FIFO (the module removes
// only one it made itself) and the private folder, removed only while they are ours and of the
// form we make, and the folder only once empty.
void removeLeftOverFolder(const std::string& fifo) {
    const QFileInfo file(QString::fromStdString(fifo));
    const QString folder = file.absolutePath();
    if (file.fileName() != QLatin1String(kFifoName) ||
        !QDir(folder).dirName().startsWith(QString::fromLatin1(kFolderPrefix))) {
        return;
    }
    struct stat status {};
    const QByteArray path = QFile::encodeName(file.absoluteFilePath());
    if (::lstat(path.constData(), &status) == 0 && S_ISFIFO(status.st_mode) && status.st_uid == ::getuid()) {
        ::unlink(path.constData());
    }
    const QByteArray folderPath = QFile::encodeName(folder);
    if (::lstat(folderPath.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
        status.st_uid == ::getuid()) {
        ::rmdir(folderPath.constData());
    }
}

class PulseVirtualMicrophone final : public VirtualMicrophone {
public:
    PulseVirtualMicrophone() {
        connection_ = PulseConnection::open("Brimvale remote microphone",
                                            QStringLiteral("the sound server is not available"));
    }

    ~PulseVirtualMicrophone() override { unload(); }

    Loading ensureLoaded() override {
        if (module_ != PA_INVALID_INDEX) {
            if (sourceExists(QString::fromLatin1(kSourceName))) {
                return Loading::loaded;
            }
            // Unloaded behind our back: made again.
            unload();
        }
        PulseConnection::Lock lock(*connection_);
        if (!clearLeftOvers()) {
            return Loading::usedByAnotherHost;
        }
        // The FIFO lives in a folder only this user can enter.
        if (!folder_) {
            folder_ = std::make_unique<QTemporaryDir>(newFolderTemplate());
        }
        fifo_ = folder_->filePath(QString::fromLatin1(kFifoName)).toStdString();
        const std::string arguments = std::string("source_name=") + kSourceName + " file='" + fifo_ +
                                      "' format=s16le rate=48000 channels=1"
                                      " source_properties=device.description=Brimvale-remote-microphone";
        connection_->finish(pa_context_load_module(connection_->context(), "module-pipe-source",
                                                   arguments.c_str(), &moduleLoaded, this));
        return module_ != PA_INVALID_INDEX ? Loading::loaded : Loading::refused;
    }

    void unload() override {
        closePipe();
        if (module_ == PA_INVALID_INDEX) {
            return;
        }
        PulseConnection::Lock lock(*connection_);
        connection_->unloadModule(module_);
        module_ = PA_INVALID_INDEX;
    }

    bool unloadLeftOvers() override {
        PulseConnection::Lock lock(*connection_);
        return clearLeftOvers();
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
        connection_->finish(
            pa_context_set_default_source(connection_->context(), bytes.constData(), &done, this));
        return succeeded_;
    }

    bool sourceExists(const QString& name) override {
        const QByteArray bytes = name.toUtf8();
        PulseConnection::Lock lock(*connection_);
        found_ = PA_INVALID_INDEX;
        connection_->finish(pa_context_get_source_info_by_name(connection_->context(), bytes.constData(),
                                                               &sourceFound, this));
        return found_ != PA_INVALID_INDEX;
    }

    bool isRecordedFrom() override {
        const QByteArray name(kSourceName);
        PulseConnection::Lock lock(*connection_);
        found_ = PA_INVALID_INDEX;
        connection_->finish(
            pa_context_get_source_info_by_name(connection_->context(), name.constData(), &sourceFound, this));
        if (found_ == PA_INVALID_INDEX) {
            return false;
        }
        recording_ = false;
        listed_ = false;
        connection_->finish(
            pa_context_get_source_output_info_list(connection_->context(), &outputListed, this));
        // A list that could not be read counts as recording.
        return recording_ || !listed_;
    }

    bool write(const QByteArray& block) override {
        if (pipe_ < 0 && !fifo_.empty() && module_ != PA_INVALID_INDEX) {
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
    // With the lock held. Unloads the pipe sources of our name that no running process of ours
    // holds: their process is no client of the server any more (it was killed), is this one (an
    // object of it that went without unloading), or named itself in no way we know (an earlier
    // build). False when a running process holds one: the name is taken.
    bool clearLeftOvers() {
        const std::set<std::string, std::less<>> connected = connection_->clientProcessIDs();
        const std::string self = std::to_string(::getpid());
        bool heldElsewhere = false;
        for (const PulseConnection::Module& module : connection_->modules()) {
            if (module.name != "module-pipe-source" ||
                moduleArgument(module.argument, "source_name") != std::optional<std::string>(kSourceName)) {
                continue;
            }
            const std::string fifo = moduleArgument(module.argument, "file").value_or(std::string());
            const std::optional<std::string> owner = fifoProcess(fifo);
            if (owner && *owner != self && connected.contains(*owner)) {
                heldElsewhere = true;
                continue;
            }
            if (connection_->unloadModule(module.index)) {
                removeLeftOverFolder(fifo);
                qCInfo(lcVirtualMicrophone) << "Unloaded a remote microphone input left by an earlier run";
            }
        }
        return !heldElsewhere;
    }

    void closePipe() {
        if (pipe_ >= 0) {
            ::close(pipe_);
            pipe_ = -1;
        }
    }

    static PulseVirtualMicrophone* self(void* pointer) {
        return static_cast<PulseVirtualMicrophone*>(pointer);
    }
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
