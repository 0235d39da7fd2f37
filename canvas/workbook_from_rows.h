#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace brimvale {

// A workbook package (".xlsx") of one sheet named `sheetName` holding `rows` from its first cell:
// a field that reads as a plain decimal number is a number, every other one text, kept as it
// is (a formula's text too, which no cell works out). Characters XML cannot hold become U+FFFD.
// Pure; any thread. Throws Error when the package cannot be made.
QByteArray workbookFromRows(const std::vector<std::vector<QString>>& rows, const QString& sheetName);

// `name` as a sheet may be named: without the characters sheet names refuse, at most 31
// characters, and "Sheet1" when nothing is left.
QString sheetNameFor(const QString& name);

}  // namespace brimvale
