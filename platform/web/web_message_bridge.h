#pragma once

#include "core/error.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWebChannel>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>

class QWebEnginePage;

namespace brimvale {

// A page script failed or could not be run; the message is the page's own error text.
class WebScriptError : public Error {
public:
    using Error::Error;
};

// Messages between one page and the program, over QWebChannel. Into the page's main frame (only)
// it injects `window.brimvale.messageHandlers.<name>.postMessage(body)`, which returns a promise
// the program settles with a reply or an error text. The other way, evaluate() runs an
// expression and awaits its value, promises included: the page posts the outcome back, since
// Qt's runJavaScript does not wait for a promise. Main thread; lives as long as its page.
class WebMessageBridge : public QObject {
    Q_OBJECT

public:
    // Receives one message: the handler name, its body as JSON text, and the reply to give once
    // (a JSON text on success, the error text otherwise).
    using Reply = std::function<void(bool ok, const QString& value)>;
    using Handler = std::function<void(const QString& name, const QString& body, Reply reply)>;

    WebMessageBridge(QWebEnginePage* page, QStringList handlerNames, QObject* parent = nullptr);
    ~WebMessageBridge() override;

    void setHandler(Handler handler) { handler_ = std::move(handler); }
    // The expression's value as JSON text; throws WebScriptError when it throws, or when the page
    // goes away, loads again, loses its process or cannot run the script before it settles.
    QCoro::Task<QString> evaluate(QString expression);
    // Runs a script and does not look at its outcome.
    void run(const QString& script);

    // Called by the page through the channel.
    Q_INVOKABLE void post(const QString& name, const QString& body, int id);
    Q_INVOKABLE void settle(int id, bool ok, const QString& value);
    // A document's channel is connected: evaluations left in the documents before it never settle.
    Q_INVOKABLE void opened(const QString& document);

Q_SIGNALS:
    void replied(int id, bool ok, const QString& value);

private:
    struct Pending;
    void failAllPending(const QString& why);
    void started(int id, const QString& document);
    QString injectedScript() const;

    QPointer<QWebEnginePage> page_;
    QStringList names_;
    QWebChannel channel_;
    Handler handler_;
    int nextEvaluation_ = 1;
    std::map<int, std::shared_ptr<Pending>> pending_;
    // The document whose channel connected last, and those it replaced.
    QString document_;
    QSet<QString> replaced_;
    // Between the page's process ending and a new document's channel, no script can run.
    bool processGone_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace brimvale
