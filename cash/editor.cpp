// The cash-entry editor: one record screen, the entry's header over CABAST
// and its lines over LINAST, each line written keeping the header's totals
// in the same transaction; the viewer of any entry, the same declaration
// display-only; and the programs that open them on an entry's number.

#include "cash/entries.h"
#include "cash/parts.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/core/session.h"
#include "framework/frames/record.h"

namespace vuk::cash {

using namespace ui;

namespace {

const char* const kEditor = "tasicaj";
const char* const kViewer = "tasiver";
const char* const kLocked = "La fecha del asiento es anterior a la fecha de bloqueo de datos";

void showDifference(RecordScreen& s) {
    s[u("AsieDifer")] = Value((s[u("Tmn_debe")].num() - s[u("Tmn_haber")].num()).rounded(2));
}

// After a line is written or deleted, the header's totals follow from its
// lines, in the same transaction.
bool keepHeader(RecordScreen& s) {
    Num debit, credit;
    QString error;
    if (!keepTotals(db(), int(s.integer(u("Nro_asient"))), &debit, &credit, &error)) {
        s.error(error);
        return false;
    }
    s[u("Tmn_debe")] = Value(debit);
    s[u("Tmn_haber")] = Value(credit);
    showDifference(s);
    return true;
}

bool dayOpen(RecordScreen& s) {
    if (s[u("Fecha_asie")].date() >= lockDate()) return true;
    s.error(u(kLocked));
    return false;
}

bool accountKnown(RecordScreen& s) {
    if (s.lookup(u("LRubro"))) {
        s.lookup(u("Nom_rubro"));
        return true;
    }
    s[u("Nom_rubro")] = Value(Text(30));
    return s.missing(u("Cuenta"));
}

// The line's account as every journal checks its accounts before writing.
bool inChart(RecordScreen& s) {
    Value refused = Value(Text(200));
    call(u("pchkcta"), {Value(Array(1, {s[u("Cod_imputa")]})),
                        QStringLiteral("caja %1").arg(s.integer(u("Nro_asient"))), refused});
    if (refused.str().isEmpty()) return true;
    s.error(refused.str());
    return false;
}

// A line's cost centre: a folder the folders' table holds, or none.
bool folderKnown(RecordScreen& s) {
    const QString type = s.str(u("CarpTipo"));
    if (type.isEmpty()) {
        s[u("CarpNro")] = Value(0);
        return true;
    }
    bool found = false;
    // Folders are a subsystem of their own: without its table no folder can
    // be named.
    if (data::Catalogue::instance().table(u("FOLDER"))) {
        auto& st = db().prepare(u("tasicaj_folder"),
                                u("SELECT [CarpNro] FROM [FOLDER] WITH (NOLOCK) WHERE "
                                  "([CarpTipo] = ?) AND ([CarpNro] = ?) "));
        st.bindAll({Value(Text(4, type)), Value(Num(s.integer(u("CarpNro"))))});
        found = st.fetchFirst() == data::kRow;
        st.close();
    }
    if (found) return true;
    s.error(QStringLiteral("No existe la carpeta %1 %2").arg(type).arg(s.integer(u("CarpNro"))));
    return false;
}

bool lineRule(RecordScreen& s) {
    if (!dayOpen(s)) return false;
    if (s.sectionMode(s.currentSection()) == QLatin1String("DLT")) return true;
    if (!inChart(s) || !accountKnown(s)) return false;
    const Num debit = s[u("LAsiDebe")].num(), credit = s[u("LAsiHaber")].num();
    if (debit.sign() < 0 || credit.sign() < 0 || (debit.sign() > 0) == (credit.sign() > 0)) {
        s.error(u("Indique el importe en el Debe o en el Haber, en uno solo de ellos"));
        return false;
    }
    return folderKnown(s);
}

bool headerRule(RecordScreen& s) {
    if (s.sectionMode(s.currentSection()) == QLatin1String("DLT")) {
        s.error(u("El asiento se elimina al quitarle todos sus renglones"));
        return false;
    }
    return dayOpen(s);
}

RecordDef entryScreen(const char* program, const char* display, const char* caption, int number,
                      bool viewer) {
    RecordDef d(u(program), u(display), u(caption), number);
    d.args({u("Nro_asient")});
    // The viewer seeks the entry it is handed; the editor reads it under
    // lock, so two workstations never change one entry at once.
    if (viewer)
        d.fixedMode(u("DSP"));
    else
        d.openOnKey();
    d.var(u("AsieDifer"), num(2)).var(u("LRubro"), num());

    SectionBuilder head = d.section(number * 10 + 1, u("CABAST"))
                              .title(u(" Asiento "))
                              .notNavigable()
                              .keptByRows({u("Tmn_debe"), u("Tmn_haber")})
                              .loaded(showDifference);
    if (!viewer) head.admit(u("Tipo_diari"), Value(kCashJournal)).confirmRule(headerRule);
    d.key(u("Nro_asient"), num(), Mask(u("999999")), u("Asiento")).readOnly();
    d.header();
    d.field(u("Fecha_asie"), date(), Mask(u("99/99/9999")), u("Fecha")).readOnly();
    d.beside(u("CSucuCod"), num(), Mask(u("999")), u("Sucursal")).readOnly();
    d.field(u("AsieConcep"), txt(40), chars(40), u("Concepto"));
    const Mask total(u("99999,999,999.99"));
    d.field(u("Tmn_debe"), num(2), total, u("Total Debe")).readOnly();
    d.beside(u("Tmn_haber"), num(2), total, u("Total Haber")).readOnly();
    d.beside(u("AsieDifer"), num(2), Mask(u("-9999,999,999.99")), u("Diferencia")).readOnly();
    d.confirmField();

    d.section(number * 10 + 2, u("LINAST"))
        .title(u(" Renglones "))
        .heading(u("Renglones del Asiento"))
        .lookup(u("IMPUTA"), u("Cod_imputa"), u("Cod_imputa"), u("Cod_rubro"), u("LRubro"))
        .lookup(u("RUBROS"), u("Cod_rubro"), u("LRubro"), u("Nom_rubro"), u("Nom_rubro"))
        .confirmRule(lineRule)
        .writesAlso(keepHeader)
        .deletesAlso(keepHeader);
    d.key(u("LAsiLin"), num(), Mask(u("9999")), u("Renglón"));
    d.field(u("Cod_imputa"), num(2), Mask(u("9999.99")), u("Cuenta")).check([](Screen& s) {
        return accountKnown(static_cast<RecordScreen&>(s));
    });
    d.readout(u("Nom_rubro"), txt(30), caps(30)).upper();
    const Mask amount(u("999999999.99"));
    d.field(u("LAsiDebe"), num(2), amount, u("Debe"));
    d.beside(u("LAsiHaber"), num(2), amount, u("Haber"));
    d.field(u("LAsiConcep"), txt(40), chars(40), u("Concepto"));
    d.field(u("CarpTipo"), txt(4), caps(4), u("Carpeta")).upper();
    d.beside(u("CarpNro"), num(), Mask(u("999999999")), u("Número")).check([](Screen& s) {
        return folderKnown(static_cast<RecordScreen&>(s));
    });
    d.confirmField();
    return d;
}

// Opens a cash entry: in the editor, or display-only when its day is
// locked. A number that names no cash entry opens nothing.
void openCashEntry(const Value& number) {
    if (!Context::instance().hasDb()) return;
    const int n = int(number.toInt());
    Entry e;
    if (!isCashEntry(db(), n, &e)) {
        services().error(noCashEntry(n));
        return;
    }
    call(u(e.date < lockDate() ? kViewer : kEditor), {Value(n)});
}

}  // namespace

void registerEditor() {
    registerRecord(entryScreen(kEditor, "TAsiCaj", "Asiento de Caja", 1101, false));
    registerRecord(entryScreen(kViewer, "TAsiVer", "Asiento Contable", 1102, true));
    Registry& r = Registry::instance();
    // wjconsol: entry date, entry number.
    r.add(u("wjconsol"), [](Args& a) { openCashEntry(arg(a, 1)); });
    // wcaja: entry number.
    r.add(u("wcaja"), [](Args& a) { openCashEntry(arg(a, 0)); });
    // tjpagos: entry date, entry number, a text, 0, "INS".
    r.add(u("tjpagos"), [](Args& a) { openCashEntry(arg(a, 1)); });
    // wasver: entry number, journal type; any entry, display-only.
    r.add(u("wasver"), [](Args& a) {
        if (!Context::instance().hasDb()) return;
        const int n = int(arg(a, 0).toInt());
        Entry e;
        if (n <= 0 || readEntry(db(), n, &e) != data::kRow || e.journal != int(arg(a, 1).toInt())) {
            services().error(QStringLiteral("No existe el asiento %1").arg(n));
            return;
        }
        call(u(kViewer), {Value(n)});
    });
}

}  // namespace vuk::cash
