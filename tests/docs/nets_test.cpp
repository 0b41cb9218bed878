// A document's net and each line's net: the line shares of the two
// discounts, which always add up to the document's net, kept by every
// writer that stores a total and filled once for the documents stored
// before.

#include "sales/entry.h"
#include "sales/figures.h"
#include "tests/docs/fixture.h"

namespace vuk::docs::test {
namespace {

QStringList shares(const sales::docs::Totals& t) {
    QStringList out;
    for (const Num& n : t.lineNets) out << n.toString();
    return out;
}

TEST(LineNets, SharesOfTheDiscountsAddUpToTheNetToTheCent) {
    struct Case {
        const char* name;
        std::vector<Line> lines;
        const char* dto1;
        const char* dto2;
        QStringList nets;
    };
    const Case cases[] = {
        {"no discount",
         {line("1", "10.01", "22"), line("2", "3.333", "22")},
         "0",
         "0",
         {"10.01", "6.67"}},
        // 30.00 at 10% and 5%: 25.65, a third each, the cent over to the first.
        {"three equal lines",
         {line("1", "10", "22"), line("1", "10", "22"), line("1", "10", "22")},
         "10",
         "5",
         {"8.55", "8.55", "8.55"}},
        // 1.00 x 3 less 1/3: 2.00 over 0.666.. each: 0.67, 0.67, 0.67 is 2.01,
        // a cent short from the largest, ties to the first.
        {"a cent short",
         {line("1", "1", "22"), line("1", "1", "22"), line("1", "1", "22")},
         "33.33",
         "0",
         {"0.66", "0.67", "0.67"}},
        // Two rates, each shared on its own.
        {"two rates and both discounts",
         {line("3", "3.33", "22"), line("1", "0.01", "22"), line("2", "7.77", "10"),
          line("1", "0.05", "10")},
         "7.5",
         "3.33",
         {"8.93", "0.01", "13.90", "0.04"}},
        // A rate whose lines add up to 0 keeps each line's own amount.
        {"a rate adding up to zero",
         {line("1", "5", "22"), line("-1", "5", "22"), line("1", "3", "10")},
         "10",
         "0",
         {"5.00", "-5.00", "2.70"}},
        {"a line discount",
         {line("1", "100", "22", "10.01"), line("1", "0.99", "22")},
         "1",
         "1",
         {"88.20", "0.97"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = sales::docs::totals(c.lines, n(c.dto1, 2), n(c.dto2, 2));
        Num sum = Num::fromRaw(0, 2);
        for (const Num& x : t.lineNets) sum += x;
        EXPECT_EQ(sum, t.net);
        EXPECT_EQ(shares(t), c.nets);
    }
}

TEST(SalesFigures, SignsAndClassificationRanges) {
    using namespace sales::figures;
    struct Sign {
        const char* tip;
        int without, with;
    };
    const Sign signs[] = {{"FCDO", 1, 1}, {"FCCR", 1, 1},  {"DCCR", 1, 1},  {"NCCR", -1, -1},
                          {"DEVO", 0, 0}, {"NCRF", 0, -1}, {"DCDOT", 0, 1}, {"DCRE", 0, 1},
                          {"PAGO", 0, 0}, {"REMI", 0, 0},  {"ERFC", 0, 0},  {"OCOB01", 0, 0},
                          {"RESG", 0, 0}, {"SEÑA", 0, 0}};
    for (const Sign& s : signs) {
        EXPECT_EQ(sign(QString::fromUtf8(s.tip)), s.without) << s.tip;
        EXPECT_EQ(sign(QString::fromUtf8(s.tip), Financial::With), s.with) << s.tip;
    }
    struct In {
        int first, last, code;
        bool in;
    };
    const In ranges[] = {{1, 999, 0, true}, {2, 999, 0, false}, {0, 0, 0, true},
                         {1, 5, 7, false},  {1, 5, 5, true},    {3, 3, 3, true}};
    for (const In& r : ranges)
        EXPECT_EQ(inRange(r.code, r.first, r.last), r.in)
            << r.first << "-" << r.last << " " << r.code;
}

class Nets : public DocsTest {
  protected:
    QStringList stored(int nro) {
        QStringList out{
            amount("SELECT [DocuNeto] FROM [DOCUME] WHERE [DocuNro] = ?", {Value(nro)})};
        auto& st = db->prepare("t.lines",
                               "SELECT [DocuNetLi] FROM [DOCULI] WHERE [DocuNro] = ? ORDER BY "
                               "[DocuNroLin]");
        st.bind(0, Value(nro));
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
            out << st.num(0, 2).toString();
        st.close();
        return out;
    }
};

TEST_F(Nets, EveryWriterStoresTheNetsOfTotalsAndTheSeedGivesTheSame) {
    VUK_SKIP_WITHOUT_ENGINE();
    Header h = docHeader("FC", 10);
    h.dto1 = n("7.5", 2);
    h.dto2 = n("3.33", 2);
    std::vector<Line> lines{line("3", "3.33", "22"), line("1", "0.01", "22"),
                            line("2", "7.77", "10"), line("1", "0.05", "10")};
    QString error;
    ASSERT_TRUE(sales::docs::saveNew(*db, h, lines, &error)) << error.toStdString();
    const QStringList saved{"22.88", "8.93", "0.01", "13.90", "0.04"};
    EXPECT_EQ(stored(h.nro), saved);

    // update: other lines and discounts.
    h.dto1 = n("0", 2);
    h.dto2 = n("0", 2);
    ASSERT_TRUE(
        sales::docs::update(*db, h, {line("1", "10.01", "22"), line("2", "3.333", "22")}, &error))
        << error.toStdString();
    EXPECT_EQ(stored(h.nro), QStringList({"16.68", "10.01", "6.67"}));

    // retotal: a line changed behind the writer's back.
    auto& change = db->prepare("t.price",
                               "UPDATE [DOCULI] SET [Precio] = 20 WHERE [DocuNro] = ? "
                               "AND [DocuNroLin] = 1");
    ASSERT_EQ(change.bind(0, Value(h.nro)).execute(), data::kRow);
    ASSERT_TRUE(db->begin());
    sales::docs::retotal(*db, "FC", h.nro, &error);
    ASSERT_TRUE(db->commit());
    EXPECT_EQ(stored(h.nro), QStringList({"26.67", "20.00", "6.67"}));

    // The seed fills what was never written, as saving would have.
    Header g = docHeader("FC", 10);
    g.dto1 = n("7.5", 2);
    g.dto2 = n("3.33", 2);
    ASSERT_TRUE(sales::docs::saveNew(*db, g, lines, &error));
    exec("UPDATE [DOCUME] SET [DocuNeto] = 0");
    exec("UPDATE [DOCULI] SET [DocuNetLi] = 0");
    sales::docs::seedNets(*db);
    EXPECT_EQ(stored(g.nro), saved);
    EXPECT_EQ(stored(h.nro), QStringList({"26.67", "20.00", "6.67"}));
}

}  // namespace
}  // namespace vuk::docs::test
