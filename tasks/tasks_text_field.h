#pragma once

#include "foundation/theme/adaptive_color.h"

#include <QString>
#include <QWidget>

#include <optional>

class QPlainTextEdit;

namespace brimvale {

// The title field of the task sheets: a field that grows from 1 to 4 lines (longer text
// scrolls inside), 21-point semibold when `large`, 14-point otherwise, on a rounded field whose
// outline shows invalid, focused or resting. A completed field without focus shows its text
// struck through in the secondary colour.
class TasksTextField : public QWidget {
    Q_OBJECT

public:
    TasksTextField(const QString& placeholder, bool large = false, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setInvalid(bool invalid);
    void setAutofocus(bool autofocus) { autofocus_ = autofocus; }
    // Turning completed on while the field has focus takes the focus away.
    void setCompleted(bool completed);
    bool isFocused() const;
    QPlainTextEdit* editor() const { return editor_; }

    // The outline: danger when invalid (focused or not), accent while focused, else border.
    static AdaptiveColor outlineColor(bool invalid, bool focused);
    // The text colour; none means transparent (the struck-through layer shows the text).
    static std::optional<AdaptiveColor> textColor(bool completed, bool focused);
    // Whether the struck-through layer shows.
    static bool showsStruckThrough(bool completed, bool focused) { return completed && !focused; }

Q_SIGNALS:
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitHeight();
    void refreshColors();

    QPlainTextEdit* editor_;
    bool large_;
    bool invalid_ = false;
    bool autofocus_ = false;
    bool completed_ = false;
};

// A multi-line notes editor on a rounded field, at least `height` high, with the placeholder
// "Add notes…" while empty.
class TasksNotesField : public QWidget {
    Q_OBJECT

public:
    explicit TasksNotesField(int height, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QPlainTextEdit* editor() const { return editor_; }
    bool placeholderShown() const;

Q_SIGNALS:
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPlainTextEdit* editor_;
};

}  // namespace brimvale
