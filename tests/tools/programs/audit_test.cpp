// waudgral over the audit log: its filters, its columns and buttons, the
// supervisor rule of its purge; wdelaudi, the purge itself; paudit's hours.

#include "tests/tools/programs/fixture.h"

namespace vuk::tools::test {
namespace {

class AuditTest : public vuk::test::Arranged<ToolsTest> {
  protected:
    void arrange() override {
        // Three days, two workstations sharing a prefix and a third, a user
        // USUARI lacks (9).
        addLine(2, "Ingreso A", "CAJA1", Date(2026, 3, 1), "09:15:00.000");
        addLine(2, "Ingreso B", "CAJA10", Date(2026, 3, 1), "14:30:00.000");
        addLine(9, "Borra C", "CAJA1", Date(2026, 3, 2), "08:00:00.000");
        addLine(1, "Ingreso D", "OTRO", Date(2026, 3, 2), "15:00:00.000");
        addLine(2, "Borra E", "CAJA10", Date(2026, 3, 3), "20:05:00.000");
        addLine(1, "Ingreso F", "CAJA1", Date(2026, 3, 3), "13:59:59.999");
    }
    static QStringList texts(const Driver& d) {
        QStringList out;
        for (const QString& t : d.columnValues("AudiTexto")) out << t.trimmed();
        return out;
    }
};

TEST_F(AuditTest, TheFiltersAsOneTableOfCases) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("waudgral");
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.screen().caption(), "Auditoría General");
    EXPECT_EQ(d.screen().helpContext(), 262542);
    EXPECT_EQ(d.text("Wkst").trimmed(), "CAJA1");
    EXPECT_EQ(d.rows(), 0);
    // The first leave of Fecha loads, unchanged as it is.
    d.focus("Fecha").tab();
    EXPECT_EQ(texts(d), QStringList({"Ingreso A", "Ingreso B", "Borra C", "Ingreso F", "Borra E"}));
    struct Case {
        const char* what;
        const char* fecha;
        const char* hora;
        const char* wkst;
        const char* texto;
        QStringList rows;
    };
    const Case cases[] = {
        {"Wkst cleared: every workstation",
         "",
         "",
         "",
         "",
         {"Ingreso A", "Ingreso B", "Borra C", "Ingreso D", "Ingreso F", "Borra E"}},
        {"from the 1st of March at 14 on each day",
         "01/03/2026",
         "14",
         "",
         "",
         {"Ingreso B", "Ingreso D", "Borra E"}},
        {"from the 2nd",
         "02/03/2026",
         "",
         "",
         "",
         {"Borra C", "Ingreso D", "Ingreso F", "Borra E"}},
        {"an hour without its leading zero compares as text", "", "2", "", "", {"Borra E"}},
        {"a text prefix, any case",
         "",
         "",
         "",
         "ingreso",
         {"Ingreso A", "Ingreso B", "Ingreso D", "Ingreso F"}},
        {"a workstation prefix", "", "", "CAJA10", "", {"Ingreso B", "Borra E"}},
        {"both prefixes", "", "", "CAJA1", "Borra", {"Borra C", "Borra E"}},
        {"nothing matches", "", "", "NADIE", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.type("Fecha", c.fecha).type("Hora", c.hora).type("Wkst", c.wkst).type("Texto", c.texto);
        d.key(Key::F5);
        EXPECT_EQ(texts(d), c.rows);
        EXPECT_EQ(d.statusLine(),
                  c.rows.isEmpty() ? "No hay registros que cumplan la condición" : QString());
    }
    // The columns, the user in capitals and blank where USUARI lacks him.
    d.type("Fecha", "").type("Hora", "").type("Wkst", "").type("Texto", "").key(Key::F5);
    QStringList titles;
    for (const auto& c : d.list().columns()) titles << c.title;
    EXPECT_EQ(titles, QStringList({" Fecha ", " Hora ", " Puesto ", " Usuario ", " Evento "}));
    EXPECT_EQ(d.list().shownCell(0, 0), "01/03/2026");
    EXPECT_EQ(d.list().shownCell(0, 3).trimmed(), "ANA");
    EXPECT_EQ(d.list().shownCell(2, 3).trimmed(), "");
    EXPECT_EQ(d.cell(2, "UsuaCod"), "9");
}

TEST_F(AuditTest, TheRowLimit) {
    VUK_SKIP_WITHOUT_ENGINE();
    exec("DELETE FROM AUDITO");
    auto& ins = db->prepare("t_many",
                            "INSERT INTO AUDITO (UsuaCod, AudiTexto, LogiWkSt, AudiFecha, "
                            "AudiHora) VALUES (2, ?, 'CAJA1', ?, ?)");
    db->begin();
    for (int i = 0; i < 10001; ++i) {
        ins.bind(0, Value(Text(80, QStringLiteral("L%1").arg(i))))
            .bind(1, Value(Date(2026, 1, 1)))
            .bind(2, Value(Text(12, QStringLiteral("%1").arg(i, 12, 10, QLatin1Char('0')))));
        ASSERT_EQ(ins.execute(), 0);
        if (i == 9999) {
            ASSERT_TRUE(db->commit());
            Driver d = Driver::launch("waudgral");
            d.key(Key::F5);
            EXPECT_EQ(d.rows(), 10000);
            EXPECT_TRUE(errors().isEmpty());
            d.close();
            db->begin();
        }
    }
    ASSERT_TRUE(db->commit());
    clearLog();
    Driver d = Driver::launch("waudgral");
    d.key(Key::F5);
    EXPECT_EQ(d.rows(), 10000);
    EXPECT_EQ(d.cell(9999, "AudiTexto").trimmed(), "L9999");
    EXPECT_EQ(errors(), QStringList{"Número de lineas excedió el límite de10000"});
}

TEST_F(AuditTest, TheButtonsAndTheSupervisorRule) {
    VUK_SKIP_WITHOUT_ENGINE();
    silence({"wdelaudi", "wrepaudi"});
    asUser(2);
    {
        Driver d = Driver::launch("waudgral");
        EXPECT_FALSE(d.button("Eliminar").shown);
        for (const char* b : {"Agregar", "Editar", "Visualizar", "Elegir"})
            EXPECT_FALSE(d.button(b).enabled) << b;
        EXPECT_EQ(d.button("Imprimir").tooltip, "Reporte ->F3");
        EXPECT_EQ(d.button("Salir").tooltip, "Vuelve al Diálogo Anterior");
        EXPECT_EQ(d.button("Ayuda").tooltip, "Ayuda sobre este Diálogo");
        EXPECT_EQ(d.button("Agregar").tooltip, "Ingresar Datos ->F6");
        EXPECT_EQ(d.button("Editar").tooltip, "Modifica el Item Seleccionado (1)");
        EXPECT_EQ(d.button("Visualizar").tooltip, "Ver Información (2)");
        EXPECT_EQ(d.button("Elegir").tooltip, "Seleccionar ->F4");
        d.key(Key::F5);
        clearLog();
        d.key(Key::F9);
        EXPECT_EQ(errors(), QStringList{"Sólo el Supervisor Puede Borrar la Auditoría"});
        EXPECT_TRUE(d.calls("wdelaudi").empty());
        d.close();
    }
    asUser(1);
    Driver d = Driver::launch("waudgral");
    EXPECT_TRUE(d.button("Eliminar").shown);
    d.type("Wkst", "").key(Key::F5);
    d.row(3);
    // F3: the report with no arguments, the grid as it was.
    clearLog();
    d.key(Key::F3);
    ASSERT_EQ(d.calls("wrepaudi").size(), 1u);
    EXPECT_TRUE(d.calls("wrepaudi").front().in.empty());
    EXPECT_EQ(d.rows(), 6);
    EXPECT_EQ(d.cursor(), 3);
    // F6 reloads keeping the row: a line written meanwhile appears.
    addLine(2, "Nueva", "CAJA1", Date(2026, 3, 4), "10:00:00.000");
    d.key(Key::F6);
    EXPECT_EQ(d.rows(), 7);
    EXPECT_EQ(d.cursor(), 3);
    // Confirmar and Enter run nothing.
    clearLog();
    d.focusGrid().enter();
    d.dblClick(2);
    EXPECT_TRUE(callsSkipping({}).isEmpty());
    // F9: wdelaudi with 0, then a reload from the first row.
    Registry::instance().intercept("wdelaudi", [this](Args&) { exec("DELETE FROM AUDITO"); });
    d.key(Key::F9);
    ASSERT_EQ(d.calls("wdelaudi").size(), 1u);
    EXPECT_EQ(d.calls("wdelaudi").front().in.at(0).toInt(), 0);
    EXPECT_EQ(d.rows(), 0);
}

TEST_F(AuditTest, LinesWrittenWithinOneMillisecondListInOrder) {
    VUK_SKIP_WITHOUT_ENGINE();
    realAudit();
    exec("DELETE FROM AUDITO");
    for (const char* t : {"primera", "segunda", "tercera", "cuarta"}) {
        Value user(2);
        call("paudit", {user, Value(QString::fromUtf8(t))});
    }
    Driver d = Driver::launch("waudgral");
    d.key(Key::F5);
    EXPECT_EQ(texts(d), QStringList({"primera", "segunda", "tercera", "cuarta"}));
    const QStringList hours = d.columnValues("AudiHora");
    ASSERT_EQ(hours.size(), 4);
    for (int i = 1; i < 4; ++i) EXPECT_LT(hours[i - 1], hours[i]);
}

// wrepaudi: the period of this month by default; rrepaudi lists date,
// hour, workstation, user and text in the screen's order, by period,
// workstation prefix and user (0: all).
TEST_F(AuditTest, TheReportByPeriodWorkstationAndUser) {
    VUK_SKIP_WITHOUT_ENGINE();
    const QDate today = svc.today();
    {
        Driver d = Driver::launch("wrepaudi");
        ASSERT_TRUE(d.open());
        EXPECT_EQ(d.screen().caption(), "Reporte de Auditoría");
        EXPECT_EQ(d.value("DFec").date(), Date(today.year(), today.month(), 1));
        EXPECT_EQ(d.value("HFec").date(), Date(today));
        EXPECT_EQ(d.value("Usua").toInt(), 0);
        d.close();
    }
    struct Case {
        const char* what;
        Date from, to;
        const char* wkst;
        int user;
        QStringList rows;
    };
    const Date first(2026, 3, 1), third(2026, 3, 3);
    const Case cases[] = {
        {"all of it",
         first,
         third,
         "",
         0,
         {"01/03/2026;09:15:00.000;CAJA1;ANA;Ingreso A",
          "01/03/2026;14:30:00.000;CAJA10;ANA;Ingreso B", "02/03/2026;08:00:00.000;CAJA1;;Borra C",
          "02/03/2026;15:00:00.000;OTRO;SUPERVISOR;Ingreso D",
          "03/03/2026;13:59:59.999;CAJA1;SUPERVISOR;Ingreso F",
          "03/03/2026;20:05:00.000;CAJA10;ANA;Borra E"}},
        {"one day, the prefix CAJA1",
         Date(2026, 3, 2),
         Date(2026, 3, 2),
         "CAJA1",
         0,
         {"02/03/2026;08:00:00.000;CAJA1;;Borra C"}},
        {"user 2 on CAJA10",
         first,
         third,
         "CAJA10",
         2,
         {"01/03/2026;14:30:00.000;CAJA10;ANA;Ingreso B",
          "03/03/2026;20:05:00.000;CAJA10;ANA;Borra E"}},
        {"nothing in the period", Date(2026, 4, 1), Date(2026, 4, 30), "", 0, {}},
    };
    addUser(1, "supervisor");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList lines =
            csv("rrepaudi", {Value(c.from), Value(c.to),
                             Value(Text(10, QString::fromLatin1(c.wkst))), Value(c.user)});
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.front().startsWith("Fecha;Hora;Puesto;Usuario;Evento"))
            << lines.front().toStdString();
        lines.removeFirst();
        for (QString& l : lines) l = l.trimmed();
        EXPECT_EQ(lines, c.rows);
    }
}

