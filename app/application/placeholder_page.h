#pragma once

#include <QWidget>

namespace brimvale {

// A window's content whose part of the application is not built yet: says so plainly.
class PlaceholderPage : public QWidget {
    Q_OBJECT

public:
    explicit PlaceholderPage(QWidget* parent = nullptr);
};

}  // namespace brimvale
