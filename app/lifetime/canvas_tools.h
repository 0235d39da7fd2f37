#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <map>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

// The web-based editors (mind map, whiteboard, word, excel, PowerPoint); the enumeration itself
// sits with the file router, which names a file's editor.
enum class CanvasToolKind;

// "mindMap", "whiteboard", "word", "excel", "powerPoint".
QString canvasToolKindName(CanvasToolKind kind);
// The localisation key of the editor's name ("Mind Map", "Whiteboard", "Word", "Excel",
// "PowerPoint").
const char* canvasToolKindTitleKey(CanvasToolKind kind);

// One open web tool page.
class CanvasToolHost : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool loaded() const = 0;
    // Queues a file for the page, which takes its queue itself once it has loaded.
    virtual void addPendingExternalFile(const QUrl& file) = 0;
    // Runs a script in the page; the result is not wanted.
    virtual void evaluateScript(const QString& script) = 0;
};

// The controller of the web tool pages.
class CanvasTools : public QObject {
    Q_OBJECT

public:
    // Asked when some pages could not finish saving: their kinds, in the order above. True when
    // the user chose to quit anyway.
    using QuitConfirmation = std::function<bool(const std::vector<CanvasToolKind>&)>;

    static CanvasTools& shared();

    using QObject::QObject;

    // The pages made so far, by kind. Not empty: quitting has to wait for them.
    virtual std::map<CanvasToolKind, CanvasToolHost*> hosts() const = 0;
    // The page of `kind`, made and kept when there is none yet.
    virtual CanvasToolHost& host(CanvasToolKind kind) = 0;
    // Asks every page to save and leave within `timeout`; true when all did, or when the user
    // chose to quit without saving. Otherwise every page is back to editing.
    virtual QCoro::Task<bool> prepareForQuit(std::chrono::milliseconds timeout) = 0;
    // The question prepareForQuit asks; the application hands its own in at launch.
    virtual void setQuitConfirmation(QuitConfirmation confirmation) = 0;
};

// A page that never loads: it keeps the files given to it, until the tools subsystem lands.
class NullMacCanvasToolHost : public CanvasToolHost {
    Q_OBJECT

public:
    using CanvasToolHost::CanvasToolHost;

    bool loaded() const override { return false; }
    void addPendingExternalFile(const QUrl& file) override { pendingExternalFiles_.push_back(file); }
    void evaluateScript(const QString&) override {}
    const std::vector<QUrl>& pendingExternalFiles() const { return pendingExternalFiles_; }

private:
    std::vector<QUrl> pendingExternalFiles_;
};

class NullMacCanvasTools : public CanvasTools {
    Q_OBJECT

public:
    using CanvasTools::CanvasTools;

    std::map<CanvasToolKind, CanvasToolHost*> hosts() const override { return hosts_; }
    CanvasToolHost& host(CanvasToolKind kind) override;
    // Pages that never loaded have nothing to save.
    QCoro::Task<bool> prepareForQuit(std::chrono::milliseconds timeout) override;
    void setQuitConfirmation(QuitConfirmation confirmation) override {
        confirmation_ = std::move(confirmation);
    }

private:
    std::map<CanvasToolKind, CanvasToolHost*> hosts_;
    QuitConfirmation confirmation_;
};

}  // namespace brimvale
