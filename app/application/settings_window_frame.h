#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace brimvale {

// The settings window's content: the page in its middle, with even margins. The page reads its
// texts when it is made, so a change of language makes it again; its state lives in the settings
// it shows, and the tab that was open stays open. Main thread.
class SettingsWindowFrame : public QWidget {
    Q_OBJECT

public:
    // `makePage` returns the page, or null where the utilities give none (a placeholder shows).
    using PageFactory = std::function<QWidget*(QWidget* parent)>;
    explicit SettingsWindowFrame(PageFactory makePage, QWidget* parent = nullptr);

    QWidget* page() const { return page_; }

public Q_SLOTS:
    // Makes the page again in the language of the moment.
    void rebuild();

private:
    PageFactory makePage_;
    QPointer<QWidget> page_;
};

}  // namespace brimvale
