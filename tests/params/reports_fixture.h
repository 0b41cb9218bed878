#pragma once
// The base of the report tests: the whole program over a fresh database, a
// company laid out row by row (customers, suppliers, products, sales and
// purchase documents with their lines and due dates, cash entries, exchange
// rates), and each report run to the preview, its pages kept as text.
//
// A maker writes the row's key columns; `more` names the rest a test needs,
// column by column, so each fixture says only its particulars.

#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "framework/output/report.h"
#include "tests/params/fixture.h"

namespace vuk::paramtest {

inline Value t(int width, const char* s) {
    return Value(Text(width, u(s)));
}

// Whether every text is in the report, and none of the absent ones.
inline void expectIn(const QString& text, const QStringList& present,
                     const QStringList& absent = {}) {
    for (const QString& p : present)
        EXPECT_TRUE(text.contains(p)) << p.toStdString() << "\n" << text.toStdString();
    for (const QString& a : absent)
        EXPECT_FALSE(text.contains(a)) << a.toStdString() << "\n" << text.toStdString();
}

// Columns of a row by name, in the order they are written.
using Columns = std::vector<std::pair<const char*, Value>>;

class ReportsTest : public ParamTest {
  protected:
    // The preview's characters a line; 0: no report is previewed unless a
    // test sets its own hook.
    explicit ReportsTest(int pageWidth) : pageWidth_(pageWidth) {}

    // Skips the test when its engine is not there; a fixture's own rows
    // follow only when `db` is open.
    void SetUp() override {
        VUK_SKIP_WITHOUT_ENGINE();
        ParamTest::SetUp();
        withDatabase();
        if (pageWidth_ > 0)
            setPreviewHook([this](Preview& p) {
                ++previews;
                pages = p.report().pageTexts(pageWidth_);
            });
    }
    void TearDown() override {
        setPreviewHook({});
        ParamTest::TearDown();
    }

    int exec(const QString& sql, const std::vector<Value>& params = {}) {
        return vuk::test::execSql(*db, sql, params);
    }
    void insert(const char* table, const Columns& columns) {
        QStringList names, marks;
        std::vector<Value> values;
        for (const auto& [name, value] : columns) {
            names << QString::fromLatin1(name);
            marks << QStringLiteral("?");
            values.push_back(value);
        }
        exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(QString::fromLatin1(table), names.join(", "), marks.join(", ")),
             values);
    }
    static Columns keyAnd(Columns key, const Columns& more) {
        key.insert(key.end(), more.begin(), more.end());
        return key;
    }

