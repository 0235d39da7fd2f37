#pragma once

#include <QDir>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class QLocalServer;
class QLocalSocket;

namespace brimvale {

// One running application per user and data folder. A later start hands its files and URLs to
// the running one over a local socket that only this user can reach, then leaves.
//
// The hand-over message: "BVH1", the body's length as a 32-bit big-endian number, then the body:
// each argument in UTF-8 followed by a zero byte. The running instance answers "BVOK" once it
// has the whole message, before it opens the files; a later start waits up to a minute for that
// answer, so a busy instance is not taken for a missing one. Anything else, or a body above
// kMaxMessageBytes, is dropped.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype kMaxMessageBytes = 4 * 1024 * 1024;

    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket's full path: in the user's private runtime folder ($XDG_RUNTIME_DIR, else
    // "/tmp/brimvale-<uid>", made 0700 and refused when another user owns it), named after a
    // digest of the data folder, so each BRIMVALE_HOME has its own instance.
    static QString socketName();

    // Called first in main, with main's arguments (argv[0] included, and skipped). Sends the
    // paths and URLs to a running instance, relative paths made absolute against the current
    // folder, and returns true once it acknowledged: the caller then exits 0. Returns false when
    // none answers, and at once when an argument is an option ("-…" before "--"), so --help,
    // --version and the like run in this process. Touches no keychain and no stored state, and
    // needs no QCoreApplication.
    static bool handOver(const QStringList& arguments);

    // Starts answering hand-overs. False when another instance already answers on the name, or
    // the runtime folder or socket cannot be made; a socket file nobody answers on is replaced.
    bool listen();
    bool isListening() const;

    // Paths (made absolute against `workingDirectory`) become file URLs; "brimvale:",
    // "com.brimvale.brimvale.auth:" and any other URL is kept as a URL; options and "--" are
    // skipped. `arguments` holds no program name. Used for the first start's own arguments and
    // for each hand-over.
    static QList<QUrl> urlsFromArguments(const QStringList& arguments,
                                         const QString& workingDirectory = QDir::currentPath());

Q_SIGNALS:
    // One hand-over: absolute paths and URLs in the order the later start was given them. The
    // receiver brings the main window forward.
    void argumentsReceived(const QStringList& arguments);

private:
    void accept();
    void readFrom(QLocalSocket* socket);

    QLocalServer* server_ = nullptr;
};

}  // namespace brimvale
