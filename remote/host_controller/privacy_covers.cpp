#include "remote/host_controller/privacy_covers.h"

#include "platform/display/monitor_list.h"
#include "platform/input/input_shape.h"

#include <QPalette>
#include <QWidget>

namespace brimvale {

PrivacyCovers::PrivacyCovers(MonitorSource monitors, QObject* parent)
    : QObject(parent), monitors_(std::move(monitors)) {}

PrivacyCovers::~PrivacyCovers() = default;

PrivacyCovers::MonitorSource PrivacyCovers::standardMonitors() {
    return [] {
        std::vector<QRect> rects;
        for (const Monitor& monitor : readMonitors()) {
            rects.push_back(monitor.geometry);
        }
        return rects;
    };
}

bool PrivacyCovers::show() {
    hide();
    for (const QRect& rect : monitors_()) {
        auto cover = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint |
                                                            Qt::X11BypassWindowManagerHint |
                                                            Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
        cover->setObjectName(QStringLiteral("privacyCover"));
        cover->setAttribute(Qt::WA_ShowWithoutActivating);
        QPalette palette = cover->palette();
        palette.setColor(QPalette::Window, Qt::black);
        cover->setPalette(palette);
        cover->setAutoFillBackground(true);
        cover->setGeometry(rect);
        cover->show();
        if (!clearInputShape(static_cast<std::uint32_t>(cover->winId()))) {
            hide();
            return false;
        }
        covers_.push_back(std::move(cover));
    }
    return !covers_.empty();
}

void PrivacyCovers::hide() {
    covers_.clear();
}

std::vector<std::pair<const QWidget*, QRect>> PrivacyCovers::covers() const {
    std::vector<std::pair<const QWidget*, QRect>> result;
    for (const auto& cover : covers_) {
        result.emplace_back(cover.get(), cover->geometry());
    }
    return result;
}

}  // namespace brimvale
