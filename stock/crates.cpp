// Crates: the wizard wztraslad that moves a quantity of a crate product
// between depots, customers and suppliers as one stock movement "TRASCO"
// of the series "TRAS"; the series' numbers (prgetnum, prsumdnu) and the
// movement's writer (pstktras); and the two menu procedures that open
// transfer entry, in real time (ptrasieg) and deferred (ptrasipa).

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/program_table.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/procedure.h"
#include "framework/frames/wizard.h"
#include "stock/parts.h"
#include "stock/transfer.h"
#include "values/utf8.h"

namespace vuk::stock {

using namespace vuk::ui;

namespace {

// ---------------------------------------------------------------- programs

// prgetnum: series, branch, slot. The next number, in a transaction of its
// own unless the caller's is open.
void prgetnum(Args& a) {
    if (a.size() < 3 || !Context::instance().hasDb()) return;
    data::Database& base = db();
    data::Transaction tx(base);
    QString error;
    const int nro = nextInSeries(base, arg(a, 0).str().trimmed(), int(arg(a, 1).toInt()), &error);
    if (nro == 0 || !tx.commit()) {
        services().error(error.isEmpty() ? base.lastError() : error);
        return;
    }
    a[2] = Value(nro);
}

// prsumdnu: series, branch, slot. The series' last number; prgetnum has
// already advanced it, so nothing is written.
void prsumdnu(Args& a) {
    if (a.size() < 3 || !Context::instance().hasDb()) return;
    a[2] = Value(lastInSeries(db(), arg(a, 0).str().trimmed(), int(arg(a, 1).toInt())));
}

bool isKind(const QString& k) {
    return k == QLatin1String("D") || k == QLatin1String("C") || k == QLatin1String("P");
}

// pstktras: type, number, line, product, date, origin kind and number,
// destination kind and number, the origin's change. One movement line and
// both stocks, all or nothing.
void pstktras(Args& a) {
    if (!Context::instance().hasDb()) return;
    const QString origKind = arg(a, 5).str().trimmed().toUpper();
    const QString destKind = arg(a, 7).str().trimmed().toUpper();
    if (!isKind(origKind) || !isKind(destKind)) {
        services().error(u("Tipo de origen o destino no válido"));
        return;
    }
    const Num prod = arg(a, 3).num().rounded(0);
    const Num change = arg(a, 9).num().rounded(4);
    const Num zero = Num::fromRaw(0, 4);
    const int origNro = int(arg(a, 6).toInt()), destNro = int(arg(a, 8).toInt());
    data::Database& base = db();
    data::Transaction tx(base);
    auto& mov = base.prepare(
        QStringLiteral("pstktras_mov"),
        QStringLiteral("INSERT INTO [STKMOV] ([MovTip], [MovNro], [MovLin], [Cod_prod], [MovFch], "
                       "[MovOrTip], [MovOrNro], [MovDeTip], [MovDeNro], [MovCant]) VALUES (?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?)"));
    mov.bindAll({Value(Text(7, arg(a, 0).str().trimmed())), Value(int(arg(a, 1).toInt())),
                 Value(int(arg(a, 2).toInt())), Value(prod), Value(arg(a, 4).date()),
                 Value(Text(1, origKind)), Value(origNro), Value(Text(1, destKind)), Value(destNro),
                 Value((zero - change).rounded(4))});
    const bool ok =
        mov.execute() == data::kRow && addStock(base, origKind, origNro, prod, change) &&
        addStock(base, destKind, destNro, prod, (zero - change).rounded(4)) && tx.commit();
    if (!ok)
        services().error(QStringLiteral("No se pudo grabar el traslado: %1").arg(base.lastError()));
}

// ---------------------------------------------------------------- wztraslad

const std::vector<std::pair<QString, QString>>& kinds() {
    static const std::vector<std::pair<QString, QString>> k{
        {"D", u("Depósito")}, {"C", "Cliente"}, {"P", "Proveedor"}};
    return k;
}

struct KindInfo {
    const char* table;
    const char* key;
    const char* name;
    const char* picker;
    const char* label;
    const char* word;
};

KindInfo kindInfo(const QString& k) {
    if (k == QLatin1String("C"))
        return {"DEUDOR", "Nro_deudor", "Nom_deudor", "wseldeud", "Cliente: ", "Cliente"};
    if (k == QLatin1String("P"))
        return {"ACREED", "Nro_acreed", "Nom_acreed", "wselacre", " Proveedor: ", "Proveedor"};
    return {"DEPOSI", "Cod_deposi", "Des_deposi", "wseldepo", "Depósito: ", "Depósito"};
}

// The holder's name, 30 characters as read; false when no row holds it.
bool holderName(const QString& kind, int64_t nro, QString* name) {
    const KindInfo k = kindInfo(kind);
    auto& st = db().prepare(QStringLiteral("wztraslad_%1").arg(u(k.table)),
                            QStringLiteral("SELECT [%1] FROM [%2] WITH (NOLOCK) WHERE ([%3] = ?) ")
                                .arg(u(k.name), u(k.table), u(k.key)));
    st.bind(0, Value(Num(nro)));
    const bool found = st.fetchFirst() == data::kRow;
    if (found) *name = st.str(0).leftJustified(30, QLatin1Char(' '));
    st.close();
    return found;
}

bool crateProduct(WizardScreen& w) {
    if (!Context::instance().hasDb()) return false;
    auto& st = db().prepare(
        QStringLiteral("wztraslad_prod"),
        QStringLiteral("SELECT T1.[Cod_famili], T1.[SFamCod], T1.[Cod_prod], T2.[SFamTipo] FROM "
                       "[PRODUC] T1 WITH (NOLOCK) LEFT JOIN [SUBFAM] T2 WITH (NOLOCK) ON "
                       "T2.[Cod_famili] = T1.[Cod_famili] AND T2.[SFamCod] = T1.[SFamCod] WHERE "
                       "(T1.[Cod_prod] = ?) "));
    st.bind(0, Value(w["Prod"].num().rounded(0)));
    const bool ok = st.fetchFirst() == data::kRow && st.str(3).trimmed() == QLatin1String("CJ");
    st.close();
    return ok;
}

void fail(WizardScreen& w, const QString& message) {
    w.error(message);
    w.setOk(false);
}

void validate(WizardScreen& w) {
    w.setOk(true);
    const int step = w.step();
    if (step == 1) {
        if (!crateProduct(w))
            fail(w, u("El Producto debe pertenecer a una subfamilia de tipo Cajas o Cajones"));
        if (w.ok() == QLatin1String("S") && w["Cant"].toInt() == 0)
            fail(w, u("Debe Indicarse  Cantidad"));
    } else if (step == 3) {
        if (w["Orignro"].toInt() == 0 && w["Destnro"].toInt() == 0) {
            fail(w, u("Debe Indicarse Origen y/o Destino"));
            return;
        }
        const QString cr = QStringLiteral("\r");
        const QString rule = QString(40, QLatin1Char('-'));
        QString text = QStringLiteral("CONFIRMACION DE TRASLADO") + cr + rule + cr + cr;
        const QString origKind = w["Origclas"].str().trimmed();
        QString name;
        if (!holderName(origKind, w["Orignro"].toInt(), &name)) {
            fail(w, QStringLiteral("No se encontró %1 Origen").arg(u(kindInfo(origKind).word)));
            return;
        }
        text += QStringLiteral("ORIGEN: ") + u(kindInfo(origKind).label) + name + cr + cr;
        const QString destKind = w["Destclas"].str().trimmed();
        if (!holderName(destKind, w["Destnro"].toInt(), &name)) {
            fail(w, QStringLiteral("No se encontró %1 Destino").arg(u(kindInfo(destKind).word)));
            return;
        }
        text += QStringLiteral("DESTINO: ") + u(kindInfo(destKind).label) + name + cr + cr;
        text += rule + cr;
        w["Memo"] = Value(Text(400, text));
    }
}

void write(WizardScreen& w) {
    const Value tip(Text(6, u"TRASCO"));
    Value nro(0);
    w.call(QStringLiteral("prgetnum"), {"TRAS", w["Scod"], nro});
    const Value qty(Num::fromRaw(0, 0) - w["Cant"].num());
    w.call(QStringLiteral("pstktras"), {tip, nro, 1, w["Prod"], w["FechaTr"], w["Origclas"],
                                        w["Orignro"], w["Destclas"], w["Destnro"], qty});
    Value last(0);
    w.call(QStringLiteral("prsumdnu"), {"TRAS", w["Scod"], last});
    w.finish();
}

void pick(WizardScreen& w) {
    const QString f = w.underCursor();
    if (f == QLatin1String("Prod")) {
        w.call(QStringLiteral("wselprod"), {w["Prod"], "STK"});
    } else if (f == QLatin1String("Orignro") || f == QLatin1String("Destnro")) {
        const QString kind = w[f == QLatin1String("Orignro") ? QStringLiteral("Origclas")
                                                             : QStringLiteral("Destclas")]
                                 .str()
                                 .trimmed();
        Value code(0);
        w.call(u(kindInfo(kind).picker), {code});
        w[f] = code;
    }
}

void crateWizard() {
    WizardDef d("wztraslad", "WzTraslad", "Asistente para Traslados", 264454);
    d.header = Header::WizardBranch;
    d.showTabs();
    d.page({}, "Producto");
    d.field("Prod", num(), Mask("999999999999999"), "Seleccionar Producto");
    d.field("Cant", num(), Mask("999999"), "Indicar Cantidad");
    d.page({}, "Origen");
    d.choice("Origclas", kinds(), "Tipo de Origen");
    d.field("Orignro", num(), Mask("999999"), "Seleccionar Origen");
    d.page({}, "Destino");
    d.choice("Destclas", kinds(), "Tipo de Destino");
    d.field("Destnro", num(), Mask("999999"), "Seleccionar Destino");
    d.page({}, u("Confirmación"));
    d.memo("Memo", 400);
    d.tooltip("Cerrar", "Salir del asistente");
    d.tooltip("Ayuda", u("Ayuda sobre este diálogo"));
    d.tooltip("Anterior", u("Página anterior"));
    d.tooltip("Siguiente", u("Página siguiente"));
    for (Key k : {Key::F3, Key::F6, Key::F9, Key::F10, Key::F11, Key::F12})
        d.key(k, KeyAction::none());
    d.menuOrder = {"PANEL ID ON/OFF", "SIGUIENTE", "ANTERIOR", "ELEGIR"};
    d.on("START", [](WizardScreen& w) {
        w.declare("FechaTr", date()) = Value(Date(services().today()));
        w["Origclas"] = Value(Text(1, u"D"));
        w["Destclas"] = Value(Text(1, u"D"));
        w.setButton("Anterior", false);
        w.setOk(false);
    });
    d.onQuiet("VALIDAR", validate);
    d.on("SIGUIENTE", [](WizardScreen& w) {
        if (w.step() == 4) {
            write(w);
            return;
        }
        validate(w);
        if (w.ok() == QLatin1String("S")) {
            w.next();
            if (w.step() == 4) w.setPicture("Siguiente", "fin");
        } else {
            w.setStep(w.step());
        }
        w.setReload(1);
    });
    d.on("ANTERIOR", [](WizardScreen& w) {
        w.setOk(false);
        w.back();
        w.setPicture("Siguiente", "next");
        w.setButton("Anterior", w.step() > 1);
        w.setReload(1);
    });
    d.on("ELEGIR", pick);
    registerWizard(d);
}

// ---------------------------------------------------------------- ptrasieg, ptrasipa

void entryProcedure(const char* program, const char* display, int mode, int blanks) {
    ProcedureDef p(u(program), u(display), u(display));
    p.body = [mode, blanks](Procedure& run) {
        run.context().out = QStringLiteral("SCR");
        run.call(QStringLiteral("trasieg"),
                 {Value(Text(4, u"    ")), 0, mode, Value(Text(blanks, QString(blanks, u' '))), 0});
        run.call(QStringLiteral("preservar"), {"", 0});
    };
    registerProcedure(p);
}

}  // namespace

void registerCrates() {
    addPrograms({{"PRGetNum", prgetnum}, {"PRSumDNu", prsumdnu}, {"PStkTras", pstktras}});
    crateWizard();
    entryProcedure("ptrasieg", "PTrasieg", 0, 3);
    entryProcedure("ptrasipa", "PTrasiPa", 1, 4);
}

}  // namespace vuk::stock