    void customer(int nro, const char* name, const Columns& more = {}) {
        insert("DEUDOR", keyAnd({{"Nro_deudor", nro}, {"Nom_deudor", t(30, name)}}, more));
    }
    void supplier(int nro, const char* name, const Columns& more = {}) {
        insert("ACREED", keyAnd({{"Nro_acreed", nro}, {"Nom_acreed", t(30, name)}}, more));
    }
    void product(int code, const QString& name, const Columns& more = {}) {
        insert("PRODUC",
               keyAnd({{"Cod_prod", Value(Num(code))}, {"Des_prod", Value(Text(40, name))}}, more));
    }
    // A sales document of a customer.
    void sale(const char* tip, int nro, const Date& day, int customer, const Columns& more = {}) {
        insert("DOCUME", keyAnd({{"DocuTip", t(7, tip)},
                                 {"DocuNro", nro},
                                 {"DocuFchEmi", Value(day)},
                                 {"Nro_deudor", customer}},
                                more));
    }
    void saleLine(const char* tip, int nro, int line, int prod, const Num& qty, const Num& price) {
        insert("DOCULI", {{"DocuTip", t(7, tip)},
                          {"DocuNro", nro},
                          {"DocuNroLin", line},
                          {"Cod_prod", Value(Num(prod))},
                          {"DocuCantid", Value(qty)},
                          {"Precio", Value(price)}});
    }
    // A due date of a sales document, or (`by`, `byNro`) what paid part of it.
    void due(const char* tip, int nro, const Date& day, const char* by, int byNro, const char* type,
             const Num& amount) {
        insert("VENCIM", {{"DocuTip", t(7, tip)},
                          {"DocuNro", nro},
                          {"DocuFchVto", Value(day)},
                          {"DocuAsoTip", t(7, by)},
                          {"DocuAsoNro", byNro},
                          {"VencTipo", t(3, type)},
                          {"DocuMonto", Value(amount)}});
    }
    // A purchase document of a supplier.
    void purchase(const char* tip, int nro, int supplier, const Date& day,
                  const Columns& more = {}) {
        insert("CDOCUM", keyAnd({{"CDocuTip", t(7, tip)},
                                 {"CDocuNro", nro},
                                 {"Nro_acreed", supplier},
                                 {"CDocuFchEm", Value(day)}},
                                more));
    }
    void purchaseLine(const char* tip, int nro, int supplier, int line, int prod, const Num& qty,
                      const Num& price) {
        insert("CDOCLI", {{"CDocuTip", t(7, tip)},
                          {"CDocuNro", nro},
                          {"Nro_acreed", supplier},
                          {"CLinNro", line},
                          {"Cod_prod", Value(Num(prod))},
                          {"CLinCant", Value(qty)},
                          {"CLinPrec", Value(price)}});
    }
    // A journal entry's head and its lines.
    void entry(int nro, int journal, const Date& day) {
        insert("CABAST",
               {{"Nro_asient", nro}, {"Tipo_diari", journal}, {"Fecha_asie", Value(day)}});
    }
    void entryLine(int nro, int line, const Num& debit, const Num& credit,
                   const Columns& more = {}) {
        insert("LINAST", keyAnd({{"Nro_asient", nro},
                                 {"LAsiLin", line},
                                 {"LAsiDebe", Value(debit)},
                                 {"LAsiHaber", Value(credit)}},
                                more));
    }
    void rate(int currency, const Date& day, const Num& value) {
        insert("COTIZA",
               {{"Cod_moneda", currency}, {"CotFecha", Value(day)}, {"CotValor", Value(value)}});
    }

    // Runs a report program to the screen and gives its pages' text.
    QString issue(const QString& program, const std::vector<Value>& args,
                  const QString& betweenPages = QStringLiteral("\n")) {
        pages.clear();
        previews = 0;
        std::vector<Arg> a(args.begin(), args.end());
        call(program, a);
        QStringList all;
        for (const QStringList& p : pages) all << p.join('\n');
        return all.join(betweenPages);
    }

    // A run of a dialog of one program on a day of its own.
    struct DatedRun {
        QDate today;
        std::function<void(ui::Driver&)> set;
        const char* how;  // a button, "AltC", "menu:...", or "tab" out of `lastField`
        const char* message;
        QStringList args;  // the program's; empty: it is not called
    };
    // A run that sets nothing.
    static void none(ui::Driver&) {}
    // Opens `dialog` afresh on the run's day (`opened` checks it then), fills
    // it and runs its event; checks the one message and the one call of
    // `program`, and hands the dialog back as the event left it.
    ui::Driver runDated(const char* dialog, const DatedRun& c, const char* program,
                        const char* lastField = "",
                        const std::function<void(ui::Driver&)>& opened = {}) {
        SCOPED_TRACE(std::string(dialog) + " " + c.how + " " + c.message);
        svc.fixedToday = c.today;
        svc.errors.clear();
        Registry::instance().clearLog();
        ui::Driver d = ui::Driver::launch(u(dialog));
        EXPECT_TRUE(d.open());
        if (opened) opened(d);
        c.set(d);
        if (QString(c.how) == "tab")
            d.focus(u(lastField)).tab();
        else
            d.act(u(c.how));
        EXPECT_EQ(svc.lastError(), u(c.message));
        expectCalledOnce(callsOf(u(program)), c.args);
        return d;
    }

    std::vector<QStringList> pages;
    int previews = 0;

  private:
    int pageWidth_;
};

}  // namespace vuk::paramtest
