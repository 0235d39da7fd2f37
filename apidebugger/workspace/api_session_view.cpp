/*
 * Shows one request session and keeps what it shows in step with the session and the model. Each
 * change they signal runs one refresh, which reads the state afresh and swaps the editor and
 * response panes only when the request's kind is another than the one they were built for. The
 * view keeps no copy of the request: saving, duplicating and closing go to the model, while the
 * curl export reads the session. Results of a copy are told through a label that hides itself on a
 * timer.
 */
#include "apidebugger/workspace/api_session_view.h"

#include "apidebugger/controls/api_notice.h"
#include "apidebugger/engine/curl/curl_export.h"
#include "apidebugger/engine/prepare/request_headers.h"
#include "apidebugger/engine/session/api_failure.h"
#include "apidebugger/engine/session/request_session.h"
#include "apidebugger/panes/api_grpc_request_panes.h"
#include "apidebugger/panes/api_grpc_response_view.h"
#include "apidebugger/panes/api_websocket_pane.h"
#include "apidebugger/workspace/api_address_bar.h"
#include "apidebugger/workspace/api_debugger_model.h"
#include "apidebugger/workspace/api_panes_splitter.h"
#include "apidebugger/workspace/api_request_editor.h"
#include "apidebugger/workspace/api_request_title.h"
#include "apidebugger/workspace/api_response_view.h"
#include "foundation/controls/menu_arrow.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_elided_label.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// Whether a request as exported carries something secret: an authentication secret or a header
// whose name marks it as a credential.
bool carriesCredential(const ApiRequest& request) {
    // Any kind other than none counts, without a look at whether its fields are filled in.
    if (request.auth.kind != ApiAuthKind::none) {
        return true;
    }
    // A header that is switched off does not count: a disabled Authorization header alone leaves
    // the command unmarked.
    return std::any_of(request.headers.begin(), request.headers.end(), [](const ApiKeyValue& header) {
        return header.enabled && isSensitiveHeaderName(header.key, {});
    });
}

}  // namespace

