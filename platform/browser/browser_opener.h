#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace brimvale {

// Opens web addresses in the user's browser. Main thread only.
class BrowserOpener {
public:
    // Runs on the main thread when the browser, started a moment ago, gave up with an error.
    using Failed = std::function<void()>;

    virtual ~BrowserOpener() = default;

    // False when nothing could be started at all. A browser that starts and then ends with an
    // error (one that refuses to run as root, a desktop with none set) calls `failed` later.
    virtual bool open(const QUrl& url, Failed failed) = 0;
};

// The desktop's opener (xdg-open): it tries the default browser and the desktop's others and
// ends with a failure status when none would take the address. Its status is read, which the
// platform's plain openUrl throws away, so a browser that cannot start is known at once.
class DesktopBrowserOpener final : public QObject, public BrowserOpener {
    Q_OBJECT

public:
    // `program` is run with the address after `arguments`; tests give a program of their own.
    explicit DesktopBrowserOpener(QString program = QStringLiteral("xdg-open"), QStringList arguments = {},
                                  QObject* parent = nullptr);
    bool open(const QUrl& url, Failed failed) override;

private:
    QString program_;
    QStringList arguments_;
};

}  // namespace brimvale
