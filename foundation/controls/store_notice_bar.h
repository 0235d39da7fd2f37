#pragma once

#include "foundation/localization/localized_text.h"

#include <QFrame>
#include <QString>

#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace brimvale {

class ItemRevealer;
class WrappedSentence;

// What a page says when one of its stored files could not be read or saved: the sentence (which
// names the damaged copy), a dismiss button, and "Show in Files" when the copy holds the user's own
// work. Hidden while there is nothing to say; a page says each event once, so a dismissed bar
// stays hidden until the page says something new. Main thread.
class StoreNoticeBar : public QFrame {
    Q_OBJECT

public:
    // `revealer`: how the copy is shown; the desktop's file manager when null.
    explicit StoreNoticeBar(QWidget* parent = nullptr, std::shared_ptr<ItemRevealer> revealer = nullptr);
    ~StoreNoticeBar() override;

    // Shows the sentence; with `copy`, also a button that shows the copy in the file manager.
    void say(const QString& sentence, const std::optional<QString>& copy = std::nullopt);
    // The same for a kept sentence, said again in the new language at a change of language.
    void say(const LocalizedText& sentence, const std::optional<QString>& copy = std::nullopt);
    // A heading above the sentence that says what failed (an empty title removes it).
    void setTitle(const QString& title);
    QString title() const;
    // A button of the page's own beside the sentence (an empty title removes it); `triggered` is
    // emitted when it is pressed.
    void setAction(const QString& title);
    void dismiss();
    QString sentence() const;
    const std::optional<QString>& copy() const { return copy_; }

Q_SIGNALS:
    void dismissed();
    void triggered();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Below this width the buttons stand under the sentence.
    static constexpr int kNarrowWidth = 560;

    void retranslate();
    void showSentence();

    QLabel* title_;
    // A path in the sentence wraps where it must rather than run past the bar's edge.
    WrappedSentence* text_;
    QPushButton* reveal_;
    QPushButton* action_;
    QToolButton* close_;
    QHBoxLayout* side_ = nullptr;
    QHBoxLayout* below_ = nullptr;
    bool buttonsBelow_ = false;
    QString sentence_;
    // What to say again at a change of language, when the sentence was given kept.
    std::optional<LocalizedText> kept_;
    std::optional<QString> copy_;
    std::shared_ptr<ItemRevealer> revealer_;
};

}  // namespace brimvale
