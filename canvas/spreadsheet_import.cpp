/*
 * Makes workbook bytes from a spreadsheet file of another format. workbook() goes by the path's
 * extension: delimited text is read in this process, and everything else goes to converted(),
 * which has LibreOffice write an xlsx file in a temporary folder. The content comes from `bytes`
 * throughout; `path` gives only the name and the extension.
 */
#include "canvas/spreadsheet_import.h"

#include "canvas/delimited_text.h"
#include "canvas/workbook_from_rows.h"
#include "core/error.h"
#include "foundation/localization/localizer.h"
#include "platform/process/child_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <chrono>

namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(lcSpreadsheetImport, "brimvale.SpreadsheetImport")

// LibreOffice's first start makes its profile, which takes long on a loaded machine.
constexpr std::chrono::minutes kConversionLimit{3};

bool delimited(const QString& extension) {
    return extension == QLatin1String("csv") || extension == QLatin1String("tsv");
}

}  // namespace

QStringList SpreadsheetImport::extensions() {
    return {QStringLiteral("csv"), QStringLiteral("tsv"), QStringLiteral("ods"), QStringLiteral("xls")};
}

bool SpreadsheetImport::imports(const QString& extension) {
    // Compares as given, so "CSV" is not found: the caller passes the extension in lower case.
    return extensions().contains(extension);
}

QCoro::Task<QByteArray> SpreadsheetImport::workbook(QString path, QByteArray bytes) const {
    const QFileInfo file(path);
    const QString extension = file.suffix().toLower();
    if (delimited(extension)) {
        const DelimitedText text = readDelimitedText(bytes, extension == QLatin1String("tsv"));
        // Drops only the last extension: "sales.north.csv" gives "sales.north".
        co_return workbookFromRows(text.rows, file.completeBaseName());
    }
    QByteArray made = co_await converted(path, std::move(bytes));
    co_return made;
}

QCoro::Task<QByteArray> SpreadsheetImport::converted(QString path, QByteArray bytes) const {
    const QString name = QFileInfo(path).fileName();
    // An absolute path is taken as it is; a bare name is looked up in PATH and gives an empty
    // string when not found.
    const QString program =
        QFileInfo(converter_).isAbsolute() ? converter_ : QStandardPaths::findExecutable(converter_);
    if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
        throw Error(Localizer::tr(
            "“%@” was not opened: reading .ods and .xls files needs LibreOffice Calc, which is not "
            "installed. "
            "Install it (on Debian: sudo apt install libreoffice-calc-nogui) and open the file again.",
            name));
    }
    // The converter reads a copy in a folder of its own, with a profile of its own: it leaves
    // nothing beside the user's file (not even its lock file) and never meets a running LibreOffice.
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/brimvale-import-XXXXXX"));
    // The copy has a fixed name, so only the extension of the user's file name reaches the command
    // line and the result is known to be out/source.xlsx.
    const QString extension = QFileInfo(path).suffix().toLower();
    const QString source = work.filePath(QStringLiteral("source.") + extension);
    QFile copy(source);
    // The order matters: nothing is opened without a folder, a short write counts as a failure,
    // and flush() brings out an error such as a full disk that buffering could hide until close().
    if (!work.isValid() || !copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() ||
        !copy.flush()) {
        throw Error(Localizer::tr("“%@” was not opened: it could not be copied for LibreOffice (%@).", name,
                                  copy.errorString()));
    }
    copy.close();
    ChildProcess::Options options;
    options.program = program;
    options.arguments = {QStringLiteral("-env:UserInstallation=") +
                             QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(),
                         QStringLiteral("--headless"),
                         QStringLiteral("--norestore"),
                         QStringLiteral("--convert-to"),
                         QStringLiteral("xlsx"),
                         QStringLiteral("--outdir"),
                         work.filePath(QStringLiteral("out")),
                         source};
    options.environment = QProcessEnvironment::systemEnvironment();
    options.mergeOutput = true;
    options.outputLimit = 64 * 1024;
    ChildProcess converter(options);
    // Declared after `converter`, so it is destroyed first and cannot fire on a converter that is
    // gone. It fires while the coroutine is suspended in run(), which needs an event loop in this
    // thread.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &converter, &ChildProcess::kill);
    limit.start(kConversionLimit);
    const ChildProcess::Result result = co_await converter.run();
    QFile made(work.filePath(QStringLiteral("out/source.xlsx")));
    // An exit code of 0 is not enough: a conversion that left no file is a failure too.
    if (result.crashed || result.exitCode != 0 || !made.open(QIODevice::ReadOnly)) {
        qCWarning(lcSpreadsheetImport) << "LibreOffice did not convert a spreadsheet:" << result.exitCode
                                       << result.crashed << result.standardOutput;
        throw Error(
            Localizer::tr("“%@” was not opened: LibreOffice could not read it as a spreadsheet.", name));
    }
    // Read before `work` goes out of scope, which removes the folder and the file.
    co_return made.readAll();
}

}  // namespace brimvale
