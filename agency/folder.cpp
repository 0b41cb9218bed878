// pgvifurc, the agency folder program: its record screen tgesfol adds,
// changes and shows one folder of a gestoria type; "DLT" deletes the folder
// with its observations, authorisation and history while nothing else
// refers to it; "VOL" reports the type's folders by status and "CNF" lists
// those still at 0 to confirm. Each write leaves a history line in the same
// transaction.

#include <QDateTime>

#include "agency/parts.h"
#include "data/database.h"
#include "folders/families.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/record.h"

namespace vuk::agency {

using namespace ui;
using data::Database;
using data::Statement;

namespace {

const char* kNotAgency = "El tipo de carpeta no es de Gestoría";

QString typeOf(Screen& s) {
    return s[QStringLiteral("CarpTipo")].text().padded();
}

bool isNew(RecordScreen& s) {
    return s.sectionMode(s.currentSection()) == QLatin1String("INS");
}

// Counts the rows of `table` that belong to the folder.
int countOf(Database& db, const char* name, const char* table, const QString& tipo, int nro) {
    Statement& st = db.prepare(
        QString::fromLatin1(name),
        QStringLiteral("SELECT count(*) FROM [%1] WHERE ([CarpTipo] = ?) AND ([CarpNro] = ?) ")
            .arg(QString::fromLatin1(table)));
    st.bindAll({type4(tipo), Value(nro)});
    const int n = st.fetchFirst() == data::kRow ? int(st.integer(0)) : -1;
    st.close();
    return n;
}

}  // namespace

bool writeHistory(Database& db, const QString& tipo, int nro, const QString& text) {
    Statement& last = db.prepare(QStringLiteral("agency_history_last"),
                                 QStringLiteral("SELECT max([GHisLin]) FROM [GESHIS] "
                                                "WHERE ([CarpTipo] = ?) AND ([CarpNro] = ?) "));
    last.bindAll({type4(tipo), Value(nro)});
    if (last.fetchFirst() != data::kRow) return false;
    const int line = last.isNull(0) ? 1 : int(last.integer(0)) + 1;
    last.close();
    Statement& add = db.prepare(
        QStringLiteral("agency_history_add"),
        QStringLiteral("INSERT INTO [GESHIS] ([CarpTipo], [CarpNro], [GHisLin], [GHisFch], "
                       "[GHisHora], [GHisUsua], [GHisTxt]) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    const QDateTime now = services().now();
    add.bindAll({type4(tipo), Value(nro), Value(line), Value(Date(now.date())),
                 Value(Text(8, now.toString(QStringLiteral("HH:mm:ss")))),
                 Value(Num(Context::instance().session().user)), Value(Text(80, text))});
    return add.execute() == data::kRow;
}

bool deleteFolder(Database& db, const QString& tipo, int nro, QString* error) {
    data::Transaction tx(db);
    if (!db.inTransaction()) return *error = db.lastError(), false;
    Statement& lock = db.prepare(QStringLiteral("agency_folder_lock"),
                                 QStringLiteral("SELECT [CarpNro] FROM [FOLDER] WITH (UPDLOCK) "
                                                "WHERE ([CarpTipo] = ?) AND ([CarpNro] = ?) "));
    lock.bindAll({type4(tipo), Value(nro)});
    const int r = lock.fetchFirst();
    lock.close();
    if (r != data::kRow) {
        *error = r == data::kHeld ? u(data::kHeldMessage) : u("La carpeta ya no existe");
        return false;
    }
    const std::pair<const char*, const char*> refs[] = {{"GESPAG", "Pagos"},
                                                        {"DOCCAR", "Documentos"}};
    for (const auto& [table, title] : refs)
        if (countOf(db, table, table, tipo, nro) != 0) {
            *error = u("Eliminación no válida, hay información en %1").arg(u(title));
            return false;
        }
    for (const char* table : {"GESOBS", "GESAUT", "GESHIS", "FOLDER"}) {
        Statement& del = db.prepare(
            QStringLiteral("agency_delete_%1").arg(QString::fromLatin1(table)),
            QStringLiteral("DELETE FROM [%1] WHERE ([CarpTipo] = ?) AND ([CarpNro] = ?) ")
                .arg(QString::fromLatin1(table)));
        del.bindAll({type4(tipo), Value(nro)});
        if (del.execute() != data::kRow) return *error = del.lastError(), false;
    }
    if (!tx.commit()) return *error = db.lastError(), false;
    return true;
}

namespace {

bool keyRule(RecordScreen& s) {
    // Opened without a gestoria type (pgvifurc refuses the others before),
    // it offers the first of the 27.
    if (!isGestoriaType(typeOf(s)))
        s[QStringLiteral("CarpTipo")] = Value(Text(4, gestoriaTypes().front().first));
    if (!isGestoriaType(typeOf(s))) {
        s.error(u(kNotAgency));
        return false;
    }
    if (isNew(s)) {
        s[QStringLiteral("CarpNro")] = Value(0);
        s[QStringLiteral("CarpStat")] = Value(0);
        s[QStringLiteral("CarpFchIni")] = Value(Date(services().today()));
    }
    return true;
}

// The type's highest number + 1, drawn in the saving transaction; a number
// another workstation took meanwhile is drawn again by the frame.
bool drawNumber(RecordScreen& s) {
    Statement& st = vuk::db().prepare(QStringLiteral("agency_last_number"),
                                      QStringLiteral("SELECT max([CarpNro]) FROM [FOLDER] WHERE "
                                                     "([CarpTipo] = ?) "));
    st.bindAll({type4(typeOf(s))});
    if (st.fetchFirst() != data::kRow) {
        s.error(st.lastError());
        return false;
    }
    const int64_t last = st.isNull(0) ? 0 : st.integer(0);
    st.close();
    s[QStringLiteral("CarpNro")] = Value(int(last + 1));
    return true;
}

bool history(RecordScreen& s) {
    const bool added = s.inserted(s.currentSection());
    return writeHistory(vuk::db(), typeOf(s), int(s[QStringLiteral("CarpNro")].toInt()),
                        added ? u("Alta de la carpeta") : u("Modificación de la carpeta"));
}

void registerRecordScreen() {
    RecordDef d("tgesfol", "TGesFol", u("Carpeta de Gestoría"), 263756);
    d.args({"CarpTipo", "CarpNro"}, 2).openOnKey().newWhenBlank();
    d.section(1, "FOLDER")
        .notNavigable()
        .title(" Carpetas ")
        .lookup("DEUDOR", "Nro_deudor", "CarpCli", "Nom_deudor", "Nom_deudor")
        .lookup("ACREED", "Nro_acreed", "CarpAcr", "Nom_acreed", "Nom_acreed")
        .lookup("CORRED", "CorrCod", "CarpCor", "CorrNom", "CorrNom")
        .keyRule(keyRule)
        .newKey(drawNumber)
        .writesAlso(history);
    d.key("CarpTipo", txt(4), Mask(), "Tipo").choices(gestoriaTypes());
    d.beside("CarpNro", num(), Mask("999999999"), u("Número")).readOnly();
    d.header();
    d.field("CarpDes1", txt(30), chars(30), u("Descripción")).upper();
    d.field("CarpCli", num(), Mask("999999"), "Cliente").picker("wseldeud").handCurrent();
    d.readout("Nom_deudor", txt(30), chars(30));
    d.field("CarpAcr", num(), Mask("999999"), "Proveedor").picker("wselacre").handCurrent();
    d.readout("Nom_acreed", txt(30), chars(30));
    d.field("CarpCor", num(), Mask("999"), "Corredor").picker("wselcorr").handCurrent();
    d.readout("CorrNom", txt(30), chars(30));
    d.field("CarpNro1", txt(15), caps(15), u("Nro.Gestión")).upper();
    d.field("CarpSiPa", txt(1), caps(1), "Pago").upper();
    d.field("CarpNro4", txt(10), caps(10), "Referencia").upper();
    d.field("CarpFchIni", date(), Mask("99/99/9999"), "Apertura");
    d.field("CarpStat", num(), Mask("9"), "Estado").choices(folders::estadoList()).readOnly();
    d.confirmField();
    registerRecord(d);
}

// pgvifurc(type, number, mode).
void folderProgram(Args& a) {
    if (a.size() < 3) return;
    const QString mode = a[2].str().trimmed().toUpper();
    const QString tipo = a[0].text().padded();
    if (mode == QLatin1String("DLT")) {
        QString error;
        if (!deleteFolder(db(), tipo, int(a[1].toInt()), &error)) services().error(error);
        return;
    }
    if (mode == QLatin1String("VOL")) {
        volumeProgram(tipo);
        return;
    }
    if (mode == QLatin1String("CNF")) {
        if (isGestoriaType(tipo))
            call(QStringLiteral("wgescnf"), {a[0]});
        else
            services().error(u(kNotAgency));
        return;
    }
    if (mode != QLatin1String("INS") && mode != QLatin1String("UPD") &&
        mode != QLatin1String("VER"))
        return;
    // A blank type (the lists) is chosen on the screen among the 27.
    if (!(mode == QLatin1String("INS") && tipo.trimmed().isEmpty()) && !isGestoriaType(tipo)) {
        services().error(u(kNotAgency));
        return;
    }
    Value t = a[0], n = mode == QLatin1String("INS") ? Value(0) : a[1];
    if (mode == QLatin1String("INS") && tipo.trimmed().isEmpty())
        t = Value(Text(4, gestoriaTypes().front().first));
    call(QStringLiteral("tgesfol"),
         {t, n, mode == QLatin1String("VER") ? QStringLiteral("DSP") : mode});
    a[0] = t;
    if (mode != QLatin1String("INS")) a[1] = n;
}

}  // namespace

void registerFolder() {
    registerRecordScreen();
    Registry::instance().add(QStringLiteral("pgvifurc"), folderProgram, QStringLiteral("PGviFurc"));
}

}  // namespace vuk::agency
