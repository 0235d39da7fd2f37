#pragma once

#include "foundation/diagnostics/confirmation_prompt.h"
#include "foundation/diagnostics/connection_diagnostics.h"
#include "foundation/diagnostics/connection_diagnostics_model.h"
#include "foundation/diagnostics/save_file_panel.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace brimvale {

// The connection diagnostics sheet: records this device's connection events and exports them
// for support. It owns its model for as long as it is open, reads it and calls its actions;
// closing it leaves a running recording running. Controls carry their accessibility
// identifiers as object names ("connection-diagnostics-start", ...).
class ConnectionDiagnosticsView : public QDialog {
    Q_OBJECT

public:
    struct Services {
        std::shared_ptr<SaveFilePanel> savePanel;
        std::shared_ptr<ConfirmationPrompt> confirmation;
        // Runs after each start (see ConnectionDiagnosticsModel).
        std::function<void()> afterStart;

        // The real save panel and confirmation, with `afterStart`.
        static Services standard(std::function<void()> afterStart = {});
    };

    // Over the shared recorder, with the real save panel and confirmation.
    explicit ConnectionDiagnosticsView(QWidget* parent = nullptr);
    ConnectionDiagnosticsView(ConnectionDiagnostics& diagnostics, Services services,
                              QWidget* parent = nullptr);

    ConnectionDiagnosticsModel& model() { return *model_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void build();
    // Sets every text again in the app language of the moment.
    void retranslate();
    void refresh();
    void showSavePanel();
    void showConfirmation();

    Services services_;
    ConnectionDiagnosticsModel* model_;

    QLabel* title_ = nullptr;
    QPushButton* done_ = nullptr;
    QLabel* introduction_ = nullptr;
    QLabel* retention_ = nullptr;
    QLabel* privacy_ = nullptr;
    QLabel* statusIcon_ = nullptr;
    QLabel* statusText_ = nullptr;
    QLabel* count_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* export_ = nullptr;
    QLabel* storageError_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* delete_ = nullptr;
};

}  // namespace brimvale
