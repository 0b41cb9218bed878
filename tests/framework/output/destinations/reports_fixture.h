#pragma once
// Report programs run into files of the export directory: the export file
// dialog and the destination dialog answer what the test says.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include "output_fixture.h"

namespace vuk::outtest {

using test::csvLines;

// The XLSX's rows as texts (numbers without decimals where they have none).
inline QList<QStringList> xlsxRows(const QString& path) {
    QList<QStringList> out;
    for (const QJsonValue& r : test::readXlsx(path).object()["rows"].toArray()) {
        QStringList cells;
        for (const QJsonValue& c : r.toArray()) {
            const QJsonValue v = c.toObject()["v"];
            cells << (v.isDouble() ? QString::number(v.toDouble(), 'f',
                                                     v.toDouble() == qint64(v.toDouble()) ? 0 : 2)
                                   : v.toString());
        }
        while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
        out << cells;
    }
    return out;
}

class Reports : public OutputTest {
  protected:
    void SetUp() override {
        OutputTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Reports by destination alone ask the export file dialog through
        // the engine; those of the geography lists through wmedio "S".
        Registry::instance().intercept("wexpxls", [this](Args& a) {
            a[0] = fileName;
            a[1] = fileFormat;
        });
        Registry::instance().intercept("wmedio", [this](Args& a) { a[2] = destination; });
    }
    // Runs a report program into a file of the export directory.
    QString toFile(const QString& program, const Value& arg, const QString& name,
                   const QString& format) {
        fileName = name;
        fileFormat = format;
        destination = "XLS";
        call(program, {arg});
        EXPECT_TRUE(svc.errors.empty())
            << program.toStdString() << ": " << svc.lastError().toStdString();
        return path(name);
    }
    // A PDF of the report, its text, and a copy in the working directory
    // for a person to look at.
    QString pdfOf(const QString& program, const Value& arg) {
        const QString file = toFile(program, arg, program + ".pdf", "PDF");
        QFile::remove(QDir::current().absoluteFilePath(program + ".pdf"));
        QFile::copy(file, QDir::current().absoluteFilePath(program + ".pdf"));
        return test::havePdftotext() ? test::pdfText(file) : QString();
    }
    void workstation(const char* name, const char* desc, int user, int branch) {
        exec("INSERT INTO LOGIN (LogiWkSt, WkStDesc, WkstUsua) VALUES (?, ?, ?)",
             {Text(10, QString::fromUtf8(name)), Text(30, QString::fromUtf8(desc)), user});
        if (branch)
            exec("INSERT INTO PUESUC (LogiWkSt, SucuCod) VALUES (?, ?)",
                 {Text(10, QString::fromUtf8(name)), branch});
    }
    void user(int code, const char* name, Date pwd, Date off) {
        exec(
            "INSERT INTO USUARI (UsuaCod, UsuaNom, UsuaFecBaj, UsuaPwdFec, UsuaNoLogi) "
            "VALUES (?, ?, ?, ?, ?)",
            {code, Text(10, QString::fromUtf8(name)), off, pwd, Text(1)});
    }

    QString fileName, fileFormat, destination;
};

}  // namespace vuk::outtest
