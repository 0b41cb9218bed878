#include <algorithm>
#include <vector>

#include "tests/values/test_util.h"

namespace vuk {
namespace {

using test::str;
using namespace Qt::Literals::StringLiterals;

TEST(Text, WidthCountsCharacters) {
    EXPECT_EQ(Text::of(u"SEÑA").width(), 4);
    EXPECT_EQ(Text::of(u"José María").width(), 10);
    Text t(6, u"SEÑA");
    EXPECT_EQ(t.padded(), u"SEÑA  ");
    EXPECT_EQ(t.trimmed(), u"SEÑA");
    EXPECT_EQ(Text(3, u"SEÑA").padded(), u"SEÑ");
    EXPECT_EQ(Text(4, u"ÁÉÍÓÚ").padded(), u"ÁÉÍÓ");
    EXPECT_EQ(Text(-1, u"abc").width(), 0);
}

TEST(Text, AssignmentPadsOrCuts) {
    Text t(5);
    EXPECT_EQ(t.padded(), u"     ");
    EXPECT_TRUE(t.isBlank());
    t.assign(u"ABCDEFG");
    EXPECT_EQ(t.padded(), u"ABCDE");
    t.assign(u"AB");
    EXPECT_EQ(t.padded(), u"AB   ");
    EXPECT_EQ(t.width(), 5);
    t.assign(u"  X");
    EXPECT_EQ(t.trimmed(), u"  X");  // leading blanks belong to the text
    EXPECT_FALSE(t.isBlank());
}

// A character beyond U+FFFF (an emoji) takes two units of the width: a cut
// never leaves half of one, which would become "?".
TEST(Text, CutsAtAWholeCharacter) {
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // U+1F600
    ASSERT_EQ(smile.size(), 2);
    EXPECT_EQ(Text(5, u"ABCD"_s + smile).padded(), u"ABCD ");
    EXPECT_EQ(Text(6, u"ABCD"_s + smile).padded(), u"ABCD"_s + smile);
    EXPECT_EQ(Text(3, smile + smile).padded(), smile + u" "_s);
    EXPECT_EQ(Text(1, smile).padded(), u" ");
    EXPECT_EQ(Text::adopt(5, QString(u"ABCD"_s + smile)).padded(), u"ABCD ");
    Text t(3);
    t.assign(u"Ñ"_s + smile + u"x"_s);
    EXPECT_EQ(t.padded(), u"Ñ"_s + smile);
    EXPECT_EQ(t.padded().toUtf8().count('?'), 0);
}

TEST(Text, ComparesAsFixedWidth) {
    EXPECT_EQ(Text(10, u"ABC"), Text(3, u"ABC"));
    EXPECT_EQ(Text::of(u"ABC  "), Text::of(u"ABC"));
    EXPECT_NE(Text::of(u" ABC"), Text::of(u"ABC"));
    EXPECT_NE(Text::of(u"abc"), Text::of(u"ABC"));
    EXPECT_EQ(Text(4), Text(9));  // blank equals blank whatever the width
    EXPECT_LT(Text(10, u"AB"), Text(3, u"ABC"));
    EXPECT_LT(Text::of(u"ABC"), Text::of(u"ABD"));
    EXPECT_TRUE((Text(10, u"ABC") <=> Text(3, u"ABC")) == 0);
    EXPECT_LT(Text(10, u"AB"), Text(3, u"AB!"));  // "!" sorts after the padding blank
    // Code-point order, the order stored rows come back in.
    std::vector<Text> v{Text::of(u"a"), Text::of(u"Ñ"), Text::of(u"Z"), Text::of(u"N"),
                        Text::of(u"A")};
    std::sort(v.begin(), v.end());
    QStringList got;
    for (const Text& t : v) got << t.trimmed();
    EXPECT_EQ(got.join(u','), u"A,N,Z,a,Ñ");
}

TEST(Date, EmptyDate) {
    Date e;
    EXPECT_TRUE(e.isEmpty());
    EXPECT_EQ(e, Date(1753, 1, 1));
    EXPECT_EQ(e, Date(QDate()));
    EXPECT_EQ(str(e.toIso()), "1753-01-01");
    EXPECT_EQ(formatDate(e), u"");
    EXPECT_EQ(formatDate(e, false), u"");
    EXPECT_EQ(Mask(u"99/99/9999"_s).format(e), u"          ");
    EXPECT_EQ(Mask(u"99/99/99"_s).format(e), u"        ");
    EXPECT_LT(e, Date(2000, 1, 1));
}

TEST(Date, TwoDigitYearWindow) {
    const std::pair<int, int> years[] = {{0, 2000},  {1, 2001},  {39, 2039},
                                         {40, 1940}, {75, 1975}, {99, 1999}};
    for (auto [two, full] : years) EXPECT_EQ(Date::expandYear(two), full) << two;
    EXPECT_EQ(parseDate(u"01/01/39"_s), Date(2039, 1, 1));
    EXPECT_EQ(parseDate(u"31/12/40"_s), Date(1940, 12, 31));
    EXPECT_EQ(parseDate(u"5/6/7"_s), Date(2007, 6, 5));
    EXPECT_EQ(parseDate(u"150699"_s), Date(1999, 6, 15));
}

TEST(Date, TypedForms) {
    struct Case {
        const char* typed;
        std::optional<Date> want;
    } cases[] = {
        {"27/12/2026", Date(2026, 12, 27)},
        {" 1/ 2/2026", Date(2026, 2, 1)},
        {"27122026", Date(2026, 12, 27)},
        {"271226", Date(2026, 12, 27)},
        {"29/02/2024", Date(2024, 2, 29)},
        {"29/02/00", Date(2000, 2, 29)},
        {"", Date()},
        {"  /  /    ", Date()},
        {"29/02/2026", std::nullopt},
        {"29/02/1900", std::nullopt},
        {"31/04/2026", std::nullopt},
        {"00/01/2026", std::nullopt},
        {"01/13/2026", std::nullopt},
        {"27/12/202", std::nullopt},
        {"27/  /2026", std::nullopt},
        {"27-12-2026x", std::nullopt},
        {"2026-12-27", std::nullopt},
        {"2712202", std::nullopt},
        {"27/12", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(parseDate(QString::fromUtf8(c.typed)), c.want);
    }
}

TEST(Date, Display) {
    EXPECT_EQ(formatDate(Date(2026, 1, 5)), u"05/01/2026");
    EXPECT_EQ(formatDate(Date(2026, 1, 5), false), u"05/01/26");
    EXPECT_EQ(formatDate(Date(1999, 12, 31), false), u"31/12/99");
}

TEST(Date, IsoRoundTrip) {
    for (Date d :
         {Date(), Date(2024, 2, 29), Date(2000, 2, 29), Date(9999, 12, 31), Date(2026, 12, 27)}) {
        SCOPED_TRACE(str(d.toIso()));
        EXPECT_EQ(Date::fromIso(d.toIso()), d);
        EXPECT_EQ(parseDate(formatDate(d)), d);
    }
    EXPECT_EQ(Date::fromIso(u"2026-12-27T00:00:00"), Date(2026, 12, 27));
    EXPECT_EQ(Date::fromIso(u"2026-12-27 13:45:00.000"), Date(2026, 12, 27));
    EXPECT_FALSE(Date::fromIso(u"2026-02-29"));
    EXPECT_FALSE(Date::fromIso(u"27/12/2026"));
    EXPECT_FALSE(Date::fromIso(u"2026-1-27"));
}

// The bytes a statement binds are Qt's ISO form, also where there is none.
TEST(Date, IsoBytesAreTheIsoForm) {
    for (QDate q : {QDate(1753, 1, 1), QDate(2026, 12, 27), QDate(2000, 2, 29), QDate(999, 3, 4),
                    QDate(9999, 12, 31), QDate(10000, 1, 1), QDate(-1, 6, 1), QDate(2026, 2, 29)}) {
        SCOPED_TRACE(str(q.toString(Qt::ISODate)));
        const Date d(q);
        char iso[Date::kIsoBytes];
        const int n = d.isoBytes(iso);
        EXPECT_EQ(QString::fromLatin1(iso, n),
                  q.isNull() ? Date::emptyQDate().toString(Qt::ISODate) : q.toString(Qt::ISODate));
        EXPECT_EQ(d.toIso(), QString::fromLatin1(iso, n));
    }
    char iso[Date::kIsoBytes];
    EXPECT_EQ(Date(2026, 2, 29).isoBytes(iso), 0);
    EXPECT_EQ(Date(2026, 2, 29).toIso(), QDate(2026, 2, 29).toString(Qt::ISODate));
}

TEST(Date, InvalidIsNotEmpty) {
    Date bad(2026, 2, 29);
    EXPECT_FALSE(bad.isValid());
    EXPECT_FALSE(bad.isEmpty());
    EXPECT_EQ(Date(2026, 12, 31).addDays(1), Date(2027, 1, 1));
    EXPECT_EQ(Date(2024, 1, 31).addMonths(1), Date(2024, 2, 29));
}

}  // namespace
}  // namespace vuk
