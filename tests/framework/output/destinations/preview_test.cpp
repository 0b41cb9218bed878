// A report is the same report from every action of its preview: shown on
// the screen, then printed, exported to XLSX, or exported to CSV twice, it
// reads back (pdftotext, openpyxl, the CSV's lines) as the same report sent
// straight to that destination, for each kind of row source: a statement, a
// stream that starts again, a stream read once, and a list of rows. On both
// engines.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/framework/output/destinations/output_fixture.h"
#include "tests/support/pdf_printer.h"

namespace vuk::outtest {
namespace {

constexpr int kCountries = 250;  // several pages

enum class Kind { Query, Stream, StreamOnce, List };

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Query:
            return "statement";
        case Kind::Stream:
            return "stream";
        case Kind::StreamOnce:
            return "stream read once";
        case Kind::List:
            break;
    }
    return "list";
}

const QString kSql = QStringLiteral(
    "SELECT [Cod_pais] / 50 AS Grupo, [Cod_pais], [Des_pais], [PaiMTSS] FROM [PAISES] WITH "
    "(NOLOCK) WHERE [Cod_pais] >= ? ORDER BY [Cod_pais]");

// The countries from 1 in groups of fifty, their amounts summed.
std::unique_ptr<Report> countries(Kind kind) {
    auto r = std::make_unique<Report>(QStringLiteral("Países por Grupo"));
    r->param(QStringLiteral("Desde"), QStringLiteral("1"));
    const auto statement = [] {
        auto& st = db().prepare(QStringLiteral("t.preview.stream"), kSql);
        st.setFetchSize(40).setReadsToEnd();
        return &st;
    };
    // A stream over the statement, row by row, as the report programs read theirs.
    struct Reading {
        data::Statement* st = nullptr;
        int status = data::kNoMoreRows;
    };
    auto at = std::make_shared<Reading>();
    const auto next = [at](report::Row& row) {
        if (at->status != data::kRow) return false;
        row = {at->st->value(0), at->st->value(1), at->st->value(2), at->st->value(3)};
        at->status = at->st->fetchNext();
        return true;
    };
    const auto start = [at, statement] {
        at->st = statement();
        at->st->bindAll({Value(1)});
        at->status = at->st->fetchFirst();
    };
    switch (kind) {
        case Kind::Query:
            r->query(QStringLiteral("t.preview.query"), kSql, {Value(1)});
            break;
        case Kind::Stream:
            r->rows(next, start);
            break;
        case Kind::StreamOnce:
            start();
            r->rows(next);
            break;
        case Kind::List: {
            std::vector<report::Row> rows;
            report::Row row;
            for (start(); next(row);) rows.push_back(row);
            r->rows(std::move(rows));
            break;
        }
    }
    r->column("Grupo", 3, "999", 0)
        .hidden()
        .column(QStringLiteral("Código"), 6, "999", 1)
        .column(QStringLiteral("País"), 30, "", 2)
        .column("Importe", 12, "99,999,999", 3)
        .sum()
        .group({0},
               [](const report::Row& v) { return QStringLiteral("Grupo %1").arg(v[0].str()); });
    return r;
}

enum class Action { Print, Xlsx, CsvTwice };

class Preview : public OutputTest, public ::testing::WithParamInterface<std::tuple<Kind, Action>> {
  protected:
    void SetUp() override {
        OutputTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        printer = std::make_unique<test::PdfPrinter>();  // after the set-up cleared the printers
        exec("DELETE FROM PAISES");
        // Country i, amount i: the grand total is 1 + 2 + ... + 250 = 31,375.
        for (int i = 1; i <= kCountries; ++i)
            exec(
                "INSERT INTO PAISES (Cod_pais, Des_pais, PaiMTSS, PaisSufijo) VALUES (?, ?, ?, "
                "'XX')",
                {i, Text(30, QStringLiteral("PAÍS %1").arg(i)), i});
    }

    QString read(const QString& file) {
        if (file.endsWith(".pdf")) return test::pdfText(file);
        if (file.endsWith(".xlsx")) return test::xlsxRows(file).join('\n');
        return test::csvLines(file).join('\n');
    }
    void TearDown() override {
        printer.reset();
        OutputTest::TearDown();
    }
    QString printed(int n) const { return printer->dir.filePath(QStringLiteral("p%1.pdf").arg(n)); }
    std::unique_ptr<test::PdfPrinter> printer;
};

