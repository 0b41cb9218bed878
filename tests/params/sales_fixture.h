#pragma once
// The sales reports' fixture: one period of documents of every kind, saved
// as the entry saves them, and the preview's text of a report; the report
// dialogs' table of runs and defaults, and every report to every
// destination.

#include <QApplication>
#include <QFile>
#include <QPrinter>

#include "framework/output/report.h"
#include "sales/entry.h"
#include "tests/params/reports_fixture.h"
#include "tests/support/qtapp.h"

namespace vuk::paramtest {

inline QApplication& app() {
    return test::offscreenApp("params_tests");
}

inline QString u8(const char* s) {
    return QString::fromUtf8(s);
}

using Set = std::vector<std::pair<const char*, Value>>;

class SalesReports : public ReportsTest {
  protected:
    SalesReports() : ReportsTest(0) {}
    void SetUp() override {
        app();
        ReportsTest::SetUp();
    }
    // A document saved and confirmed as the entry does, with its nets.
    void doc(const char* tip, int deudor, const Date& emi, int moneda, int status,
             std::vector<sales::docs::Line> lines, const char* dto1 = "0", const char* dto2 = "0",
             int sucu = 1) {
        sales::docs::Header h;
        h.tip = u8(tip);
        h.emi = emi;
        h.deudor = deudor;
        h.moneda = moneda;
        h.sucu = sucu;
        h.dto1 = *Num::parse(u8(dto1), 2);
        h.dto2 = *Num::parse(u8(dto2), 2);
        QString error;
        ASSERT_TRUE(sales::docs::saveNew(*db, h, lines, &error)) << error.toStdString();
        exec("UPDATE DOCUME SET DocuStatus = ? WHERE DocuTip = ? AND DocuNro = ?",
             {status, Text(7, h.tip), h.nro});
    }
    static sales::docs::Line line(const char* qty, const char* price, const char* rate) {
        return {Num(1),
                *Num::parse(u8(qty), 4),
                *Num::parse(u8(price), 5),
                *Num::parse(u8(rate), 2),
                Num::fromRaw(0, 2),
                0};
    }
    // One period: an invoice with two rates and both discounts, a credit
    // note, a "DEVO", an "NCRF", a "DCDOT", a payment, a delivery note, an
    // unconfirmed invoice and a dollar invoice.
    void fixture() {
        exec("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor) VALUES (10, 'DIEZ')");
        exec("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor) VALUES (20, 'VEINTE')");
        const Date d1(2026, 11, 3), d2(2026, 11, 4);
        doc("FCCR", 10, d1, 1, 0,
            {line("3", "3.33", "22"), line("1", "0.01", "22"), line("2", "7.77", "10"),
             line("1", "0.05", "10")},
            "7.5", "3.33");                                   // net 22.88
        doc("NCCR", 10, d2, 1, 0, {line("1", "5", "22")});    // -5.00
        doc("DEVO", 10, d2, 1, 0, {line("1", "7", "0")});     // no sale
        doc("NCRF", 20, d2, 1, 0, {line("1", "1.10", "0")});  // financial
        doc("DCDOT", 20, d2, 1, 0, {line("1", "2.20", "0")});
        doc("PAGO", 10, d2, 1, 0, {line("1", "100", "0")});
        doc("REMI", 10, d2, 1, 0, {line("1", "100", "0")});
        doc("FCCR", 10, d2, 1, -1, {line("1", "300", "22")});  // unconfirmed
        doc("FCCR", 20, d2, 2, 0, {line("1", "10", "22")});    // dollars
    }
    std::vector<QStringList> pages;
    QString previewed(const QString& program, std::vector<Arg> args) {
        pages.clear();
        setPreviewHook([this](Preview& p) { pages = p.report().pageTexts(200); });
        call(program, std::move(args));
        QStringList all;
        for (const auto& p : pages) all << p.join('\n');
        return all.join('\n');
    }
};

// The report dialogs: each run of a table opens the dialog afresh, sets its
// values and runs one event; out come the one message, and the one program
// of `programs` called with exactly `args` (none when empty), after the
// export file dialog was asked `asks` times (answered "ventas" in CSV, or
// blank when the run cancels it).
class SalesDialogs : public SalesReports {
  protected:
    struct Run {
        Set set;
        const char* how;
        QString message;
        const char* program;
        QStringList args;
        int asks = 0;
        bool cancel = false;
    };
    // The runs that reach `program` with `head`, then the file, its format
    // and the destination, one for each of `hows`: "Pantalla", "Impresora",
    // "Excel", or through the file dialog "Archivo" or "menu:Graphic"; a
    // leading '!' cancels that file dialog, and nothing is called.
    static std::vector<Run> outputs(const char* program, const QStringList& head,
                                    std::initializer_list<const char*> hows) {
        std::vector<Run> out;
        for (const char* h : hows) {
            const QString how = u8(h);
            if (how.startsWith('!')) {
                out.push_back({{}, h + 1, "", "", {}, 1, true});
            } else if (how == "Pantalla" || how == "Impresora") {
                out.push_back({{},
                               h,
                               "",
                               program,
                               head + QStringList{"", "", how == "Pantalla" ? "SCR" : "PRN"}});
            } else if (how == "Excel") {
                out.push_back({{}, h, "", program, head + QStringList{"", "MSE", "FIL"}});
            } else {
                out.push_back({{}, h, "", program, head + QStringList{"ventas", "CSV", "FIL"}, 1});
            }
        }
        return out;
    }
    // A run the dialog refuses with `message`, calling nothing.
    static Run refused(Set set, const char* how, const QString& message) {
        return {std::move(set), how, message, "", {}};
    }
    void SetUp() override {
        SalesReports::SetUp();
        if (IsSkipped()) return;
        Registry::instance().intercept("wexpxls", [this](Args& a) {
            ++asked_;
            a[0] = Value(Text(40, cancel_ ? QString() : u8("ventas")));
            a[1] = Value(Text(3, u8("CSV")));
        });
    }
    void runDialog(const char* dialog, const Run& c, const std::vector<const char*>& programs) {
        SCOPED_TRACE(std::string(dialog) + " " + c.how + " " + c.message.toStdString());
        svc.errors.clear();
        asked_ = 0;
        cancel_ = c.cancel;
        Registry::instance().clearLog();
        ui::Driver d = ui::Driver::launch(u8(dialog));
        ASSERT_TRUE(d.open());
        for (const auto& [k, v] : c.set) d.value(u8(k)) = v;
        d.act(u8(c.how));
        EXPECT_EQ(svc.lastError(), c.message);
        expectOnlyCalled(programs, c.program, c.args);
        EXPECT_EQ(asked_, c.asks);
        d.close();
    }

