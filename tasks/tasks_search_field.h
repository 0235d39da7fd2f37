#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;

namespace brimvale {

class TasksIconButton;

// A search row: the search symbol, a borderless line edit showing `placeholder` while empty,
// and a clear button only while there is text. 38 high on a rounded field with an outline that
// is the accent while the line edit has focus.
class TasksSearchField : public QWidget {
    Q_OBJECT

public:
    TasksSearchField(const QString& placeholder, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return edit_; }
    TasksIconButton* clearButton() const { return clear_; }
    bool isFocused() const;
    // The width that shows the placeholder whole beside the symbol (the clear button shows only
    // over typed text, where the placeholder is gone).
    int placeholderWidth() const;

Q_SIGNALS:
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edit_;
    TasksIconButton* clear_;
};

}  // namespace brimvale
