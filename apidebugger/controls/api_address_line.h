#pragma once

#include <QPlainTextEdit>

namespace brimvale {

// An address shown in the code font, selectable, wrapping anywhere (addresses rarely have spaces)
// and at most three lines high; a longer one scrolls within those three lines.
class ApiAddressLine : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit ApiAddressLine(QWidget* parent = nullptr);

    void setAddress(const QString& address);
    // Lines the address takes at the current width.
    int lineCount() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();
};

}  // namespace brimvale
