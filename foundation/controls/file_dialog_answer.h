#pragma once

#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>

class QFileDialog;

namespace brimvale {

// Shows `dialog` (window-modal over its parent, without a nested event loop) and waits for the
// user's answer: the files chosen, or none when it was cancelled or went away unanswered (its
// window closed under it). From this call on the dialog belongs to Qt: it is deleted once it
// closes, and a caller that keeps a QPointer to it (to close it early) sees it go. Main thread.
//
// Awaiting the dialog's own `finished` signal through qCoro would not do: QCoro resumes through a
// queued call tied to the dialog, and a dialog deleted on close takes that call with it.
QCoro::Task<QStringList> fileDialogAnswer(std::unique_ptr<QFileDialog> dialog);

}  // namespace brimvale
