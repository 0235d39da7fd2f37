/*
 * Merges two one-page forms through PDFEditorModel::merged and lets qpdf, a separate reader,
 * describe the result. The snapshot is written to a file and checked for soundness, and qpdf's
 * JSON is then parsed once; the fields, outline, raw objects and page labels are read from that
 * one object in turn. In this JSON, field and outline positions count pages from 1, while the
 * label entries count from 0.
 */
#include "pdf/editor/pdf_editor_model.h"

#include "pdf/testsupport/pdf_fixtures.h"
#include "testing/support/test_files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Two reportlab forms with the same field names, each with an outline and a page label, merged
// by the editor as the workspace page merges them; the result as qpdf reads it.
TEST(PDFEditorMergeTest, TwoFormsWithOutlinesAndLabelsKeepEveryFieldItemAndLabel) {
    QTemporaryDir folder;
    const QString first = testing::makeFormPdf(folder.path(), QStringLiteral("a.pdf"),
                                               QStringLiteral("Form A"), QStringLiteral("A-"));
    const QString second = testing::makeFormPdf(folder.path(), QStringLiteral("b.pdf"),
                                                QStringLiteral("Form B"), QStringLiteral("B-"));
    const auto model = PDFEditorModel::merged({first, second});
    ASSERT_EQ(model->document().pageCount, 2);
    const QString path = folder.filePath(QStringLiteral("merged.pdf"));
    testing::writeFile(path, model->snapshot().data);
    ASSERT_TRUE(testing::qpdfCheckPasses(path));
    const QJsonObject json =
        QJsonDocument::fromJson(testing::runTool(QStringLiteral("qpdf"), {QStringLiteral("--json"), path}))
            .object();

    // Fields: the second form's take names of their own, and each keeps its page.
    QMap<QString, int> pageOf;
    // The map is keyed by full name, so two fields left with the same name would collapse into one
    // entry and show up in the size check below.
    for (const auto& field :
         json.value(QStringLiteral("acroform")).toObject().value(QStringLiteral("fields")).toArray()) {
        const QJsonObject object = field.toObject();
        pageOf.insert(object.value(QStringLiteral("fullname")).toString(),
                      object.value(QStringLiteral("pageposfrom1")).toInt());
    }
    const QStringList names{"name", "agree", "size", "colour", "fruits"};
    for (const QString& name : names) {
        // value() gives 0 for a missing name, and pages count from 1 here, so a lost field fails
        // as surely as one on the wrong page.
        EXPECT_EQ(pageOf.value(name), 1) << name.toStdString();
        EXPECT_EQ(pageOf.value(name + QStringLiteral(" (2)")), 2) << name.toStdString();
    }
    // Five names, each once plain and once with " (2)". A larger number would mean a field under
    // an unexpected name.
    EXPECT_EQ(pageOf.size(), 10);

    // The outline: both documents' items, each leading to its own page.
    const QJsonArray outlines = json.value(QStringLiteral("outlines")).toArray();
    // Stops the test here on a wrong size, as the loop below takes exactly two items by index.
    ASSERT_EQ(outlines.size(), 2);
    const char* titles[] = {"Form A", "Form B"};
    for (int index = 0; index < 2; ++index) {
        const QJsonObject item = outlines.at(index).toObject();
        EXPECT_EQ(item.value(QStringLiteral("title")).toString(), QLatin1String(titles[index]));
        // Each form has one page, so item 0 leads to page 1 and item 1 to page 2.
        EXPECT_EQ(item.value(QStringLiteral("destpageposfrom1")).toInt(), index + 1);
        EXPECT_TRUE(item.value(QStringLiteral("open")).toBool());
        const QJsonArray kids = item.value(QStringLiteral("kids")).toArray();
        ASSERT_EQ(kids.size(), 1);
        EXPECT_EQ(kids.at(0).toObject().value(QStringLiteral("title")).toString(), QStringLiteral("Fields"));
        EXPECT_EQ(kids.at(0).toObject().value(QStringLiteral("destpageposfrom1")).toInt(), index + 1);
    }
    // The counts: each open item shows its one child, the whole outline four items.
    const QJsonObject objects = json.value(QStringLiteral("qpdf")).toArray().at(1).toObject();
    // The second element of qpdf's "qpdf" array maps "obj:" plus a reference to the object, so "5
    // 0 R" is found under "obj:5 0 R". An unknown reference gives an empty object, whose numbers
    // read as 0 and fail the checks.
    const auto valueOf = [&](const QString& reference) {
        return objects.value(QStringLiteral("obj:") + reference)
            .toObject()
            .value(QStringLiteral("value"))
            .toObject();
    };
    // The trailer holds the catalog as a reference string, not as the object itself, so it still
    // has to go through valueOf.
    const QString root = json.value(QStringLiteral("qpdf"))
                             .toArray()
                             .at(1)
                             .toObject()
                             .value(QStringLiteral("trailer"))
                             .toObject()
                             .value(QStringLiteral("value"))
                             .toObject()
                             .value(QStringLiteral("/Root"))
                             .toString();
    // Two hops: from the catalog's reference to the catalog, then from its /Outlines reference to
    // the outline's root.
    const QJsonObject outlineRoot = valueOf(valueOf(root).value(QStringLiteral("/Outlines")).toString());
    EXPECT_EQ(outlineRoot.value(QStringLiteral("/Count")).toInt(), 4);
    for (const auto& item : outlines) {
        // In a PDF outline a closed item has a negative /Count, so 1 says both that there is one
        // child and that it is shown.
        EXPECT_EQ(valueOf(item.toObject().value(QStringLiteral("object")).toString())
                      .value(QStringLiteral("/Count"))
                      .toInt(),
                  1);
    }

    // Each page keeps the label it had.
    const QJsonArray labels = json.value(QStringLiteral("pagelabels")).toArray();
    // One entry for each page, because the prefix changes between them. If the second form's
    // labels were lost, its page would run on under the first entry.
    ASSERT_EQ(labels.size(), 2);
    const char* prefixes[] = {"u:A-", "u:B-"};
    for (int index = 0; index < 2; ++index) {
        const QJsonObject entry = labels.at(index).toObject();
        EXPECT_EQ(entry.value(QStringLiteral("index")).toInt(), index);
        const QJsonObject label = entry.value(QStringLiteral("label")).toObject();
        EXPECT_EQ(label.value(QStringLiteral("/S")).toString(), QStringLiteral("/D"));
        // qpdf writes "u:" in front of text strings in its JSON; the prefix in the PDF is just
        // "A-" or "B-".
        EXPECT_EQ(label.value(QStringLiteral("/P")).toString(), QLatin1String(prefixes[index]));
        // Decimal numbering from 1 on both pages: they read A-1 and B-1, and the second does not
        // carry on at 2.
        EXPECT_EQ(label.value(QStringLiteral("/St")).toInt(), 1);
    }
}

}  // namespace
}  // namespace brimvale
