// prepdiar: the day's report of the electronic-invoicing exchange, made,
// signed and written into the exchange directory, then sent to the
// authority; CFEREP keeps what was made and what the authority answered.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QXmlStreamWriter>
#include <map>

#include "framework/core/context.h"
#include "framework/core/services.h"
#include "reports/accounting/parts.h"
#include "sales/cfe.h"
#include "sales/cfe_sign.h"
#include "sales/dgi.h"
#include "sales/dgi_transport.h"

namespace vuk::accounting {

namespace {

// These numbers are what the wrepdiar dialog switches on to choose its message, so a change here
// needs the same change there.
enum Code { kMade = 0, kMadeBefore = 1, kAccepted = 2, kNotMade = 4, kNoDir = 7, kNoCert = 8 };

// With no row for the day, found stays false and state stays empty, which prepdiar treats as a
// report still to be made.
struct Stored {
    bool found = false;
    int seq = 0;
    QString file, state;
};

// Call it inside a transaction: UPDLOCK keeps the row locked until that transaction ends, so two
// workstations cannot both act on the same state. A day without a row has nothing to lock, and
// there the duplicate answer of the insert in make settles who was first.
Stored readReport(data::Database& db, const Date& day) {
    auto& st = db.prepare(QStringLiteral("prepdiar.lock"),
                          QStringLiteral("SELECT [CRepSec], [CRepArch], [CRepEstado] FROM [CFEREP] "
                                         "WITH (UPDLOCK) WHERE [CRepFch] = ?"));
    st.waitForLock();
    st.bind(0, Value(day));
    Stored r;
    if (st.fetchFirst() == data::kRow) {
        r.found = true;
        r.seq = int(st.integer(0));
        r.file = st.str(1);
        r.state = st.str(2);
    }
    st.close();
    return r;
}

// One CFE type's summary: how many, the numbers used per series and range,
// the sum of their Totales.
struct Range {
    // One unbroken run of numbers, from and to included, within a single series and CAE. caeFrom
    // and caeTo are the limits of the CAE itself, not of the numbers used.
    QString series;
    qint64 cae = 0;
    int caeFrom = 0, caeTo = 0;
    int from = 0, to = 0;
};
struct Summary {
    int count = 0;
    std::vector<Range> ranges;
    cfe::Totals totals;
};

// Adds field by field, so an amount not named here would be missing from the type's sums in the
// report.
void add(cfe::Totals& sum, const cfe::Totals& t) {
    sum.exempt += t.exempt;
    sum.exports += t.exports;
    sum.perceived += t.perceived;
    sum.suspended += t.suspended;
    sum.netMin += t.netMin;
    sum.netBasic += t.netBasic;
    sum.netOther += t.netOther;
    sum.vatMin += t.vatMin;
    sum.vatBasic += t.vatBasic;
    sum.vatOther += t.vatOther;
    sum.total += t.total;
    sum.notInvoiced += t.notInvoiced;
    sum.toPay += t.toPay;
    sum.lines += t.lines;
}

// The day's CFEs, lines and all, in one statement; the indicators of the
// tax codes read once.
bool summaries(data::Database& db, const Date& day, std::map<int, Summary>* out, QString* error) {
    std::map<int, int> ind;
    {
        auto& st = db.prepare(QStringLiteral("prepdiar.ivas2"),
                              QStringLiteral("SELECT [Cod_iva], [IvaEqDGI] FROM [IVAS2] WITH "
                                             "(NOLOCK) ORDER BY [Cod_iva], [ItemIVA]"));
        // emplace keeps the first entry of a key, and the rows come ordered by ItemIVA, so a code
        // with several items takes the indicator of its lowest one.
        for (int s = st.fetchFirst(); s == data::kRow; s = st.fetchNext())
            ind.emplace(int(st.integer(0)), int(st.integer(1)));
        st.close();
    }
    // The LEFT JOINs keep a document that has no lines and a line whose product is not in price
    // list 1. The loop below depends on the ORDER BY twice: the lines of one document must be
    // adjacent, and numbers must rise within a series for the ranges to grow.
    auto& st = db.prepare(
        QStringLiteral("prepdiar.cfes"),
        QStringLiteral(
            "SELECT C.[CDocTipo], C.[CDocSerie], C.[CDocNro], C.[CAE_ID], C.[CCaeDesde], "
            "C.[CCaeHasta], D.[DocuDto1], D.[DocuDto2], L.[DocuNroLin], L.[DocuCantid], "
            "L.[Precio], L.[Por_iva], L.[DocuBoniLi], P.[Pcod_iva] FROM [DOCUME] D WITH (NOLOCK) "
            "JOIN [CFEDOC] C WITH (NOLOCK) ON C.[DocuTip] = D.[DocuTip] AND C.[DocuNro] = "
            "D.[DocuNro] LEFT JOIN [DOCULI] L WITH (NOLOCK) ON L.[DocuTip] = D.[DocuTip] AND "
            "L.[DocuNro] = D.[DocuNro] LEFT JOIN [PRODPR] P WITH (NOLOCK) ON P.[Cod_lista] = 1 "
            "AND P.[Cod_prod] = L.[Cod_prod] WHERE D.[DocuFchEmi] = ? AND C.[CDocNro] > 0 ORDER "
            "BY C.[CDocTipo], C.[CDocSerie], C.[CDocNro], L.[DocuNroLin]"));
    st.setFetchSize(1000).setReadsToEnd();
    st.bind(0, Value(day));
    // The document being gathered from consecutive rows. open tells whether it holds one that
    // finish has not yet counted.
    cfe::Document doc;
    bool open = false;
    qint64 cae = 0;
    int caeFrom = 0, caeTo = 0;
    // Counts the gathered document under its type, adds its totals and places its number. A number
    // extends the last range only if series and CAE match and it follows directly: A 101, 102 and
    // 104 give the ranges 101 to 102 and 104 to 104.
    const auto finish = [&] {
        if (!open) return;
        Summary& s = (*out)[doc.type];
        ++s.count;
        add(s.totals, cfe::totals(doc));
        if (s.ranges.empty() || s.ranges.back().series != doc.series ||
            s.ranges.back().cae != cae || s.ranges.back().to + 1 != doc.number)
            s.ranges.push_back(Range{doc.series, cae, caeFrom, caeTo, doc.number, doc.number});
        else
            s.ranges.back().to = doc.number;
        // Makes a second call harmless, and lets the first row of the result call finish before
        // any document exists.
        open = false;
    };
    int r = st.fetchFirst();
    for (; r == data::kRow; r = st.fetchNext()) {
        const int type = int(st.integer(0));
        const QString series = st.str(1);
        const int number = int(st.integer(2));
        // A change in type, series or number marks the next document. The header fields are taken
        // from its first row, as they repeat on the others.
        if (!open || type != doc.type || series != doc.series || number != doc.number) {
            finish();
            doc = cfe::Document{};
            doc.type = type;
            doc.series = series;
            doc.number = number;
            cae = st.integer(3);
            caeFrom = int(st.integer(4));
            caeTo = int(st.integer(5));
            doc.discount1 = st.num(6, 2);
            doc.discount2 = st.num(7, 2);
            open = true;
        }
        // No line number means the join found no line: the document still counts and its number
        // still enters a range.
        if (st.isNull(8)) continue;
        cfe::Line l;
        l.quantity = st.num(9, 4);
        l.price = st.num(10, 5);
        l.vatRate = st.num(11, 2);
        l.discountAmount = st.num(12, 2);
        // A line without a tax code, or with a code that IVAS2 does not have, keeps the default
        // indicator of cfe::Line.
        if (!st.isNull(13)) {
            const auto it = ind.find(int(st.integer(13)));
            if (it != ind.end()) l.indFact = it->second;
        }
        doc.lines.push_back(l);
    }
    // The loop ends on the last row and on a failure alike; r tells which. The error text is taken
    // before the statement is closed.
    const bool failed = r == data::kFailed;
    if (failed) *error = st.lastError();
    st.close();
    if (failed) return false;
    // No later row closes the last document, so it is finished here. After a failure this is
    // skipped, since its lines may be incomplete.
    finish();
    return true;
}

QString money(const Num& n) {
    return n.rounded(2).toString();
}

QByteArray reportXml(const QString& ruc, const Date& day, int seq, const QDateTime& at,
                     const QByteArray& certDer, const std::map<int, Summary>& byType) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeDefaultNamespace(QLatin1String(cfe::kNamespace));
    w.writeStartElement(QStringLiteral("Reporte"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    int count = 0;
    // The count stands in the Caratula, ahead of the types' own sections, so it has to be added up
    // first. A day without documents gives 0 and no RsmnData at all.
    for (const auto& [type, s] : byType) count += s.count;
    w.writeStartElement(QStringLiteral("Caratula"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    w.writeTextElement(QStringLiteral("RUCEmisor"), ruc);
    w.writeTextElement(QStringLiteral("FechaResumen"), day.toIso());
    w.writeTextElement(QStringLiteral("SecEnvio"), QString::number(seq));
    w.writeTextElement(QStringLiteral("TmstFirmaEnv"), at.toString(Qt::ISODate));
    w.writeTextElement(QStringLiteral("CantComprobantes"), QString::number(count));
    w.writeTextElement(QStringLiteral("X509Certificate"), QString::fromLatin1(certDer.toBase64()));
    w.writeEndElement();
    // The map is keyed by type, so the sections come out in rising type order.
    for (const auto& [type, s] : byType) {
        w.writeStartElement(QStringLiteral("RsmnData"));
        w.writeTextElement(QStringLiteral("TipoComp"), QString::number(type));
        w.writeTextElement(QStringLiteral("CantDocsUtil"), QString::number(s.count));
        for (const Range& r : s.ranges) {
            w.writeStartElement(QStringLiteral("RngDocsUtil"));
            w.writeTextElement(QStringLiteral("Serie"), r.series);
            w.writeTextElement(QStringLiteral("NroDesde"), QString::number(r.from));
            w.writeTextElement(QStringLiteral("NroHasta"), QString::number(r.to));
            w.writeTextElement(QStringLiteral("CAE_ID"), QString::number(r.cae));
            w.writeTextElement(QStringLiteral("CAEDesde"), QString::number(r.caeFrom));
            w.writeTextElement(QStringLiteral("CAEHasta"), QString::number(r.caeTo));
            w.writeEndElement();
        }
        const cfe::Totals& t = s.totals;
        w.writeStartElement(QStringLiteral("Totales"));
        // The array's order is the order of the elements in the file, and the names are written
        // exactly as spelled here, mixed capitals included.
        const std::pair<const char*, Num> figures[] = {
            {"MntNoGrv", t.exempt},
            {"MntExpoyAsim", t.exports},
            {"MntImpuestoPerc", t.perceived},
            {"MntIVaenSusp", t.suspended},
            {"MntNetoIvaTasaMin", t.netMin},
            {"MntNetoIVATasaBasica", t.netBasic},
            {"MntNetoIVAOtra", t.netOther},
            {"MntIVATasaMin", t.vatMin},
            {"MntIVATasaBasica", t.vatBasic},
            {"MntIVAOtra", t.vatOther},
            {"MntTotal", t.total},
            {"MontoNF", t.notInvoiced},
            {"MntPagar", t.toPay},
        };
        for (const auto& [name, v] : figures)
            w.writeTextElement(QString::fromLatin1(name), money(v));
        w.writeEndElement();
        w.writeEndElement();
    }
    w.writeEndDocument();
    return out;
}

// What went wrong or what the authority said, for the supervisor.
void logLine(const QString& dir, const QString& line) {
    // A log that cannot be opened is passed over, so that logging does not hold up the report.
    QFile f(QDir(dir).filePath(QStringLiteral("reporte_diario.log")));
    if (f.open(QIODevice::Append | QIODevice::Text))
        f.write((services().now().toString(Qt::ISODate) + QLatin1Char(' ') + line + '\n').toUtf8());
}

// Sends a made report and records the answer in a short transaction of its
// own; no answer leaves it "G" for the next run.
void send(data::Database& db, const dgi::Config& cfg, const Date& day, const QString& file) {
    // Both callers have committed by now, so no row stays locked while the authority is waited
    // for.
    QFile f(QDir(cfg.exchangeDir).filePath(file));
    // Without an address or a readable file the row is left as it is, and the next prepdiar of
    // that day tries to send again.
    if (cfg.endpoint.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        logLine(cfg.exchangeDir,
                QStringLiteral("%1: no enviado (%2)")
                    .arg(file, cfg.endpoint.isEmpty() ? QStringLiteral("sin dirección de DGI")
                                                      : QStringLiteral("no se pudo leer")));
        return;
    }
    QByteArray soap;
    QString error;
    dgi::Answer answer;
    // The answer is parsed only if the post succeeded; whichever step fails leaves its cause in
    // error for the log.
    if (!dgi::post(cfg.endpoint, dgi::soapReportRequest(f.readAll()), &soap, &error,
                   dgi::kReportAction) ||
        !dgi::parseReportAnswer(soap, &answer, &error)) {
        logLine(cfg.exchangeDir, QStringLiteral("%1: %2").arg(file, error));
        return;
    }
    // Only "AR" counts as accepted; any other state that could be parsed is recorded as "R".
    const bool accepted = answer.state == QLatin1String("AR");
    db.begin();
    const Stored now = readReport(db, day);
    // The row was unlocked during the exchange, so it is read again under lock. The answer is
    // written only if the row still names this file and still waits in "G"; otherwise it would
    // land on a report made or answered in the meantime.
    if (now.found && now.file == file && now.state == QLatin1String("G")) {
        auto& up = db.prepare(QStringLiteral("prepdiar.answer"),
                              QStringLiteral("UPDATE [CFEREP] SET [CRepEstado] = ?, [CRepMotivo] "
                                             "= ?, [CRepIdDgi] = ? WHERE [CRepFch] = ?"));
        up.bindAll({Value(Text(1, accepted ? u"A" : u"R")), Value(Text(200, answer.reason)),
                    Value(Text(20, answer.id)), Value(day)});
        up.execute();
    }
    // A failed commit does not stop the log line: the authority's verdict is written with this
    // text in brackets after it.
    if (!db.commit()) error = QStringLiteral("no se pudo registrar la respuesta");
    logLine(cfg.exchangeDir,
            QStringLiteral("%1: %2%3%4")
                .arg(file, accepted ? QStringLiteral("aceptado") : QStringLiteral("rechazado"),
                     answer.reason.isEmpty() ? QString() : QStringLiteral(" ") + answer.reason,
                     error.isEmpty() ? QString() : QStringLiteral(" (") + error + ')'));
}

// Makes the report of a day whose row says it is to be made: written under
// a temporary name, recorded, renamed, committed. False with *error naming
// the cause; nothing is left then. *raced: another workstation recorded
// the day first.
bool make(data::Database& db, const dgi::Config& cfg, const Date& day, const Stored& row,
          QString* file, QString* error, bool* raced) {
    // Expects the transaction that prepdiar opened and the row read in it. It commits on success;
    // on false the rollback is left to the caller.
    cfe::Certificate cert;
    if (!cert.load(cfg.certificate, cfg.password, error)) return false;
    QString ruc;
    {
        auto& st = db.prepare(QStringLiteral("prepdiar.cfeemi"),
                              QStringLiteral("SELECT [CEmiRuc] FROM [CFEEMI] WITH (NOLOCK) WHERE "
                                             "[CEmiCod] = 1"));
        if (st.fetchFirst() == data::kRow) ruc = st.str(0);
        st.close();
    }
    if (ruc.isEmpty()) {
        *error = QStringLiteral("No hay datos del emisor (CFEEMI)");
        return false;
    }
    std::map<int, Summary> byType;
    if (!summaries(db, day, &byType, error)) return false;
    // The first report of a day has sequence 1. One that follows a rejected report with sequence 1
    // has 2, and since the sequence is part of the file name, the earlier file is not replaced.
    const int seq = row.found ? row.seq + 1 : 1;
    const QDateTime at = services().now();
    const QByteArray xml = reportXml(ruc, day, seq, at, cert.der(), byType);
    const QByteArray signedXml = cfe::sign(xml, cert, error);
    // An empty result is how a failed signature shows; the call was given error for the cause.
    if (signedXml.isEmpty()) return false;
    *file = QStringLiteral("RepDiario_%1_%2_%3.xml")
                .arg(ruc, day.qdate().toString(QStringLiteral("yyyyMMdd")))
                .arg(seq);
    const QDir dir(cfg.exchangeDir);
    // A name of this run's own: another workstation may be making the same.
    const QString temp = dir.filePath(
        QStringLiteral("%1.%2.tmp").arg(*file, QUuid::createUuid().toString(QUuid::WithoutBraces)));
    QFile f(temp);
    // The size and the flush are checked as well as the opening, because buffered bytes can still
    // fail to reach a full disk.
    if (!f.open(QIODevice::WriteOnly) || f.write(signedXml) != signedXml.size() || !f.flush()) {
        *error = QStringLiteral("No se pudo escribir %1: %2").arg(*file, f.errorString());
        f.close();
        QFile::remove(temp);
        return false;
    }
    // Closed before the rename, since Windows does not rename a file that is held open this way.
    f.close();
    // Both statements take their parameters in the same order, with the date last, so the one
    // bindAll below serves the update and the insert.
    auto& st = row.found
                   ? db.prepare(QStringLiteral("prepdiar.update"),
                                QStringLiteral("UPDATE [CFEREP] SET [CRepSec] = ?, [CRepArch] = ?, "
                                               "[CRepEstado] = ?, [CRepMotivo] = ?, [CRepIdDgi] "
                                               "= ? WHERE [CRepFch] = ?"))
                   : db.prepare(QStringLiteral("prepdiar.insert"),
                                QStringLiteral("INSERT INTO [CFEREP] ([CRepSec], [CRepArch], "
                                               "[CRepEstado], [CRepMotivo], [CRepIdDgi], "
                                               "[CRepFch]) VALUES (?, ?, ?, ?, ?, ?)"));
    // State "G" means made and not yet answered. Reason and identifier are blanked so that a
    // previous rejection does not stay beside the new file.
    st.bindAll({Value(seq), Value(Text(100, *file)), Value(Text(1, u"G")), Value(Text(200)),
                Value(Text(20)), Value(day)});
    const int written = st.execute();
    // A duplicate means another workstation inserted the day after it was read as absent. That is
    // reported through raced, with no error text, and prepdiar starts over.
    if (written != data::kRow) {
        QFile::remove(temp);
        *raced = written == data::kDuplicate;
        if (!*raced) *error = st.lastError();
        return false;
    }
    const QString final = dir.filePath(*file);
    // QFile::rename does not overwrite, so a leftover under the final name would make it fail.
    QFile::remove(final);  // a file no row names: left by a failed run
    if (!QFile::rename(temp, final)) {
        QFile::remove(temp);
        *error = QStringLiteral("No se pudo escribir %1").arg(*file);
        return false;
    }
    // The commit comes after the rename, so that a row other workstations can see names a file
    // already in place. If it fails, the file is removed again so none is left without its row.
    if (!db.commit()) {
        QFile::remove(final);
        *error = QStringLiteral("No se pudo registrar %1").arg(*file);
        return false;
    }
    return true;
}

// prepdiar: date, file name, 0, result code.
void prepdiar(Args& a) {
    // Results go back through the arguments: 1 receives the file name, only when this run made the
    // report, and 3 the code. Both are preset, so a successful run changes just the name.
    if (a.size() < 4) a.resize(4);
    a[1] = Value(Text(100));
    a[3] = Value(int(kMade));
    const dgi::Config cfg = dgi::config();
    // Directory and certificate are checked before the database is touched, so each missing piece
    // gets its own code and no transaction is opened for nothing.
    if (cfg.exchangeDir.isEmpty() || !QFileInfo(cfg.exchangeDir).isDir()) {
        a[3] = Value(int(kNoDir));
        return;
    }
    if (cfg.certificate.isEmpty() || !QFileInfo::exists(cfg.certificate)) {
        a[3] = Value(int(kNoCert));
        return;
    }
    if (!Context::instance().hasDb()) {
        a[3] = Value(int(kNotMade));
        return;
    }
    data::Database& db = Context::instance().db();
    const Date day = a[0].date();
    // The second round is for a lost race. If the other workstation inserted first, the new
    // reading finds its row in "G", sends that file and ends with kMadeBefore.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Without its transaction the row and the file could part.
        if (!db.begin()) {
            services().error(QStringLiteral("Reporte Diario DGI: %1").arg(db.lastError()));
            a[3] = Value(int(kNotMade));
            return;
        }
        const Stored row = readReport(db, day);
        // Nothing was changed; the commit just ends the transaction and frees the row. An accepted
        // report is neither made nor sent again.
        if (row.state == QLatin1String("A")) {
            db.commit();
            a[3] = Value(int(kAccepted));
            return;
        }
        // Made earlier but without a recorded answer, for instance because the connection failed.
        // The same file is sent again, after the commit has released the row. A rejected day, "R",
        // passes both tests and is made anew.
        if (row.state == QLatin1String("G")) {
            db.commit();
            send(db, cfg, day, row.file);
            a[3] = Value(int(kMadeBefore));
            return;
        }
        QString file, error;
        bool raced = false;
        if (make(db, cfg, day, row, &file, &error, &raced)) {
            send(db, cfg, day, file);
            a[1] = Value(Text(100, file));
            return;
        }
        // Undoes a row already written when the rename or the commit failed, so the table does not
        // name a file that was removed.
        db.rollback();
        if (raced) continue;  // the other workstation's row is read again
        services().error(QStringLiteral("Reporte Diario DGI: %1").arg(error));
        a[3] = Value(int(kNotMade));
        return;
    }
    // Reached only when both rounds lost the race.
    a[3] = Value(int(kNotMade));
}

}  // namespace

void registerDailyReport() {
    Registry::instance().add(QStringLiteral("prepdiar"), prepdiar, QStringLiteral("PRepDiar"));
}

}  // namespace vuk::accounting
