#pragma once
// A stored sales document folded into the figures its CFE carries, so that
// no VAT report can disagree with the CFEs by a cent; and the period's
// documents read in one statement and folded one by one.

#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "data/database.h"
#include "sales/cfe.h"

namespace vuk::accounting {

struct Figures {
    Num exempt{Num::fromRaw(0, 2)};
    Num exports{Num::fromRaw(0, 2)};
    Num netMin{Num::fromRaw(0, 2)}, vatMin{Num::fromRaw(0, 2)};
    Num netBasic{Num::fromRaw(0, 2)}, vatBasic{Num::fromRaw(0, 2)};
    Num other{Num::fromRaw(0, 2)};     // other rates, perceived and suspended, VAT included
    Num vatOther{Num::fromRaw(0, 2)};  // the VAT part of `other`
    Num total{Num::fromRaw(0, 2)};

    Figures& operator+=(const Figures& o);
    // Each figure times `rate`, rounded to the cent (a document in pesos).
    Figures times(const Num& rate) const;
    Figures negated() const;
    friend bool operator==(const Figures&, const Figures&) = default;
};

// The lines as the CFE takes them (indicator 0: the line goes by its rate:
// 0 exempt, 10 minimum, 22 basic, any other rate "other"), with the
// document's two discounts, times `sign` (-1 a credit note).
Figures fold(int sign, std::vector<cfe::Line> lines, const Num& dto1, const Num& dto2);

// The documents of the VAT reports: confirmed sales documents that carry
// VAT (types beginning "FC", "NC" and "DC" and the electronic sales types,
// e-Tickets and their notes included: sales/figures.h) issued in the period
// (an empty date is no bound) by a branch of the range.
struct Selection {
    Date from, to;
    int firstBranch = 0, lastBranch = 999;
    QChar which = QLatin1Char('T');  // "T" all, "P" own, "D" on behalf of third parties
    bool byBranch = false;           // in branch order (else by issue date)
    bool byCurrency = false;         // in currency order, then by issue date
    bool invoicesOnly = false;       // only invoices: "FC..." and the e-Tickets and e-Facturas
    bool withFamilies = false;       // each line's product's family and sub-family
    int currency = 0;                // only this currency (0: every one)
};

struct Folded {
    QString tip;
    int nro = 0;
    Date emi;
    int deudor = 0;
    QString name;  // the customer's
    int moneda = 0;
    int sucu = 0;
    int sign = 1;                    // -1 a credit note
    Num stored{Num::fromRaw(0, 2)};  // DocuTotal
    Num dto1{Num::fromRaw(0, 2)}, dto2{Num::fromRaw(0, 2)};
    Figures figures;  // in the document's currency
    std::vector<cfe::Line> lines;
    std::vector<int> vatCodes;  // each line's product's list-1 tax code, -1 without one
    std::vector<std::pair<int, int>> families;  // with Selection::withFamilies
};

// The selection's lines read in one statement, in blocks, and handed back
// document by document, folded. The tax codes' indicators are read once.
class DocumentReader {
  public:
    // `statement` names the prepared statement (one per report).
    DocumentReader(data::Database& db, QString statement, Selection sel);
    void start();            // (again) from the first document
    bool next(Folded& doc);  // false at the end or when the statement failed
    void stop();             // leaves the rest unread
    bool failed() const { return !error_.isEmpty(); }
    const QString& error() const { return error_; }

  private:
    data::Database& db_;
    QString name_;
    Selection sel_;
    data::Statement* st_ = nullptr;
    std::map<int, int> indicators_;
    int status_ = 0;
    QString error_;
};

// The rates of every foreign currency on each issue day of the selection,
// read before any output; the refusal names the first currency and day
// without a rate.
class Rates {
  public:
    bool load(data::Database& db, const QString& statement, const Selection& sel, QString* error);
    Num of(int moneda, const Date& day) const;  // 1 for pesos
    // For a report that holds every figure before its output: the rate
    // looked up the first time a currency and day come, with no read of
    // the period before; 0 with the refusal in *error when there is none.
    Num on(data::Database& db, int moneda, const Date& day, QString* error);

  private:
    std::map<std::pair<int, Date>, Num> rates_;
};

// "01/02/2024 a 29/02/2024", with "el inicio" and "el final" for empty dates.
QString periodText(const Date& from, const Date& to);

}  // namespace vuk::accounting
