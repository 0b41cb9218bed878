#include "sales/printrule.h"

#include "framework/frames/list.h"
#include "sales/print.h"

namespace vuk::sales {

using ui::ListScreen;

// The four variants: case 2's test and call, case 3's call, case 6's test,
// case 7's tail and PDF send.
// clang-format off
const PrintVariant kViewerOption {{"PA"},       PaymentPrint::Preview,             PaperPrint::Printed, "ERESG", false, false};
const PrintVariant kViewerCopy   {{"PA"},       PaymentPrint::Preview,             PaperPrint::Printed, "ER",    false, false};
const PrintVariant kConsoleOption{{"PA", "CC"}, PaymentPrint::FormatUnlessProfile, PaperPrint::Format,  "ER",    true,  false};
const PrintVariant kConsoleCopy  {{"PA"},       PaymentPrint::Preview,             PaperPrint::Printed, "ER",    true,  true};
// clang-format on

namespace {

QString typeOf(ListScreen& s) {
    return s["DocuTip"].text().padded().leftJustified(7, QLatin1Char(' '));
}

void callTN(ListScreen& s, const char* program) {
    s.call(QString::fromLatin1(program), {s["DocuTip"], s["DocuNro"]});
}

void preview(ListScreen& s) {
    s.call(QStringLiteral("rimpvpa"), {s["DocuTip"], s["DocuNro"], "SCR"});
}

void format(ListScreen& s) {
    s.call(QStringLiteral("ppruvfmt"), {s["DocuTip"], s["DocuNro"], ""});
}

// The copy mailed as a PDF: the file name handed back stays in CFile for the
// next send; the error slot comes back in PdfError, and a failure is shown
// here, since pvsendpdf leaves it to the caller that takes the slot.
void sendPdf(ListScreen& s) {
    s.call(QStringLiteral("pvsendpdf"),
           {s["DocuTip"], s["DocuNro"], 1, "SND", s["CFile"], s["PdfError"]});
    const int64_t code = s["PdfError"].toInt();
    if (code == 0) return;
    const QString line = print::sendError();
    s.error(line.isEmpty()
                ? QStringLiteral("No se pudo enviar el comprobante por correo (error %1)").arg(code)
                : line);
}

bool beginsWithAny(const QString& type, const QStringList& prefixes) {
    for (const QString& p : prefixes)
        if (type.startsWith(p)) return true;
    return false;
}

}  // namespace

bool isElectronic(const QString& type) {
    return type.size() > 4 && type.at(4) != QLatin1Char(' ');
}

bool isExportCode(int64_t code) {
    return code == 121 || code == 122 || code == 123 || code == 124 || code == 221 || code == 224;
}

void printDocument(ListScreen& s, const PrintVariant& pv) {
    Value dgi = Value(0);
    s.call(QStringLiteral("pgete2"), {s["DocuTip"], dgi});
    const int64_t code = dgi.toInt();
    const QString t = typeOf(s);
    if (beginsWithAny(t, pv.paymentPrefixes)) {
        if (pv.payment == PaymentPrint::FormatUnlessProfile && s["EmprRe"].str().isEmpty())
            format(s);
        else
            preview(s);
    } else if (!isElectronic(t) || code == 0) {
        if (pv.paper == PaperPrint::Format) {
            format(s);
        } else {
            const bool exportInvoice = s["CarpTipo"].str().startsWith(QLatin1String("CE")) &&
                                       t.startsWith(QLatin1String("FC"));
            s.call(QStringLiteral("pvprint"),
                   {s["DocuTip"], s["DocuNro"], exportInvoice ? 4 : 5, s["DocuStatus"], ""});
        }
    } else if (s["DocuAfcTip"].str().startsWith(QLatin1String("TICK"))) {
        callTN(s, "pkimpr");
    } else if (isExportCode(code)) {
        callTN(s, "rimpcfe2");
    } else if (t.startsWith(pv.ownFormatPrefix)) {
        callTN(s, "rimpcfe4");
    } else {
        if (pv.previewTail)
            s.call(QStringLiteral("rimpcfe"), {s["DocuTip"], s["DocuNro"], 1, "SCR"});
        else
            callTN(s, "rimpcfe");
        if (pv.sendPdf) sendPdf(s);
    }
}

}  // namespace vuk::sales
