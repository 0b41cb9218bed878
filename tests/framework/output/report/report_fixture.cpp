#include "report_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "tests/support/pdf_printer.h"

namespace vuk::test {

QApplication& reportApp() {
    static int argc = 1;
    static char name[] = "report_tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // One application a process: another test of the program may have made it.
    static QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance())
                                   ? qobject_cast<QApplication*>(QCoreApplication::instance())
                                   : new QApplication(argc, argv);  // lives as long as the process
    return *app;
}

Num num(const char* s) {
    return *Num::parse(QString::fromUtf8(s));
}

Report localities() {
    using report::Row;
    const auto row = [](int d, const char* dn, int l, const char* ln, Date f, const char* amount) {
        return Row{Value(Num(d)), Value(QString::fromUtf8(dn)),
                   Value(Num(l)), Value(QString::fromUtf8(ln)),
                   Value(f),      Value(num(amount))};
    };
    std::vector<Row> rows{
        row(1, "Montevideo", 1, "Centro", Date(2024, 3, 15), "1234.50"),
        row(1, "Montevideo", 2, "Cordón", Date(2024, 3, 16), "10.25"),
        row(1, "Montevideo", 3, "Pocitos", Date(), "-3.10"),
        row(2, "Canelones", 10, "Las Piedras", Date(2023, 12, 31), "100.00"),
        row(2, "Canelones", 11, "Pando", Date(2024, 1, 1), "0.05"),
        row(3, "Maldonado", 20, "Punta \"del\" Este, Sur", Date(2024, 2, 29), "5000.00"),
        row(3, "Maldonado", 21, "San Carlos", Date(2024, 7, 9), "0.01"),
    };
    Report r("Localidades por Departamento");
    r.param("Departamentos", "1 a 3")
        .rows(std::move(rows))
        .column("Dpto", 3, "999", 0)
        .hidden()
        .column("Departamento", 20, "", 1)
        .hidden()
        .column("Código", 6, "999", 2)
        .column("Localidad", 30, "", 3)
        .column("Alta", 10, "99/99/9999", 4)
        .column("Importe", 12, "9,999,999.99", 5)
        .sum()
        .group({0, 1}, [](const Row& v) {
            return QStringLiteral("Departamento %1 %2").arg(v[0].str(), v[1].str());
        });
    return r;
}

Report numbered(int n, int perGroup) {
    using report::Row;
    std::vector<Row> rows;
    for (int i = 1; i <= n; ++i) {
        rows.push_back(Row{Value(Num((i - 1) / perGroup + 1)), Value(Num(i)),
                           Value(Num::fromRaw(int64_t(i) * 100, 2)),
                           Value(QStringLiteral("Fila %1").arg(i))});
    }
    Report r("Numerados");
    r.rows(std::move(rows))
        .column("Grupo", 5, "999", 0)
        .hidden()
        .column("Número", 6, "999999", 1)
        .column("Detalle", 20, "", 3)
        .column("Importe", 12, "9,999,999.99", 2)
        .sum()
        .group({0});
    return r;
}

void ReportTest::SetUp() {
    reportApp();
    ASSERT_TRUE(dir.isValid());
    setServices(&svc);
    setExportDirectory(dir.path());
    Context::instance().session().company = QStringLiteral("EMPRESA DE PRUEBA S.A.");
    Registry::instance().clearIntercepts();
    setPreviewHook({});
    setPrinterSetup({});
}

void ReportTest::TearDown() {
    setPreviewHook({});
    setPrinterSetup({});
    Registry::instance().clearIntercepts();
    setServices(nullptr);
}

