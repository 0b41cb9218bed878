// The account statement's six programs: five formats to the screen or the
// printer, and the first format to a text file or by mail.

#include "credit/parts.h"
#include "credit/statement.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/output/destination.h"
#include "framework/output/report.h"
#include "framework/output/safe_file.h"
#include "values/mask.h"

namespace vuk::credit {

namespace {

// The values every list starts with: currency, period, customers, then the
// detail, balance, history and letterhead options.
StatementOptions common(const Args& a, int format) {
    StatementOptions o;
    o.format = format;
    o.currency = int(arg(a, 0).toInt());
    o.from = arg(a, 1).date();
    o.to = arg(a, 2).date();
    o.firstCustomer = int(arg(a, 3).toInt());
    o.lastCustomer = int(arg(a, 4).toInt());
    o.details = yes(a, 5);
    o.balances = yes(a, 6);
    o.history = yes(a, 7);
    o.letterHead = yes(a, 8);
    return o;
}

// rctacte, rctact2, rctact6, rctacte5: the nine common values, destination,
// message, open due dates, comments, reply, threshold.
void statement(Args& a, int format) {
    if (!Context::instance().hasDb()) return;
    StatementOptions o = common(a, format);
    o.message = arg(a, 10).str();
    o.openDues = yes(a, 11);
    o.comments = yes(a, 12);
    o.disregard = arg(a, 14).num().rounded(2);
    statementReport(o).run(Output::fromCode(arg(a, 9).str()));
}

// rctact3: the nine, previous balance, destination, message, open due
// dates, comments, reply, threshold.
void statementWithBalance(Args& a) {
    if (!Context::instance().hasDb()) return;
    StatementOptions o = common(a, 3);
    o.previous = yes(a, 9);
    o.message = arg(a, 11).str();
    o.openDues = yes(a, 12);
    o.comments = yes(a, 13);
    o.disregard = arg(a, 15).num().rounded(2);
    statementReport(o).run(Output::fromCode(arg(a, 10).str()));
}

// A line of fixed columns, built in one buffer: each value cut to its
// column and padded with blanks, on the left when it is right-aligned.
class FixedLine {
  public:
    FixedLine& kind(char k) {
        s_.truncate(0);  // keeps the buffer for the next line
        s_ += QLatin1Char(k);
        return *this;
    }
    FixedLine& put(QStringView v, int width, bool right = false) {
        v = v.left(width);
        if (right) s_.resize(s_.size() + width - v.size(), QLatin1Char(' '));
        s_.append(v);
        if (!right) s_.resize(s_.size() + width - v.size(), QLatin1Char(' '));
        return *this;
    }
    FixedLine& blank(int width) { return put({}, width); }
    FixedLine& number(int64_t n, int width) { return put(QString::number(n), width, true); }
    FixedLine& amount(const Num& n, int width) { return put(n.rounded(2).toString(), width, true); }
    const QString& end() {
        s_ += QLatin1Char('\n');
        return s_;
    }

  private:
    QString s_;
};

// The text file: one fixed-column line per document and per customer total.
//   cols  1-1   "D" a document, "T" a customer's totals
//         2-7   customer number      8-37  name (documents: blanks)
//        38-47  date dd/mm/yyyy     48-54  type      55-61  number
//        62-75  total, signed       76-89  pending, signed
bool writeText(StatementReader& reader, const QString& name, QString* path) {
    QString error;
    *path = resolveExportPath(name.trimmed(), OutputFormat::Txt, &error);
    if (path->isEmpty()) {
        services().error(error);
        return false;
    }
    // Under a name of its own until every line is written: a full disk
    // leaves no half file and says so.
    SafeFile f(*path);
    if (!f.open(&error)) {
        services().error(error);
        return false;
    }
    const auto write = [&f](const QString& line) { f.writeText(line); };
    FixedLine out;
    CustomerStatement c;
    while (reader.next(c)) {
        for (const StatementLine& l : c.lines) {
            if (l.kind != StatementLine::Document) continue;
            write(out.kind('D')
                      .number(c.number, 6)
                      .blank(30)
                      .put(formatDate(l.date), 10)
                      .put(l.tip, 7)
                      .number(l.nro, 7)
                      .amount(l.first, 14)
                      .amount(l.second, 14)
                      .end());
        }
        write(out.kind('T')
                  .number(c.number, 6)
                  .put(c.name, 30)
                  .blank(10)
                  .blank(7)
                  .blank(7)
                  .amount(c.total, 14)
                  .amount(c.pending, 14)
                  .end());
    }
    if (!f.commit(&error)) {
        services().error(error);
        return false;
    }
    return true;
}

// pctactex: the nine, message, open due dates, comments, destination ("TXT"
// or "SND"), file name, reply, threshold.
void statementExport(Args& a) {
    if (!Context::instance().hasDb()) return;
    StatementOptions o = common(a, 1);
    o.message = arg(a, 9).str();
    o.openDues = yes(a, 10);
    o.comments = yes(a, 11);
    o.disregard = arg(a, 15).num().rounded(2);
    const QString dest = arg(a, 12).str().trimmed().toUpper();
    StatementReader reader(o);
    if (dest == QLatin1String("TXT")) {
        QString path;
        if (writeText(reader, arg(a, 13).str(), &path)) services().status(exportedLine(path));
        return;
    }
    if (dest != QLatin1String("SND")) {
        services().error(u(kNoDestination));
        return;
    }
    // One mail per customer shown; those without an address are named once
    // at the end.
    QStringList unsent;
    int sent = 0;
    CustomerStatement c;
    while (reader.next(c)) {
        if (c.mail.isEmpty()) {
            unsent << QStringLiteral("%1 %2").arg(c.number).arg(c.name);
            continue;
        }
        const report::Outcome done =
            customerReport(o, c).run(Output::mail(c.mail, u("Resumen de Cuenta")));
        // A failed send has said why in the error window.
        if (done.ok) ++sent;
    }
    QString line = QStringLiteral("Resúmenes enviados: %1").arg(sent);
    if (!unsent.isEmpty())
        line += QStringLiteral(". Sin enviar por no tener dirección de correo: %1")
                    .arg(unsent.join(QStringLiteral(", ")));
    services().messageBox(line, u("Resumen de Cuenta"), 64);
}

}  // namespace

void registerStatements() {
    Registry& r = Registry::instance();
    r.add(
        QStringLiteral("rctacte"), [](Args& a) { statement(a, 1); }, QStringLiteral("RCtaCte"));
    r.add(
        QStringLiteral("rctact2"), [](Args& a) { statement(a, 2); }, QStringLiteral("RCtaCt2"));
    r.add(QStringLiteral("rctact3"), statementWithBalance, QStringLiteral("RCtaCt3"));
    r.add(
        QStringLiteral("rctact6"), [](Args& a) { statement(a, 4); }, QStringLiteral("RCtaCt6"));
    r.add(
        QStringLiteral("rctacte5"), [](Args& a) { statement(a, 5); }, QStringLiteral("RCtaCte5"));
    r.add(QStringLiteral("pctactex"), statementExport, QStringLiteral("PCtaCtex"));
}

}  // namespace vuk::credit
