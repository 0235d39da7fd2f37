#pragma once

#include "account/models/account_device.h"
#include "account/views/pages/account_feedback_view.h"
#include "account/views/pages/rename_account_device_sheet.h"
#include "foundation/keyboard/focus_hand_back.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace brimvale {

class AccountConfirmation;
class AccountSession;

// The account section of the main window: the overview (identity, service notice, setting rows,
// sign-out), and from it the signed-in devices, About and feedback pages. It keeps only what is
// on screen (the page, the open sheet or question); every change goes through the session, whose
// published state it shows. The whole section is disabled while the session is busy.
class AccountDevicesView : public QWidget {
    Q_OBJECT

public:
    enum class Page { overview, devices, about, feedback };

    struct Environment {
        std::shared_ptr<AccountConfirmation> confirmation;
        std::function<void(const QUrl&)> openURL;
        std::function<void()> openSettings;
        // Task changes not yet uploaded; the sign-out question warns about them.
        std::function<int()> pendingTaskChanges;
        // The process's arguments: "--connection-diagnostics" offers the diagnostics sheet.
        QStringList arguments;
        std::function<void(QWidget* parent)> showConnectionDiagnostics;

        // The message-box confirmation, the desktop's browser and the process's own arguments.
        static Environment standard();
    };

    static constexpr int kWideWidth = 700;

    explicit AccountDevicesView(AccountSession& account, QWidget* parent = nullptr);
    AccountDevicesView(AccountSession& account, Environment environment, QWidget* parent = nullptr);
    ~AccountDevicesView() override;

    Page page() const { return page_; }
    void setPage(Page page);
    bool isWide() const { return width() >= kWideWidth; }

    // The English page title, which is its localisation key.
    static QString titleKey(Page page);
    // Only the exact argument counts.
    static bool offersConnectionDiagnostics(const QStringList& arguments);
    // The question before this device signs out.
    static QString signOutMessage(int pendingTaskChanges);

    RenameAccountDeviceSheet* renameSheet() const { return renameSheet_; }
    AccountFeedbackView* feedbackView() const { return feedback_; }
    QString pageHeaderTitle() const;
    // The navigation title this section gives the window.
    QString navigationTitle() const;

    void confirmSignOut();
    void openRename(const AccountDevice& device);
    void confirmSignOutOf(const AccountDevice& device);

Q_SIGNALS:
    void navigationTitleChanged(const QString& title);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void render();
    QWidget* overviewContent();
    QWidget* devicesContent();
    QWidget* deviceRow(const AccountDevice& device, QWidget* parent);
    QWidget* scrolled(QWidget* stack);
    QPushButton* signOutButton(QWidget* parent);
    void reloadAccount();
    void updateEnabled();

    AccountSession& account_;
    Environment environment_;
    Page page_ = Page::overview;
    bool renderedWide_ = false;
    // What the shown content read as it was made (shownContent).
    QString renderedReading_;
    // The page current_ shows; none before the first.
    std::optional<Page> renderedPage_;
    QWidget* recovery_ = nullptr;
    QWidget* header_ = nullptr;
    QLabel* headerTitle_ = nullptr;
    QVBoxLayout* content_ = nullptr;
    QWidget* current_ = nullptr;
    QPointer<AccountFeedbackView> feedback_;
    QPointer<RenameAccountDeviceSheet> renameSheet_;
    // Where the keyboard was in the overview as one of its rows opened another page: back from
    // that page it goes to the same row of the overview made anew.
    std::optional<FocusHandBack> overviewPlace_;
};

}  // namespace brimvale
