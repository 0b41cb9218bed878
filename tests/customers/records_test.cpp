// The record screens over the customer tables, on the record frame.

#include "tests/customers/fixture.h"

namespace vuk::custtest {
namespace {

// Runs the record screens and checks what they wrote by reading the tables directly with SQL, not
// through another screen.
class RecordsTest : public vuk::test::Arranged<CustomersTest> {
  protected:
    void arrange() override {
        // The record screens run for real; the session service answers.
        Registry::instance().clearIntercepts();
        // Answers with the same user and company name that seatedAt() gives the session.
        Registry::instance().intercept("puspusu", [](Args& a) {
            a[1] = Value(Text(10, u"ANA"));
            a[5] = Value(Text(40, u"Empresa de Prueba"));
        });
    }
    // Gives one string per row, its columns joined by "|", in the order the query returns them.
    // The SQL text doubles as the statement's name. Pass another connection to see what that one
    // can read; without it the fixture's own is used.
    QStringList seen(const QString& sql, data::Database* on = nullptr) {
        data::Database& d = on ? *on : *db;
        auto& st = d.prepare(sql, sql);
        QStringList out;
        for (int s = st.fetchFirst(); s == data::kRow; s = st.fetchNext()) {
            QStringList row;
            for (int c = 0; c < st.columnCount(); ++c) row << st.str(c);
            out << row.join('|');
        }
        st.close();
        return out;
    }
    // Reads the available balance with two decimals. A missing customer gives -1, so it cannot be
    // mistaken for a balance of 0.00.
    Num window(int customer) {
        auto& st = db->prepare("t_win", "SELECT DeudWindow FROM DEUDOR WHERE Nro_deudor = ?");
        st.bind(0, Value(customer));
        const Num n = st.fetchFirst() == data::kRow ? st.num(0, 2) : Num(-1);
        st.close();
        return n;
    }
};

TEST_F(RecordsTest, CustomerAddedThroughTheRecordAppearsInTheListAndThePicker) {
    // Scripted before the list is launched, because the list itself opens tdeudor when "Agregar"
    // is clicked.
    host.script("tdeudor", [](Driver& r) {
        r.type("Nro_deudor", "370").tab();
        EXPECT_EQ(r.screen().mode(), "INS");
        r.type("Nom_deudor", "nuevo cliente").tab();
        r.type("Ruc_deudor", "219999999999").tab();
        r.type("PlazCod", "1").tab();
        // Leaving a code field looks the code up and fills in its description.
        EXPECT_EQ(r.text("PlazDesc"), "Perfil 1");
        r.type("HabiCod", "2").tab();
        EXPECT_EQ(r.text("HabiDes"), "Calificacion 2");
        r.type("DeudAbre", "S");
        // The balance cannot be entered by hand, so the new customer is stored with 0.00, as
        // checked at the end.
        EXPECT_FALSE(r.field("DeudWindow").focusable());
        r.click("Confirmar");
        EXPECT_TRUE(Driver::scripted()->errors.empty())
            << Driver::scripted()->lastError().toStdString();
        r.close();
    });
    Driver d = Driver::launch("wdeudores");
    d.click("Agregar");  // tdeudor(0), then a reload from the top
    EXPECT_EQ(numbers(d).last(), "370");
    // Row 36 is customer 370 (370 / 10 - 1). Profile 1 leads to payment mode 1, shown as
    // "Prepago".
    EXPECT_EQ(d.list().shownCell(36, 5), "Prepago");
    // The name was typed in lower case and is stored in capitals.
    EXPECT_EQ(seen("SELECT Nom_deudor, DeudAbre FROM DEUDOR WHERE Nro_deudor = 370"),
              QStringList{"NUEVO CLIENTE|S"});
    EXPECT_EQ(window(370), Num::fromRaw(0, 2));
}

TEST_F(RecordsTest, CustomerRecordKeepsTheAvailableBalanceAndRefusesAMissingCode) {
    {
        // 0 opens for a new customer.
        Driver n = Driver::launch("tdeudor", 0);
        ASSERT_TRUE(n.open());
        EXPECT_EQ(n.screen().mode(), "INS");
        EXPECT_EQ(n.text("Nom_deudor"), "");
        n.close();
    }
    Driver r = Driver::launch("tdeudor", 40);
    ASSERT_TRUE(r.open());
    EXPECT_EQ(r.screen().mode(), "UPD");
    EXPECT_EQ(r.text("Nom_deudor"), "cliente 04");
    // fill() stores 10000 + number in hundredths: 10040 for customer 40, which is 100.40.
    EXPECT_EQ(r.shown("DeudWindow").trimmed(), "100.40");
    EXPECT_FALSE(r.screen().type("DeudWindow", "5"));
    r.type("Nro_deudor", "40").tab();
    // Only policies 1 and 2 exist, so 55 is refused; the 0 typed next means no policy and passes
    // without a lookup.
    r.type("PoliCod", "55").tab();
    EXPECT_EQ(svc.lastError(), "No existe \"Política\"..");
    r.type("PoliCod", "0").tab();
    r.type("Dir_deudor", "otra calle");
    r.click("Confirmar");
    r.close();
    EXPECT_EQ(seen("SELECT Dir_deudor, PoliCod FROM DEUDOR WHERE Nro_deudor = 40"),
              QStringList{"otra calle|0"});
    // Saving the other fields must leave the balance at 100.40, although the screen shows it.
    EXPECT_EQ(window(40), Num::fromRaw(10040, 2));
}

// Where the customer is kept for collection and the reports: each code is
// checked against its table as it is left (0 or blank passes), the area
// takes any code, and the account status is a choice of the statuses.
TEST_F(RecordsTest, CustomerCarriesHisCollectorZoneBranchAreaAndStatus) {
    // fill() leaves these three tables alone, so the test adds the one row in each that the
    // accepted codes below refer to.
    for (const char* sql :
         {"INSERT INTO COBRAD (CodCobrad, NomCobrad) VALUES (7, 'COBRADOR SIETE')",
          "INSERT INTO RAMOS (Cod_ramo, Des_ramo) VALUES (3, 'FERRETERIA')",
          "INSERT INTO ZONAS (ZonaCod, ZonaDesc) VALUES ('NORT', 'NORTE')"}) {
        auto& st = db->prepare(QString::fromLatin1(sql), QString::fromLatin1(sql));
        ASSERT_EQ(st.execute(), data::kRow) << st.lastError().toStdString();
    }
    Driver r = Driver::launch("tdeudor", 40);
    ASSERT_TRUE(r.open());
    // Each choice pairs the stored code with the text shown for it.
    const Field* status = r.screen().field("DeudSusp");
    ASSERT_NE(status, nullptr);
    ASSERT_EQ(status->choices.size(), 12u);
    EXPECT_EQ(status->choices[0].second, "Activa");
    EXPECT_EQ(status->choices[2],
              (std::pair<QString, QString>{"S", QString::fromUtf8("Crédito suspendido")}));
    struct Case {
        const char* field;
        const char* typed;
        const char* message;  // blank: taken
        const char* display;
        const char* shows;
    };
    // The cases run in order on one open record. For the collector, branch and zone a refused code
    // comes first and an accepted one replaces it, so the record can be saved afterwards. "nort"
    // finds the zone "NORT" because the entry is put in capitals.
    const Case cases[] = {
        {"DeudCobr", "9", "No existe \"Cobrador\"..", "", ""},
        {"DeudCobr", "7", "", "NomCobrad", "COBRADOR SIETE"},
        {"Cod_ramo", "4", "No existe \"Ramo\"..", "", ""},
        {"Cod_ramo", "3", "", "Des_ramo", "FERRETERIA"},
        {"ZonaCod", "sur", "No existe \"Zona\"..", "", ""},
        {"ZonaCod", "nort", "", "ZonaDesc", "NORTE"},
        {"DeudArea", "1234", "", "", ""},
        {"Cod_dep", "0", "", "Des_dep", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Without this, an accepted code would still see the message of the refused one before it.
        svc.errors.clear();
        r.focus(QString::fromLatin1(c.field))
            .type(QString::fromLatin1(c.field), QString::fromLatin1(c.typed))
            .tab();
        EXPECT_EQ(svc.lastError(), QString::fromUtf8(c.message));
        if (*c.display) {
            EXPECT_EQ(r.text(QString::fromLatin1(c.display)), QString::fromUtf8(c.shows));
        }
    }
    // Sets the screen's variable directly, with a code rather than the text shown for it.
    r.screen().var("DeudSusp") = Value(Text(1, u"B"));
    r.click("Confirmar");
    r.close();
    EXPECT_EQ(seen("SELECT DeudCobr, Cod_ramo, ZonaCod, DeudArea, DeudSusp FROM DEUDOR WHERE "
                   "Nro_deudor = 40"),
              QStringList{"7|3|NORT|1234|B"});
}

TEST_F(RecordsTest, TwoWorkstationsOnOneCustomer) {
    // A second connection to the same database plays the other workstation.
    auto other = vuk::test::openAgain(url);
    ASSERT_TRUE(other);
    // Reading with UPDLOCK reserves the row until that connection commits, so each successful
    // fetch below is followed by a commit.
    auto& lock = other->prepare(
        "t_lock2", "SELECT Nro_deudor FROM DEUDOR WITH (UPDLOCK) WHERE Nro_deudor = ?");
    // The other workstation edits customer 20: this one cannot take it. Handed
    // it, the screen is refused as it opens, before it shows it editable.
    lock.bind(0, Value(20));
    ASSERT_EQ(lock.fetchFirst(), data::kRow);
    {
        Driver r = Driver::launch("tdeudor", 20);
        EXPECT_FALSE(r.open());
        EXPECT_EQ(svc.lastError(), "Registro reservado por otro");
    }
    // Opened on another one, typing 20 is refused. (SQLite's lock is the
    // whole file: there the other one is refused too, as the screen opens.)
    svc.errors.clear();
    {
        Driver r = Driver::launch("tdeudor", 10);
        EXPECT_EQ(r.open(), vuk::test::usingPg());
        if (r.open()) {
            r.type("Nro_deudor", "20").tab();
            // After the refusal the focus stays on the number, so the user cannot move on to edit
            // a customer held elsewhere.
            EXPECT_EQ(r.screen().focus(),
                      (Focus{Focus::Field, r.screen().fieldIndex("Nro_deudor")}));
            r.close();
        }
        EXPECT_EQ(svc.lastError(), "Registro reservado por otro");
    }
    // Ends the other workstation's reservation; until then customer 20 cannot be opened here.
    other->commit();
    // This one edits it now: the other's lock read and its update wait.
    Driver r = Driver::launch("tdeudor", 20);
    r.type("Nro_deudor", "20").tab();
    EXPECT_EQ(r.screen().mode(), "UPD");
    lock.bind(0, Value(20));
    // The roles are now reversed: the open record holds customer 20, and the other connection is
    // told so by kHeld instead of getting the row.
    EXPECT_EQ(lock.fetchFirst(), data::kHeld);
    r.type("Tel_fax_de", "2900 0000");
    r.click("Confirmar");  // written and committed when the key field takes the focus
    r.close();
    // Read through the other connection, which sees the new telephone only if it was committed.
    EXPECT_EQ(seen("SELECT Tel_fax_de FROM DEUDOR WHERE Nro_deudor = 20", other.get()),
              QStringList{"2900 0000"});
    lock.bind(0, Value(20));
    // The reservation went with the commit, so the other workstation can take the row again.
    EXPECT_EQ(lock.fetchFirst(), data::kRow);
    other->commit();
}

TEST_F(RecordsTest, SubclientsOfACustomerAndOneSubclient) {
    // Customer 80 has no sub-clients in fill(), so number 1 is new and the screen goes to insert
    // mode.
    Driver r = Driver::launch("tsubcli", 80);
    ASSERT_TRUE(r.open());
    EXPECT_EQ(r.text("Nom_deudor"), "cliente 08");
    r.focus("SCliNro").type("SCliNro", "1").tab();
    EXPECT_EQ(r.screen().mode(), "INS");
    r.type("SCliNom", "hijo").tab().type("SCliCed", "7654321").tab().type("SCliChDNro", "4").tab();
    r.type("SCliStatus", "2").tab().type("SCliSConta", "x");
    r.click("Confirmar");
    r.close();
    EXPECT_EQ(seen("SELECT Nro_deudor, SCliNro, SCliNom, SCliCed, SCliStatus, SCliSConta "
                   "FROM SUBCLI WHERE Nro_deudor = 80"),
              QStringList{"80|1|HIJO|7654321|2|X"});
    // One sub-client by its three arguments.
    Value customer(40), sub(2), ced(Num(0));
    // The customer and the sub-client number are enough to find the record: the cédula is handed
    // over as 0, and the screen still shows "segundo", ready for changes.
    host.script("tpsubcli", [](Driver& p) {
        EXPECT_EQ(p.text("SCliNom"), "segundo");
        EXPECT_EQ(p.screen().mode(), "UPD");
    });
    call("tpsubcli", {customer, sub, ced});
    EXPECT_EQ(customer, Value(40));
    EXPECT_EQ(sub, Value(2));
    // The viewing programs open in display mode; for the customer's, "Confirmar" is disabled too,
    // so nothing can be written.
    host.script("wverscli", [](Driver& p) {
        EXPECT_EQ(p.screen().mode(), "DSP");
        EXPECT_EQ(p.text("SCliCed"), "3333333");
    });
    Value three(3);
    call("wverscli", {customer, three});
    host.script("wverdeud", [](Driver& p) {
        EXPECT_EQ(p.screen().mode(), "DSP");
        EXPECT_EQ(p.text("Nom_deudor"), "cliente 04");
        EXPECT_FALSE(p.button("Confirmar").enabled);
    });
    call("wverdeud", {customer});
}

TEST_F(RecordsTest, CommentsContactAndFichaOfACustomer) {
    {
        Driver r = Driver::launch("tdeucom", 30);
        r.focus("DComNro").type("DComNro", "1").tab();
        r.type("DComFch", "05/12/2026").tab().type("DComTxt", "llamar");
        r.click("Confirmar");
        r.close();
    }
    // There is no WHERE because fill() adds no comments: the one just saved must be the only row.
    EXPECT_EQ(seen("SELECT Nro_deudor, DComNro, DComTxt FROM DEUCOM"), QStringList{"30|1|llamar"});
    host.script("tcontcob", [](Driver& r) {
        // The second argument, 1, is already in the field; typing it again and leaving the field
        // looks the contact up.
        EXPECT_EQ(r.text("DCobTip"), "1");
        r.focus("DCobTip").type("DCobTip", "1").tab();
        r.type("DCobNom", "Sra. Perez").tab();
        r.click("Confirmar");
    });
    Value customer(30);
    call("tcontcob", {customer, 1});
    EXPECT_EQ(seen("SELECT Nro_deudor, DCobTip, DCobNom FROM DEUCOB"),
              QStringList{"30|1|Sra. Perez"});
    host.script("tficha", [](Driver& r) {
        EXPECT_EQ(r.text("SFicCod"), "1000003");
        r.type("SFicCod", "1000003").tab();
        EXPECT_EQ(r.screen().mode(), "INS");
        r.type("SFicPro", "docente").tab();
        r.click("Confirmar");
    });
    // Customer 30 is the third one and a member, so his cédula is 1000000 + 3. No ficha exists for
    // it yet, hence insert mode in the script above.
    Value code(Text(14, u"1000003")), member(30);
    call("tficha", {code, member});
    EXPECT_EQ(seen("SELECT SFicCod, Nro_deudor, SFicPro FROM SOCFIC"),
              QStringList{"1000003|30|docente"});
}

}  // namespace
}  // namespace vuk::custtest
