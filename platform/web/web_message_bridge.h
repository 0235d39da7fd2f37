#pragma once

#include "core/error.h"

#include <QObject>
#include <QPointer>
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
    // goes away or loads again before it settles.
    QCoro::Task<QString> evaluate(QString expression);
    // Runs a script and does not look at its outcome.
    void run(const QString& script);

    // Called by the page through the channel.
    Q_INVOKABLE void post(const QString& name, const QString& body, int id);
    Q_INVOKABLE void settle(int id, bool ok, const QString& value);

Q_SIGNALS:
    void replied(int id, bool ok, const QString& value);

private:
    struct Pending;
    void failAllPending(const QString& why);
    QString injectedScript() const;

    QPointer<QWebEnginePage> page_;
    QStringList names_;
    QWebChannel channel_;
    Handler handler_;
    int nextEvaluation_ = 1;
    std::map<int, std::shared_ptr<Pending>> pending_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace brimvale
