#include "media/remote_microphone_device.h"

#include "core/user_defaults.h"
#include "link/wire/remote_microphone_wire.h"
#include "link/wire/tolm_error.h"
#include "platform/audio/audio_error.h"
#include "platform/audio/virtual_microphone.h"

#include <QCoreApplication>

namespace brimvale {
namespace {

// The host's sentences travel to the controller in English and are shown there through its
// string tables.
const QString kInstallText = QString::fromUtf8(QT_TRANSLATE_NOOP(
    "Localizable",
    "Install the Brimvale remote microphone component on the controlled computer, then restart control. The "
    "computer's own microphone will not be used as a fallback."));
// What a Linux host lacks when nothing answers on the sound server's socket: no component can be
// installed, the server must run.
const QString kNoSoundServerText = QString::fromUtf8(QT_TRANSLATE_NOOP(
    "Localizable",
    "No sound server answers on the controlled computer (PulseAudio or PipeWire), so this microphone cannot "
    "be used there. Start the sound server on that computer (for example with \"systemctl --user start "
    "pipewire-pulse\" or \"pulseaudio --start\"), then restart control. The mouse and keyboard work without "
    "it."));
const QString kSwitchText = QString::fromUtf8(QT_TRANSLATE_NOOP(
    "Localizable", "Could not switch the computer's audio input to the controlling device's microphone."));
// The sound server gives no status worth a number: the sentence says what did not happen.
const QString kPrepareText =
    QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable",
                                        "Could not prepare the controlling device's microphone input. "
                                        "Recording has not started on the computer."));
// The input's name is taken by another host of ours that runs on the same sound server.
const QString kInUseText = QString::fromUtf8(QT_TRANSLATE_NOOP(
    "Localizable",
    "Another Brimvale on the controlled computer is using its remote microphone input. Quit it there, then "
    "restart control."));

constexpr int kSwitchChecks = 100;
constexpr std::chrono::milliseconds kSwitchCheckInterval{20};

}  // namespace

RemoteMicrophoneDevice::RemoteMicrophoneDevice(Dependencies dependencies)
    : dependencies_(std::move(dependencies)) {}

RemoteMicrophoneDevice::~RemoteMicrophoneDevice() = default;

void RemoteMicrophoneDevice::tidyAfterAnEarlierRun() {
    std::unique_ptr<VirtualMicrophone> microphone;
    try {
        microphone = dependencies_.connect();
    } catch (const AudioError&) {
        return;
    }
    const QString ours = QString::fromLatin1(VirtualMicrophone::kSourceName);
    const bool oursWasDefault = microphone->defaultSource() == ours;
    if (!microphone->unloadLeftOvers()) {
        return;
    }
    const QString previous = dependencies_.defaults->stringValue(QLatin1String(kPreviousInputKey));
    // A default input the user chose since the killed run stays as the user set it.
    if (oursWasDefault && !previous.isEmpty() && previous != ours && microphone->sourceExists(previous)) {
        microphone->setDefaultSource(previous);
    }
    dependencies_.defaults->remove(QLatin1String(kPreviousInputKey));
}

bool RemoteMicrophoneDevice::isInstalled() {
    try {
        if (!microphone_) {
            microphone_ = dependencies_.connect();
        }
        return microphone_->ensureLoaded() == VirtualMicrophone::Loading::loaded;
    } catch (const AudioError&) {
        return false;
    }
}

QCoro::Task<> RemoteMicrophoneDevice::prepare() {
    if (!microphone_) {
        try {
            microphone_ = dependencies_.connect();
        } catch (const AudioError&) {
            throw TolmError(kNoSoundServerText);
        }
    }
    const VirtualMicrophone::Loading loading = microphone_->ensureLoaded();
    if (loading != VirtualMicrophone::Loading::loaded) {
        microphone_.reset();
        throw TolmError(loading == VirtualMicrophone::Loading::usedByAnotherHost ? kInUseText : kInstallText);
    }
    const QString ours = QString::fromLatin1(VirtualMicrophone::kSourceName);
    ownsLease_ = true;
    try {
        const QString current = microphone_->defaultSource();
        if (current.isEmpty()) {
            throw TolmError(kPrepareText);
        }
        if (current != ours) {
            previousInput_ = current;
            dependencies_.defaults->setString(QLatin1String(kPreviousInputKey), current);
        } else if (previousInput_.isEmpty()) {
            // Left selected by an earlier run that ended abnormally: restore what it noted.
            const QString stored = dependencies_.defaults->stringValue(QLatin1String(kPreviousInputKey));
            previousInput_ = !stored.isEmpty() && microphone_->sourceExists(stored) ? stored : QString();
        }
        if (!microphone_->setDefaultSource(ours)) {
            throw TolmError(kPrepareText);
        }
        for (int check = 0;; ++check) {
            if (microphone_->defaultSource() == ours) {
                co_return;
            }
            if (check == kSwitchChecks) {
                throw TolmError(kSwitchText);
            }
            co_await dependencies_.sleep(kSwitchCheckInterval);
        }
    } catch (...) {
        release();
        throw;
    }
}

void RemoteMicrophoneDevice::release() {
    if (!microphone_) {
        return;
    }
    ownsLease_ = false;
    const QString ours = QString::fromLatin1(VirtualMicrophone::kSourceName);
    // A default input the user changed meanwhile stays as the user set it.
    if (microphone_->defaultSource() == ours && !previousInput_.isEmpty()) {
        microphone_->setDefaultSource(previousInput_);
    }
    dependencies_.defaults->remove(QLatin1String(kPreviousInputKey));
    microphone_->unload();
    microphone_.reset();
    previousInput_.clear();
}

void RemoteMicrophoneDevice::endLease() {
    ownsLease_ = false;
}

bool RemoteMicrophoneDevice::isActive() {
    return ownsLease_ && microphone_ &&
           microphone_->defaultSource() == QString::fromLatin1(VirtualMicrophone::kSourceName);
}

bool RemoteMicrophoneDevice::isCapturing() {
    return microphone_ && microphone_->isRecordedFrom();
}

void RemoteMicrophoneDevice::write(const QByteArray& block) {
    if (!microphone_ || !isValidAudioFrame(block)) {
        return;
    }
    if (!microphone_->write(block)) {
        throw TolmError(kPrepareText);
    }
}

}  // namespace brimvale