// The first load, where the workstation holds many lines, reads the log in
// its index's order from the day on rather than sorting them all.
TEST_F(AuditTest, TheListReadsThroughTheDayIndex) {
    VUK_SKIP_WITHOUT_ENGINE();
    const QString fill =
        vuk::test::usingPg()
            ? "INSERT INTO audito (usuacod, auditexto, logiwkst, audifecha, audihora) SELECT 2, "
              "'L' || i, 'CAJA1', DATE '2026-02-01' + i / 1000, lpad((i % 1000)::text, 12, '0') "
              "FROM generate_series(1, 60000) i"
            : "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
              "INSERT INTO AUDITO (UsuaCod, AudiTexto, LogiWkSt, AudiFecha, AudiHora) SELECT 2, "
              "'L' || i, 'CAJA1', date('2026-02-01', '+' || (i / 1000) || ' days'), "
              "printf('%012d', i % 1000) FROM n";
    ASSERT_TRUE(db->execRaw(fill)) << db->lastError().toStdString();
    ASSERT_TRUE(db->execRaw("ANALYZE"));
    Driver d = Driver::launch("waudgral");
    d.focus("Fecha").tab();
    ASSERT_EQ(d.rows(), kRowLimit);
    // SQLite: the plan of the run as made, for these values; PostgreSQL: the
    // plan the index allows, its cursor reading the first rows in order.
    data::Statement* st = db->find("waudgral");
    ASSERT_NE(st, nullptr);
    const QString plan = vuk::test::usingPg()
                             ? vuk::test::planOf(*db, "waudgral",
                                                 {"'1753-01-01'", "''",
                                                  "'" + QString(80, '%') + "'", "'CAJA1%%%%%'"},
                                                 {"seqscan", "bitmapscan", "sort"})
                             : st->plan().join('\n');
    EXPECT_TRUE(plan.contains("AUDITO_FECHA", Qt::CaseInsensitive)) << plan.toStdString();
}

