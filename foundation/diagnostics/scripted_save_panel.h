#pragma once

#include "foundation/diagnostics/save_file_panel.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

namespace brimvale {

// A save panel for tests: it records each request and waits until the test answers it.
class ScriptedSavePanel final : public SaveFilePanel {
public:
    void chooseLocation(QWidget* parent, const Request& request, Completion done) override;

    // Every request made so far, the answered ones included.
    const std::vector<Request>& requests() const { return requests_; }
    bool isOpen() const { return pending_ != nullptr; }

    // Answers the open request as the user choosing `path`, or cancelling with nullopt.
    // Throws std::logic_error when no request is open.
    void answer(std::optional<QString> path);

private:
    std::vector<Request> requests_;
    QPointer<QWidget> parent_;
    Completion pending_;
};

}  // namespace brimvale
