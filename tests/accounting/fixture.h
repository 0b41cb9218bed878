#pragma once
// Sales documents of two branches and two days (rates 0, 10 and 22, both
// document discounts, a line discount, a credit note, an export invoice and
// a dollar invoice) over the whole program's tables.

#include <QApplication>
#include <QDate>
#include <functional>

#include "framework/output/report.h"
#include "sales/cfe.h"
#include "tests/params/reports_fixture.h"
#include "tests/support/qtapp.h"
#include "values/mask.h"

namespace vuk::acctest {

inline QApplication& app() {
    return test::offscreenApp("accounting_tests");
}

inline Num n(const char* s) {
    return *Num::parse(QString::fromLatin1(s));
}

struct FixtureLine {
    int prod;
    const char* qty;
    const char* price;
    const char* rate;
    const char* bonus;
    int ind;  // the product's indicator, 0 when it has no tax code
};

struct FixtureDoc {
    const char* tip;
    int nro;
    Date emi;
    int sucu;
    int moneda;
    const char* dto1;
    const char* dto2;
    const char* carp;
    std::vector<FixtureLine> lines;
};

inline const std::vector<FixtureDoc>& fixtureDocs() {
    static const std::vector<FixtureDoc> docs = {
        {"FCCR",
         1,
         Date(2026, 11, 3),
         1,
         1,
         "5.00",
         "2.50",
         "",
         {{101, "3", "10.33333", "22", "0", 3},
          {102, "2", "7.5", "10", "1.25", 2},
          {103, "1", "5", "0", "0", 1}}},
        {"NCCR", 2, Date(2026, 11, 3), 1, 1, "0", "0", "", {{101, "1", "100", "22", "0", 3}}},
        {"FCEX", 3, Date(2026, 11, 4), 2, 1, "0", "0", "GEI", {{104, "10", "12.5", "0", "0", 10}}},
        {"FCCR",
         4,
         Date(2026, 11, 4),
         2,
         2,
         "3.33",
         "0",
         "",
         {{101, "1", "100", "22", "0", 3}, {105, "1", "10", "22", "0", 0}}},
    };
    return docs;
}

// The document as the CFE layer totals it.
inline cfe::Totals cfeTotalsOf(const FixtureDoc& f) {
    cfe::Document d;
    d.type = 111;
    d.discount1 = n(f.dto1);
    d.discount2 = n(f.dto2);
    for (const FixtureLine& l : f.lines) {
        cfe::Line c;
        c.quantity = n(l.qty);
        c.price = n(l.price);
        c.vatRate = n(l.rate);
        c.discountAmount = n(l.bonus);
        c.indFact = l.ind == 0 ? 3 : l.ind;  // 22%: the basic rate
        d.lines.push_back(c);
    }
    return cfe::totals(d);
}

// One case of a report dialog's table: the workstation's date (null: the
// test's), the values the case sets, the way out, what the export file
// dialog gives back (blank: cancelled), then the error shown and the one
// report program called with its arguments ("": none).
struct DialogCase {
    QDate today;
    std::function<void(ui::Driver&)> set;
    const char* how;  // a button, "menu:...", "AltC", "tab:FIELD", "shifttab:FIELD"; "": none
    const char* file;
    const char* message;
    const char* program;
    QStringList args;
};

// A case that sets nothing and asks no file: the dialog opened on `today`
// and `how` reaching `program` with `args`.
inline DialogCase openedOn(QDate today, const char* how, const char* program, QStringList args) {
    return {today, [](ui::Driver&) {}, how, "", "", program, std::move(args)};
}

// The same for a dialog with one report program, all cases on one date.
struct RouteCase {
    std::function<void(ui::Driver&)> set;
    const char* how;
    const char* file;
    const char* message;
    QStringList args;  // empty: nothing called
};

inline void none(ui::Driver&) {}

// A case's values, set in their order.
inline std::function<void(ui::Driver&)> setting(std::vector<std::pair<const char*, Value>> values) {
    return [values](ui::Driver& d) {
        for (const auto& [field, v] : values) d.value(field) = v;
    };
}

// The workstation's date of most dialog cases.
inline const QDate kToday{2027, 3, 10};

// A report program that changes every number it gets by reference, so the
// test sees what comes back into the dialog.
inline void scramble(Args& a) {
    for (Value& v : a)
        if (v.isNum()) v = Value(v.num() + Num(1));
}

class AccountingTest : public paramtest::ReportsTest {
  protected:
    AccountingTest() : ReportsTest(0) {}
    void SetUp() override {
        app();
        ReportsTest::SetUp();
    }
    void addDocs(bool withRate = true) {
        // The fixture's own tax codes and products, in place of any starter rows.
        for (const char* t : {"IVAS2", "PRODPR"}) exec(QString("DELETE FROM %1").arg(t));
        const std::pair<int, int> codes[] = {{1, 3}, {2, 2}, {3, 1}, {4, 10}};
        for (const auto& [code, ind] : codes)
            exec("INSERT INTO IVAS2 (Cod_iva, ItemIVA, Cod_imputa, IvaEqDGI) VALUES (?, ?, ?, ?)",
                 {code, Text(2, u"1"), Num(0), ind});
        for (const auto& [prod, code] : {std::pair{101, 1}, {102, 2}, {103, 3}, {104, 4}})
            exec("INSERT INTO PRODPR (Cod_lista, Cod_prod, Pcod_iva) VALUES (1, ?, ?)",
                 {Num(prod), code});
        exec("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor) VALUES (7, 'CLIENTE SIETE')");
        if (withRate)
            exec("INSERT INTO COTIZA (Cod_moneda, CotFecha, CotValor) VALUES (2, ?, ?)",
                 {Date(2026, 11, 1), n("40.123")});
        for (const FixtureDoc& f : fixtureDocs()) {
            exec(
                "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuMoneda, "
                "DocuTotal, DocuPend, DocuStatus, DocuDto1, DocuDto2, CarpTipo, SucuCod, "
                "DocuNAsie) VALUES (?, ?, ?, 7, ?, ?, 0, 0, ?, ?, ?, ?, 0)",
                {Text(7, QString::fromLatin1(f.tip)), f.nro, f.emi, f.moneda, cfeTotalsOf(f).total,
                 n(f.dto1), n(f.dto2), Text(4, QString::fromLatin1(f.carp)), f.sucu});
            int lin = 0;
            for (const FixtureLine& l : f.lines)
                exec(
                    "INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, DocuCantid, "
                    "Precio, Por_iva, DocuBoniLi, DocuORDEN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)",
                    {Text(7, QString::fromLatin1(f.tip)), f.nro, ++lin, Num(l.prod), n(l.qty),
                     n(l.price), n(l.rate), n(l.bonus)});
        }
    }
    // The fixture's grand total in pesos, each document converted and
    // rounded on its own.
    static Num pesosTotal(const std::function<bool(const FixtureDoc&)>& in) {
        Num sum = Num::fromRaw(0, 2);
        for (const FixtureDoc& f : fixtureDocs()) {
            if (!in(f)) continue;
            Num t = cfeTotalsOf(f).total;
            if (QString::fromLatin1(f.tip).startsWith("NC")) t = Num(0) - t;
            if (f.moneda == 2) t = (t * n("40.123")).rounded(2);
            sum += t;
        }
        return sum;
    }
    // As the report shows an amount: to the cent, its thousands grouped.
    static QString amount(const Num& v) {
        QString s = v.rounded(2).toString();
        const qsizetype first = s.startsWith('-') ? 1 : 0;
        for (qsizetype at = s.indexOf('.') - 3; at > first; at -= 3) s.insert(at, ',');
        return s;
    }
    // The preview's text of a report program's run.
    QStringList previewOf(const QString& program, std::vector<Arg> args) {
        QStringList lines;
        setPreviewHook([&](Preview& p) {
            for (const QStringList& page : p.report().pageTexts(200)) lines << page;
        });
        Registry::instance().call(program, std::move(args));
        setPreviewHook({});
        return lines;
    }
    static QString lineWith(const QStringList& lines, const QString& what) {
        for (const QString& l : lines)
            if (l.contains(what)) return l;
        return {};
    }
    // Each case on a fresh `dialog`, `programs` recorded; `after` checks
    // the dialog once more, still open.
    void runDialogCases(const char* dialog, const QStringList& programs,
                        const std::vector<DialogCase>& cases,
                        const std::function<void(ui::Driver&)>& after = {}) {
        for (const DialogCase& c : cases) {
            SCOPED_TRACE(std::string(dialog) + " " + c.how);
            if (c.today.isValid()) svc.fixedToday = c.today;
            svc.errors.clear();
            Registry::instance().clearLog();
            const QString file = QString::fromLatin1(c.file);
            Registry::instance().intercept("wexpxls", [file](Args& a) {
                a[0] = Value(Text(40, file));
                a[1] = Value(Text(3, file.isEmpty() ? QString() : QStringLiteral("CSV")));
            });
            for (const QString& p : programs) record(p);
            ui::Driver d = ui::Driver::launch(QString::fromLatin1(dialog));
            ASSERT_TRUE(d.open());
            c.set(d);
            const QString how = QString::fromLatin1(c.how);
            if (how.startsWith("tab:"))
                d.focus(how.mid(4)).tab();
            else if (how.startsWith("shifttab:"))
                d.focus(how.mid(9)).key(ui::Key::BackTab);
            else if (!how.isEmpty())
                d.act(how);
            EXPECT_EQ(svc.lastError(), QString::fromUtf8(c.message));
            for (const QString& p : programs) {
                const auto calls = callsOf(p);
                if (p == QLatin1String(c.program)) {
                    ASSERT_EQ(calls.size(), 1);
                    EXPECT_EQ(calls[0], c.args);
                } else {
                    EXPECT_TRUE(calls.isEmpty()) << p.toStdString();
                }
            }
            ASSERT_TRUE(d.open());
            if (after) after(d);
            d.close();
        }
    }
    void runDialogCases(const char* dialog, const char* program, QDate today,
                        const std::vector<RouteCase>& cases,
                        const std::function<void(ui::Driver&)>& after = {}) {
        std::vector<DialogCase> all;
        for (const RouteCase& c : cases)
            all.push_back(
                {today, c.set, c.how, c.file, c.message, c.args.isEmpty() ? "" : program, c.args});
        runDialogCases(dialog, {QString::fromLatin1(program)}, all, after);
    }
};

}  // namespace vuk::acctest
