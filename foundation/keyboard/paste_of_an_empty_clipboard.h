#pragma once

#include <QObject>

namespace brimvale {

// Qt's text editors paste whatever the clipboard hands them; on X11 a clipboard nobody owns
// (nothing copied yet this session, or its owner gone) hands them data of no format, and pasting
// that ends the process in Qt itself. One of the window's keyboard rules, this lets a paste into a
// text editor (Ctrl+V, Shift+Insert, the middle button) through only when the clipboard holds
// something: a paste of nothing does nothing, as it does anywhere else. Keys given later by the
// keyboard's other rules pass through the application too, so they are held to the same check.
class PasteOfAnEmptyClipboard : public QObject {
    Q_OBJECT

public:
    explicit PasteOfAnEmptyClipboard(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace brimvale
