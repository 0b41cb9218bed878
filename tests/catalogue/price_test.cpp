// The price in force of a product in a list on a day, and its price with
// VAT, read from the tables as every caller reads them.

#include "catalogue/price.h"

#include "tests/catalogue/fixture.h"

namespace vuk::cattest {
namespace {

using catalogue::priceInForce;
using catalogue::priceWithVat;

const Date kMarch1{2026, 3, 1};
const Date kMarch15{2026, 3, 15};

class PriceTest : public CatalogueTest {};

TEST_F(PriceTest, PriceWithVatIsRoundedOnceToCents) {
    struct Case {
        const char* list;
        const char* pct;
        const char* expected;
    };
    const Case cases[] = {
        {"10.0050", "10", "11.01"},                            // 11.0055
        {"100.00", "22", "122.00"}, {"10.55", "22", "12.87"},  // 12.871
        {"1.2500", "22", "1.53"},                              // 1.525: the half goes up
        {"2.7500", "22", "3.36"},                              // 3.355
        {"2.6750", "0", "2.68"},                               // the list price itself, rounded
    };
    int code = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " at " + c.pct);
        ++code;
        product(code, "PRODUCTO");
        inList(1, code, code);
        price(1, code, kMarch1, c.list);
        vat(code, kMarch1, c.pct);
        Registry::instance().clearLog();
        const Num got = priceWithVat(1, Num(code), Date(2026, 3, 2));
        EXPECT_EQ(got.toString(), QString::fromUtf8(c.expected));
        EXPECT_EQ(got.decimals(), 2);
        ASSERT_EQ(argsOf("pgetiva").size(), 1u);
        EXPECT_EQ(argsOf("pgetiva")[0][0].toInt(), code);
        EXPECT_EQ(argsOf("pgetiva")[0][1], Value(Date(2026, 3, 2)));
    }
    // The rule alone, without the tables.
    EXPECT_EQ(catalogue::withVat(*Num::parse(u"10.0050", 4), Num(10)).toString(), "11.01");
    EXPECT_EQ(catalogue::withVat(*Num::parse(u"-1.2500", 4), Num(22)).toString(), "-1.53");
    EXPECT_EQ(catalogue::withVat(*Num::parse(u"8.1967", 4), *Num::parse(u"22.00", 2)).toString(),
              "10.00");
}

TEST_F(PriceTest, NoPriceInForceIsZeroWithoutAskingTheVat) {
    product(7, "SIN PRECIO");
    inList(1, 7, 3);
    vat(3, kMarch1, "22");
    const Num got = priceWithVat(1, Num(7), kMarch15);
    EXPECT_EQ(got.toString(), "0.00");
    EXPECT_TRUE(argsOf("pgetiva").empty());
}

TEST_F(PriceTest, PriceInForceIsTheLatestOnOrBeforeTheDay) {
    product(500, "ACEITE");
    inList(1, 500, 1);
    price(1, 500, kMarch1, "10.00");
    price(1, 500, kMarch15, "12.00");
    // A price dated after the day, even the product's only one, is not in force.
    product(501, "ARROZ");
    inList(1, 501, 1);
    price(1, 501, Date(2026, 3, 21), "5.00");
    // Prices in list 1 without its PRODPR row count for nothing.
    product(502, "AZUCAR");
    inList(2, 502, 1);
    price(1, 502, kMarch1, "7.00");
    struct Case {
        int64_t product;
        Date day;
        const char* expected;  // nullptr: none
    };
    const Case cases[] = {
        {500, Date(2026, 3, 20), "12.0000"}, {500, Date(2026, 3, 10), "10.0000"},
        {500, Date(2026, 2, 28), nullptr},   {500, kMarch15, "12.0000"},
        {500, Date(2026, 3, 14), "10.0000"}, {501, Date(2026, 3, 20), nullptr},
        {501, Date(2026, 3, 21), "5.0000"},  {502, Date(2026, 3, 20), nullptr},
        {999, Date(2026, 3, 20), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.product) + " on " + formatDate(c.day).toStdString());
        const auto p = priceInForce(1, Num(c.product), c.day);
        EXPECT_EQ(p.found, c.expected != nullptr);
        if (c.expected) {
            EXPECT_EQ(p.price.toString(), QString::fromUtf8(c.expected));
            EXPECT_EQ(p.vatCode, 1);
        }
    }
    // pgetprecio answers the same for other subsystems.
    Value found(0), amount(Num::fromRaw(0, 5)), code(0);
    Value prod(Num(500)), day(Date(2026, 3, 10));
    ASSERT_TRUE(call("pgetprecio", {1, prod, day, amount, code, found}));
    EXPECT_EQ(found.toInt(), 1);
    EXPECT_EQ(amount.num().rounded(2).toString(), "10.00");
}

}  // namespace
}  // namespace vuk::cattest
