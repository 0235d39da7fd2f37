#pragma once

#include <QColor>
#include <QPainter>
#include <QString>
#include <QStringView>

namespace brimvale {

// The Git workspace's symbols, drawn on the shared 24-point grid with the pen already set;
// false for a name that is not one of them.
bool paintGitSymbol(QPainter& painter, const QString& name, const QColor& color);
bool isGitSymbol(QStringView name);

}  // namespace brimvale
