#include "platform/web/web_message_bridge.h"

#include "platform/web/page_text.h"

#include <QFile>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <qcoro/qcorosignal.h>

#include <optional>
#include <vector>

namespace brimvale {

struct WebMessageBridge::Pending : QObject {
    Q_OBJECT

public:
    std::optional<std::pair<bool, QString>> outcome;
    // The document the script started in, once the page has said.
    QString document;
    void finish(bool ok, const QString& value) {
        if (!outcome) {
            outcome.emplace(ok, value);
            Q_EMIT finished();
        }
    }
Q_SIGNALS:
    void finished();
};

WebMessageBridge::WebMessageBridge(QWebEnginePage* page, QStringList handlerNames, QObject* parent)
    : QObject(parent), page_(page), names_(std::move(handlerNames)) {
    channel_.registerObject(QStringLiteral("brimvaleBridge"), this);
    page->setWebChannel(&channel_, QWebEngineScript::MainWorld);
    QWebEngineScript script;
    script.setName(QStringLiteral("brimvale-bridge"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(injectedScript());
    page->scripts().insert(script);
    connect(page, &QWebEnginePage::loadStarted, this, [this] { failAllPending(QStringLiteral("The page loaded again.")); });
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this] {
        processGone_ = true;
        failAllPending(QStringLiteral("The page stopped working."));
    });
}

WebMessageBridge::~WebMessageBridge() {
    *alive_ = false;
    failAllPending(QStringLiteral("The page closed."));
}

QString WebMessageBridge::injectedScript() const {
    QFile channelSource(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    channelSource.open(QIODevice::ReadOnly);
    QStringList names;
    for (const QString& name : names_) {
        names << jsonStringLiteral(name);
    }
    return QStringLiteral(R"JS((function () {
%1
  // Tells this document from the ones before and after it in the same page.
  const documentId = Math.random().toString(36).slice(2) + Date.now().toString(36);
  const pending = new Map();
  let nextId = 1;
  let bridge = null;
  let waiting = [];
  const whenReady = (step) => { if (bridge) { step(); } else { waiting.push(step); } };
  new QWebChannel(qt.webChannelTransport, (channel) => {
    bridge = channel.objects.brimvaleBridge;
    bridge.replied.connect((id, ok, value) => {
      const entry = pending.get(id);
      if (!entry) { return; }
      pending.delete(id);
      if (ok) { entry.resolve(JSON.parse(value)); } else { entry.reject(new Error(value)); }
    });
    const steps = waiting; waiting = []; steps.forEach((step) => step());
    bridge.opened(documentId);
  });
  const handlers = {};
  [%2].forEach((name) => {
    handlers[name] = Object.freeze({ postMessage: (body) => new Promise((resolve, reject) => {
      const id = nextId++;
      pending.set(id, { resolve, reject });
      let text;
      try { text = JSON.stringify(body === undefined ? null : body); } catch (error) { pending.delete(id); reject(error); return; }
      whenReady(() => bridge.post(name, text, id));
    }) });
  });
  const settle = (id, ok, value) => whenReady(() => bridge.settle(id, ok, value));
  Object.defineProperty(window, "brimvale", { value: Object.freeze({
    messageHandlers: Object.freeze(handlers), settle: settle, document: documentId }) });
})();)JS")
        .arg(QString::fromUtf8(channelSource.readAll()), names.join(QLatin1Char(',')));
}

void WebMessageBridge::post(const QString& name, const QString& body, int id) {
    std::weak_ptr<bool> alive = alive_;
    Reply reply = [this, alive, id](bool ok, const QString& value) {
        if (!alive.expired() && *alive.lock()) {
            Q_EMIT replied(id, ok, value);
        }
    };
    if (!names_.contains(name) || !handler_) {
        reply(false, QStringLiteral("signin"));
        return;
    }
    handler_(name, body, std::move(reply));
}

void WebMessageBridge::settle(int id, bool ok, const QString& value) {
    const auto it = pending_.find(id);
    if (it == pending_.end()) {
        return;
    }
    const std::shared_ptr<Pending> pending = it->second;
    pending_.erase(it);
    pending->finish(ok, value);
}

void WebMessageBridge::opened(const QString& document) {
    processGone_ = false;
    if (document == document_) {
        return;
    }
    if (!document_.isEmpty()) {
        replaced_.insert(document_);
    }
    document_ = document;
    std::vector<std::shared_ptr<Pending>> left;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (!it->second->document.isEmpty() && it->second->document != document) {
            left.push_back(it->second);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& pending : left) {
        pending->finish(false, QStringLiteral("The page loaded again."));
    }
}

void WebMessageBridge::started(int id, const QString& document) {
    const auto it = pending_.find(id);
    if (it == pending_.end()) {
        return;
    }
    const std::shared_ptr<Pending> pending = it->second;
    // No document: the script found no channel there, or did not run at all.
    if (document.isEmpty() || replaced_.contains(document)) {
        pending_.erase(it);
        pending->finish(false, document.isEmpty() ? QStringLiteral("The page could not run the script.")
                                                  : QStringLiteral("The page loaded again."));
        return;
    }
    pending->document = document;
}

void WebMessageBridge::failAllPending(const QString& why) {
    auto all = std::move(pending_);
    pending_.clear();
    for (auto& [id, pending] : all) {
        pending->finish(false, why);
    }
}

QCoro::Task<QString> WebMessageBridge::evaluate(QString expression) {
    if (!page_) {
        throw WebScriptError(QStringLiteral("The page closed."));
    }
    if (processGone_) {
        throw WebScriptError(QStringLiteral("The page stopped working."));
    }
    const int id = nextEvaluation_++;
    auto pending = std::make_shared<Pending>();
    pending_[id] = pending;
    // The settling part runs on its own; the script's own value, which comes back at once, says
    // which document took it, or that none could.
    std::weak_ptr<bool> alive = alive_;
    page_->runJavaScript(
        QStringLiteral("(() => { const page = window.brimvale; if (!page || typeof page.settle !== 'function') "
                       "{ return ''; } (async () => { try { const value = await (%1); "
                       "page.settle(%2, true, JSON.stringify(value === undefined ? null : value)); } "
                       "catch (error) { page.settle(%2, false, String(error && error.message || error)); } })(); "
                       "return page.document; })()")
            .arg(expression)
            .arg(id),
        QWebEngineScript::MainWorld, [this, alive, id](const QVariant& document) {
            if (!alive.expired() && *alive.lock()) {
                started(id, document.toString());
            }
        });
    if (!pending->outcome) {
        co_await qCoro(pending.get(), &Pending::finished);
    }
    if (!pending->outcome->first) {
        throw WebScriptError(pending->outcome->second);
    }
    co_return pending->outcome->second;
}

void WebMessageBridge::run(const QString& script) {
    if (page_) {
        page_->runJavaScript(script);
    }
}

}  // namespace brimvale

#include "web_message_bridge.moc"
