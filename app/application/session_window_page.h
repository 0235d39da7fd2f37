#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace brimvale {

class RemoteClientController;
class WorkspacePresentation;

// The page of a "remote-desktop" window (no stream) or a "remote-app" window (its stream id):
// the remote session page over the real controller, with a window state of its own. Test
// doubles of the controller, and a controller not attached yet, get the empty page.
QWidget* makeSessionWindowPage(QWidget* parent, RemoteClientController* client, WorkspacePresentation* presentation,
                               std::optional<QString> streamID, std::function<void(const QString&)> openAppWindow);

}  // namespace brimvale
