#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace brimvale {

class TasksIconButton;

// The title row of a sheet: the title at 22 points bold, a flexible space and a close button
// ("xmark") whose accessible name is "Close %@" with the title; that button is the sheet's last
// stop, not its first. Texts are in the app language,
// whatever the desktop's is; the owner places and spaces the header.
class TasksSheetHeader : public QWidget {
    Q_OBJECT

public:
    TasksSheetHeader(const QString& title, std::function<void()> close, QWidget* parent = nullptr);

    QString titleText() const;
    TasksIconButton* closeButton() const { return closeButton_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* title_;
    TasksIconButton* closeButton_;
};

}  // namespace brimvale
