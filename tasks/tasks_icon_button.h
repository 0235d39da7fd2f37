#pragma once

#include <QAbstractButton>
#include <QString>

namespace brimvale {

// A borderless symbol button, 30 × 30, the symbol at 15 points in the secondary text colour.
// `title` is a localisation key: its text in the app language is the tooltip and the accessible
// name. A disabled button ignores clicks and is drawn dimmed.
class TasksIconButton : public QAbstractButton {
    Q_OBJECT

public:
    TasksIconButton(const QString& symbol, const QString& title, QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);
    const QString& title() const { return title_; }
    void setTitle(const QString& title);

    QSize sizeHint() const override { return {30, 30}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyTitle();

    QString symbol_;
    QString title_;
};

}  // namespace brimvale
