#pragma once

#include <QModelIndex>
#include <QObject>

#include <functional>

class QAbstractItemView;

namespace brimvale {

// Return, keypad Enter and Space open a list's or a tree's current item, as a click on it does:
// Qt's views only select with Space and report Return as an activation that a double click sends
// too, so a view whose click opens (Git's files) would open twice. Keys with Ctrl, Alt or Shift
// and every other key stay the view's (arrows, Right and Left on a folder). Lives as long as the
// view; main thread.
class ItemOpensByKeys : public QObject {
    Q_OBJECT

public:
    ItemOpensByKeys(QAbstractItemView* view, std::function<void(const QModelIndex&)> open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* view_;
    std::function<void(const QModelIndex&)> open_;
};

}  // namespace brimvale
