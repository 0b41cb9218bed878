#pragma once
// The print rule: which program prints a sales document, chosen from the
// row's own values by ordered cases, the first that matches deciding:
//
//   1. pgete2 gives the type's DGI code (always asked, whatever decides)
//   2. a payment type
//   3. a paper document (fifth character of the type blank) or DGI code 0
//   4. made from a point-of-sale ticket (affected type "TICK...")
//   5. an export electronic document (DGI code 121-124, 221, 224): rimpcfe2
//   6. an electronic type with a format of its own: rimpcfe4
//   7. any other electronic document: rimpcfe
//
// The screens that print a document differ only in a few of the cases; each
// of them is one PrintVariant below. The rule reads the screen's row
// variables DocuTip, DocuNro, DocuStatus, DocuAfcTip and CarpTipo, and the
// console's EmprRe, CFile and PdfError where its variants use them.

#include <QStringList>
#include <cstdint>

namespace vuk::ui {
class ListScreen;
}

namespace vuk::sales {

// Case 2, a payment type.
enum class PaymentPrint {
    Preview,             // rimpvpa (t, n, "SCR")
    FormatUnlessProfile  // ppruvfmt (t, n, "") while EmprRe is blank, else as Preview
};

// Case 3, a paper document.
enum class PaperPrint {
    Printed,  // pvprint (t, n, 4 for an invoice of an export folder else 5, DocuStatus, "")
    Format    // ppruvfmt (t, n, "")
};

struct PrintVariant {
    QStringList paymentPrefixes;  // case 2's test
    PaymentPrint payment;
    PaperPrint paper;
    QString ownFormatPrefix;  // case 6's test
    bool previewTail;         // case 7 adds 1 and "SCR" to rimpcfe
    bool sendPdf;             // case 7 then mails the document as a PDF
};

// The viewer's option "5" and its 'COPIA'; the console's option "F" and its
// 'IMPRIMIR COPIA'.
extern const PrintVariant kViewerOption;
extern const PrintVariant kViewerCopy;
extern const PrintVariant kConsoleOption;
extern const PrintVariant kConsoleCopy;

// Prints the document of the screen's row variables by the rule; what the
// programs hand back goes into them.
void printDocument(ui::ListScreen& s, const PrintVariant& v);

// The rule's tests on a type as stored (seven characters with its blanks).
bool isElectronic(const QString& type);
bool isExportCode(int64_t dgiCode);

}  // namespace vuk::sales
