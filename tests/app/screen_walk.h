#pragma once
// What the walks over every registered screen share: the rows a screen
// needs to open on something, the session they open in, and how each is
// opened, as its caller opens it.

#include <QString>
#include <map>
#include <vector>

#include "framework/core/context.h"
#include "framework/frames/driver.h"
#include "tests/app/app_fixture.h"

namespace vuk::apptest {

// Screens that open on a document, as their callers open them, rather than
// blank as from the menu.
inline const std::map<QString, std::vector<Value>>& openedWith() {
    static const std::map<QString, std::vector<Value>> m{
        {QStringLiteral("tvlines"), {Value(Text(7, u"PEDIDO")), Value(1)}},
        {QStringLiteral("tgesmodcg"), {Value(Text(7, u"PEDIDO")), Value(1)}},
        // A new import folder, as the import console opens one.
        {QStringLiteral("tcimp"), {Value(Text(4)), Value(0)}},
        {QStringLiteral("tcexp"), {Value(Text(1)), Value(0)}},
        {QStringLiteral("tcarprub"), {Value(Text(4, u"CI01")), Value(1), Value(Text(3, u"CEX"))}},
        // A collector's accounts, opened on a stored collector.
        {QStringLiteral("tauxruco"), {Value(1)}},
        // A new folder with its type still to ask, as the cost-centre list
        // adds one.
        {QStringLiteral("pnuevacarpeta"), {Value(Text(4))}},
        // A new purchase document, as pcafecta opens one.
        {QStringLiteral("tcfactu"),
         {Value(Text(7)), Value(0), Value(0), Value(Text(7)), Value(0), Value(Text(4)), Value(0)}},
        // Transfers waiting for their lines.
        {QStringLiteral("trasieg"),
         {Value(Text(7, u"TING")), Value(1), Value(1), Value(Text(7)), Value(0)}},
        {QStringLiteral("tasigna"), {Value(Text(7, u"TMOV")), Value(1)}},
        // An employee's withholdings, opened on a stored employee.
        {QStringLiteral("tliqret"), {Value(1), Value(0)}},
        // A new order, as the order book opens one on the number it drew.
        {QStringLiteral("tfrontp"),
         {Value(1), Value(Date(2026, 12, 28)), Value(1), Value(Text(4)), Value(0)}},
        {QStringLiteral("tpedabr"),
         {Value(1), Value(Date(2026, 12, 28)), Value(1), Value(Text(4)), Value(0)}},
        // The cashier signing in again, as the cash entries ask him.
        {QStringLiteral("wrelogin"), {Value(1), Value(Text(10, u"SUPERVISOR")), Value(0)}},
        // A date asked for an entry, as the cash entry asks it.
        {QStringLiteral("wpidefch"),
         {Value(Date(2026, 12, 27)), Value(Text(40, u"del Asiento")), Value(Date())}},
    };
    return m;
}

// Opened as its caller opens it, or as from the menu, or, by a screen that
// needs one, on the fixture's first row.
inline ui::Driver launchForWalk(const QString& program) {
    auto with = openedWith().find(program);
    if (with != openedWith().end()) {
        std::vector<Value> values = with->second;
        std::vector<Arg> args;
        for (Value& v : values) args.emplace_back(v);
        vuk::call(program, std::move(args));
        return ui::Driver::of(program);
    }
    ui::Driver d = ui::Driver::launch(program);
    if (!d.open()) d = ui::Driver::launch(program, Value(1));
    return d;
}

// The supervisor at a branch's workstation, and one row of each table a
// screen opens on.
inline void prepareWalk(data::Database& db) {
    Context::instance().setSession(vuk::test::seat(1, "SUPERVISOR", "CAJA1", 1, "CENTRO"));
    for (const char* sql :
         {"INSERT INTO DEUDOR (Nro_deudor, Nom_deudor) VALUES (1, 'UNO')",
          "INSERT INTO COBRAD (CodCobrad, NomCobrad) VALUES (1, 'UNO')",
          "INSERT INTO SUCU (SucuCod, SucuNom) VALUES (1, 'CENTRO')",
          "INSERT INTO IMPRES (ImprCod, ImprNombre, ImprComCap) VALUES (1, 'UNA', 'PDF')",
          "INSERT INTO DEPOSI (Cod_deposi, Des_deposi) VALUES (1, 'CENTRAL')",
          "INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (1, 'UNA')",
          "INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDes) VALUES (1, 1, 'UNA')",
          "INSERT INTO CARPTI (CarpTipo, CarpTipoDe) VALUES ('CI01', 'IMPORTACION')",
          "INSERT INTO CARPTI (CarpTipo, CarpTipoDe) VALUES ('CE01', 'EXPORTACION')",
          "INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ('CI01', 1)",
          "INSERT INTO PRRUBR (CRubCod, CRubDesc) VALUES (1, 'FLETE')",
          "INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (1, 'UNO')",
          "INSERT INTO PERSON (Cod_per, Priape_per) VALUES (1, 'UNO')",
          "INSERT INTO DEPOSI (Cod_deposi, Des_deposi) VALUES (2, 'NORTE')",
          "INSERT INTO TRASIE (RasiTip, RasiNro, RasiStatus, RasiMoneda, RasiDepoOr, RasiDepoDe) "
          "VALUES ('TING', 1, -1, 1, 1, 2)",
          "INSERT INTO TRASIE (RasiTip, RasiNro, RasiStatus, RasiMoneda, RasiDepoOr, RasiDepoDe) "
          "VALUES ('TMOV', 1, -1, 1, 1, 2)"})
        ASSERT_LE(exec(db, QString::fromLatin1(sql)), 1) << sql;  // 1: a starter row
    ASSERT_EQ(exec(db,
                   QStringLiteral("INSERT INTO DOCUME (DocuTip, DocuNro, Nro_deudor, DocuStatus, "
                                  "DocuFchEmi, DocuMoneda) VALUES (?, 1, 1, -1, ?, 1)"),
                   {Value(Text(7, u"PEDIDO")), Value(Date(2026, 12, 27))}),
              data::kRow);
}

}  // namespace vuk::apptest
