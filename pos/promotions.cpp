// The point of sale's promotions: the list wtraprpo, the record screen
// tpromopos with its display-only twin wverprpo, and the copy dialog
// wcopprpo.

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/dialog.h"
#include "framework/frames/list.h"
#include "framework/frames/record.h"
#include "pos/parts.h"
#include "values/utf8.h"

namespace vuk::pos {

using namespace ui;

namespace {

inline constexpr const char* kNoPromotion = "Debe Seleccionar una Promoción";
inline constexpr int kHelp = 263735;

// 'EDITAR', 'ELIMINAR', 'VISUALIZAR' and 'COPIAR': nothing without a
// promotion; what the program hands back goes into the current row.
ListFn onPromotion(const char* program, const char* mode, bool copy, bool reload) {
    return [program, mode, copy, reload](ListScreen& s) {
        if (s.integer("PromNro") == 0) {
            s.error(u(kNoPromotion));
            return;
        }
        std::vector<Arg> args{s["PromNro"]};
        if (copy) args.emplace_back(s["PromDes"]);
        if (mode) args.emplace_back(mode);
        s.call(u(program), args);
        s.saveTemp();
        if (reload) s.setReload(2);
    };
}

void registerList() {
    ListDef d("wtraprpo", "WTraPrPo", "Trabajar con Promociones POS", kHelp);
    d.filter("Cod", num(), Mask("999999"), u("Código >=")).helpContext(kHelp);
    d.filter("Des", txt(30), caps(30), "Detalle ::").upper().helpContext(kHelp);
    d.filter("Activa", txt(1), Mask(), QString())
        .choices({{"S", "Activada"}, {"N", "Desactivada"}, {"T", "Todas"}})
        .start(Value(Text(1, u"S")))
        .helpContext(kHelp);
    d.statement(
        "SELECT [SucuCod], [PromFchFin], [PromFchIni], [PromActiva], [PromDes], "
        "[PromNro] FROM [PROPOS] WITH (NOLOCK) WHERE ([PromNro] >= ?) AND ([PromDes] "
        "LIKE ?) AND ((? <> 'T' AND [PromActiva] = ?) OR (? = 'T')) ORDER BY [PromNro] ",
        {Param::field("Cod"), Param::prefix("Des", 30), Param::field("Activa"),
         Param::field("Activa"), Param::field("Activa")});
    d.column(u(" Número "), "PromNro", num(), Mask("999999")).helpContext(kHelp);
    d.column(u(" Descripción "), "PromDes", txt(30), chars(30)).upper().helpContext(kHelp);
    d.column(" Activa ", "PromActiva", txt(1)).checkBox().helpContext(329689);
    d.column(" Inicio ", "PromFchIni", date(), Mask("99/99/99")).helpContext(kHelp);
    d.column(" Final ", "PromFchFin", date(), Mask("99/99/99")).helpContext(kHelp);
    d.column(" Sucursal ", "SucuCod", num(), Mask("999")).helpContext(327855);
    d.systemColours = true;
    d.noEnter();
    d.pattern(Pattern::Newer);
    d.tooltip("Eliminar", u("Eliminar Información"));
    d.tooltip("Editar", "Editar");
    d.tooltip("Visualizar", u("Ver Información"));
    d.tooltip("Confirmar", "Modifica el Item Seleccionado");
    d.addButton("Copiar", "Copiar", u("Copiar a una nueva promoción"), "COPIAR");
    d.arrange({"Agregar", "Eliminar", "Editar", "Visualizar", "Copiar", "Confirmar", "Salir",
               "Renovar", "Imprimir", "Ayuda"});
    d.disable({"Imprimir"});
    d.key(Key::F4, KeyAction::none());
    d.menuOrder = {"PANEL ID ON/OFF", "AGREGAR", "VISUALIZAR", "ELIMINAR",
                   "COPIAR",          "EDITAR",  "IMPRIMIR"};
    d.on("AGREGAR", [](ListScreen& s) {
        s.call("tpromopos", {0, "INS"});
        s.setReload(2);
    });
    d.on("EDITAR", onPromotion("tpromopos", "UPD", false, true));
    d.on("ELIMINAR", onPromotion("tpromopos", "DLT", false, true));
    d.on("VISUALIZAR", onPromotion("wverprpo", nullptr, false, false));
    d.on("COPIAR", onPromotion("wcopprpo", nullptr, true, true));
    d.on("IMPRIMIR", [](ListScreen&) {});
    ui::registerList(d);
}

// ---------------------------------------------------------------- tpromopos

// A new promotion takes the number after the highest; one that another
// workstation takes meanwhile is drawn again by the frame.
bool nextNumber(RecordScreen& s) {
    auto& st = db().prepare("tpromopos_next", "SELECT MAX([PromNro]) FROM [PROPOS] WITH (NOLOCK) ");
    const int64_t top = st.fetchFirst() == data::kRow ? st.integer(0) : 0;
    st.close();
    s["PromNro"] = Value(Num(top + 1));
    return true;
}

bool checkDescription(Screen& s) {
    if (!s["PromDes"].str().trimmed().isEmpty()) return true;
    s.error(u("Debe Indicarse la Descripción de la Promoción"));
    return false;
}

bool checkFlag(Screen& s) {
    const QString f = s["PromActiva"].str().trimmed();
    if (f == QLatin1String("S") || f == QLatin1String("N")) return true;
    s.error(u("La Promoción debe estar Activada (S) o Desactivada (N)"));
    return false;
}

bool checkDates(Screen& s) {
    const Value& from = s["PromFchIni"];
    const Value& to = s["PromFchFin"];
    if (from.date().isEmpty() || to.date().isEmpty() || !(to.date() < from.date())) return true;
    s.error(u("La Fecha Final no puede ser anterior a la Inicial"));
    return false;
}

bool checkBranch(RecordScreen& s) {
    if (s.integer("SucuCod") == 0) {
        s["SucuNom"] = Value(Text(25, u("TODAS")));
        return true;
    }
    if (s.lookup("SucuNom")) return true;
    return s.missing(u("Sucursal"));
}

RecordDef promotion(const char* program, const char* display, bool view) {
    RecordDef d(program, display, "Promociones POS", view ? 19103 : 19102);
    if (view)
        d.args({"PromNro"}).openOnKey();
    else
        d.args({"PromNro", "Modo"}, 1).openOnKey().newWhenBlank();
    d.section(1, "PROPOS")
        .title(u(" Promociones POS "))
        .lookup("SUCU", "SucuCod", "SucuCod", "SucuNom", "SucuNom")
        .newKey(nextNumber);
    d.key("PromNro", num(), Mask("999999"), u("Número")).readOnly();
    d.header();
    d.field("PromDes", txt(30), caps(30), u("Descripción")).upper().check(checkDescription);
    d.field("PromActiva", txt(1), caps(1), "Activa (S/N)")
        .upper()
        .start(Value(Text(1, u"S")))
        .check(checkFlag);
    d.field("PromFchIni", date(), Mask("99/99/9999"), "Inicio");
    d.beside("PromFchFin", date(), Mask("99/99/9999"), "Final").check(checkDates);
    d.field("SucuCod", num(), Mask("999"), "Sucursal").picker("wselsucu").check([](Screen& s) {
        return checkBranch(static_cast<RecordScreen&>(s));
    });
    d.readout("SucuNom", txt(25), chars(25));
    d.confirmField();
    if (view) d.on("START", [](RecordScreen& s) { s.setDisplayOnly(); });
    return d;
}

// ---------------------------------------------------------------- wcopprpo

void copyPromotion(DialogScreen& s) {
    const Value from = s["Nro"];
    const QString description = s.str("NewDes").trimmed();
    if (description.isEmpty()) {
        s.error(u("Debe Indicarse la Descripción de la Promoción"));
        return;
    }
    auto& read = db().prepare("wcopprpo_read",
                              "SELECT [PromActiva], [PromFchIni], [PromFchFin], [SucuCod] FROM "
                              "[PROPOS] WITH (NOLOCK) WHERE ([PromNro] = ?) ");
    read.bind(0, from);
    if (read.fetchFirst() != data::kRow) {
        read.close();
        s.error(u("No existe la Promoción %1").arg(from.toInt()));
        return;
    }
    const std::vector<Value> kept{read.value(0), read.value(1), read.value(2), read.value(3)};
    read.close();
    auto& top = db().prepare("wcopprpo_next", "SELECT MAX([PromNro]) FROM [PROPOS] WITH (NOLOCK) ");
    auto& ins = db().prepare("wcopprpo_ins",
                             "INSERT INTO [PROPOS] ([PromNro], [PromDes], [PromActiva], "
                             "[PromFchIni], [PromFchFin], [SucuCod]) VALUES (?, ?, ?, ?, ?, ?)");
    // A number another workstation takes meanwhile is drawn again.
    for (int tries = 0; tries < 10; ++tries) {
        const int64_t n = (top.fetchFirst() == data::kRow ? top.integer(0) : 0) + 1;
        top.close();
        ins.bindAll({Value(Num(n)), Value(Text(30, description.toUpper())), kept[0], kept[1],
                     kept[2], kept[3]});
        const int r = ins.execute();
        if (r == data::kDuplicate) continue;
        if (r != data::kRow) {
            s.error(ins.lastError());
            return;
        }
        s["Nro"] = Value(Num(n));
        s["Des"] = Value(Text(30, description.toUpper()));
        s.close();
        return;
    }
    s.error(u(ui::kExists));
}

void registerCopy() {
    DialogDef d("wcopprpo", "WCopPrPo", u("Copiar Promoción"), kHelp);
    d.arguments({"Nro", "Des"});
    d.declareVar("Nro", num());
    d.declareVar("Des", txt(30));
    d.field("NewDes", txt(30), caps(30), u("Nueva Descripción")).upper();
    d.on("START", [](DialogScreen& s) { s["NewDes"] = Value(Text(30, s.str("Des"))); });
    d.on("ENTER", copyPromotion);
    registerDialog(d);
}

}  // namespace

void registerPromotions() {
    registerList();
    registerRecord(promotion("tpromopos", "TPromoPos", false));
    registerRecord(promotion("wverprpo", "WVerPrPo", true));
    registerCopy();
}

}  // namespace vuk::pos
