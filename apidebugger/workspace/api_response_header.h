#pragma once

#include <QWidget>

class QScrollArea;

namespace brimvale {

class ApiTabStrip;

// The top of the response view: the title while there is no response, otherwise the status items
// and the pane tabs, in the first arrangement that fits the width: one row; the tabs under the
// status; the tabs under the status in a sideways scroller.
class ApiResponseHeader : public QWidget {
    Q_OBJECT

public:
    enum class Arrangement { row, column, scrolling };

    ApiResponseHeader(QWidget* title, QWidget* status, ApiTabStrip* tabs, QWidget* parent = nullptr);

    void setShowsResponse(bool shows);
    Arrangement arrangement() const { return arrangement_; }
    // The arrangement a header of this width takes.
    Arrangement arrangementFor(int width) const;
    // Lays the parts out again after one of them changed its natural size.
    void refit();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QWidget* title_;
    QWidget* status_;
    ApiTabStrip* tabs_;
    QScrollArea* scroller_;
    bool showsResponse_ = false;
    Arrangement arrangement_ = Arrangement::row;
};

}  // namespace brimvale
