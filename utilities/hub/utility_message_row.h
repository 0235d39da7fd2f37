#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace brimvale {

// The status message of a capture page: an info symbol, the message (looked up as a key, at most
// two lines, selectable, whole as its tooltip) and a button that dismisses it.
class UtilityMessageRow : public QWidget {
    Q_OBJECT

public:
    explicit UtilityMessageRow(QWidget* parent = nullptr);

    void setMessage(const QString& message);
    QString shownText() const;

Q_SIGNALS:
    void dismissed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* text_;
    QToolButton* dismiss_;
};

}  // namespace brimvale
