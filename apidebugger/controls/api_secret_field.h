#pragma once

#include <QFrame>

class QLineEdit;
class QToolButton;

namespace brimvale {

// A text field that masks its content until the eye is pressed; the flag lives only as long as
// the field, so a field shown anew starts masked.
class ApiSecretField : public QFrame {
    Q_OBJECT

public:
    ApiSecretField(const QString& placeholder, const QString& identifier, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    bool isRevealed() const { return revealed_; }
    void setRevealed(bool revealed);
    QLineEdit* field() const { return field_; }
    QToolButton* eye() const { return eye_; }

Q_SIGNALS:
    void textEdited(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* field_;
    QToolButton* eye_;
    bool revealed_ = false;
};

}  // namespace brimvale
