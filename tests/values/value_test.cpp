#include "tests/values/test_util.h"

namespace vuk {
namespace {

using test::num;
using test::str;

struct ReceiveCase {
    const char* what;
    Value var;  // the caller's variable: its kind and shape stay
    Value given;
    Value want;
};

TEST(ValueReceive, ConvertsToTheVariablesKindAndShape) {
    const Num cents = Num::fromRaw(0, 2);
    const ReceiveCase cases[] = {
        {"longer text cut", Text(10), Text::of(u"ABCDEFGHIJKL"), Text(10, u"ABCDEFGHIJ")},
        {"shorter text padded", Text(10), Text::of(u"AB"), Text(10, u"AB")},
        {"accented text by characters", Text(4), Text::of(u"ÑANDÚ"), Text(4, u"ÑAND")},
        {"amount rounded", cents, num("1.005"), num("1.01")},
        {"negative half away", cents, num("-0.025"), num("-0.03")},
        {"whole number widened", cents, Num(7), num("7.00")},
        {"text to number", Num(), Text::of(u"12"), Num(12)},
        {"text with commas to amount", cents, Text::of(u" 1,234.567"), num("1234.57")},
        {"not a number", Num(5), Text::of(u"abc"), Num(0)},
        {"number to text", Text(10), num("12.50"), Text(10, u"12.50")},
        {"number cut to text width", Text(3), Num(123456), Text(3, u"123")},
        {"date to text", Text(10), Date(2026, 12, 27), Text(10, u"27/12/2026")},
        {"empty date to blank text", Text(10), Date(), Text(10)},
        {"text dd/mm/yyyy to date", Date(), Text::of(u"27/12/2026"), Date(2026, 12, 27)},
        {"text dd/mm/yy to date", Date(), Text::of(u"27/12/26"), Date(2026, 12, 27)},
        {"ISO text to date", Date(), Text::of(u"2026-12-27"), Date(2026, 12, 27)},
        {"garbage to empty date", Date(2026, 1, 1), Text::of(u"garbage"), Date()},
        {"yyyymmdd to date", Date(), Num(20261227), Date(2026, 12, 27)},
        {"date to yyyymmdd", Num(), Date(2026, 12, 27), Num(20261227)},
        {"empty date to 0", Num(), Date(), Num(0)},
        {"S to logical", false, Text::of(u"S"), true},
        {"0 to logical", true, Num(0), false},
        {"logical to text", Text(1), true, Text(1, u"S")},
        {"logical to number", Num(), true, Num(1)},
        {"text of no width takes the whole", Text(), Text::of(u"hello"), Text::of(u"hello")},
        {"text of the same width as it is", Text(6), Text(6, u"AB"), Text(6, u"AB")},
        {"blank of the same width", Text(6, u"XYZ"), Text(6), Text(6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Value v = c.var;
        v.receive(c.given);
        EXPECT_EQ(v.kind(), c.var.kind());
        EXPECT_TRUE(v == c.want) << str(v.text().padded());
        if (v.isNum()) {
            EXPECT_EQ(v.num().decimals(), c.var.num().decimals());
        }
        if (v.isText() && c.var.text().width() > 0) {
            EXPECT_EQ(v.text().width(), c.var.text().width());
        }
    }
}

TEST(ValueReceive, TextOfNoWidthKeepsWhatCameWidth) {
    Value v = Text();
    v.receive(Text(8, u"AB"));
    EXPECT_EQ(v.text().width(), 8);
}

// Blanks and texts received at their own width share their characters: a
// later change of one never shows in another.
TEST(ValueReceive, SharedTextsStayApart) {
    for (int width : {0, 1, 7, 256, 300}) {
        SCOPED_TRACE(width);
        Text a(width), b(width);
        EXPECT_EQ(a.padded(), QString(width, QLatin1Char(' ')));
        a.assign(u"Q");
        EXPECT_EQ(b.padded(), QString(width, QLatin1Char(' ')));
        EXPECT_EQ(Text(width).padded().size(), width);
        // Written through a copy of its string, no blank changes; read as
        // a terminated string, it ends at its width.
        QString copy = Text(width).padded();
        if (width > 0) copy[0] = QLatin1Char('X');
        EXPECT_EQ(Text(width).padded(), QString(width, QLatin1Char(' ')));
        EXPECT_EQ(
            QString::fromUtf16(reinterpret_cast<const char16_t*>(Text(width).padded().utf16()))
                .size(),
            width);
    }
    Value source = Text(5, u"ABC"), var = Text(5);
    var.receive(source);
    EXPECT_EQ(var.text().padded(), QStringLiteral("ABC  "));
    source.receive(Text::of(u"ZZ"));
    EXPECT_EQ(var.text().padded(), QStringLiteral("ABC  "));
    EXPECT_EQ(source.text().padded(), QStringLiteral("ZZ   "));
}

TEST(ValueConversions, Accessors) {
    Value n = num("12.50");
    EXPECT_EQ(n.str(), u"12.50");
    EXPECT_EQ(n.toInt(), 13);
    EXPECT_TRUE(n.toBool());
    Value t = Text(10, u"  42");
    EXPECT_EQ(t.num(), Num(42));
    EXPECT_EQ(t.str(), u"  42");
    EXPECT_TRUE(Value(Text(3)).date().isEmpty());
    EXPECT_FALSE(Value(Date()).toBool());
    EXPECT_TRUE(Value(Date(2026, 1, 1)).toBool());
    EXPECT_FALSE(Value(Text::of(u"N")).toBool());
    EXPECT_TRUE(Value(Text::of(u"sí")).toBool());
    qint64 big = 5000000000LL;
    EXPECT_EQ(Value(big).num(), Num(int64_t(5000000000)));
    EXPECT_TRUE(Value().isNum());
    EXPECT_TRUE(Value("abc").isText());
    EXPECT_EQ(Value("abc").text().width(), 3);
}

TEST(ValueEquality, SameKindByValue) {
    EXPECT_TRUE(Value(Text(10, u"AB")) == Value("AB"));
    EXPECT_TRUE(Value(Num(1)) == Value(Num::fromRaw(100, 2)));
    EXPECT_TRUE(Value(Date(2026, 1, 1)) == Value(Date(2026, 1, 1)));
    EXPECT_FALSE(Value(1) == Value("1"));
    EXPECT_FALSE(Value(true) == Value(1));
    EXPECT_FALSE(Value(Date()) == Value(0));
}

// A list handed back by a program is made at its width and filled cell by
// cell: each column takes the kind of the first value put in it.
TEST(ArrayCells, ColumnsTakeTheShapeOfTheirFirstValue) {
    Array made(0, 3);
    made.set(1, 1, Value(Num(7)));
    made.set(1, 2, Value(Text(30, u"GARCIA")));
    made.set(1, 3, Value(Date(2026, 12, 1)));
    made.set(2, 2, Value(Text(30, u"PEREZ")));
    made.set(2, 1, Value(Text::of(u"8")));
    EXPECT_EQ(made.at(1, 2).str().trimmed(), u"GARCIA");
    EXPECT_TRUE(made.at(1, 3).isDate());
    EXPECT_EQ(made.at(2, 2).str().trimmed(), u"PEREZ");
    EXPECT_TRUE(made.at(2, 1).isNum());  // a shaped column keeps its kind
    EXPECT_EQ(made.at(2, 1).num(), Num(8));

    // A column added to rows already there: its blank cells take the shape too.
    Array grown(2, 1, Value(Num(0)));
    grown.set(1, 2, Value(Text(10, u"A")));
    grown.set(2, 2, Value(Text(10, u"B")));
    EXPECT_EQ(grown.at(2, 2).str().trimmed(), u"B");
    EXPECT_TRUE(grown.at(2, 1).isNum());

    // Cells made with a shape keep it.
    Array shaped(1, 2, Value(Num::fromRaw(0, 2)));
    shaped.set(1, 2, Value(Text::of(u"3.5")));
    EXPECT_TRUE(shaped.at(1, 2).isNum());
}

// A list grown at its end, by one row or by many at once (one that doubles
// its room): the rows there keep their values and each new cell is the blank
// of its column's shape.
TEST(ArrayCells, RowsAddedAtTheEndAreBlanksOfTheirColumns) {
    for (int more : {1, 2, 7, 40}) {
        Array list(0, 3);
        list.set(1, 1, Value(Date(2026, 2, 10)));
        list.set(1, 2, Value(Num::fromRaw(815, 2)));
        list.set(1, 3, Value(Text(33, u"APELLIDO")));
        list.resize(1 + more, 3);
        ASSERT_EQ(list.rows(), 1 + more);
        EXPECT_EQ(list.at(1, 1).date(), Date(2026, 2, 10)) << more;
        EXPECT_EQ(list.at(1, 2).num().toString(), u"8.15") << more;
        EXPECT_EQ(list.at(1, 3).str(), u"APELLIDO") << more;
        for (int r = 2; r <= 1 + more; ++r) {
            EXPECT_TRUE(list.at(r, 1).isDate() && list.at(r, 1).date().isEmpty()) << more;
            EXPECT_TRUE(list.at(r, 2).isNum()) << more;
            EXPECT_EQ(list.at(r, 2).num().decimals(), 2) << more;
            EXPECT_TRUE(list.at(r, 2).num().isZero()) << more;
            EXPECT_EQ(list.at(r, 3).text().width(), 33) << more;
            EXPECT_TRUE(list.at(r, 3).text().isBlank()) << more;
        }
        // A new row's cell receives in its column's shape; cut back, the
        // rows kept are as they were.
        list.set(1 + more, 2, Value(Text::of(u"9.5")));
        EXPECT_EQ(list.at(1 + more, 2).num().toString(), u"9.50") << more;
        list.resize(1, 3);
        EXPECT_EQ(list.rows(), 1);
        EXPECT_EQ(list.at(1, 3).str(), u"APELLIDO") << more;
        EXPECT_TRUE(list.at(2, 1).isNum()) << more;  // outside the table, a blank 0
    }
}

// A list a program read first, handed whole to the table: the cells as they
// came, row after row, each column growing in its first row's shape.
TEST(ArrayCells, TakenOverCellsKeepTheirShapeRowAfterRow) {
    const struct {
        int cells, rows;
    } cases[] = {{0, 0}, {3, 1}, {6, 2}, {8, 2}};  // 8: a short last row is left out
    for (const auto& c : cases) {
        std::vector<Value> cells;
        for (int k = 0; k < c.cells; ++k) {
            const int row = k / 3 + 1;
            switch (k % 3) {
                case 0:
                    cells.emplace_back(Date(2026, 2, row));
                    break;
                case 1:
                    cells.emplace_back(Num::fromRaw(800 + row, 2));
                    break;
                default:
                    cells.emplace_back(Text(33, QStringLiteral("APELLIDO %1").arg(row)));
            }
        }
        Array list(3, std::move(cells));
        ASSERT_EQ(list.rows(), c.rows) << c.cells;
        EXPECT_EQ(list.columns(), 3);
        for (int r = 1; r <= c.rows; ++r) {
            EXPECT_EQ(list.at(r, 1).date(), Date(2026, 2, r));
            EXPECT_EQ(list.at(r, 2).num().toString(), QStringLiteral("8.0%1").arg(r));
            EXPECT_EQ(list.at(r, 3).text().width(), 33);
            EXPECT_EQ(list.at(r, 3).str(), QStringLiteral("APELLIDO %1").arg(r));
        }
        // A row set beyond them takes each column's shape; an empty table
        // takes the shape of what is put in it.
        list.set(c.rows + 1, 2, Value(Text::of(u"9.5")));
        list.set(c.rows + 1, 3, Value(Text::of(u"OTRO")));
        if (c.rows > 0) {
            EXPECT_EQ(list.at(c.rows + 1, 2).num().toString(), u"9.50");
            EXPECT_EQ(list.at(c.rows + 1, 3).text().width(), 33);
            EXPECT_TRUE(list.at(c.rows + 1, 1).date().isEmpty());
        } else {
            EXPECT_TRUE(list.at(1, 2).isText());
            EXPECT_EQ(list.at(1, 3).str(), u"OTRO");
        }
    }
}

// A table is handed to a program and back like any other argument: a copy
// is a table of its own, one handed over leaves its first holder empty, and
// a column no value has shaped yet stays so in the copy.
TEST(ArrayCells, CopiesAreTablesOfTheirOwn) {
    const auto filled = [] {
        Array a(0, 2);
        a.set(1, 1, Value(Text(5, u"UNO")));
        a.set(2, 1, Value(Text(5, u"DOS")));
        return a;  // column 2 not shaped yet
    };
    const struct {
        const char* what;
        Array target;
    } cases[] = {{"into an empty table", Array()},
                 {"into a filled one", filled()},
                 {"into a bigger one", Array(5, 4, Value(Num(1)))}};
    for (const auto& c : cases) {
        const Array source = filled();
        Array copied = c.target;
        copied = source;
        EXPECT_TRUE(copied == source) << c.what;
        copied.set(1, 1, Value(Text::of(u"OTRO")));
        copied.set(3, 1, Value(Text::of(u"TRES")));
        EXPECT_EQ(source.at(1, 1).str(), u"UNO") << c.what;
        EXPECT_EQ(source.rows(), 2) << c.what;
        copied.set(1, 2, Value(Date(2026, 1, 5)));  // the copy's column 2 shapes here
        EXPECT_TRUE(copied.at(2, 2).isDate() && copied.at(2, 2).date().isEmpty()) << c.what;

        Array taken = c.target;
        taken = Array(source);
        EXPECT_TRUE(taken == source) << c.what;
        Array moved(std::move(taken));
        EXPECT_TRUE(moved == source) << c.what;
        EXPECT_EQ(taken.rows(), 0) << c.what;  // NOLINT: a table handed over is empty
        EXPECT_EQ(taken.columns(), 0) << c.what;
        EXPECT_TRUE(taken == Array()) << c.what;
        taken.set(1, 1, Value(Num(4)));  // and usable again
        EXPECT_EQ(taken.at(1, 1).num(), Num(4)) << c.what;

        Array& same = moved;
        moved = same;
        moved = std::move(same);
        EXPECT_TRUE(moved == source) << c.what;
    }
    EXPECT_TRUE(Array() == Array(0, 0));
    EXPECT_FALSE(Array() == Array(0, 1));
    EXPECT_FALSE(Array(1, 1) == Array(1, 1, Value(Num(2))));

    // Through a Value, as an argument travels.
    Value arg{filled()};
    Value back = arg;
    back.array().set(1, 1, Value(Text::of(u"X")));
    EXPECT_EQ(arg.array().at(1, 1).str(), u"UNO");
    arg.receive(std::move(back));
    EXPECT_EQ(arg.array().at(1, 1).str(), u"X");
}

}  // namespace
}  // namespace vuk