TEST_F(AuditTest, ThePurgeIsTheSupervisorsAndLeavesItsLine) {
    VUK_SKIP_WITHOUT_ENGINE();
    realAudit();
    asUser(2);
    clearLog();
    Driver refused = Driver::launch("wdelaudi", Value(0));
    EXPECT_FALSE(refused.open());
    EXPECT_EQ(errors(), QStringList{"Sólo el Supervisor Puede Borrar la Auditoría"});
    EXPECT_EQ(count("AUDITO"), 6);

    asUser(1);
    Driver d = Driver::launch("wdelaudi", Value(0));
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.value("FecHas").date(), Date(2026, 1, 1));
    // Lines another workstation writes meanwhile stay.
    auto other = vuk::test::openAgain(url);
    auto& ins = other->prepare("t_other",
                               "INSERT INTO AUDITO (UsuaCod, AudiTexto, LogiWkSt, AudiFecha, "
                               "AudiHora) VALUES (2, 'de otro puesto', 'CAJA9', ?, '11:00')");
    ins.bind(0, Value(Date(2026, 12, 27)));
    ASSERT_EQ(ins.execute(), 0);
    svc.boxAnswers = {kAnswerNo, kAnswerYes};
    d.type("FecHas", "03/03/2026").click("Confirmar");
    EXPECT_EQ(count("AUDITO"), 7);
    EXPECT_TRUE(d.open());
    d.click("Confirmar");
    EXPECT_FALSE(d.open());
    ASSERT_GE(svc.boxes.size(), 2u);
    EXPECT_EQ(svc.boxes.back().text, "¿Elimina la auditoría anterior al 03/03/2026? (S/N)");
    EXPECT_EQ(auditTexts(), QStringList({"Ingreso F", "Borra E",
                                         "Auditoría eliminada anterior al 03/03/2026: 4 líneas",
                                         "de otro puesto"}));
    ASSERT_EQ(ins.execute(), 0);
    EXPECT_EQ(count("AUDITO", "AudiTexto = 'de otro puesto'"), 2);
}

