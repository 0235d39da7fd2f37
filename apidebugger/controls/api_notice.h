#pragma once

#include <QFrame>
#include <QString>

class QLabel;

namespace brimvale {

// A one-message notice on a tinted rounded background: a warning (amber) or an error (red), with
// an optional detail line. Every text is shown as plain text, whoever wrote it.
class ApiNotice : public QFrame {
    Q_OBJECT

public:
    enum class Tone { warning, error, info };

    explicit ApiNotice(Tone tone, QWidget* parent = nullptr);

    // `message` may be a key of the "Localizable" tables: it is shown in the app's language.
    void setMessage(const QString& message, const QString& detail = {});
    void setTone(Tone tone);
    Tone tone() const { return tone_; }
    QString message() const;
    QString detail() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Tone tone_;
    QLabel* message_;
    QLabel* detail_;
};

// The debugger's panel: the surface colour in a rounded rectangle of radius 8 with a 1-point
// border inside it. Children are laid out by the caller.
class ApiPanel : public QFrame {
    Q_OBJECT

public:
    explicit ApiPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace brimvale
