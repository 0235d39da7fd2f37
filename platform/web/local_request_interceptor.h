#pragma once

#include <QStringList>
#include <QWebEngineUrlRequestInterceptor>

namespace brimvale {

// Refuses every request of a profile whose scheme is not one of the allowed ones, so a page of
// ours never reaches the network, whatever its content asks for.
class LocalRequestInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT

public:
    LocalRequestInterceptor(QStringList allowedSchemes, QObject* parent = nullptr);
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
    bool allows(const QUrl& url) const;

private:
    QStringList allowed_;
};

}  // namespace brimvale
