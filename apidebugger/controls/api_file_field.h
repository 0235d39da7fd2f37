#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace brimvale {

// A file path with a button that opens a file dialog: "No file chosen" while empty, else the path
// with the home folder written "~", cut in the middle when long, the full path as its tooltip.
// The path is never checked; choosing a file reports pathChosen, cancelling changes nothing.
class ApiFileField : public QWidget {
    Q_OBJECT

public:
    explicit ApiFileField(bool compact, QWidget* parent = nullptr);

    void setPath(const QString& path);
    const QString& path() const { return path_; }
    // Opens the dialog window-modally without blocking; its result arrives later.
    void chooseFile();

Q_SIGNALS:
    void pathChosen(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPath();

    QString path_;
    QLabel* label_;
    QPushButton* choose_;
};

// The path as shown: the home folder abbreviated to "~".
QString abbreviatedApiPath(const QString& path);

}  // namespace brimvale
