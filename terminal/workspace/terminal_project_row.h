#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace brimvale {

// What one row of the projects sidebar shows.
struct TerminalProjectRowContent {
    QString title;
    // The folder's path with the home folder written as "~".
    QString shortPath;
    std::optional<QString> branch;
    bool unavailable = false;
    bool selected = false;
};

// The home folder at the start of `path` written as "~", as shells and file managers show it.
QString abbreviatedPath(const QString& path, const QString& homeFolder);

// One row of the projects sidebar: a folder icon (with a warning mark while the folder is
// missing), the title in semibold, the short path cut in the middle when too long and, when
// known, the Git branch; the selected row lies on a rounded highlight. Main thread.
class TerminalProjectRow : public QWidget {
    Q_OBJECT

public:
    explicit TerminalProjectRow(TerminalProjectRowContent content, QWidget* parent = nullptr);

    const TerminalProjectRowContent& content() const { return content_; }
    // The path as drawn in the row's current width.
    QString shownPath() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textArea() const;

    TerminalProjectRowContent content_;
};

}  // namespace brimvale
