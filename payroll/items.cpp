// The earnings and deductions list wtrahyd: the items of HABYDE from a code
// on, by description, movement, run type and kind, and the programs reached
// from each row under the guards on its kind and formula code. It writes
// nothing itself but audit lines.

#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "payroll/parts.h"

namespace vuk::payroll {

using namespace ui;

namespace {

void audit(ListScreen& s, const char* text) {
    s.call(QStringLiteral("paudit"),
           {s["Ucod"], Value(u(text) + QString::number(s["Cod_hade"].toInt()))});
}

QString kind(ListScreen& s) {
    return s["FioVar_had"].str().trimmed().toUpper();
}

int formula(ListScreen& s) {
    return int(s["Form_hade"].toInt());
}

// Option "2": the contributions associated with the item.
bool contributions(ListScreen& s) {
    const QString k = kind(s);
    if (!(k == QLatin1String("F") || k == QLatin1String("V") ||
          (k == QLatin1String("A") && formula(s) < 901))) {
        s.error(u("Verificar Opción (F)ijo, (V)ariable o (A)porte"));
        return false;
    }
    s.call(QStringLiteral("thydapo"), {s["Cod_hade"], s["FioVar_had"], s["Pcal_hade"]});
    audit(s, "Código Aporte ");
    return true;
}

// Option "3": the parameters of a contribution or withholding.
bool parameters(ListScreen& s) {
    const QString k = kind(s);
    if (k != QLatin1String("A") && k != QLatin1String("R")) {
        s.error(u("Verificar Opción Código debe ser un (A)porte o (R)etención"));
        return false;
    }
    const int f = formula(s);
    const char* program = f == 906 ? "tirpfep" : f == 902 ? "tfonasaep" : "taporte";
    s.call(QString::fromLatin1(program), {s["Cod_hade"], s["Des_hade"]});
    audit(s, "Parametro de ");
    return true;
}

// Option "4": the seniority settings, for the seniority formula only.
bool seniority(ListScreen& s) {
    if (formula(s) != 8) {
        s.error(u("Verificar Opción Código deber ser de Antiguedad"));
        return false;
    }
    s.call(QStringLiteral("tantig"), {s["Cod_hade"]});
    audit(s, "Antiguedad de ");
    return true;
}

void imputation(ListScreen& s) {
    s.call(QStringLiteral("timphyd"), {s["Cod_hade"]});
    audit(s, "Imputación de ");
}

void callCode(ListScreen& s, const char* program) {
    s.call(QString::fromLatin1(program), {s["Cod_hade"]});
}

void declareGrid(ListDef& d) {
    d.filter("CodHade", num(), Mask("999"), u("Código >=")).picker("wselhade");
    d.filter("DesHade", txt(25), caps(25), "Detalle     ::").upper();
    d.filter("TmoHade", txt(3), Mask(), "Movimiento  ::")
        .choices({{"TOD", "Todos"}, {"HAB", "Haber"}, {"DES", "Descuento"}})
        .start(Value(Text(3, u"TOD")));
    d.filter("TliHade", txt(3), caps(3), u("Liquidación  ::")).upper().picker("wtiliq");
    d.filter("TipHade", txt(1), caps(1), "Tipo  ::").upper();
    d.statement(
        "W14106",
        "SELECT [Pcal_hade], [Form_hade], [FioVar_had], [Tli_hade], [Tmo_hade], "
        "[Des_hade], [Cod_hade] FROM [HABYDE] WITH (NOLOCK) WHERE ([Cod_hade] >= ?) AND "
        "([Des_hade] like ?) AND ([Tmo_hade] = ? OR ? = 'TOD') AND ([Tli_hade] like ?) "
        "AND ([FioVar_had] like ?) ORDER BY [Cod_hade] ",
        {Param::field("CodHade"), Param::prefix("DesHade", 25), Param::field("TmoHade"),
         Param::field("TmoHade"), Param::prefix("TliHade", 3), Param::prefix("TipHade", 1)});
    d.optionColumn(" Op. ");
    d.column(" Codigo ", "Cod_hade", num(), Mask("999"));
    d.column(" Detalle ", "Des_hade", txt(25), chars(25)).upper();
    d.column(" H/D ", "Tmo_hade", txt(3), chars(3)).upper();
    d.column(" Liqu. ", "Tli_hade", txt(3), chars(3)).upper();
    d.column(" Tipo ", "FioVar_had", txt(1), chars(1));
    d.column(" Formula ", "Form_hade", num(), Mask("999"))
        .colour(0x800000)
        .tooltip(u("Ver Formula de Liquidación"))
        .onClick("FORMULA");
    d.keep("Pcal_hade", num());
}

void declareOptions(ListDef& d) {
    // A refused row says so and the walk goes on; the grid is read again
    // keeping the current row once the walk is done.
    d.walkWith({u(kCheckOption), false, WalkReload::OnceKeep});
    d.option('1', [](ListScreen& s) { callCode(s, "thabyde"); });
    d.option('2', [](ListScreen& s) { contributions(s); });
    d.option('3', [](ListScreen& s) { parameters(s); });
    d.option('4', [](ListScreen& s) { seniority(s); });
    d.option('5', [](ListScreen& s) { callCode(s, "wfichhyd"); });
    d.option('6', imputation);
    d.option('7', [](ListScreen& s) { callCode(s, "wverhod"); });
}

void declareEvents(ListDef& d) {
    d.on("AGREGAR", [](ListScreen& s) {
        s.call(QStringLiteral("thabyde"), {0});
        s.setReload(2);
    });
    d.on("EDITAR", [](ListScreen& s) {
        callCode(s, "thabyde");
        s.setReload(2);
    });
    d.on("APORTES", [](ListScreen& s) {
        contributions(s);
        s.setReload(2);
    });
    d.on("PARAMETROS", [](ListScreen& s) {
        parameters(s);
        s.setReload(2);
    });
    d.on("ANTIGUEDAD", [](ListScreen& s) {
        seniority(s);
        s.setReload(2);
    });
    d.on("EMITE FICHAS", [](ListScreen& s) { callCode(s, "wfichhyd"); });
    d.on("IMPUTA", imputation);
    d.on("VISUALIZAR", [](ListScreen& s) {
        if (s["Cod_hade"].toInt() < 1)
            s.error(u(kNoItem));
        else
            callCode(s, "wverhod");
    });
    d.on("IMPRIMIR", [](ListScreen& s) {
        Value& out = s.declare(QStringLiteral("Medio"), txt(3));
        out = Value(Text(3));
        s.call(QStringLiteral("wmedio"), {"Haberes y Descuentos", "N", out});
        if (out.str().trimmed().isEmpty())
            s.error(u(kNoMedium));
        else
            s.call(QStringLiteral("rabhade"), {out});
    });
    d.on("ELIMINAR", [](ListScreen& s) { s.setReload(2); });
    d.onQuiet("FORMULA",
              [](ListScreen& s) { s.call(QStringLiteral("wveforl"), {s["Form_hade"]}); });
}

void declareButtons(ListDef& d) {
    d.pattern(Pattern::Classic);
    d.companyCaps = true;
    d.userCaps = true;
    d.tooltip("Confirmar", "Confirmar");
    d.tooltip("Salir", "Vuelve al Dialogo Anterior");
    d.tooltip("Renovar", "Refrescar Pantalla");
    d.tooltip("Ayuda", "Ayuda sobre este Dialogo");
    d.tooltip("Agregar", "Ingresar de Haber o Descuento");
    d.tooltip("Editar", "1=Editar Haberes y Descuentos");
    d.tooltip("Visualizar", "7=Ver Haber o Descuento");
    d.tooltip("Elegir", "Elegir Haberes y Descuentos");
    d.tooltip("Imprimir", u("Emisión Abreviada de Haberes y Descuentos - F3"));
    d.hide({"Eliminar"});
    d.addButton("Aportes", "Aporte", "2=Aportes Asociados a Habreres y Descuentos", "APORTES");
    d.addButton("Parametros", "Param", "3=Prametro de Aportes o Retenciones", "PARAMETROS");
    d.addButton("Antiguedad", "Old", u("4=Antigüedad"), "ANTIGUEDAD");
    d.addButton("Emite Fichas", "ficha", "5=Emite Fichas de Haberes y Descuentos", "EMITE FICHAS");
    d.addButton("Imputa", "Cuenta", u("6 = Imputación Contable"), "IMPUTA");
    d.key(Key::F3, "IMPRIMIR").key(Key::F6, "AGREGAR").key(Key::F4, "ELEGIR");
    d.menuOrder = {"PANEL ID ON/OFF", "IMPRIMIR", "ELEGIR",     "AGREGAR",
                   "EDITAR",          "APORTES",  "PARAMETROS", "ANTIGUEDAD",
                   "EMITE FICHAS",    "IMPUTA",   "VISUALIZAR", "ELIMINAR"};
}

}  // namespace

void registerItems() {
    ListDef d("wtrahyd", "WTraHyD", "Trabajar con Haberes y Desc.", 262934);
    declareGrid(d);
    declareOptions(d);
    declareEvents(d);
    declareButtons(d);
    registerList(d);
}

}  // namespace vuk::payroll
