#pragma once

#include <QSplitter>

namespace brimvale {

// The request editor and the response, beside each other when the user asks for it and both fit
// at their least widths, else one above the other. Its least width is the stacked one, so asking
// for them beside each other never makes the window wider than a window at its smallest.
class ApiPanesSplitter : public QSplitter {
    Q_OBJECT

public:
    explicit ApiPanesSplitter(QWidget* parent = nullptr);

    void setPrefersBeside(bool beside);
    bool prefersBeside() const { return prefersBeside_; }
    // Gives the halves their first shares for the arrangement they are in.
    void shareRoom();

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The arrangement the width allows; true when it changed.
    bool fit(int width);

    bool prefersBeside_ = false;
};

}  // namespace brimvale
