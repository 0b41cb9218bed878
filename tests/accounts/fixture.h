#pragma once
// A database with the whole schema, a session, scripted services and host,
// the programs the chart of accounts calls replaced by recorders where a
// test says so, and helpers that write groups, accounts, entries and tax
// codes.

#include "tests/support/apptest.h"

namespace vuk::acctest {

using namespace vuk::ui;

inline Value amount(const char* s) {
    return Value(*Num::parse(QString::fromUtf8(s), 2));
}

class AccountsTest : public vuk::test::AppTest {
  protected:
    Session seatedAt() const override { return supervisor(); }
    void SetUp() override {
        svc.fixedToday = QDate(2026, 3, 15);
        AppTest::SetUp();
        if (!db) return;
        // Starter charts a seed may have written are not this fixture's.
        exec("DELETE FROM IMPUTA");
        exec("DELETE FROM RUBROS");
        exec("DELETE FROM IVAS2");
        exec("DELETE FROM IVAS");
        exec("DELETE FROM IVAPOR");
        if (!HasFatalFailure()) fill();
    }
    // What a fixture adds to the emptied charts; nothing by default.
    virtual void fill() {}

    void group(int code, const QString& name, int currency = 1, const QString& folder = {},
               const QString& aux = {}, const QString& structural = {}) {
        exec(
            "INSERT INTO RUBROS (Cod_rubro, Nom_rubro, Cod_moneda, CarpTip, RubrCarpAb, "
            "RubCeCoEs) VALUES (?, ?, ?, ?, ?, ?)",
            {code, Text(30, name), currency, Text(4, folder), Text(1, aux), Text(1, structural)});
    }
    void account(const char* code, int group) {
        exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, ?)", {amount(code), group});
    }
    void entry(int number, const Date& day, int journal, int branch) {
        exec(
            "INSERT INTO CABAST (Nro_asient, Tipo_diari, Fecha_asie, CSucuCod, AsieConcep) VALUES "
            "(?, ?, ?, ?, ?)",
            {number, journal, Value(day), branch,
             Text(40, QStringLiteral("ASIENTO %1").arg(number))});
    }
    void line(int number, int at, const char* account, const char* debit, const char* credit,
              const QString& folderType = {}, int folder = 0) {
        exec(
            "INSERT INTO LINAST (Nro_asient, LAsiLin, Cod_imputa, LAsiDebe, LAsiHaber, CarpTipo, "
            "CarpNro) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {number, at, amount(account), amount(debit), amount(credit), Text(4, folderType),
             folder});
    }
    void taxCode(int code, const QString& desc) {
        exec("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (?, ?)", {code, Text(10, desc)});
    }
    void item(int code, const QString& item, const char* account, int indicator) {
        exec("INSERT INTO IVAS2 (Cod_iva, ItemIVA, Cod_imputa, IvaEqDGI) VALUES (?, ?, ?, ?)",
             {code, Text(2, item), amount(account), indicator});
    }
};

}  // namespace vuk::acctest
