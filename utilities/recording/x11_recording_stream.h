#pragma once

#include "utilities/recording/recording_stream.h"

#include <QByteArray>

#include <memory>

namespace brimvale {

// The displays (RandR monitors, root pixels as logical pixels) and the window manager's windows
// of the X display named `displayName` ($DISPLAY when empty). A minimised window is not on screen.
RecordingContent readX11RecordingContent(const QByteArray& displayName = {});

// A screen stream over the X server: reads the display, the area or the window on a capture
// thread of its own at the frame rate, fits each picture into the output size over black and
// hands it to the writer on the writer's queue. A display or an area with windows to leave out
// is composed from the other windows' own pixels. A window that goes away ends the stream with
// the writer's stream failure.
std::unique_ptr<RecordingStream> makeX11ScreenStream(const ScreenStreamSetup& setup,
                                                     std::shared_ptr<class RecordingWriter> writer,
                                                     const QByteArray& displayName = {});

}  // namespace brimvale
