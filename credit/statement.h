#pragma once
// The account statement: for each customer of a range, his documents of a
// period in one currency, read one customer at a time, in one of five
// formats, with the options the statement dialog offers.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "framework/output/report.h"
#include "values/values.h"

namespace vuk::credit {

struct StatementOptions {
    int format =
        1;  // 1 totals and pending, 2 debit and credit, 3 with balance, 4 members, 5 folders
    int currency = 1;
    Date from, to;  // empty: from the first document, to the last
    int firstCustomer = 1, lastCustomer = 999999;
    bool details = true;      // IDDocs
    bool comments = false;    // IComent
    bool history = false;     // IHAfct
    bool balances = true;     // IBSald
    bool openDues = false;    // ICtaD
    bool letterHead = false;  // ICCorr
    bool previous = false;    // ISaFaAn, format 3
    QString message;          // CMsg
    Num disregard = Num::fromRaw(0, 2);
};

// One line of a customer's statement.
struct StatementLine {
    enum Kind { Document, Note } kind = Document;
    Date date;
    QString tip;
    int nro = 0;
    QString folderType;
    int folderNro = 0;
    Num first = Num::fromRaw(0, 2);   // total or debit
    Num second = Num::fromRaw(0, 2);  // pending or credit
    bool hasSecond = true;
    Num balance = Num::fromRaw(0, 2);  // format 3
    bool hasBalance = false;
    QString detail;
};

// One customer as the statement shows him.
struct CustomerStatement {
    int number = 0;
    QString name, address, ruc, mail;
    Num previous = Num::fromRaw(0, 2);
    Num debits = Num::fromRaw(0, 2), credits = Num::fromRaw(0, 2);
    Num total = Num::fromRaw(0, 2), pending = Num::fromRaw(0, 2);
    std::vector<StatementLine> lines;    // documents and the notes under them
    std::vector<StatementLine> closing;  // balances, open due dates, message
};

// Reads the customers of the options one at a time: `next` answers false
// after the last one shown.
class StatementReader {
  public:
    explicit StatementReader(StatementOptions o);
    ~StatementReader();
    bool next(CustomerStatement& c);
    void restart();

  private:
    struct State;
    std::unique_ptr<State> s_;
};

// The statement as a report, every customer of the options.
Report statementReport(const StatementOptions& o);
// One customer's statement as a report (the mailed statement).
Report customerReport(const StatementOptions& o, const CustomerStatement& c);

}  // namespace vuk::credit
