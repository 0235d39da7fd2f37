#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace brimvale {

// The controls of a session's one-shot text clipboard: its status while available, "Send local
// text", "Get remote text" and the automatic switch. Made over the clipboard's operations, so
// this layer does not depend on the clipboard itself; without a clipboard it shows nothing.
// Whoever binds it calls `refresh` when the clipboard changes; a change of the app language says
// every text again, the status asked anew.
class ClipboardControls : public QWidget {
    Q_OBJECT

public:
    struct Clipboard {
        std::function<bool()> available;
        std::function<QString()> status;
        std::function<bool()> automatic;
        std::function<void(bool)> setAutomatic;
        std::function<void()> sendLocalText;
        std::function<void()> requestRemoteText;
    };

    explicit ClipboardControls(std::optional<Clipboard> clipboard, QWidget* parent = nullptr);

    void refresh();

    QPushButton* sendButton() const { return send_; }
    QPushButton* getButton() const { return get_; }
    QCheckBox* automaticSwitch() const { return automatic_; }
    QString statusShown() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    std::optional<Clipboard> clipboard_;
    QLabel* status_ = nullptr;
    QPushButton* send_ = nullptr;
    QPushButton* get_ = nullptr;
    QCheckBox* automatic_ = nullptr;
};

}  // namespace brimvale
