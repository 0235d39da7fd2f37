#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace brimvale {

// The spreadsheet files the spreadsheet page opens that are no workbook package: comma- and
// tab-separated text, read by us, and OpenDocument and old Excel workbooks, which LibreOffice
// converts. Each becomes a workbook package that the page shows as it shows any other; the file
// itself is only read. Main thread.
class SpreadsheetImport {
public:
    // The extensions (lower case) read this way.
    static bool imports(const QString& extension);
    static QStringList extensions();

    // `converter`: the LibreOffice program to run, looked up in PATH when bare.
    explicit SpreadsheetImport(QString converter) : converter_(std::move(converter)) {}

    // The workbook of the file at `path`, whose bytes are `bytes`. Throws Error with the user's
    // sentence: text that is not UTF-8, a converter that is not installed (saying what to
    // install), or one that could not read the file.
    QCoro::Task<QByteArray> workbook(QString path, QByteArray bytes) const;

private:
    QCoro::Task<QByteArray> converted(QString path, QByteArray bytes) const;

    QString converter_;
};

}  // namespace brimvale