QStringList ReportTest::files() const {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

void ReportTest::keepOlder(const QString& name) const {
    QFile old(path(name));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QString readAll(const QString& path) {
    return QString::fromUtf8(readBytes(path));
}

QStringList csvLines(const QString& path) {
    QString s = readAll(path);
    if (s.startsWith(QChar(0xFEFF))) s.remove(0, 1);
    QStringList lines = s.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

Run runProgram(const QString& program, const QStringList& args) {
    Run r;
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000)) return r;
    p.waitForFinished(120000);
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString pythonWithOpenpyxl() {
    static const QString found = [] {
        // Each python3 on the PATH in turn: a private interpreter first on the
        // PATH may lack the system's module.
        for (const QString& d :
             qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
            const QString exe = QDir(d).filePath(QStringLiteral("python3"));
            if (!QFileInfo(exe).isExecutable()) continue;
            if (runProgram(exe, {"-c", "import openpyxl"}).code == 0) return exe;
        }
        return QString();
    }();
    return found;
}

QJsonDocument readXlsx(const QString& path) {
    static const char* script = R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
rows = []
for row in ws.iter_rows():
    out = []
    for c in row:
        v = c.value
        if hasattr(v, 'isoformat'):
            v = v.isoformat()[:10]
        out.append({"v": v, "f": c.number_format, "b": bool(c.font is not None and c.font.b)})
    rows.append(out)
print(json.dumps({"sheet": ws.title, "freeze": ws.freeze_panes, "rows": rows}))
)";
    const Run r = runProgram(pythonWithOpenpyxl(), {"-c", QString::fromUtf8(script), path});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out.toUtf8());
}

QStringList xlsxRows(const QString& path) {
    QStringList out;
    for (const QJsonValue& row : readXlsx(path).object()["rows"].toArray()) {
        QStringList cells;
        for (const QJsonValue& c : row.toArray()) {
            const QJsonValue v = c.toObject()["v"];
            cells << (v.isDouble() ? QStringLiteral("#") + QString::number(v.toDouble(), 'f', 2)
                                   : v.toString());
        }
        while (!cells.isEmpty() && cells.back().isEmpty()) cells.removeLast();
        if (!cells.isEmpty()) out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QString soffice() {
    for (const char* exe : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(exe));
        if (!found.isEmpty()) return found;
    }
    return {};
}

Run libreOffice(const QStringList& args) {
    QTemporaryDir profile;
    EXPECT_TRUE(profile.isValid());
    return runProgram(soffice(), QStringList{"--headless", "--norestore",
                                             "-env:UserInstallation=" +
                                                 QUrl::fromLocalFile(profile.path()).toString()} +
                                     args);
}

bool havePdftotext() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString pdfText(const QString& path) {
    const Run r = runProgram(QStringLiteral("pdftotext"), {"-layout", path, "-"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return r.out;
}

QString previewAction(const std::function<void()>& show, PreviewAction action,
                      const std::vector<PreviewAction>& before) {
    QTemporaryDir dir;
    PdfPrinter printer;
    QString read;
    int files = 0;
    const auto act = [&](vuk::Preview& p, PreviewAction a) {
        const QString name = dir.filePath(QStringLiteral("f%1").arg(++files));
        switch (a) {
            case PreviewAction::Print:
                EXPECT_TRUE(p.print().ok);
                return pdfText(
                    printer.dir.filePath(QStringLiteral("p%1.pdf").arg(printer.printed)));
            case PreviewAction::Xlsx:
                EXPECT_TRUE(p.exportTo(Output::toFile(name + ".xlsx", OutputFormat::Xlsx)).ok);
                return xlsxRows(name + ".xlsx").join('\n');
            case PreviewAction::Csv:
                break;
        }
        EXPECT_TRUE(p.exportTo(Output::toFile(name + ".csv", OutputFormat::Csv)).ok);
        return csvLines(name + ".csv").join('\n');
    };
    bool shown = false;
    setPreviewHook([&](vuk::Preview& p) {
        shown = true;
        EXPECT_GT(p.pageCount(), 0);
        p.pageCount();  // painted
        for (PreviewAction b : before) act(p, b);
        read = act(p, action);
    });
    show();
    setPreviewHook({});
    EXPECT_TRUE(shown) << "the report went to the screen";
    return read;
}

void expectTheSameFromEveryAction(const std::function<void()>& show, const QString& shown) {
    const std::vector<PreviewAction> all{PreviewAction::Print, PreviewAction::Xlsx,
                                         PreviewAction::Csv};
    for (PreviewAction a : all) {
        if (a == PreviewAction::Print && !havePdftotext()) continue;
        if (a == PreviewAction::Xlsx && pythonWithOpenpyxl().isEmpty()) continue;
        SCOPED_TRACE(a == PreviewAction::Print  ? "print"
                     : a == PreviewAction::Xlsx ? "xlsx"
                                                : "csv");
        const QString first = previewAction(show, a);
        EXPECT_TRUE(first.contains(shown)) << first.toStdString();
        std::vector<PreviewAction> before = all;
        before.push_back(a);
        EXPECT_EQ(previewAction(show, a, before), first);
    }
}

}  // namespace vuk::test
