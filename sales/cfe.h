#pragma once
// Electronic fiscal documents (CFE) for the tax authority: the document's
// data as the authority's format wants it, and its XML in the element order
// of the authority's schema (namespace http://cfe.dgi.gub.uy). The signature
// is added by cfe_sign.h as the last child of CFE.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "values/values.h"

namespace vuk::cfe {

inline constexpr const char* kNamespace = "http://cfe.dgi.gub.uy";

enum class Kind { Ticket, Invoice, ExportInvoice, Remittance, Withholding };

// The kind of a CFE type code (101 e-Ticket, 111 e-Factura, 121 export,
// 181 e-Remito, 182 e-Resguardo, their notes and contingency codes); none
// for a code this system does not issue.
std::optional<Kind> kindOf(int cfeType);
QString elementOf(Kind k);  // "eTck", "eFact", "eFact_Exp", "eRem", "eResg"

struct Issuer {
    QString ruc;         // 12 digits
    QString name;        // RznSoc
    int branchCode = 0;  // CdgDGISucur
    QString address, city, department;
    QString receiverRut = QStringLiteral("214844360018");  // the authority's RUT
};

struct Receiver {
    int docType = 0;  // 2 RUC, 3 CI, 4 other; 0: no receiver
    QString country = QStringLiteral("UY");
    QString doc;
    QString name, address, city, department;
    QString countryName = QStringLiteral("Uruguay");
};

struct Line {
    int number = 0;
    QString code;  // the product code
    QString name;
    Num quantity;
    Num price;                               // unit price without VAT
    Num discount;                            // percent of the line
    Num discountAmount{Num::fromRaw(0, 2)};  // an amount off the line, after the percent
    Num vatRate;                             // percent
    int indFact = 0;                         // invoicing indicator (IvaEqDGI)
};

struct Range {
    QString caeId;
    int from = 0, to = 0;
    Date expiry;
};

struct Document {
    int type = 0;  // CFE type code
    QString series;
    int number = 0;
    Date issued;
    int payment = 1;  // 1 cash, 2 credit
    QString currency = QStringLiteral("UYU");
    std::optional<Num> exchangeRate;  // TpoCambio, for a currency other than pesos
    Receiver receiver;
    std::vector<Line> lines;
    Range range;
    // The document's two discounts, in percent, one after the other on the
    // sum of each VAT rate's lines (as the stored document's totals take
    // them); carried as global discount lines, one per indicator.
    Num discount1{Num::fromRaw(0, 2)}, discount2{Num::fromRaw(0, 2)};
};

// Totals by VAT rate as the Totales element carries them.
struct Totals {
    Num exempt{Num::fromRaw(0, 2)};        // MntNoGrv (indicator 1)
    Num exports{Num::fromRaw(0, 2)};       // MntExpoyAsim (10)
    Num perceived{Num::fromRaw(0, 2)};     // MntImpuestoPerc (11)
    Num suspended{Num::fromRaw(0, 2)};     // MntIVaenSusp (12)
    Num netMin{Num::fromRaw(0, 2)};        // MntNetoIvaTasaMin (2)
    Num netBasic{Num::fromRaw(0, 2)};      // MntNetoIVATasaBasica (3)
    Num netOther{Num::fromRaw(0, 2)};      // MntNetoIVAOtra (4)
    Num rateMin{Num::fromRaw(1000, 2)};    // IVATasaMin
    Num rateBasic{Num::fromRaw(2200, 2)};  // IVATasaBasica
    Num vatMin{Num::fromRaw(0, 2)}, vatBasic{Num::fromRaw(0, 2)}, vatOther{Num::fromRaw(0, 2)};
    Num total{Num::fromRaw(0, 2)};        // MntTotal
    Num notInvoiced{Num::fromRaw(0, 2)};  // MontoNF (6, 7)
    Num toPay{Num::fromRaw(0, 2)};        // MntPagar
    int lines = 0;
    // The document's discounts by indicator (DscRcgGlobal), in indicator
    // order; a negative amount is a surcharge.
    std::vector<std::pair<int, Num>> globalDiscounts;
};

// MontoItem: quantity x price less the line's discounts, 2 decimals.
Num lineAmount(const Line& l);
// By indicator and VAT rate: the lines' amounts summed, the document's
// discounts applied to each sum and rounded once, the VAT on the result.
Totals totals(const Document& d);
// The kinds whose CFE carries global discount lines.
bool takesGlobalDiscounts(Kind k);

// The unsigned CFE: CFE version="1.0" with the kind's element, TmstFirma as
// given. Empty with *error when the document cannot be expressed (a kind
// this system does not issue, no lines, an indicator the kind refuses).
QByteArray build(const Document& d, const Issuer& issuer, const QDateTime& signedAt,
                 QString* error);

// The envelope EnvioCFE holding up to 250 signed CFEs, with its Caratula
// (receiver RUT, issuer RUC, envelope id, count, date, the certificate).
inline constexpr int kMaxPerEnvelope = 250;
QByteArray envelope(const Issuer& issuer, int id, const QDateTime& at,
                    const QByteArray& certificateDer, const std::vector<QByteArray>& signedCfes,
                    QString* error);

}  // namespace vuk::cfe
