#pragma once
// Printing in a test: every print job goes to a PDF file of a directory of
// the test's own (p1.pdf, p2.pdf, …), counted, while the object lives.

#include <QPrinter>
#include <QTemporaryDir>

#include "framework/output/report.h"

namespace vuk::test {

struct PdfPrinter {
    PdfPrinter() {
        setPrinterSetup([this](QPrinter& p, const QString&) {
            ++printed;
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(dir.filePath(QStringLiteral("p%1.pdf").arg(printed)));
        });
    }
    ~PdfPrinter() { setPrinterSetup({}); }
    PdfPrinter(const PdfPrinter&) = delete;
    PdfPrinter& operator=(const PdfPrinter&) = delete;

    QTemporaryDir dir;
    int printed = 0;
};

}  // namespace vuk::test
