#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace brimvale {

class ClipboardSection;
class KeepAwakeService;
class RemoteHostController;
class TolmIcon;
class TolmSessionButton;

// The page where the user lets other devices control this computer: the remote-control switch
// with its status, the authorization code and LAN addresses, the connected controller's stop
// button, the privacy screen, keep-awake, Git from connected devices and what hosting needs of
// the desktop. It keeps no state: it shows the host controller's and calls its operations.
class HostPage : public QWidget {
    Q_OBJECT

public:
    HostPage(RemoteHostController& host, KeepAwakeService& keepAwake, QWidget* parent = nullptr);

    // The status line and the colour of its dot ("grey", "orange", "green").
    struct StatusLine {
        QString text;
        QString dot;
    };
    static StatusLine statusLine(const RemoteHostController& host);

    // Makes the file window of the host's transfers for the "Files" sheet (not embedded); its
    // `connect` action closes the sheet and then runs the page's `onConnect`, its `close` action
    // (the window's own close button) closes the sheet. The shell hands it in; without one the
    // button is not offered.
    using FilesSheetFactory =
        std::function<QWidget*(QWidget* parent, std::function<void()> connect, std::function<void()> close)>;
    void setFilesSheet(FilesSheetFactory factory, std::function<void()> onConnect = {});
    // The open "Files" sheet, if any.
    QDialog* filesSheet() const { return filesSheet_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void showFiles();

    QPointer<RemoteHostController> host_;
    QLabel* computerName_;
    QLabel* statusDot_;
    QLabel* status_;
    QCheckBox* enabled_;
    QLabel* addresses_;
    QLabel* codeTitle_;
    QLabel* code_;
    QPushButton* changeCode_;
    QLabel* codeHint_;
    QLabel* credentialError_;
    QPushButton* retryKeychain_;
    QWidget* connectedRow_;
    // The session's clipboard rows, while a controller is connected; none without clipboards.
    ClipboardSection* clipboard_ = nullptr;
    QPushButton* files_;
    QLabel* connectedName_;
    TolmSessionButton* endRemoteControl_;
    QCheckBox* privacy_;
    QPushButton* lockNow_;
    QLabel* privacyError_;
    QCheckBox* git_;
    QLabel* screenState_;
    QLabel* inputState_;
    TolmIcon* screenIcon_;
    TolmIcon* inputIcon_;
    QToolButton* audioToggle_;
    QWidget* audioGroup_;
    FilesSheetFactory filesFactory_;
    std::function<void()> onConnect_;
    QPointer<QDialog> filesSheet_;
};

}  // namespace brimvale
