// The point-of-sale queue: what pikventa and pikvent1 are handed is what
// the queue holds, and the rows an earlier release queued are carried over.

#include "tests/docs/fixture.h"

namespace vuk::docs::test {

namespace {

// The queue's header row of that type and number, its columns as text.
QStringList queued(data::Database& d, const QString& tip, int nro) {
    // Reads one row by its full key and returns eight strings in SELECT order, so a caller can
    // compare the whole row in one EXPECT_EQ. With no such row the list stays empty: a comparison
    // with eight values fails, and value(i) yields an empty string instead of going out of range.
    auto& st = d.prepare(QStringLiteral("test_queue_read"),
                         QStringLiteral("SELECT [KClaDoc], [Nro_deudor], [KPuesto], [KMoneda], "
                                        "[KRefe], [KTotal], [KTotalME], [SucuCod] FROM [KCOLA] "
                                        "WHERE [KTip] = ? AND [KNro] = ?"));
    // The type is bound seven characters wide, the width the tests hand to the programs; a
    // narrower one could not tell FCDO-XX from FCDO-XY.
    st.bindAll({Value(Text(7, tip)), Value(nro)});
    QStringList out;
    if (st.fetchFirst() == data::kRow)
        out << QString::number(st.integer(0)) << QString::number(st.integer(1)) << st.str(2)
            << QString::number(st.integer(3)) << st.str(4) << st.num(5, 2).toString()
            << st.num(6, 2).toString() << QString::number(st.integer(7));
    st.close();
    return out;
}

}  // namespace

TEST_F(DocsTest, TheQueueKeepsACollectionOrderAsHanded) {
    VUK_SKIP_WITHOUT_ENGINE();
    // A reference of 120 characters with its leading blank, as the
    // collection console builds it.
    QString refe = QStringLiteral(" RECIBO contra OCOB A     0000042");
    while (refe.size() < 120) refe += QStringLiteral("FC     0000100/");
    // The start is 33 characters and each piece adds 15, so six pieces give 123; the cut drops the
    // last three to land on exactly 120.
    refe.truncate(120);
    Value tip = Value(Text(7, u"FCDO-XX"));
    // Arguments go by position: the third (-4) is read back as KClaDoc, the fourth (10) as
    // Nro_deudor, the tenth as KPuesto, and the last three as KTotal, KTotalME and SucuCod. Here
    // only KTotalME carries an amount and in the next call only KTotal, so swapping the two would
    // show.
    call("pikventa",
         {tip, Value(42), Value(-4), Value(10), 0, "", "", "", " ", Value(Text(10, u"CAJA1")),
          Value(2), Value(Text::of(refe)), " ", 0, 0, Value(n("150.00", 2)), Value(3)});
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    EXPECT_EQ(queued(*db, "FCDO-XX", 42),
              QStringList({"-4", "10", "CAJA1", "2", refe, "0.00", "150.00", "3"}));
    EXPECT_EQ(queued(*db, "FCDO-XX", 42).value(4).size(), 120);

    // Types that differ only in their seventh character are two entries.
    call("pikventa", {Value(Text(7, u"FCDO-XY")), Value(42), 0, Value(20), 0, "", "", "", " ",
                      Value(Text(10, u"CAJA12345X")), Value(1), Value("OTRA"), " ", 0,
                      Value(n("7.25", 2)), 0, Value(1)});
    // Both calls use number 42, so two rows remain only if the type's seventh character counts in
    // the key.
    EXPECT_EQ(count("SELECT count(*) FROM [KCOLA]"), 2);
    EXPECT_EQ(queued(*db, "FCDO-XY", 42),
              QStringList({"0", "20", "CAJA12345X", "1", "OTRA", "7.25", "0.00", "1"}));
    // The first entry is read again after the second call, to show that it was not overwritten.
    EXPECT_EQ(queued(*db, "FCDO-XX", 42).value(0), "-4");
}

// A database whose queue an earlier release made: type of 6, workstation
// as a number, reference of 30.
class OldQueueTest : public vuk::test::DatabaseTest {};

TEST_F(OldQueueTest, RowsAlreadyQueuedAreCopiedIntoTheQueueOfToday) {
    VUK_SKIP_WITHOUT_ENGINE();
    if (!db) return;
    // The old tables are made and filled by hand before the schema is ensured, since the copy
    // needs rows to find.
    for (const char* sql :
         {"CREATE TABLE KVENTA (KTip varchar(6) NOT NULL, KNro integer NOT NULL, Nro_deudor "
          "integer NOT NULL, KPuesto smallint NOT NULL, KMoneda smallint NOT NULL, KRefe "
          "varchar(30) NOT NULL, KTotal numeric(11,2) NOT NULL, KTotalME numeric(11,2) NOT NULL, "
          "SucuCod smallint NOT NULL, PRIMARY KEY (KTip, KNro))",
          "CREATE TABLE KVENLI (KTip varchar(6) NOT NULL, KNro integer NOT NULL, KLin smallint "
          "NOT NULL, Cod_prod numeric(15,0) NOT NULL, KCantid numeric(14,4) NOT NULL, KPrecio "
          "numeric(15,5) NOT NULL, KPorIva numeric(5,2) NOT NULL, KClase varchar(1) NOT NULL, "
          "KOrden integer NOT NULL, UsuaCod smallint NOT NULL, KBoni numeric(11,2) NOT NULL, "
          "PRIMARY KEY (KTip, KNro, KLin))",
          "INSERT INTO KVENTA VALUES ('PEDI', 63, 1500, 4, 1, 'PEDIDO EN PESOS', 250.00, 0, 2)",
          "INSERT INTO KVENLI VALUES ('PEDI', 63, 1, 7, 2.5, 100.00001, 22, 'V', 3, 1, 0.75)"})
        ASSERT_TRUE(db->execRaw(QString::fromLatin1(sql))) << db->lastError().toStdString();
    app::registerAll();
    ASSERT_EQ(data::ensureSchema(*db), QString());
    // KVENTA has no KClaDoc, so the copied row shows 0 there, and the numeric workstation 4 comes
    // back as the text "4".
    EXPECT_EQ(queued(*db, "PEDI", 63),
              QStringList({"0", "1500", "4", "1", "PEDIDO EN PESOS", "250.00", "0.00", "2"}));
    auto& st = db->prepare(QStringLiteral("test_queue_lines"),
                           QStringLiteral("SELECT [KLin], [Cod_prod], [KCantid], [KPrecio], "
                                          "[KPorIva], [KClase], [KOrden], [UsuaCod], [KBoni] "
                                          "FROM [KCOLALI] WHERE [KTip] = 'PEDI' AND [KNro] = 63"));
    ASSERT_EQ(st.fetchFirst(), data::kRow) << st.lastError().toStdString();
    // Each number is read at its old column's scale: 2.5 becomes "2.5000", and 100.00001 would
    // lose its last digit with fewer than five decimals.
    EXPECT_EQ(QStringList({QString::number(st.integer(0)), st.num(1, 0).toString(),
                           st.num(2, 4).toString(), st.num(3, 5).toString(),
                           st.num(4, 2).toString(), st.str(5), QString::number(st.integer(6)),
                           QString::number(st.integer(7)), st.num(8, 2).toString()}),
              QStringList({"1", "7", "2.5000", "100.00001", "22.00", "V", "3", "1", "0.75"}));
    st.close();
    // Once: ensuring the schema again copies nothing twice.
    ASSERT_EQ(data::ensureSchema(*db), QString());
    std::vector<QStringList> rows;
    ASSERT_TRUE(db->queryRaw(QStringLiteral("SELECT count(*) FROM KCOLA"), &rows));
    ASSERT_EQ(rows.size(), 1u);
    // One row was queued, so a repeated copy that added it again would give 2.
    EXPECT_EQ(rows[0].value(0), "1");
}

}  // namespace vuk::docs::test
