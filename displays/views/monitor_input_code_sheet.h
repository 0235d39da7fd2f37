#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>

class QLineEdit;
class QPushButton;

namespace brimvale {

// Asks for a monitor's raw input code, decimal or "0x" hexadecimal, and switches to it. "Switch
// input" is enabled only while the monitor can be switched and the text reads as a code.
class MonitorInputCodeSheet : public QDialog {
    Q_OBJECT

public:
    MonitorInputCodeSheet(const QString& name, const QString& text, std::function<void(std::uint16_t)> apply,
                          QWidget* parent = nullptr);

    // Follows the presenter: the monitor busy, gone or unsupported makes it false.
    void setAvailable(bool available);
    QLineEdit* field() const { return field_; }
    QPushButton* switchButton() const { return switch_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void refreshEnabled();
    void submit();

    std::function<void(std::uint16_t)> apply_;
    bool available_ = true;
    QLineEdit* field_ = nullptr;
    QPushButton* switch_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace brimvale
