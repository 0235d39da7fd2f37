#pragma once

#include "displays/monitor_input.h"

#include <QAbstractButton>
#include <QPainterPath>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QGridLayout;
class QLabel;

namespace brimvale {

// The outline of a connector drawn on an input key, in `frame` (38 × 23 points on the key).
QPainterPath portOutline(MonitorInput::Connector connector, const QRectF& frame);

// What a pad's status line says about a reading.
QString monitorInputStatus(const MonitorInputReading& reading, const std::vector<MonitorInput>& inputs);

// One key: an input with its connector outline, or the custom key. The current input's key is
// tinted, outlined in the accent and ticked.
class MonitorInputKey : public QAbstractButton {
    Q_OBJECT

public:
    MonitorInputKey(std::optional<MonitorInput> input, bool isCurrent, QWidget* parent = nullptr);

    const std::optional<MonitorInput>& input() const { return input_; }
    bool isCurrent() const { return isCurrent_; }
    static qreal opacity(bool enabled) { return enabled ? 1.0 : 0.55; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<MonitorInput> input_;
    bool isCurrent_;
};

// One monitor: its title, what it reports as its input, and a key per offered input plus the
// custom key, in as many columns (three, two, one) as fit.
class MonitorInputPad : public QWidget {
    Q_OBJECT

public:
    MonitorInputPad(const QString& name, const MonitorInputReading& reading, const std::vector<MonitorInput>& inputs,
                    std::function<void(std::uint16_t)> select, std::function<void()> enterCode,
                    QWidget* parent = nullptr);

    QLabel* status() const { return status_; }
    const std::vector<MonitorInputKey*>& keys() const { return keys_; }
    QWidget* keyArea() const { return keyArea_; }
    int keyColumns() const { return keyColumns_; }
    // The columns of keys an area of `width` points shows.
    static int keyColumnsFor(int width);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrangeKeys();

    QLabel* status_ = nullptr;
    QWidget* keyArea_ = nullptr;
    QGridLayout* keyGrid_ = nullptr;
    std::vector<MonitorInputKey*> keys_;
    int keyColumns_ = 0;
};

// The pads of every reachable monitor, two to a row where 744 points are available and there are
// two monitors or more, else one to a row.
class MonitorInputPads : public QWidget {
    Q_OBJECT

public:
    using Choices = std::function<std::vector<MonitorInput>(const InputMonitor&)>;
    using Select = std::function<void(const InputMonitor&, std::uint16_t)>;
    using EnterCode = std::function<void(const InputMonitor&)>;

    MonitorInputPads(Choices choices, Select select, EnterCode enterCode, QWidget* parent = nullptr);

    void setMonitors(const std::vector<InputMonitor>& monitors);
    const std::vector<MonitorInputPad*>& pads() const { return pads_; }
    int columns() const { return columns_; }
    static int columnsFor(int width, std::size_t monitors);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void arrange();

    Choices choices_;
    Select select_;
    EnterCode enterCode_;
    std::vector<InputMonitor> monitors_;
    std::vector<MonitorInputPad*> pads_;
    QGridLayout* grid_ = nullptr;
    int columns_ = 0;
};

}  // namespace brimvale
