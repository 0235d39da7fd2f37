#pragma once

#include "link/wire/capture_selection.h"

#include <QButtonGroup>
#include <QLocale>
#include <QWidget>

#include <optional>
#include <vector>

namespace brimvale {

// A segmented control over what a remote stream shows, for the remote content picker: one
// segment per offered mode, equal widths, one selected at most. Labels follow the locale given.
// A plain widget of the main thread.
class CaptureModePicker : public QWidget {
    Q_OBJECT

public:
    explicit CaptureModePicker(QWidget* parent = nullptr);

    // The modes to offer, in order; the selection stays when it is still offered.
    void setModes(std::vector<CaptureSelection> modes);
    const std::vector<CaptureSelection>& modes() const { return modes_; }
    // A mode that is not offered selects no segment.
    void setSelection(CaptureSelection selection);
    std::optional<CaptureSelection> selection() const;
    void setLabelLocale(const QLocale& locale);

    // The segment's title in `locale`.
    static QString title(CaptureSelection mode, const QLocale& locale);

Q_SIGNALS:
    // The user chose another segment.
    void selectionChanged(brimvale::CaptureSelection selection);

private:
    void rebuild();
    void changeMode(int index);

    std::vector<CaptureSelection> modes_;
    CaptureSelection selection_ = CaptureSelection::desktop;
    QLocale locale_;
    QButtonGroup segments_;
};

}  // namespace brimvale