// Model and session are held by reference and must outlive the view. The order matters: buildPanes
// needs the splitter, and refresh writes to the title, the mark, the warning and the splitter, so
// it runs once all of them exist.
ApiSessionView::ApiSessionView(ApiDebuggerModel& model, ApiRequestSession& session, bool sideBySide, QWidget* parent)
    : QWidget(parent), model_(model), session_(session) {
    setObjectName(QStringLiteral("apiSessionView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 12, 16, 10);
    header->setSpacing(8);
    // A long name is shortened rather than widening the page beyond its window.
    title_ = new TasksElidedLabel(QString(), this);
    title_->setObjectName(QStringLiteral("apiRequestTitle"));
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(tasksFont(17, QFont::Bold));
    unsaved_ = new QLabel(Localizer::tr("Unsaved"), this);
    unsaved_->setObjectName(QStringLiteral("apiUnsavedMark"));
    unsaved_->setTextFormat(Qt::PlainText);
    unsaved_->setFont(tasksFont(11.5, QFont::DemiBold));
    QPalette muted = unsaved_->palette();
    muted.setColor(QPalette::WindowText, tasksSecondaryText.resolved());
    unsaved_->setPalette(muted);
    auto* saveButton = new TasksButton(Localizer::tr("Save"), {}, this);
    saveButton->setObjectName(QStringLiteral("apiSaveButton"));
    connect(saveButton, &QPushButton::clicked, this, &ApiSessionView::save);
    auto* more = new QToolButton(this);
    more->setObjectName(QStringLiteral("apiRequestMenu"));
    more->setText(QStringLiteral("…"));
    more->setToolTip(Localizer::tr("More"));
    more->setAccessibleName(Localizer::tr("More"));
    more->setPopupMode(QToolButton::InstantPopup);
    dropMenuArrow(*more);
    auto* menu = new QMenu(more);
    menu->setObjectName(QStringLiteral("apiRequestMenuItems"));
    // Filled as it opens, so it offers what the request allows now.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillMenu(menu); });
    // Filled once here too, so the menu has its items before it is first opened.
    fillMenu(menu);
    more->setMenu(menu);
    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("apiRequestNotice"));
    notice_->setTextFormat(Qt::PlainText);
    notice_->setFont(tasksFont(12));
    notice_->hide();
    header->addWidget(title_);
    header->addWidget(unsaved_);
    header->addWidget(notice_);
    // The stretch takes the width left over, which keeps Save and the menu at the right edge.
    header->addStretch(1);
    header->addWidget(saveButton);
    header->addWidget(more);
    column->addLayout(header);

    addressBar_ = new ApiAddressBar(session, this);
    column->addWidget(addressBar_);

    unresolved_ = new ApiNotice(ApiNotice::Tone::warning, this);
    unresolved_->setObjectName(QStringLiteral("apiUnresolvedVariables"));
    auto* warningRow = new QHBoxLayout;
    warningRow->setContentsMargins(16, 0, 16, 8);
    warningRow->addWidget(unresolved_);
    column->addLayout(warningRow);

    splitter_ = new ApiPanesSplitter(this);
    splitter_->setObjectName(QStringLiteral("apiSessionSplitter"));
    column->addWidget(splitter_, 1);
    buildPanes();
    setSideBySide(sideBySide);

    connect(&session, &ApiRequestSession::requestChanged, this, &ApiSessionView::refresh);
    connect(&session, &ApiRequestSession::unresolvedVariablesChanged, this, &ApiSessionView::refresh);
    connect(&model, &ApiDebuggerModel::libraryChanged, this, &ApiSessionView::refresh);
    // Sets the first title, mark and warning. The panes stand already, so the buildPanes call
    // inside returns at once.
    refresh();
}

// Runs on every refresh, so it has to cost nothing while the kind stays the same; rebuilding each
// time would throw away the editor being typed in.
void ApiSessionView::buildPanes() {
    const ApiProtocolKind kind = session_.request().kind;
    if (builtKind_ == static_cast<int>(kind)) {
        return;
    }
    // Read before the next line overwrites it: -1 means that no panes were built yet.
    const bool rebuilt = builtKind_ >= 0;
    builtKind_ = static_cast<int>(kind);
    // A deleted child leaves the splitter by itself, so the count falls from 2 to 1 to 0 and index
    // 0 is the next pane each time.
    while (splitter_->count() > 0) {
        // Deleted at once: the old panes must not react to the session while they wait.
        delete splitter_->widget(0);
    }
    // These two kinds use the same panes, yet a switch between them still rebuilds, as the kinds
    // are compared exactly.
    if (kind == ApiProtocolKind::http || kind == ApiProtocolKind::graphQL) {
        splitter_->addWidget(new ApiRequestEditor(session_, splitter_));
        splitter_->addWidget(new ApiResponseView(session_, splitter_));
    } else if (kind == ApiProtocolKind::webSocket) {
        // The composer is the Message pane, beside Headers, Auth and Options.
        splitter_->addWidget(new ApiRequestEditor(session_, splitter_));
        splitter_->addWidget(new ApiWebSocketLog(session_, splitter_));
    } else {
        // Takes every kind not named above, so a kind added to the enum lands here unless it gets
        // a branch.
        splitter_->addWidget(new ApiGrpcEditorPanes(session_, splitter_));
        splitter_->addWidget(new ApiGrpcResponseView(session_, splitter_));
    }
    if (rebuilt) {
        splitter_->shareRoom();
    }
}

void ApiSessionView::focusAddress() {
    addressBar_->focusAddress();
}

void ApiSessionView::setSideBySide(bool sideBySide) {
    splitter_->setPrefersBeside(sideBySide);
}

void ApiSessionView::refresh() {
    buildPanes();
    title_->setFullText(apiRequestTitle(session_.request()));
    // Written and saved are separate questions: a request can be listed in the library while its
    // write failed, and then the mark stays although isSaved is true.
    unsaved_->setVisible(!model_.isWritten(session_.request().id));
    const QStringList names = session_.unresolvedVariables();
    unresolved_->setVisible(!names.isEmpty());
    if (!names.isEmpty()) {
        QStringList quoted;
        for (const QString& name : names) {
            // The names come without braces: host and token are shown as {{host}}, {{token}}.
            quoted << QStringLiteral("{{") + name + QStringLiteral("}}");
        }
        // What to do differs: choose an environment, or define the names in the active one.
        unresolved_->setMessage(model_.library().activeEnvironment()
                                    ? Localizer::tr("Some variables aren't defined in the active environment.")
                                    : Localizer::tr("This request uses variables, but no environment is selected."),
                                quoted.join(QStringLiteral(", ")));
    }
}

void ApiSessionView::fillMenu(QMenu* menu) {
    // Clearing deletes the menu's own actions with their connections, so refilling never leaves an
    // item twice.
    menu->clear();
    const ApiRequest& request = session_.request();
    if (request.kind == ApiProtocolKind::http || request.kind == ApiProtocolKind::graphQL) {
        QAction* copy = menu->addAction(Localizer::tr("Copy as cURL"));
        copy->setObjectName(QStringLiteral("apiCopyCurl"));
        connect(copy, &QAction::triggered, this, &ApiSessionView::copyAsCurl);
    }
    QAction* import = menu->addAction(Localizer::tr("Import cURL…"));
    import->setObjectName(QStringLiteral("apiImportCurlItem"));
    connect(import, &QAction::triggered, this, [this] {
        // Tested on the click, not while filling: the constructor fills the menu before the owner
        // can have set the callback.
        if (importCurl) {
            importCurl();
        }
    });
    if (model_.isSaved(request.id)) {
        QAction* duplicate = menu->addAction(Localizer::tr("Duplicate Request"));
        duplicate->setObjectName(QStringLiteral("apiDuplicateRequest"));
        // Copied, because the action runs later and must not hold on to the reference into the
        // session.
        const QUuid id = request.id;
        connect(duplicate, &QAction::triggered, this, [this, id] { model_.duplicateRequest(id); });
    }
    menu->addSeparator();
    QAction* close = menu->addAction(Localizer::tr("Close Tab"));
    close->setObjectName(QStringLiteral("apiCloseTabItem"));
    // Queued: closing the tab deletes this view, which owns the menu still sending the signal.
    QPointer<ApiRequestSession> session(&session_);
    // The model is the receiver and the view is not captured, so the queued call does not need the
    // view. If the session is gone by then, the pointer is null and nothing happens.
    connect(close, &QAction::triggered, &model_, [model = &model_, session] {
        if (session) {
            model->closeTab(session);
        }
    }, Qt::QueuedConnection);
}

void ApiSessionView::showNotice(const QString& text, bool failed) {
    // Translates here, so callers pass the untranslated key.
    notice_->setText(localizedStringForAppLanguage(text));
    QPalette colors = notice_->palette();
    colors.setColor(QPalette::WindowText, (failed ? tasksRed : tasksGreen).resolved());
    notice_->setPalette(colors);
    notice_->show();
    const QString shown = notice_->text();
    // Earlier timers are not stopped; the text comparison holds them off. With a failure at second
    // 0 and "Copied" at second 1, "Copied" hides at second 3 and the failure's timer at second 4
    // changes nothing.
    QTimer::singleShot(failed ? std::chrono::seconds(4) : std::chrono::seconds(2), this, [this, shown] {
        if (notice_->isVisible() && notice_->text() == shown) {
            notice_->hide();
        }
    });
}

void ApiSessionView::copyAsCurl() {
    const ApiRequest& request = session_.request();
    QString command;
    try {
        command = exportCommand(request, session_.resolver());
    } catch (...) {
        // Leaves before the clipboard is touched, so a failed export keeps what was copied before.
        showNotice(ApiFailure::from(std::current_exception()).message, true);
        return;
    }
    auto* data = new QMimeData;
    data->setText(command);
    if (carriesCredential(request)) {
        // A hint that clipboard managers may honour; the plain text still pastes as usual. It has
        // to be set before the data is handed over.
        data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    }
    // The clipboard takes ownership of the data, so it is neither deleted nor used afterwards.
    QApplication::clipboard()->setMimeData(data);
    showNotice(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Copied")), false);
}

void ApiSessionView::save() {
    if (model_.isSaved(session_.request().id)) {
        // Keeps the name it has, without asking.
        model_.saveRequest(&session_, session_.request().name);
        return;
    }
    auto* dialog = new QInputDialog(this);
    dialog->setObjectName(QStringLiteral("apiSaveSheet"));
    dialog->setWindowTitle(Localizer::tr("Save Request"));
    dialog->setLabelText(Localizer::tr("Name"));
    // A name of spaces alone counts as none and the shown title is offered instead; any other name
    // is offered untrimmed.
    dialog->setTextValue(session_.request().name.trimmed().isEmpty() ? apiRequestTitle(session_.request())
                                                                     : session_.request().name);
    dialog->setOkButtonText(Localizer::tr("Save"));
    dialog->setCancelButtonText(Localizer::tr("Cancel"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Sent only when the dialog is accepted, so Cancel stores nothing.
    connect(dialog, &QInputDialog::textValueSelected, this,
            [this](const QString& name) { model_.saveRequest(&session_, name); });
    // Returns at once, which is why the dialog lives on the heap and deletes itself on closing.
    dialog->open();
}

}  // namespace brimvale