    // A dialog's values when it opens, its period by the workstation's date
    // (blank when `noPeriod`).
    struct Defaults {
        const char* program;
        const char* from;
        const char* to;
        std::vector<std::pair<const char*, const char*>> values;
        bool noPeriod = false;
    };
    struct Day {
        QDate today;
        const char* from;
        const char* to;
    };
    void expectDefaults(const std::vector<Defaults>& dialogs, const std::vector<Day>& days) {
        for (const Defaults& dl : dialogs) {
            for (const Day& day : days) {
                SCOPED_TRACE(std::string(dl.program) + " " + day.from);
                svc.fixedToday = day.today;
                ui::Driver d = ui::Driver::launch(u8(dl.program));
                ASSERT_TRUE(d.open());
                EXPECT_EQ(d.text(u8(dl.from)), dl.noPeriod ? QString() : u8(day.from));
                EXPECT_EQ(d.text(u8(dl.to)), dl.noPeriod ? QString() : u8(day.to));
                for (const auto& [var, value] : dl.values)
                    EXPECT_EQ(d.text(u8(var)).trimmed(), u8(value)) << var;
                d.close();
            }
        }
    }

  private:
    int asked_ = 0;
    bool cancel_ = false;
};

// The reports over the fixture's period: the preview's text of one, and
// one to every destination.
class SalesFigures : public SalesReports {
  protected:
    QString run(const char* program, std::vector<Value> args) {
        return previewed(u8(program), std::vector<Arg>(args.begin(), args.end()));
    }
    Value scr() const { return t(3, "SCR"); }
    const Value from{Date(2026, 11, 1)}, to{Date(2026, 11, 30)};

    // How a program's arguments end: the destination alone; the file, its
    // format and the destination; the file and its format.
    enum class Form { Dest, FileFormatDest, FileFormat };
    struct Program {
        const char* name;
        std::vector<Value> values;
        Form form;
        const char* shows;  // a text its preview shows
    };
    // The preview showing `shows`, the printer into a PDF, then unless
    // `files` is off a CSV and an XLSX ("XLS" asks the export file dialog
    // when the program takes no file), and Excel opening one workbook.
    void toEveryDestination(const Program& p, bool files = true) {
        SCOPED_TRACE(p.name);
        const auto go = [&](const char* dest, const char* file, const char* fmt) {
            std::vector<Value> a = p.values;
            switch (p.form) {
                case Form::Dest:
                    a.push_back(t(3, dest));
                    break;
                case Form::FileFormatDest:
                    a.insert(a.end(), {t(40, file), t(3, fmt), t(3, dest)});
                    break;
                case Form::FileFormat:
                    a.insert(a.end(), {t(40, file), t(3, fmt)});
                    break;
            }
            return run(p.name, a);
        };
        expectIn(go("SCR", "", p.form == Form::FileFormat ? "SCR" : ""), {u8(p.shows)});
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(p.name));
        setPrinterSetup([&](QPrinter& pr, const QString&) {
            pr.setOutputFormat(QPrinter::PdfFormat);
            pr.setOutputFileName(pdf);
        });
        go("PRN", "", p.form == Form::FileFormat ? "PRN" : "");
        setPrinterSetup({});
        EXPECT_TRUE(QFile::exists(pdf));
        if (!files) return;
        for (const char* fmt : {"CSV", "XLS"}) {
            const QString name = QStringLiteral("%1_%2").arg(p.name, fmt);
            const QString path = dir.filePath(name + (QString(fmt) == "CSV" ? ".csv" : ".xlsx"));
            Registry::instance().intercept("wexpxls", [name, fmt](Args& a) {
                a[0] = Value(Text(40, name));
                a[1] = Value(Text(3, u8(fmt)));
            });
            if (p.form == Form::Dest)
                go("XLS", "", "");
            else
                go("FIL", name.toUtf8().constData(), fmt);
            EXPECT_TRUE(QFile::exists(path))
                << path.toStdString() << " " << svc.lastError().toStdString();
        }
        svc.opened.clear();
        if (p.form == Form::Dest)
            go("MSE", "", "");
        else
            go("FIL", "", "MSE");
        EXPECT_EQ(svc.opened.size(), 1);
    }
};

}  // namespace vuk::paramtest
