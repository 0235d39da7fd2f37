/*
 * Builds the content of a remote viewer window: a RemoteSessionView filling a margin-free page,
 * wired to the live controller's client, audio, sharing and files. Without a live controller, its
 * client or a presentation it falls back to a placeholder. The view gets its abilities as a set of
 * callbacks, which run later and reach back into the controller through borrowed pointers, so the
 * controller must outlive the page. Widgets made here hang from the page or from the sheet passed
 * in, and Qt's parent ownership frees them.
 */
#include "app/application/session_window_page.h"

#include "app/application/placeholder_page.h"
#include "app/lifetime/live_remote_client_controller.h"
#include "files/window/file_transfer_model.h"
#include "files/window/file_transfer_view.h"
#include "platform/input/local_key_codes.h"
#include "remote/client/content_picker.h"
#include "remote/client/remote_client.h"
#include "remote/client/screens/remote_session_view.h"
#include "remote/client/screens/remote_window_state.h"
#include "remote/client/screens/workspace_presentation.h"
#include "sharing/assistant/local_approval_notifications.h"

#include <QVBoxLayout>

#include <cstdint>
#include <memory>

namespace brimvale {

namespace {

// This display's keyboard map, read once for every viewer window.
std::shared_ptr<const LocalKeyCodes> displayKeyCodes() {
    // Set on the first call and kept until the process ends, so a later change of the keyboard map
    // is not picked up here.
    static const std::shared_ptr<const LocalKeyCodes> keys = readX11LocalKeyCodes();
    return keys;
}

}  // namespace

QWidget* makeSessionWindowPage(QWidget* parent, RemoteClientController* client, WorkspacePresentation* presentation,
                               std::optional<QString> streamID, std::function<void(const QString&)> openAppWindow) {
    // The cast also gives null for a null `client`, so the check below covers that case too.
    auto* live = dynamic_cast<LiveRemoteClientController*>(client);
    if (live == nullptr || live->client() == nullptr || presentation == nullptr) {
        return new PlaceholderPage(parent);
    }
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* state = new RemoteWindowState(page);
    RemoteClient* real = live->client();
    // The add button of the workspace chips asks the host for its catalogue and opens the picker.
    const auto addWorkspace = [real, page] {
        real->requestCatalog();
        auto* picker = new ContentPicker(*real, [] {}, page);
        // The picker is a child of the page, so without this each press of the button would leave
        // a closed picker behind until the page goes.
        picker->setAttribute(Qt::WA_DeleteOnClose);
        picker->open();
    };
    layout->addWidget(new RemoteSessionView(*real, *presentation, std::move(streamID), *state,
                                            {.keys = displayKeyCodes(),
                                             .audio = live->audio(),
                                             .microphone = live->microphone(),
                                             .notifications = &LocalApprovalNotifications::shared(),
                                             .openAppWindow = std::move(openAppWindow),
                                             .addWorkspace = addWorkspace,
                                             .clipboard = &live->sharing().clipboard(),
                                             .desktopClipboard = &live->sharing().desktopClipboard(),
                                             .makeFiles = [live](QWidget* sheet,
                                                                 std::function<void()> close) -> QWidget* {
                                                 auto* files = new FileTransferView(live->files(), false, {}, sheet);
                                                 // With `sheet` as context the connection ends when
                                                 // the sheet is destroyed, and `close` is not called
                                                 // after that.
                                                 QObject::connect(files, &FileTransferView::closeRequested, sheet,
                                                                  std::move(close));
                                                 return files;
                                             },
                                             .watchFileFailures =
                                                 [live](QObject* context, std::function<void(const QString&)> failed) {
                                                     const FileTransferModel& model = live->files();
                                                     // Starts at the current number, so a failure from
                                                     // before the watch is not reported. With 3 at the
                                                     // start, snapshots still at 3 are passed over and
                                                     // one at 4 with an error text is reported once.
                                                     auto seen = std::make_shared<std::uint64_t>(
                                                         model.snapshot().errorNumber);
                                                     QObject::connect(
                                                         &model, &FileTransferModel::snapshotChanged, context,
                                                         [&model, seen, failed = std::move(failed)] {
                                                             const FileTransferSnapshot& now = model.snapshot();
                                                             // A higher number without a text is not stored, so
                                                             // the text is still reported if a later snapshot
                                                             // brings it under the same number.
                                                             if (now.errorNumber > *seen && now.error) {
                                                                 *seen = now.errorNumber;
                                                                 // `seen` is already raised here, so a snapshot
                                                                 // change set off by `failed` does not report the
                                                                 // same error twice.
                                                                 failed(*now.error);
                                                             }
                                                         });
                                                 }},
                                            page));
    return page;
}

}  // namespace brimvale
