#pragma once
// Shared by the report tests: an offscreen application, scripted services,
// an export directory of its own per test, the grouped rows most tests
// render, and the outside readers (openpyxl, pdftotext) the checks use.

#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "framework/core/services.h"
#include "framework/output/output.h"
#include "framework/output/report.h"

namespace vuk::test {

QApplication& reportApp();

Num num(const char* s);

// Localities of three departments, grouped by department, with an amount
// summed per department and overall:
//   1 Montevideo   1234.50 + 10.25 - 3.10 = 1241.65
//   2 Canelones     100.00 + 0.05        =  100.05
//   3 Maldonado    5000.00 + 0.01        = 5000.01   grand total 6341.71
Report localities();

// Rows 1..n numbered, "Fila i" and amount i.00, in groups of `perGroup` rows.
Report numbered(int n, int perGroup);

class ReportTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    QString path(const QString& name) const { return dir.filePath(name); }
    // The files left in the export directory.
    QStringList files() const;
    // An older file of that name in the export directory ("old"), which a
    // failed or cancelled export must leave as it was.
    void keepOlder(const QString& name) const;

    ScriptedServices svc;
    QTemporaryDir dir;
};

QString readAll(const QString& path);
QByteArray readBytes(const QString& path);
// A CSV file's lines, without the byte-order mark and the CRLFs.
QStringList csvLines(const QString& path);

struct Run {
    int code = -1;
    QString out, err;
};
Run runProgram(const QString& program, const QStringList& args);

// A python3 on the PATH that imports openpyxl; empty when none does.
QString pythonWithOpenpyxl();
// The workbook's first sheet as JSON: {"sheet", "freeze", "rows": [[{"v","f","b"}]]}.
QJsonDocument readXlsx(const QString& path);
// Its rows as a clerk reads them, each row's cells joined by "|", a number
// as "#" and two decimals, a date as yyyy-mm-dd; trailing empty cells and
// empty rows left out.
QStringList xlsxRows(const QString& path);
// pdftotext -layout of the file, pages ending in form feeds; empty when missing.
bool havePdftotext();
// LibreOffice's program on the PATH; empty when it is not installed.
QString soffice();
// LibreOffice headless, with a profile of its own, on `args`.
Run libreOffice(const QStringList& args);
QString pdfText(const QString& path);

// What one action of a report's preview writes, read back as a reader reads
// it: the print (pdftotext), an XLSX (xlsxRows) or a CSV (its lines). `show`
// runs the report to the screen; the preview counts and paints its pages,
// does `before`, then the action.
enum class PreviewAction { Print, Xlsx, Csv };
QString previewAction(const std::function<void()>& show, PreviewAction action,
                      const std::vector<PreviewAction>& before = {});
// Each action after the others (and after itself: an export again) reads
// back as it does first in a fresh preview, and holds `shown` (a text the
// report lists). Printing goes to PDF files of its own meanwhile.
void expectTheSameFromEveryAction(const std::function<void()>& show, const QString& shown);

}  // namespace vuk::test
