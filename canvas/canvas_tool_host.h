#pragma once

#include "canvas/canvas_tool_kind.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace brimvale {

// One web tool's page as the registry and the application shell see it. The live one is
// CanvasWebToolHost; the shell's tests use their own.
class CanvasToolHost : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Whether a page load has been started; never false again afterwards.
    virtual bool loaded() const = 0;
    // Queues a file for the page, which takes its queue itself once it has loaded.
    virtual void addPendingExternalFile(const QUrl& file) = 0;
    // Runs a script in the page; the result is not wanted.
    virtual void evaluateScript(const QString& script) = 0;
    // The page shown takes the keyboard (a file was handed to it from outside).
    virtual void takeKeyboard() {}
    // The page takes the files queued for it now, if it has loaded; keys typed meanwhile go to
    // the document it shows next.
    virtual void takePendingExternalFiles() {
        if (loaded()) {
            evaluateScript(QStringLiteral("window.BV?.consumeExternalFiles?.()"));
        }
    }

    // The storage folder the tool's documents live under.
    virtual QString root() const { return {}; }
    // The storage folder moved: a new store there, the legacy import again, and a loaded page
    // loads again.
    virtual void relocate(const QString& /*root*/) {}
    // Asks the page to finish its pending work; throws the page's error or, when `timeout`
    // passes first, "The request timed out.". Returns at once for a page never loaded.
    virtual QCoro::Task<> prepareToLeave(std::optional<std::chrono::milliseconds> /*timeout*/) { co_return; }
    // The process ends: the page and what it was made with go now, while the web engine still
    // runs (a profile it ends under a live page is reported as an error); nothing is saved.
    virtual void releasePage() {}
    // The page takes input again after a quit or a folder move was called off.
    void resumeEditing() {
        if (loaded()) {
            evaluateScript(QStringLiteral("window.BV?.resumeEditing?.()"));
        }
    }
};

}  // namespace brimvale
