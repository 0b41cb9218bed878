#include "tests/values/test_util.h"

namespace vuk {
namespace {

using test::num;
using test::str;
using namespace Qt::Literals::StringLiterals;

struct FormatCase {
    const char* mask;
    Value value;
    const char* shown;
};

TEST(MaskFormat, Numbers) {
    const FormatCase cases[] = {
        {"999", 5, "  5"},
        {"999", 0, "  0"},
        {"999", 999, "999"},
        {"999", 1000, "***"},
        {"999", -5, " -5"},
        {"999", -99, "-99"},
        {"999", -999, "***"},
        {"999", num("12.5"), " 13"},
        {"999", num("-0.4"), "  0"},  // rounds to zero: no sign
        {"99", 7, " 7"},
        {"9", 10, "*"},
        {"999999", 123456, "123456"},
        {"99999999", 12345678, "12345678"},
        {"999,999", 1234, "  1,234"},
        {"999,999", 123, "    123"},
        {"999,999", 999999, "999,999"},
        {"999,999", 1000000, "*******"},
        {"999,999", -1234, " -1,234"},
        {"999,999", -123456, "*******"},
        {"9,999,999", 4567890, "4,567,890"},
        {"9,999,999", 45678, "   45,678"},
        {"9999999.99", num("1234.5"), "   1234.50"},
        {"9999999.99", 0, "      0.00"},
        {"9999999.99", num("-0.5"), "     -0.50"},
        {"9999999.99", num("1.005"), "      1.01"},
        {"9999999.99", num("9999999.994"), "9999999.99"},
        {"9999999.99", num("9999999.995"), "**********"},
        {"999999999.99", num("123456789.12"), "123456789.12"},
        {"9999.99", num("-999.99"), "-999.99"},
        {"9999.99", num("-1000"), "*******"},
        {"99.999", num("0.5"), " 0.500"},
        {"99.999", num("12.3456"), "12.346"},
        {"99.99", num("-0.005"), "-0.01"},
        {"99999,999,999.99", num("1234567.89"), "    1,234,567.89"},
        {"99999,999,999.99", num("12345678901.23"), "12345,678,901.23"},
        {"9,9,99,99,999", 123456789, "1,2,34,56,789"},
        {"9,9,99,99,999", 10203, "       10,203"},
        {"9,9,99,99,999", 5, "            5"},
        {"9,9,99,99,999", 1234567890, "*************"},
        {"999", true, "  1"},
        // A "-" before the digits: the room of the sign, with the grouping
        // and the stars of the unsigned masks.
        {"-99,999,999.99", num("1234607.89"), "  1,234,607.89"},
        {"-99,999,999.99", num("-1234607.89"), " -1,234,607.89"},
        {"-99,999,999.99", num("-99999999.99"), "-99,999,999.99"},
        {"-99,999,999.99", num("99999999.99"), " 99,999,999.99"},
        {"-99,999,999.99", num("100000000"), "**************"},
        {"-99,999,999.99", num("-100000000"), "**************"},
        {"-99,999,999.99", 0, "          0.00"},
        {"-999,999,999.99", num("-45678.9"), "     -45,678.90"},
        {"-999999999.99", num("-1234607.89"), "  -1234607.89"},
        {"-9", -1, "-1"},
        {"-9", 3, " 3"},
        {"-9", 10, "**"},
        {"-99.99", num("-12.5"), "-12.50"},
        // A leading "-" keeps the sign's place: the digits all show with it.
        {"-99,999,999.99", num("1806"), "      1,806.00"},
        {"-99,999,999.99", num("-1806"), "     -1,806.00"},
        {"-99,999,999.99", num("-99999999.99"), "-99,999,999.99"},
        {"-99,999,999.99", num("99999999.99"), " 99,999,999.99"},
        {"-99,999,999.99", num("100000000"), "**************"},
        {"-9", -1, "-1"},
        {"-9", 5, " 5"},
        {"-9999,999,999.99", 0, "            0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " " + str(c.value.num().toString()));
        Mask m(QString::fromUtf8(c.mask));
        EXPECT_TRUE(m.isNumeric());
        EXPECT_EQ(m.format(c.value), QString::fromUtf8(c.shown));
        EXPECT_EQ(m.format(c.value).size(), m.length());
    }
}

TEST(MaskFormat, TextsAndDates) {
    const FormatCase cases[] = {
        {"X", Text(1, u"a"), "a"},
        {"!", Text(1, u"a"), "A"},
        {"!", Text(1, u"ñ"), "Ñ"},
        {"XX", Text(2, u"UY"), "UY"},
        {"XX", Text::of(u"URU"), "UR"},
        {"!!!!!", Text::of(u"ab1"), "AB1  "},
        {"XXXXXXXXXX", Text(4, u"José"), "José      "},
        {"XXXX", Num(12), "12  "},
        {"999", Text(3, u"12"), "12 "},  // a code kept as text shows as text
        {"99/99/9999", Date(2026, 12, 27), "27/12/2026"},
        {"99/99/99", Date(2026, 12, 27), "27/12/26"},
        {"99/99/99", Date(1999, 1, 5), "05/01/99"},
        {"99/99/9999", Date(), "          "},
        {"99/99/99", Date(), "        "},
        {"99/99/9999", Text::of(u"2026-12-27"), "27/12/2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(Mask(QString::fromUtf8(c.mask)).format(c.value), QString::fromUtf8(c.shown));
    }
}

TEST(MaskFormat, EmptyMaskShowsPlainly) {
    Mask m;
    EXPECT_EQ(m.format(num("-12.50")), u"-12.50");
    EXPECT_EQ(m.format(Date(2026, 12, 27)), u"27/12/2026");
    EXPECT_EQ(m.format(Date()), u"");
    EXPECT_EQ(m.format(Text(4, u"AB")), u"AB  ");
}

TEST(MaskKinds, Classified) {
    EXPECT_TRUE(Mask(u"99/99/9999"_s).isDate());
    EXPECT_TRUE(Mask(u"99/99/99"_s).isDate());
    EXPECT_FALSE(Mask(u"99/99/99"_s).isNumeric());
    EXPECT_FALSE(Mask(u"XX"_s).isNumeric());
    EXPECT_FALSE(Mask(u"."_s).isNumeric());
    EXPECT_FALSE(Mask(u"99.99.99"_s).isNumeric());
    EXPECT_TRUE(Mask(u"-999,999.99"_s).isNumeric());
    EXPECT_FALSE(Mask(u"9-9"_s).isNumeric());
    EXPECT_FALSE(Mask(u"-"_s).isNumeric());
    EXPECT_EQ(Mask(u"-999,999.99"_s).integerDigits(), 6);
    Mask m(u"99999,999,999.99"_s);
    EXPECT_EQ(m.integerDigits(), 11);
    EXPECT_EQ(m.decimals(), 2);
    EXPECT_EQ(m.length(), 16);
    EXPECT_EQ(Mask(u"9,9,99,99,999"_s).integerDigits(), 9);
    EXPECT_EQ(Mask(u"9,9,99,99,999"_s).decimals(), 0);
    Mask s(u"-99,999,999.99"_s);
    EXPECT_TRUE(s.isNumeric());
    EXPECT_TRUE(s.isSigned());
    EXPECT_EQ(s.integerDigits(), 8);
    EXPECT_EQ(s.decimals(), 2);
    EXPECT_FALSE(m.isSigned());
    EXPECT_FALSE(Mask(u"-"_s).isNumeric());
    EXPECT_FALSE(Mask(u"9-99"_s).isNumeric());  // a "-" among the digits: a text's
    EXPECT_FALSE(Mask(u"--99"_s).isNumeric());
}

struct ParseCase {
    const char* mask;
    const char* typed;
    Value shape;
    std::optional<Value> want;  // nullopt: refused
};

void checkParse(const ParseCase& c) {
    SCOPED_TRACE(std::string(c.mask) + " <- \"" + c.typed + "\"");
    auto got = Mask(QString::fromUtf8(c.mask)).parse(QString::fromUtf8(c.typed), c.shape);
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (!got) return;
    EXPECT_EQ(got->kind(), c.shape.kind());
    EXPECT_TRUE(*got == *c.want) << str(got->text().padded());
    if (got->isNum()) {
        EXPECT_EQ(got->num().decimals(), c.shape.num().decimals());
    }
    if (got->isText()) {
        EXPECT_EQ(got->text().width(), c.shape.text().width());
    }
}

TEST(MaskParse, Numbers) {
    const Num cents = Num::fromRaw(0, 2);
    const Num milli = Num::fromRaw(0, 3);
    const ParseCase cases[] = {
        {"999", "5", Num(), Num(5)},
        {"999", "999", Num(), Num(999)},
        {"999", "  12 ", Num(), Num(12)},
        {"999", "", Num(), Num(0)},
        {"999", "-99", Num(), Num(-99)},
        {"999", "1.5", Num(), Num(2)},
        {"999", "1000", Num(), std::nullopt},
        {"999", "-999", Num(), std::nullopt},
        {"999", "abc", Num(), std::nullopt},
        {"999", "1 2", Num(), std::nullopt},
        {"999,999", "123,456", Num(), Num(123456)},
        {"999,999", "1,234", Num(), Num(1234)},
        {"999,999", "1234567", Num(), std::nullopt},
        {"9999999.99", "1234.5", cents, num("1234.50")},
        {"9999999.99", "1.005", cents, num("1.01")},
        {"9999999.99", "-0.5", cents, num("-0.50")},
        {"9999999.99", ".5", cents, num("0.50")},
        {"9999999.99", "   1234.50", cents, num("1234.50")},
        {"9999999.99", "12345678", cents, std::nullopt},
        {"9999999.99", "9999999.995", cents, std::nullopt},
        {"99.999", "1.2345", milli, num("1.235")},
        {"9,9,99,99,999", "1,2,34,56,789", Num(), Num(123456789)},
        {"9,9,99,99,999", "1234567890", Num(), std::nullopt},
        {"-99,999,999.99", "-1,234,607.89", cents, num("-1234607.89")},
        {"-99,999,999.99", "99999999.99", cents, num("99999999.99")},
        {"-99,999,999.99", "-99999999.99", cents, num("-99999999.99")},
        {"-99,999,999.99", "100000000", cents, std::nullopt},
        {"-99.99", "12.5", cents, num("12.50")},
        {"-99.99", "-7", cents, num("-7.00")},
        // The variable holds fewer decimals than the mask: rounded once, to the variable's.
        {"99.999", "1.045", Num::fromRaw(0, 1), num("1.0")},
        {"-9999.99", "-1234.5", cents, num("-1234.50")},
        {"-9999.99", "12345", cents, std::nullopt},
        {"", "1.005", cents, num("1.01")},
        {"", "x", cents, std::nullopt},
    };
    for (const auto& c : cases) checkParse(c);
}

TEST(MaskParse, DatesAndTexts) {
    const ParseCase cases[] = {
        {"99/99/9999", "27/12/2026", Date(), Date(2026, 12, 27)},
        {"99/99/9999", "29/02/2024", Date(), Date(2024, 2, 29)},
        {"99/99/9999", "29/02/2026", Date(), std::nullopt},
        {"99/99/9999", "", Date(), Date()},
        {"99/99/9999", "  /  /    ", Date(), Date()},
        {"99/99/99", "29/02/00", Date(), Date(2000, 2, 29)},
        {"99/99/99", "01/01/40", Date(), Date(1940, 1, 1)},
        {"99/99/99", "31/12/39", Date(), Date(2039, 12, 31)},
        {"99/99/99", "31/12/39", Text(8), Text(8, u"31/12/39")},
        {"!", "a", Text(1), Text(1, u"A")},
        {"!", "ñ", Text(1), Text(1, u"Ñ")},
        {"!!!!!", "abcdefg", Text(5), Text(5, u"ABCDE")},
        {"XX", "uy", Text(2), Text(2, u"uy")},
        {"X", "é", Text(1), Text(1, u"é")},
        {"XXXX", "ab", Text(10), Text(10, u"ab")},
        {"999", "012", Text(3), Text(3, u"012")},
        {"999", "12a", Text(3), std::nullopt},
        {"", "abcdefg", Text(5), Text(5, u"abcde")},
    };
    for (const auto& c : cases) checkParse(c);
}

TEST(MaskParse, WhatIsShownReadsBack) {
    const char* masks[] = {"999",           "999,999", "9999999.99",   "99999,999,999.99",
                           "9,9,99,99,999", "99.999",  "999999999.99", "-99,999,999.99",
                           "-9999.999"};
    const char* values[] = {"0", "1", "-1", "12.34", "-0.05", "999", "1234.5", "99999.999"};
    for (const char* m : masks) {
        Mask mask(QString::fromUtf8(m));
        for (const char* v : values) {
            SCOPED_TRACE(std::string(m) + " " + v);
            Value shape = Num::fromRaw(0, mask.decimals());
            shape.receive(num(v));
            QString shown = mask.format(shape);
            auto back = mask.parse(shown, Num::fromRaw(0, mask.decimals()));
            if (shown.startsWith(u'*')) {
                EXPECT_FALSE(back);
            } else {
                ASSERT_TRUE(back) << str(shown);
                EXPECT_EQ(back->num(), shape.num()) << str(shown);
            }
        }
    }
}

TEST(MaskAccepts, PerPosition) {
    EXPECT_TRUE(Mask(u"999"_s).accepts(0, u'5'));
    EXPECT_FALSE(Mask(u"999"_s).accepts(0, u'a'));
    EXPECT_FALSE(Mask(u"999"_s).accepts(0, u'.'));
    EXPECT_FALSE(Mask(u"999"_s).accepts(3, u'1'));
    EXPECT_TRUE(Mask(u"9999999.99"_s).accepts(0, u'.'));
    EXPECT_TRUE(Mask(u"999"_s).accepts(0, u'-'));
    EXPECT_TRUE(Mask(u"!"_s).accepts(0, u'a'));
    EXPECT_TRUE(Mask(u"XX"_s).accepts(1, u'%'));
    EXPECT_FALSE(Mask(u"XX"_s).accepts(2, u'a'));
    Mask date(u"99/99/9999"_s);
    EXPECT_TRUE(date.accepts(0, u'1'));
    EXPECT_FALSE(date.accepts(0, u'a'));
    EXPECT_TRUE(date.accepts(2, u'/'));
    EXPECT_FALSE(date.accepts(2, u'1'));
    EXPECT_EQ(Mask(u"!X!"_s).transform(u"abcd"_s), u"AbCd");
}

// The keystroke filter: each prefix of what a clerk types, as the field
// shows it, or refused (nullptr) when the last keystroke cannot stand.
TEST(MaskTyping, EachKeystrokeStandsOrIsRefused) {
    struct Case {
        const char* mask;
        Value shape;
        bool negative;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"99999.9999", Num::fromRaw(0, 4), false, "12", "12"},
        {"99999.9999", Num::fromRaw(0, 4), false, "12345.", "12345."},
        {"99999.9999", Num::fromRaw(0, 4), false, "123456", nullptr},
        {"99999.9999", Num::fromRaw(0, 4), false, "1.23456", nullptr},
        {"99999.9999", Num::fromRaw(0, 4), false, "1.2.", nullptr},
        {"99999", Num(), false, "-", nullptr},
        {"99999", Num(), true, "-5", "-5"},
        {"99999", Num(), true, "5-", nullptr},
        {"99999", Num(), false, "5.", nullptr},                     // no decimals: no point
        {"-9999.99", Num::fromRaw(0, 2), false, "-12.5", "-12.5"},  // the mask's own sign
        {"9,999,999.99", Num::fromRaw(0, 2), false, "1,234.5", "1,234.5"},
        {"9999999.99", Num::fromRaw(0, 2), false, "1,234", nullptr},  // no commas in the mask
        {"", Num::fromRaw(0, 2), false, "123456789.12", "123456789.12"},
        {"", Num::fromRaw(0, 2), false, "1.123", nullptr},
        {"99/99/9999", Date(), false, "27/12/2026", "27/12/2026"},
        {"99/99/9999", Date(), false, "27122026", "27122026"},
        {"99/99/9999", Date(), false, "271220261", nullptr},
        {"99/99/9999", Date(), false, "1/2/27", "1/2/27"},
        {"99/99/9999", Date(), false, "123/", nullptr},
        {"99/99/9999", Date(), false, "/1", nullptr},
        {"99/99/9999", Date(), false, "1/2/3/", nullptr},
        {"99/99/9999", Date(), false, "27-12", nullptr},
        {"99/99/99", Date(), false, "27/12/26", "27/12/26"},
        {"99/99/99", Date(), false, "27/12/262", nullptr},
        {"!!!!!", Text(5), false, "abñ", "ABÑ"},
        {"!!!!!", Text(5), false, "abcdef", nullptr},
        {"XXX", Text(3), false, "a%b", "a%b"},
        {"999", Text(3), false, "1a", nullptr},  // a code kept as text takes digits
        // A signed mask takes a sign whatever the field says, and a
        // percentage with its point.
        {"-99.99", Num::fromRaw(0, 2), false, "12.5", "12.5"},
        {"-99.99", Num::fromRaw(0, 2), false, "-", "-"},
        {"-99.99", Num::fromRaw(0, 2), false, "-12.55", "-12.55"},
        {"-99.99", Num::fromRaw(0, 2), false, "123", nullptr},
        {"-99,999,999.99", Num::fromRaw(0, 2), false, "-1,234,607.8", "-1,234,607.8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " " + c.typed);
        const auto shown =
            Mask(QString::fromUtf8(c.mask)).typing(QString::fromUtf8(c.typed), c.shape, c.negative);
        if (c.shown)
            EXPECT_EQ(shown, std::optional<QString>(QString::fromUtf8(c.shown)));
        else
            EXPECT_EQ(shown, std::nullopt);
    }
}

}  // namespace
}  // namespace vuk
