// The transfer entry: one record screen, a header section over TRASIE and
// a lines sub-section over TRALIN, declared for trasieg (any transfer
// type) and tasigna (an assignment movement, "TMOV"); the display-only
// header wrvercab and the folder link ttrascarp over the same table.

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/field.h"
#include "framework/frames/record.h"
#include "stock/parts.h"
#include "stock/transfer.h"
#include "values/utf8.h"

namespace vuk::stock {

using namespace vuk::ui;

namespace {

const char* kConfirmed = "No se puede modificar un Trasiego confirmado";
const char* kNoLines = "El Trasiego no tiene líneas";
const char* kConfirmEvent = "CONFIRMAR TRASIEGO";

// A depot that exists, its name shown beside it.
bool depotExists(Screen& s, const char* display, const char* entity) {
    auto& r = static_cast<RecordScreen&>(s);
    return r.lookup(u(display)) || r.missing(u(entity));
}

bool originDepot(Screen& s) {
    return depotExists(s, "DesOrigen", "Depósito de Origen");
}

bool destinationDepot(Screen& s) {
    return depotExists(s, "DesDestino", "Depósito de Destino");
}

bool depotsDiffer(Screen& s) {
    if (s["RasiDepoDe"].toInt() != s["RasiDepoOr"].toInt()) return true;
    s.error(u("El Depósito de Destino debe ser distinto del de Origen"));
    return false;
}

bool currencyExists(Screen& s) {
    auto& r = static_cast<RecordScreen&>(s);
    return r.lookup(u("Nom_moneda")) || r.missing(u("Moneda"));
}

bool typeRule(Screen& s, bool field) {
    auto& r = static_cast<RecordScreen&>(s);
    const QString fixed = s.str("FixedTip");
    if (!fixed.isEmpty()) s["RasiTip"] = Value(Text(7, fixed));
    // A stored transfer keeps its type: it is half of its key.
    if (r.sectionMode(r.def().sections.front().number) != QLatin1String("INS")) {
        if (s.str("RasiTip") == s.str("StoredTip")) return true;
        s["RasiTip"] = Value(Text(7, s.str("StoredTip")));
        s.error(u("El tipo de un Trasiego grabado no puede cambiarse"));
        return false;
    }
    // A blank type is refused when the header is written.
    if (field && s.str("RasiTip").isEmpty()) return true;
    if (isTransferType(s.str("RasiTip"))) return true;
    s.error(u("El tipo de Trasiego debe ser TING, TEGR o TMOV"));
    return false;
}

bool typeValid(Screen& s) {
    return typeRule(s, true);
}

bool productExists(Screen& s) {
    auto& r = static_cast<RecordScreen&>(s);
    return r.lookup(u("Des_prod")) || r.missing(u("Producto"));
}

bool quantityPositive(Screen& s) {
    if (s["TraCantid"].num() > Num::fromRaw(0, 4)) return true;
    s.error(u("La Cantidad debe ser mayor que cero"));
    return false;
}

QString timeNow() {
    return services().now().time().toString(QStringLiteral("HH:mm"));
}

// A new transfer handed an associated transfer takes its currency and
// depots, and its lines once the header is written.
void proposeFromAssociated(RecordScreen& s) {
    const QString tip = s.str("ArgAfcTip");
    if (tip.isEmpty() || !Context::instance().hasDb()) return;
    Transfer t;
    if (read(db(), tip, int(s.integer("ArgAfcNro")), false, &t) != data::kRow) return;
    s["RasiMoneda"] = Value(t.moneda);
    s["RasiDepoOr"] = Value(t.depoOr);
    s["RasiDepoDe"] = Value(t.depoDe);
    s["Proponer"] = Value(1);
}

void newDefaults(RecordScreen& s) {
    const QString fixed = s.str("FixedTip");
    if (!fixed.isEmpty()) s["RasiTip"] = Value(Text(7, fixed));
    if (s["RasiFch"].date().isEmpty()) s["RasiFch"] = Value(Date(services().today()));
    if (s.str("RasiHora").isEmpty()) s["RasiHora"] = Value(Text(5, timeNow()));
    if (s.integer("RasiMoneda") == 0) s["RasiMoneda"] = Value(1);
    if (!s.str("ArgAfcTip").isEmpty() && s.str("RasiAfcTip").isEmpty()) {
        s["RasiAfcTip"] = Value(Text(7, s.str("ArgAfcTip")));
        s["RasiAfcNro"] = s["ArgAfcNro"];
        proposeFromAssociated(s);
    }
    for (const char* v : {"Nom_moneda", "DesOrigen", "DesDestino"}) s.lookup(u(v));
}

bool copyProposedLines(RecordScreen& s) {
    if (s.integer("Proponer") == 0) return true;
    s["Proponer"] = Value(0);
    const std::vector<Line> from = lines(db(), s.str("ArgAfcTip"), int(s.integer("ArgAfcNro")));
    auto& add = db().prepare(u("trasieg_propose"),
                             u("INSERT INTO [TRALIN] ([RasiTip], [RasiNro], [TraLin], [Cod_prod], "
                               "[TraCantid], [TraPrecio]) VALUES (?, ?, ?, ?, ?, ?)"));
    int n = 0;
    for (const Line& l : from) {
        add.bindAll({Value(Text(7, s.str("RasiTip"))), s["RasiNro"], Value(++n), Value(l.prod),
                     Value(l.qty), Value(l.price)});
        if (add.execute() != data::kRow) {
            services().error(add.lastError());
            return false;
        }
    }
    return true;
}

bool headerRule(RecordScreen& s) {
    if (!typeRule(s, false) || !currencyExists(s) || !originDepot(s) || !destinationDepot(s) ||
        !depotsDiffer(s))
        return false;
    if (s.sectionMode(s.currentSection()) != QLatin1String("INS")) {
        if (s.integer("RasiStatus") == -1) return true;
        services().error(u(kConfirmed));
        return false;
    }
    // An assignment leaves a depot of the session's branch, so that the
    // branch rule on deleting it has a branch to hold to.
    if (!s.str("FixedTip").isEmpty() &&
        branchOf(db(), int(s.integer("RasiDepoOr"))) != session().branch) {
        services().error(u("El Depósito de Origen no pertenece a esta Sucursal"));
        return false;
    }
    if (s["RasiFch"].date().isEmpty()) s["RasiFch"] = Value(Date(services().today()));
    if (s.str("RasiHora").isEmpty()) s["RasiHora"] = Value(Text(5, timeNow()));
    if (s.str("RasiAfcTip").isEmpty() && !s.str("ArgAfcTip").isEmpty()) {
        s["RasiAfcTip"] = Value(Text(7, s.str("ArgAfcTip")));
        s["RasiAfcNro"] = s["ArgAfcNro"];
    }
    // The number is drawn in the transaction that writes the header.
    QString error;
    const int n = drawNumber(db(), s.str("RasiTip"), &error);
    if (n == 0) {
        services().error(error);
        return false;
    }
    s["RasiNro"] = Value(n);
    s["RasiStatus"] = Value(-1);
    s["StoredTip"] = Value(Text(7, s.str("RasiTip")));
    return true;
}

bool lineRule(RecordScreen& s) {
    if (s.integer("RasiStatus") != -1) {
        services().error(u(kConfirmed));
        return false;
    }
    return productExists(s) && quantityPositive(s);
}

// Confirms what is stored: the screen commits first, so the stored
// transfer is the one confirmed.
bool confirmStored(RecordScreen& s) {
    const QString tip = s.str("RasiTip");
    const int nro = int(s.integer("RasiNro"));
    if (nro == 0) {
        services().error(u("Debe seleccionar un trasiego"));
        return false;
    }
    if (db().inTransaction() && !db().commit()) {
        services().error(db().lastError());
        return false;
    }
    if (lines(db(), tip, nro).empty()) {
        services().error(u(kNoLines));
        return false;
    }
    QString error;
    if (!confirm(db(), tip, nro, &error)) {
        services().error(error);
        return false;
    }
    s["RasiStatus"] = Value(0);
    services().status(u("Trasiego confirmado"));
    return true;
}

// The header's fields; `entry` gives them their checks and pickers.
void headerFields(RecordDef& d, bool entry) {
    d.key("RasiNro", num(), Mask("9999999"), u("Número"));
    d.header();
    FieldDef tip = d.field("RasiTip", txt(7), caps(7), "Tipo");
    if (entry) tip.check(typeValid);
    d.field("RasiFch", date(), Mask("99/99/9999"), "Fecha");
    d.beside("RasiHora", txt(5), Mask("99:99"), "Hora");
    FieldDef cur = d.field("RasiMoneda", num(), Mask("99"), "Moneda");
    if (entry) cur.start(Value(1)).picker("wselmone").handCurrent().check(currencyExists);
    d.readout("Nom_moneda", txt(15), chars(15));
    FieldDef from = d.field("RasiDepoOr", num(), Mask("999"), u("Depósito Origen"));
    if (entry) from.picker("wseldepo").handCurrent().check(originDepot);
    d.readout("DesOrigen", txt(30), chars(30));
    FieldDef to = d.field("RasiDepoDe", num(), Mask("999"), u("Depósito Destino"));
    if (entry) to.picker("wseldepo").handCurrent().check(destinationDepot);
    d.readout("DesDestino", txt(30), chars(30));
    d.field("RasiAfcTip", txt(7), caps(7), "Asociado");
    d.beside("RasiAfcNro", num(), Mask("9999999"), u("Número"));
    d.field("RasiComent", txt(60), chars(60), "Observaciones");
    if (!entry) d.field("RasiStatus", num(), Mask("-9"), "Estado");
    if (!entry) d.field("RasiNAsie", num(), Mask("999999"), "Asiento");
    d.confirmField();
}

SectionBuilder headerSection(RecordDef& d, int number) {
    return d.section(number, "TRASIE")
        .title(u(" Trasiego "))
        .lookup("MONEDA", "Cod_moneda", "RasiMoneda", "Nom_moneda", "Nom_moneda")
        .lookup("DEPOSI", "Cod_deposi", "RasiDepoOr", "Des_deposi", "DesOrigen")
        .lookup("DEPOSI", "Cod_deposi", "RasiDepoDe", "Des_deposi", "DesDestino");
}

void lineFields(RecordDef& d, bool entry) {
    d.key("TraLin", num(), Mask("9999"), u("Línea"));
    FieldDef prod = d.field("Cod_prod", num(), Mask("999999999999999"), "Producto");
    if (entry)
        prod.picker("wselprod", {PickArg::self(), PickArg::lit(Value(Text(3, u"STK")))})
            .check(productExists);
    d.readout("Des_prod", txt(40), chars(40));
    FieldDef qty = d.field("TraCantid", num(4), Mask("999999999.9999"), "Cantidad");
    if (entry) qty.check(quantityPositive);
    d.field("TraPrecio", num(5), Mask("9999999999.99999"), "Valor unitario");
    d.confirmField();
}

// trasieg: type, number, entry mode (0 real time, 1 deferred), associated
// type and number. tasigna: "TMOV", 0.
void declareEntry(const char* program, const char* display, const char* caption, int number,
                  const char* fixedTip) {
    RecordDef d(u(program), u(display), u(caption), number);
    const bool assignment = fixedTip[0] != '\0';
    if (assignment)
        d.args({"ArgTip", "RasiNro"});
    else
        d.args({"ArgTip", "RasiNro", "Modo", "ArgAfcTip", "ArgAfcNro"});
    d.newWhenBlank().openOnKey();
    d.var("ArgTip", txt(7))
        .var("Modo", Value(assignment ? 1 : 0))
        .var("ArgAfcTip", txt(7))
        .var("ArgAfcNro", num())
        .var("FixedTip", Value(Text(7, u(fixedTip))))
        .var("StoredTip", txt(7))
        .var("Proponer", num())
        .var("RasiStatus", Value(-1))
        .var("RasiNAsie", num())
        .var("CarpTipo", txt(4))
        .var("CarpNro", num());
    headerSection(d, number * 10 + 1)
        .cascade()
        .loaded([](RecordScreen& s) { s["StoredTip"] = Value(Text(7, s.str("RasiTip"))); })
        .keyRule([](RecordScreen& s) {
            // A new transfer shows its defaults, and what the transfer it
            // is associated with proposes, once its key is read.
            if (s.sectionMode(s.def().sections.front().number) == QLatin1String("INS"))
                newDefaults(s);
            return true;
        })
        .confirmRule(headerRule)
        .writesAlso(copyProposedLines);
    headerFields(d, true);
    d.section(number * 10 + 2, "TRALIN")
        .title(u(" Líneas "))
        .heading(u("Líneas del Trasiego"))
        .lookup("PRODUC", "Cod_prod", "Cod_prod", "Des_prod", "Des_prod")
        .confirmRule(lineRule);
    lineFields(d, true);

    d.addButton(u("Confirmar Trasiego"), "Confirma", u("Confirmar el Trasiego - F9"),
                u(kConfirmEvent));
    d.keys[Key::F9] = KeyAction::run({u(kConfirmEvent)});
    d.pads.front().entries.emplace_back(u("Confirmar Trasiego"));
    d.on("START", [](RecordScreen& s) {
        // Opened with no type (a number, or nothing), the transfer is new.
        if (!launchArg(s, 0).isText()) s["ArgTip"] = Value(Text(7));
        const QString tip = s.str("FixedTip").isEmpty() ? s.str("ArgTip") : s.str("FixedTip");
        if (!tip.isEmpty()) s["RasiTip"] = Value(Text(7, tip));
    });
    d.on(u(kConfirmEvent), [](RecordScreen& s) { confirmStored(s); });
    // Entered in real time, the transfer is confirmed as the clerk leaves
    // it: its lines move the stock together.
    d.onClosing([](RecordScreen& s) {
        if (s.integer("Modo") != 0 || s.integer("RasiNro") == 0) return;
        Transfer t;
        if (read(db(), s.str("RasiTip"), int(s.integer("RasiNro")), false, &t) != data::kRow ||
            t.status != -1)
            return;
        confirmStored(s);
    });
    registerRecord(d);
}

// A screen opened on a key that names no transfer says so and closes.
void closeWithoutTransfer(RecordScreen& s) {
    if (!Context::instance().hasDb()) return;
    Transfer t;
    const QString tip = s.str("RasiTip");
    const int nro = int(s.integer("RasiNro"));
    if (read(db(), tip, nro, false, &t) == data::kRow) return;
    services().error(QString::fromUtf8(kNoTransfer).arg(tip).arg(nro));
    s.release();
}

// wrvercab: type, number. The header, display-only.
void declareHeaderViewer() {
    RecordDef d("wrvercab", "WRVerCab", u("Cabezal del Trasiego"), 13103);
    d.args({"RasiTip", "RasiNro"}).fixedMode("DSP").openOnKey();
    d.var("RasiTip", txt(7)).var("CarpTipo", txt(4)).var("CarpNro", num());
    headerSection(d, 131031);
    headerFields(d, false);
    d.on("START", closeWithoutTransfer);
    registerRecord(d);
}

// ttrascarp: type, number. The transfer's folder: a type "ORDT", "PETE" or
// blank and a folder that exists.
void declareFolderLink() {
    RecordDef d("ttrascarp", "TTrasCarp", u("Carpeta del Trasiego"), 13104);
    d.args({"RasiTip", "RasiNro"}).openOnKey();
    d.var("RasiTip", txt(7)).var("StoredCarp", txt(4));
    d.section(131041, "TRASIE")
        .title(u(" Trasiego "))
        .keyRule([](RecordScreen& s) {
            if (s.sectionMode(131041) != QLatin1String("INS")) return true;
            services().error(
                QString::fromUtf8(kNoTransfer).arg(s.str("RasiTip")).arg(s.integer("RasiNro")));
            return false;
        })
        .loaded([](RecordScreen& s) { s["StoredCarp"] = Value(Text(4, s.str("CarpTipo"))); })
        .confirmRule([](RecordScreen& s) {
            // The row was read under lock: its folder type is the stored one.
            const auto allowed = [](const QString& c) {
                return c.isEmpty() || c == QLatin1String("ORDT") || c == QLatin1String("PETE");
            };
            if (!allowed(s.str("StoredCarp")) || !allowed(s.str("CarpTipo"))) {
                services().error(u("Else tipo de carpeta tiene que ser ORDT o Nulo"));
                return false;
            }
            if (s.str("CarpTipo").isEmpty() && s.integer("CarpNro") == 0) return true;
            if (!Context::instance().hasDb()) return true;
            auto& st = db().prepare(u("ttrascarp_folder_nro"),
                                    u("SELECT [CarpNro] FROM [FOLDER] WITH (NOLOCK) WHERE "
                                      "([CarpTipo] = ?) AND ([CarpNro] = ?) "));
            st.bindAll({Value(Text(4, s.str("CarpTipo"))), s["CarpNro"]});
            const bool found = st.fetchFirst() == data::kRow;
            st.close();
            return found || s.missing(u("Carpeta"));
        });
    d.key("RasiNro", num(), Mask("9999999"), u("Número")).readOnly();
    d.header();
    d.field("CarpTipo", txt(4), caps(4), "Tipo de Carpeta");
    d.field("CarpNro", num(), Mask("999999999"), "Carpeta");
    d.confirmField();
    d.on("START", closeWithoutTransfer);
    registerRecord(d);
}

}  // namespace

void registerTransferEntry() {
    declareEntry("trasieg", "Trasieg", "Ingreso de Trasiegos", 13101, "");
    declareEntry("tasigna", "TAsigna", "Ingreso de Asignaciones", 13102, "TMOV");
    declareHeaderViewer();
    declareFolderLink();
}

}  // namespace vuk::stock
