#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <vector>

class QWidget;

namespace brimvale::testing {

// Where some controls were drawn in their window, from where they stand as this is made (a
// laid out, drawn window) on: read again each time a control is painted, so what counts is what the screen
// showed. A control drawn elsewhere for one frame and then put back is caught; a layout undone before
// anything was drawn is not.
class ControlPlaces : public QObject {
public:
    explicit ControlPlaces(const std::vector<QWidget*>& controls);

    // Each control that stood in more than one place, with its places in turn, as
    // "account-google: 28,300 380x52 → 28,264 380x52"; empty when none moved.
    QString moves() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void read();

    struct Watched {
        QPointer<QWidget> control;
        std::vector<QRect> places;
    };
    std::vector<Watched> watched_;
};

}  // namespace brimvale::testing
