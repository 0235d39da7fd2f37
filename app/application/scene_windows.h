#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace brimvale {

// The application's windows, opened by identifier: "main", "settings" and "remote-desktop" are
// single windows; "remote-app" holds one window per value. Opening a window that exists brings
// it forward instead of making another. Main thread only.
class SceneWindows : public QObject {
    Q_OBJECT

public:
    static inline const QString kMain = QStringLiteral("main");
    static inline const QString kSettings = QStringLiteral("settings");
    static inline const QString kRemoteDesktop = QStringLiteral("remote-desktop");
    static inline const QString kRemoteApp = QStringLiteral("remote-app");

    // Makes the window of a scene; `value` is the remote-app stream identifier, empty otherwise.
    // The window is owned by SceneWindows.
    using Factory = std::function<QWidget*(const QString& value)>;

    explicit SceneWindows(QObject* parent = nullptr);
    ~SceneWindows() override;

    void setFactory(const QString& identifier, Factory factory);

    // The open-window action. A remote-app window without a value shows nothing, so none is
    // made; an unknown identifier opens nothing. Returns the window shown.
    QWidget* open(const QString& identifier, const std::optional<QString>& value = std::nullopt);
    // The window of the scene if it is made (it may be hidden after the user closed it).
    QWidget* window(const QString& identifier, const std::optional<QString>& value = std::nullopt) const;
    // Windows of the scene that are on screen.
    bool isOpen(const QString& identifier, const std::optional<QString>& value = std::nullopt) const;

    // Brings the most recently used visible window to the front, as the application's own
    // windows come forward when it is activated.
    void activate();

Q_SIGNALS:
    void windowOpened(const QString& identifier, const QString& value);

private:
    static QString keyOf(const QString& identifier, const std::optional<QString>& value);

    QHash<QString, Factory> factories_;
    QHash<QString, QPointer<QWidget>> windows_;
    QPointer<QWidget> lastActive_;
};

}  // namespace brimvale
