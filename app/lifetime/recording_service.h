#pragma once

#include <QObject>

namespace brimvale {

enum class RecordingPhase { idle, preparing, recording, paused, stopping, failed };

// Every phase but idle and failed: a recording that quitting must wait for.
constexpr bool isActive(RecordingPhase phase) {
    return phase != RecordingPhase::idle && phase != RecordingPhase::failed;
}

// The screen recorder of the utilities coordinator; the shell reads its phase at quit.
class RecordingService : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual RecordingPhase phase() const = 0;

Q_SIGNALS:
    void phaseChanged(brimvale::RecordingPhase phase);
};

class NullMacRecordingService : public RecordingService {
    Q_OBJECT

public:
    using RecordingService::RecordingService;
    RecordingPhase phase() const override { return RecordingPhase::idle; }
};

}  // namespace brimvale
