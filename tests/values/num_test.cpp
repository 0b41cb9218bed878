#include <limits>
#include <vector>

#include "tests/values/test_util.h"

namespace vuk {
namespace {

using test::num;
using test::str;

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

struct RoundCase {
    const char* in;
    int decimals;
    const char* out;
};

// Half away from zero on both sides of zero, and carries through the whole part.
const RoundCase kRounding[] = {
    {"0.025", 2, "0.03"},
    {"-0.025", 2, "-0.03"},
    {"0.0249", 2, "0.02"},
    {"-0.0249", 2, "-0.02"},
    {"1.005", 2, "1.01"},
    {"2.675", 2, "2.68"},
    {"0.5", 0, "1"},
    {"-0.5", 0, "-1"},
    {"1.4999", 0, "1"},
    {"2.5", 0, "3"},
    {"-2.5", 0, "-3"},
    {"0.125", 2, "0.13"},
    {"-0.004", 2, "0.00"},
    {"999.995", 2, "1000.00"},
    {"-999.995", 2, "-1000.00"},
    {"12.3", 4, "12.3000"},
    {"7", 2, "7.00"},
    {"0.000000005", 8, "0.00000001"},
    {"92233720368547758.07", 0, "92233720368547758"},
};

TEST(NumRounding, HalfAwayFromZero) {
    for (const auto& c : kRounding) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(str(num(c.in).rounded(c.decimals).toString()), c.out);
        // Reading straight to the decimals rounds the same way.
        auto direct = Num::parse(QString::fromUtf8(c.in), c.decimals);
        ASSERT_TRUE(direct);
        EXPECT_EQ(str(direct->toString()), c.out);
        EXPECT_EQ(direct->decimals(), c.decimals);
        // And from the bytes a database sends.
        auto bytes = Num::parseAscii(c.in, c.decimals);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(str(bytes->toString()), c.out);
        EXPECT_EQ(bytes->decimals(), c.decimals);
    }
}

TEST(NumRounding, ToIntRoundsHalfAway) {
    EXPECT_EQ(num("2.5").toInt(), 3);
    EXPECT_EQ(num("-2.5").toInt(), -3);
    EXPECT_EQ(num("2.49").toInt(), 2);
}

struct DoubleCase {
    double in;
    int decimals;
    const char* out;
};

TEST(NumFromDouble, ShortestDecimalThenRounded) {
    const DoubleCase cases[] = {
        {1.005, 2, "1.01"},  // held as 1.00499999999999989...
        {2.675, 2, "2.68"},  // held as 2.67499999999999982...
        {-1.005, 2, "-1.01"},
        {0.015, 2, "0.02"},
        {0.1 + 0.2, 2, "0.30"},
        {0.1 + 0.2, 9, "0.300000000"},
        {1.0049999, 2, "1.00"},
        {123456.785, 2, "123456.79"},
        {9.5, 0, "10"},
        {-0.0, 2, "0.00"},
        {1e-10, 2, "0.00"},
        {5e-324, 2, "0.00"},
        {1.23e-5, 5, "0.00001"},
        {0.000015, 5, "0.00002"},
        {1e18, 0, "1000000000000000000"},
        {12345678.12345, 5, "12345678.12345"},
        {-7.0, 4, "-7.0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        Num n = Num::fromDouble(c.in, c.decimals);
        EXPECT_EQ(str(n.toString()), c.out);
        EXPECT_EQ(n.decimals(), c.decimals);
    }
}

// The money read back from the engine's doubles: every amount of two and
// four places is its own decimals, 8.07 (not exactly 807 / 100) among them.
TEST(NumFromDouble, AmountsReadBackAsTheirDecimals) {
    for (int64_t n = -200000; n <= 200000; n += 7) {
        EXPECT_EQ(Num::fromDouble(double(n) / 100.0, 2).raw(), n) << n;
        EXPECT_EQ(Num::fromDouble(double(n) / 10000.0, 4).raw(), n) << n;
    }
    EXPECT_EQ(str(Num::fromDouble(8.07, 2).toString()), "8.07");
    EXPECT_EQ(str(Num::fromDouble(0.29, 2).toString()), "0.29");
    EXPECT_EQ(str(Num::fromDouble(123456789012.34, 2).toString()), "123456789012.34");
}

TEST(NumFromDouble, OutOfRangeIsOverflow) {
    EXPECT_TRUE(Num::fromDouble(1e19, 0).isOverflow());
    EXPECT_TRUE(Num::fromDouble(1e17, 2).isOverflow());
    EXPECT_TRUE(Num::fromDouble(-1e300, 2).isOverflow());
    EXPECT_TRUE(Num::fromDouble(std::numeric_limits<double>::quiet_NaN(), 2).isOverflow());
    EXPECT_TRUE(Num::fromDouble(std::numeric_limits<double>::infinity(), 2).isOverflow());
}

TEST(NumParse, AcceptedForms) {
    const std::pair<const char*, const char*> cases[] = {
        {"1,234.56", "1234.56"},
        {"-0.5", "-0.5"},
        {".5", "0.5"},
        {"  12 ", "12"},
        {"+7", "7"},
        {"5.", "5"},
        {"0012.340", "12.340"},
        {"12,345,678", "12345678"},
        {"-0", "0"},
        {"9223372036854775807", "9223372036854775807"},
        {"-9223372036854775807", "-9223372036854775807"},
        {"92233720368547758.07", "92233720368547758.07"},
        {"1.23456789012", "1.234567890"},  // kept to nine decimals, rounded
        {"1.2345678905", "1.234567891"},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        auto n = Num::parse(QString::fromUtf8(in));
        ASSERT_TRUE(n);
        EXPECT_EQ(str(n->toString()), out);
        auto bytes = Num::parseAscii(in);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(str(bytes->toString()), out);
    }
}

TEST(NumParse, Refused) {
    const char* cases[] = {"",
                           " ",
                           "-",
                           ".",
                           "1,,234",
                           ",123",
                           "123,",
                           "1,234,.5",
                           "12a",
                           "1.2.3",
                           "1 234",
                           "1e5",
                           "--1",
                           "0x10",
                           "1.5,6",
                           "- 5",
                           "1.-5",
                           "9223372036854775808",
                           "-9223372036854775808",
                           "92233720368547758.08",
                           "100000000000000000000000000000000000000000"};
    for (const char* in : cases) {
        SCOPED_TRACE(in);
        EXPECT_FALSE(Num::parse(QString::fromUtf8(in)));
        EXPECT_FALSE(Num::parseAscii(in));
    }
    // Fits as written, but not once rounded up to the decimals asked for.
    EXPECT_FALSE(Num::parse(u"92233720368547758.075", 2));
    EXPECT_TRUE(Num::parse(u"92233720368547758.074", 2));
}

TEST(NumArithmetic, ManyCentsSumExactly) {
    Num total = Num::fromRaw(0, 2);
    const Num cent = num("0.01");
    for (int i = 0; i < 100000; ++i) total += cent;
    EXPECT_EQ(total, Num(1000));
    EXPECT_EQ(str(total.toString()), "1000.00");
    EXPECT_EQ(num("0.1") + num("0.2"), num("0.3"));
}

TEST(NumArithmetic, MixedDecimalsKeepTheLarger) {
    Num s = num("1.5") + num("2.25");
    EXPECT_EQ(str(s.toString()), "3.75");
    EXPECT_EQ(str((Num(10) - num("0.01")).toString()), "9.99");
    EXPECT_EQ(str((-num("0.01") - num("0.001")).toString()), "-0.011");
}

struct MulCase {
    const char* price;   // 5 decimals
    const char* qty;     // 4 decimals
    const char* amount;  // rounded to 2
};

TEST(NumArithmetic, PriceTimesQuantityRoundedToAmount) {
    const MulCase cases[] = {
        {"12.34567", "3.0000", "37.04"},
        {"0.00500", "1.0000", "0.01"},
        {"-0.00500", "1.0000", "-0.01"},
        {"19.99999", "0.5000", "10.00"},
        {"123.45678", "7.1234", "879.43"},
        {"0.00499", "1.0000", "0.00"},
        {"99999999.99999", "99999.9999", "9999999989999.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        Num price = *Num::parse(QString::fromUtf8(c.price), 5);
        Num qty = *Num::parse(QString::fromUtf8(c.qty), 4);
        bool ok = false;
        Num direct = Num::multiply(price, qty, 2, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(str(direct.toString()), c.amount);
        EXPECT_EQ(str((price * qty).rounded(2).toString()), c.amount);
    }
}

TEST(NumArithmetic, ProductKeepsItsDecimals) {
    Num p = *Num::parse(u"12.34567", 5) * *Num::parse(u"3.0000", 4);
    EXPECT_EQ(p.decimals(), 9);
    EXPECT_EQ(str(p.toString()), "37.037010000");
    // Too large for nine decimals: fewer decimals, still exact enough, no wrap.
    Num big = *Num::parse(u"99999999.99999", 5) * *Num::parse(u"99999.9999", 4);
    EXPECT_FALSE(big.isOverflow());
    EXPECT_EQ(str(big.toString()), "9999999989999.00000");
}

TEST(NumArithmetic, Division) {
    struct Case {
        const char* a;
        const char* b;
        int decimals;
        const char* q;
    } cases[] = {
        {"10", "3", 2, "3.33"},
        {"2", "3", 2, "0.67"},
        {"-2", "3", 2, "-0.67"},
        {"2", "-3", 2, "-0.67"},
        {"1", "8", 2, "0.13"},
        {"-1", "8", 2, "-0.13"},
        {"100.00", "0.03", 4, "3333.3333"},
        {"0.05", "2", 2, "0.03"},
        {"7.5", "2.5", 0, "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "/" + c.b);
        bool ok = false;
        Num q = Num::divide(num(c.a), num(c.b), c.decimals, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(str(q.toString()), c.q);
    }
    bool ok = true;
    EXPECT_TRUE(Num::divide(num("5"), num("0.00"), 2, &ok).isZero());
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_TRUE(Num::divide(Num(kMax), Num(1), 2, &ok).isOverflow());
    EXPECT_FALSE(ok);
}

TEST(NumOverflow, DetectedNeverWrapped) {
    const Num max(kMax);
    EXPECT_FALSE(max.isOverflow());
    EXPECT_TRUE((max + Num(1)).isOverflow());
    EXPECT_TRUE((-max - Num(2)).isOverflow());
    EXPECT_TRUE((max * Num(2)).isOverflow());
    EXPECT_TRUE((max + num("0.5")).isOverflow());  // no room for the decimal
    EXPECT_TRUE(Num(int64_t(900000000000000000)).rounded(2).isOverflow());
    // Once overflowed, stays so: a later subtraction does not bring it back.
    Num o = max + Num(1);
    EXPECT_TRUE((o - Num(5)).isOverflow());
    EXPECT_TRUE((-o).isOverflow());
    EXPECT_FALSE(o.fits(18, 0));
    bool ok = true;
    Num::multiply(max, num("10.0"), 2, &ok);
    EXPECT_FALSE(ok);
    // The limits themselves are fine.
    EXPECT_EQ(max - Num(1) + Num(1), max);
    EXPECT_EQ(str((-max).toString()), "-9223372036854775807");
}

TEST(NumCompare, ByValueNotByScale) {
    EXPECT_EQ(num("1.50"), num("1.5"));
    EXPECT_EQ(Num(1), Num::fromRaw(100, 2));
    EXPECT_LT(num("1.5"), num("1.51"));
    EXPECT_LT(num("-0.01"), Num(0));
    EXPECT_GT(num("0.001"), num("-1000"));
    EXPECT_LT(Num(kMax - 1), Num(kMax));
    EXPECT_GT(num("92233720368547758.07"), num("92233720368547758.06"));
}

TEST(NumFits, NumericDigitsAndScale) {
    struct Case {
        const char* v;
        int digits, decimals;
        bool fits;
    } cases[] = {
        {"999999999.99", 11, 2, true},
        {"1000000000.00", 11, 2, false},
        {"999999999.995", 11, 2, false},
        {"999999999.994", 11, 2, true},
        {"-999.99", 5, 2, true},
        {"-1000", 5, 2, false},
        {"0.5", 2, 2, true},
        {"1.0", 2, 2, false},
        {"999999", 6, 0, true},
        {"999999.5", 6, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(num(c.v).fits(c.digits, c.decimals), c.fits);
    }
    EXPECT_EQ(num("0.5").integerDigits(), 0);
    EXPECT_EQ(num("12.3").integerDigits(), 2);
    EXPECT_EQ(num("-1234").integerDigits(), 4);
}

TEST(NumText, PlainStringAndDouble) {
    EXPECT_EQ(str(Num::fromRaw(-5, 3).toString()), "-0.005");
    EXPECT_EQ(str(Num::fromRaw(123450, 2).toString()), "1234.50");
    EXPECT_EQ(num("1.01").toDouble(), 1.01);
    EXPECT_EQ(num("-0.3").toDouble(), -0.3);
    EXPECT_EQ(num("-3.5").abs(), num("3.5"));
}

// A number as a double is the double nearest its decimal, as the compiler
// reads the same digits: small and large, every scale, either side of the
// 2^53 digits a double holds exactly.
TEST(NumText, DoubleIsTheNearestOfItsDigits) {
    const struct {
        const char* v;
        double d;
    } cases[] = {
        {"0", 0.0},
        {"0.000000001", 0.000000001},
        {"-0.000000001", -0.000000001},
        {"0.1", 0.1},
        {"0.29", 0.29},
        {"1234567.89", 1234567.89},
        {"-99999999.99", -99999999.99},
        {"0.123456789", 0.123456789},
        {"9007199.254740991", 9007199.254740991},
        {"9007199.254740993", 9007199.254740993},
        {"123456789.123456789", 123456789.123456789},
        {"9007199254740991", 9007199254740991.0},
        {"-9007199254740993", -9007199254740993.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(num(c.v).toDouble(), c.d);
    }
}

}  // namespace
}  // namespace vuk
