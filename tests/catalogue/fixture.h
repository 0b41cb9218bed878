#pragma once
// A database with the whole schema, a session, scripted services and host,
// and the programs the catalogue calls but does not build replaced by
// recorders; helpers that write the catalogue's rows.

#include "tests/support/apptest.h"
#include "tests/support/arranged.h"

namespace vuk::cattest {

using namespace vuk::ui;

class CatalogueTest : public vuk::test::AppTest {
  protected:
    Session seatedAt() const override { return supervisor(); }

    void family(int code, const QString& name) {
        exec("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (?, ?)", {code, Text(30, name)});
    }
    void subfamily(int family, int code, const QString& onSale, const QString& name = {},
                   const QString& type = {}) {
        exec(
            "INSERT INTO SUBFAM (Cod_famili, SFamCod, VenActua, SFamTipo, SFamDes) VALUES (?, ?, "
            "?, ?, ?)",
            {family, code, Text(1, onSale), Text(2, type), Text(30, name)});
    }
    void product(int64_t code, const QString& name, int family = 1, int sub = 1,
                 const QString& alt = {}, const Num& critical = Num::fromRaw(0, 2)) {
        exec(
            "INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, ProdStkMed, Cod_famili, "
            "SFamCod) VALUES (?, ?, ?, ?, ?, ?)",
            {Value(Num(code)), Text(40, name), Text(15, alt), Value(critical), family, sub});
    }
    void inList(int list, int64_t code, int vat) {
        exec("INSERT INTO PRODPR (Cod_lista, Cod_prod, Pcod_iva) VALUES (?, ?, ?)",
             {list, Value(Num(code)), vat});
    }
    void price(int list, int64_t code, const Date& from, const char* amount) {
        exec("INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis) VALUES (?, ?, ?, ?)",
             {list, Value(Num(code)), Value(from),
              Value(*Num::parse(QString::fromUtf8(amount), 4))});
    }
    void vat(int code, const Date& from, const char* pct) {
        exec("INSERT INTO IVAPOR (Cod_iva, IvaFchDes, IvaPorc) VALUES (?, ?, ?)",
             {code, Value(from), Value(*Num::parse(QString::fromUtf8(pct), 2))});
    }

    // An action on the current row of a list, as a table of cases names it
    // (Driver::act): the calls of `programs` it makes, the message it gives,
    // and its reload: 0 none, 1 from the first row, 2 keeping the row.
    struct RowEvent {
        const char* act;
        int row;
        QStringList calls;
        int reload;
        const char* error = nullptr;
    };
    // Each case on a screen `open` gives; a row that `addRow` writes before
    // the action shows whether the grid was read again.
    void checkRowEvents(const std::vector<RowEvent>& cases, const QStringList& programs,
                        const std::function<Driver()>& open,
                        const std::function<void(int)>& addRow) {
        int extra = 50;
        for (const RowEvent& c : cases) {
            SCOPED_TRACE(std::string(c.act) + " on " + std::to_string(c.row));
            Registry::instance().clearLog();
            svc.errors.clear();
            Driver d = open();
            const int before = d.rows();
            d.row(c.row);
            addRow(extra++);
            EXPECT_TRUE(d.act(QString::fromUtf8(c.act)));
            EXPECT_EQ(called(programs), c.calls);
            EXPECT_EQ(errors(), c.error ? QStringList{QString::fromUtf8(c.error)} : QStringList());
            EXPECT_EQ(d.rows(), c.reload ? before + 1 : before);
            EXPECT_EQ(d.cursor(), c.reload == 1 ? 0 : c.row);
            closeAllScreens();
        }
    }
};

}  // namespace vuk::cattest