// The screen's second test keeps every row the engine's LIKE keeps and no
// other: letter case, accents, "_" as one character (one beyond U+FFFF too)
// and "%" anywhere, as typed into "Texto" and as patterns of any form.
TEST_F(AuditTest, TheSecondTestAgreesWithTheEnginesLike) {
    VUK_SKIP_WITHOUT_ENGINE();
    exec("DELETE FROM AUDITO");
    const char* lines[] = {"Ñandú",
                           "ñandu",
                           "Árbol",
                           "árbol",
                           "ab_c",
                           "ab%d",
                           "abc",
                           "ABCDE",
                           "xab",
                           "a\xf0\x9f\x98\x80"
                           "b",
                           "aéb",
                           "b a"};
    int hour = 0;
    for (const char* t : lines)
        addLine(2, QString::fromUtf8(t), "CAJA1", Date(2026, 3, 1),
                QStringLiteral("%1:00:00.000").arg(++hour, 2, 10, QLatin1Char('0')));
    auto& like = db->prepare("t_like",
                             "SELECT AudiTexto FROM AUDITO WHERE AudiTexto LIKE ? "
                             "ORDER BY AudiFecha, AudiHora");
    const auto engine = [&like](const QString& pattern) {
        QStringList out;
        for (int r = like.bind(0, Value(Text::of(pattern))).fetchFirst(); r == data::kRow;
             r = like.fetchNext())
            out << like.str(0);
        like.close();
        return out;
    };
    const char* patterns[] = {"ab%",  "AB%",  "ñan%",  "ÑAN%",  "ÁRB%", "arb%", "a_c%",
                              "ab_c", "ab%d", "%ñan%", "%",     "abc",  "x%b",  "_b%",
                              "a_b",  "%B",   "b a%",  "%%a%%", "a%",   "ab%%c"};
    for (const char* p : patterns) {
        const QString pattern = QString::fromUtf8(p);
        SCOPED_TRACE(pattern.toStdString());
        QStringList ours;
        const LikePattern compiled(pattern);
        for (const char* t : lines) {
            const QString text = QString::fromUtf8(t);
            if (compiled.matches(text)) ours << text;
            EXPECT_EQ(likeMatch(text, pattern), compiled.matches(text)) << t;
        }
        EXPECT_EQ(ours, engine(pattern));
    }
    // Typed into the screen, whose statement and second test both apply.
    Driver d = Driver::launch("waudgral");
    d.type("Wkst", "");
    for (const char* typed : {"ab", "ÁRBOL", "a_b", "%b", "ñ", "", "b a", "a\xf0\x9f\x98\x80"}) {
        const QString t = QString::fromUtf8(typed);
        SCOPED_TRACE(t.toStdString());
        d.type("Texto", t).key(Key::F5);
        EXPECT_EQ(texts(d), engine(prefixPattern(t, 80)));
    }
}

}  // namespace
}  // namespace vuk::tools::test
