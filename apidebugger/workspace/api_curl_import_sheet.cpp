/*
 * Takes a curl command as text and opens the request parsed from it as a new tab of the model. The
 * work runs in two steps: import looks for local files the command would read and asks about them,
 * then finishImport parses the command and either opens the tab and closes the sheet or shows the
 * failure and stays open. Without such files the second step follows at once; otherwise it waits
 * for the user's answer in a message box.
 */
#include "apidebugger/workspace/api_curl_import_sheet.h"

#include "apidebugger/controls/api_code_view.h"
#include "apidebugger/controls/api_editor_frame.h"
#include "apidebugger/controls/api_notice.h"
#include "apidebugger/engine/curl/curl_import.h"
#include "apidebugger/engine/session/api_failure.h"
#include "apidebugger/workspace/api_debugger_model.h"
#include "foundation/keyboard/text_box_tab_moves_on.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace brimvale {

ApiCurlImportSheet::ApiCurlImportSheet(ApiDebuggerModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName(QStringLiteral("apiCurlImportSheet"));
    setWindowTitle(Localizer::tr("Import cURL"));
    setWindowModality(Qt::WindowModal);
    resize(560, 360);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(10);
    auto* title = new QLabel(Localizer::tr("Import cURL"), this);
    title->setTextFormat(Qt::PlainText);
    title->setFont(tasksFont(17, QFont::Bold));
    column->addWidget(title);
    auto* explanation = new QLabel(Localizer::tr("Paste a curl command. It is read, never run."), this);
    explanation->setTextFormat(Qt::PlainText);
    explanation->setWordWrap(true);
    column->addWidget(explanation);
    auto* command = new ApiCodeEditor(this);
    // The member is held as a plain QPlainTextEdit; the local pointer keeps the ApiCodeEditor type
    // for the placeholder below.
    command_ = command;
    command_->setObjectName(QStringLiteral("apiCurlCommand"));
    command_->setAccessibleName(Localizer::tr("cURL command"));
    // A command pasted to be read, not code typed: Tab moves on to Import.
    moveOnWithTab(*command_);
    new ApiEditorPlaceholder(QStringLiteral("curl https://api.example.com/users"), command);
    column->addWidget(new ApiEditorFrame(command_, ApiEditorFrame::Fill::panel, this), 1);
    failure_ = new ApiNotice(ApiNotice::Tone::error, this);
    failure_->setObjectName(QStringLiteral("apiCurlImportFailure"));
    failure_->hide();
    column->addWidget(failure_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new TasksButton(Localizer::tr("Cancel"), {}, this);
    cancel->setObjectName(QStringLiteral("apiCurlCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* importButton = new TasksButton(Localizer::tr("Import"), {.prominent = true}, this);
    importButton->setObjectName(QStringLiteral("apiCurlImport"));
    importButton->setDefault(true);
    connect(importButton, &QPushButton::clicked, this, &ApiCurlImportSheet::import);
    import_ = importButton;
    buttons->addWidget(cancel);
    buttons->addWidget(importButton);
    column->addLayout(buttons);
    // Qt reports the main Return key and the keypad's Enter as different keys, so both need a
    // shortcut.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [this] {
            // The shortcut does not go through the button, so it has to check for itself that
            // there is something to import.
            if (import_->isEnabled()) {
                import();
            }
        });
    }
    // Nothing to import until the command holds more than blanks and line breaks.
    const auto refreshImport = [this] { import_->setEnabled(!command_->toPlainText().trimmed().isEmpty()); };
    connect(command_, &QPlainTextEdit::textChanged, this, refreshImport);
    // The signal comes with later changes only; this call sets the button's state for the text at
    // opening.
    refreshImport();
}

// Replacing the text emits textChanged, so the Import button follows without further work.
void ApiCurlImportSheet::setCommand(const QString& command) {
    command_->setPlainText(command);
}

// Reads the command once and passes that same text through the question to the final step.
void ApiCurlImportSheet::import() {
    const QString command = command_->toPlainText();
    QStringList files;
    try {
        files = filesReadOnImport(command);
    } catch (...) {
        // The import itself reports what is wrong with the command.
    }
    // The list is empty when the command reads no files and also when looking for them threw; in
    // both cases finishImport takes over, and its own parse decides between a tab and a failure.
    if (files.isEmpty()) {
        finishImport(command);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Question, Localizer::tr("Read Local Files"),
                                Localizer::tr("Importing this command reads these files:"), QMessageBox::Cancel,
                                this);
    box->setObjectName(QStringLiteral("apiCurlFilesQuestion"));
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(files.join(QLatin1Char('\n')));
    QPushButton* read = box->addButton(Localizer::tr("Read and Import"), QMessageBox::AcceptRole);
    read->setObjectName(QStringLiteral("apiCurlReadFiles"));
    box->setWindowModality(Qt::WindowModal);
    // The box is opened without blocking and outlives this call, so it deletes itself once closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ApiCurlImportSheet> self(this);
    // The command is captured by value: what gets imported is the text whose files were listed,
    // whatever the editor holds by then. Cancel has no handler, so it leaves the sheet as it was.
    connect(read, &QPushButton::clicked, this, [self, command] {
        if (self) {
            self->finishImport(command);
        }
    });
    box->open();
}

// Parsing comes before any change to the model, so a command that throws opens no tab. The catch
// takes exceptions of every type and turns them into a message.
void ApiCurlImportSheet::finishImport(const QString& command) {
    ApiRequest request;
    try {
        request = importCommand(command);
    } catch (...) {
        const ApiFailure failure = ApiFailure::from(std::current_exception());
        failure_->setMessage(failure.message, failure.shownDetail().value_or(QString()));
        failure_->show();
        return;
    }
    // Clears a failure left from an earlier attempt before the tab opens and the sheet closes.
    failure_->hide();
    model_.openTab(request);
    accept();
}

}  // namespace brimvale