TEST_P(Preview, EveryActionReadsBackAsTheDirectOutput) {
    const auto [kind, action] = GetParam();
    if (action == Action::Print && !test::havePdftotext()) GTEST_SKIP() << "no pdftotext";
    if (action == Action::Xlsx && test::pythonWithOpenpyxl().isEmpty())
        GTEST_SKIP() << "no openpyxl";
    SCOPED_TRACE(kindName(kind));

    // Straight to the destination.
    QStringList direct;
    switch (action) {
        case Action::Print:
            ASSERT_TRUE(countries(kind)->run(Output::toPrinter()).ok)
                << svc.lastError().toStdString();
            direct << read(printed(1));
            break;
        case Action::Xlsx:
            ASSERT_TRUE(
                countries(kind)->run(Output::toFile(path("d.xlsx"), OutputFormat::Xlsx)).ok);
            direct << read(path("d.xlsx"));
            break;
        case Action::CsvTwice:
            ASSERT_TRUE(countries(kind)->run(Output::toFile(path("d.csv"), OutputFormat::Csv)).ok);
            direct << read(path("d.csv")) << read(path("d.csv"));
            break;
    }

    // On the screen first: the preview counts its pages and paints them, then
    // the clerk prints or exports from it.
    QStringList fromPreview;
    int pages = 0;
    setPreviewHook([&](vuk::Preview& p) {
        pages = p.pageCount();
        p.pageCount();  // a repaint
        switch (action) {
            case Action::Print:
                EXPECT_TRUE(p.print().ok);
                fromPreview << read(printed(2));
                break;
            case Action::Xlsx:
                EXPECT_TRUE(p.exportTo(Output::toFile(path("p.xlsx"), OutputFormat::Xlsx)).ok);
                fromPreview << read(path("p.xlsx"));
                break;
            case Action::CsvTwice:
                EXPECT_TRUE(p.exportTo(Output::toFile(path("p1.csv"), OutputFormat::Csv)).ok);
                EXPECT_TRUE(p.exportTo(Output::toFile(path("p2.csv"), OutputFormat::Csv)).ok);
                fromPreview << read(path("p1.csv")) << read(path("p2.csv"));
                break;
        }
    });
    auto shown = countries(kind);
    ASSERT_TRUE(shown->run(Output::screen()).ok);
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    EXPECT_GT(pages, 1);
    ASSERT_EQ(fromPreview.size(), direct.size());
    for (qsizetype i = 0; i < direct.size(); ++i) {
        EXPECT_EQ(fromPreview[i], direct[i]);
        // Whole: the last country and the grand total worked out by hand.
        EXPECT_TRUE(direct[i].contains(QStringLiteral("PAÍS %1").arg(kCountries)))
            << direct[i].toStdString();
        const char* total = action == Action::Print  ? "31,375"
                            : action == Action::Xlsx ? "Total General||#31375.00"
                                                     : "Total General;;31375";
        EXPECT_TRUE(direct[i].contains(QString::fromUtf8(total))) << direct[i].toStdString();
    }
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Kind, Action>>& info) {
    static const char* kinds[] = {"Query", "Stream", "StreamOnce", "List"};
    static const char* actions[] = {"Print", "Xlsx", "CsvTwice"};
    return std::string(kinds[int(std::get<0>(info.param))]) + actions[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    KindsAndActions, Preview,
    ::testing::Combine(::testing::Values(Kind::Query, Kind::Stream, Kind::StreamOnce, Kind::List),
                       ::testing::Values(Action::Print, Action::Xlsx, Action::CsvTwice)),
    caseName);

// A stream read once keeps its rows in a temporary file while the report
// lives, and the file goes with the report.
TEST_F(OutputTest, AStreamReadOnceLeavesNothingInTheTemporaryFolder) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QByteArray before = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    {
        int i = 0;
        Report r(QStringLiteral("Una vez"));
        r.rows([&i](report::Row& row) {
             if (i >= 5000) return false;
             row = {Value(++i), Value(QStringLiteral("Fila %1").arg(i))};
             return true;
         })
            .column("N", 6, "999999", 0)
            .sum()
            .column("Texto", 20, "", 1);
        ASSERT_TRUE(r.run(Output::toFile(path("a.csv"), OutputFormat::Csv)).ok);
        ASSERT_TRUE(r.run(Output::toFile(path("b.csv"), OutputFormat::Csv)).ok);
        EXPECT_EQ(test::csvLines(path("a.csv")), test::csvLines(path("b.csv")));
        // 5,000 rows, the heading and the grand total: 1 + ... + 5000 = 12,502,500.
        ASSERT_EQ(test::csvLines(path("b.csv")).size(), 5002);
        EXPECT_EQ(test::csvLines(path("b.csv")).last(), "12502500;Total General");
        EXPECT_FALSE(QDir(tmp.path()).isEmpty());
    }
    qputenv("TMPDIR", before);
    EXPECT_TRUE(QDir(tmp.path()).isEmpty());
}

}  // namespace
}  // namespace vuk::outtest
