#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace brimvale {

// The page "Remote devices" shows while this computer controls another one: the connected
// computer's recent apps, each reopening with the settings it was last streamed with, a button
// to choose other content and one to disconnect, with progress while a stream is prepared and a
// notice or error. It holds no state: the owner passes new arguments whenever they change and
// reacts to the three signals; the page never acts on its own.
class RecentAppsView : public QWidget {
    Q_OBJECT

public:
    struct App {
        QString id;  // the saved task's identifier
        QString name;
        QString subtitle;
        QImage icon;  // null when the host sent none

        friend bool operator==(const App&, const App&) = default;
    };

    struct Arguments {
        QString computerName;
        std::vector<App> apps;
        std::optional<QString> openingID;
        bool isStarting = false;
        std::optional<QString> message;
        bool isError = false;

        bool busy() const { return isStarting || openingID.has_value(); }
        friend bool operator==(const Arguments&, const Arguments&) = default;
    };

    // Below this available height the page uses its compact sizes.
    static constexpr int kCompactHeight = 600;
    static constexpr int kMaxColumnWidth = 680;

    explicit RecentAppsView(QWidget* parent = nullptr);

    const Arguments& arguments() const { return arguments_; }
    void setArguments(Arguments arguments);
    bool isCompact() const { return compact_; }
    // The message as shown: looked up in the string tables, itself when it has no entry.
    static QString shownMessage(const QString& message);
    // The red of the Disconnect button.
    static QColor disconnectColor();

Q_SIGNALS:
    void openRequested(const QString& id);
    void chooseRequested();
    void disconnectRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    QWidget* makeColumn(QWidget* parent);
    QWidget* makeBottomBar(QWidget* parent);

    Arguments arguments_;
    bool compact_ = false;
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* bottom_ = nullptr;
};

}  // namespace brimvale
