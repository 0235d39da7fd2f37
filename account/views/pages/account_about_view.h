#pragma once

#include <QScrollArea>
#include <QUrl>

#include <functional>

namespace brimvale {

// The About page: the product name, links to the maker's site and legal pages, and the version
// and build of this program.
class AccountAboutView : public QScrollArea {
    Q_OBJECT

public:
    using OpenURL = std::function<void(const QUrl&)>;

    explicit AccountAboutView(OpenURL openURL, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void build();

    OpenURL openURL_;
};

}  // namespace brimvale
