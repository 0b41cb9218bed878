// The medication-repetition cards of a patient: the list wcrepmed, filled
// from the card list that ptrepmed hands back, under the rights of menu 2410.

#include <QDate>

#include "clinic/parts.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"

namespace vuk::clinic {

using namespace ui;

namespace {

constexpr const char* kCaption = "Repetición de Medicamentos";
constexpr const char* kNotOnRoll = "El paciente no pertenece al padrón del servicio médico";
constexpr int kCardMenu = 2410;

QDate today() {
    return services().today();
}

// Rights of menu 2410: 1 add, 2 delete, 3 edit, 4 medications.
bool right(ListScreen& s, int option) {
    Value result(0);
    s.call(QStringLiteral("ptienepermiso"), {kCardMenu, option, result});
    if (result.toInt() != 0) return true;
    s.error(u("El usuario no tiene permiso"));
    return false;
}

bool onRoll(ListScreen& s) {
    if (s["RollStatus"].toInt() <= 0) return true;
    s.error(s["RollMsg"].str().trimmed());
    return false;
}

bool selected(ListScreen& s, const char* message = "Debe seleccionar una tarjeta") {
    if (s["MediCod"].toInt() > 0) return true;
    s.error(u(message));
    return false;
}

bool confirmed() {
    return services().messageBox(u("¿Realmente desea eliminar esta Tarjeta?"), u(kCaption),
                                 kMsgYesNoDefNo) == kAnswerYes;
}

bool issuedToday(ListScreen& s) {
    if (s["RepFchExp"].date() == Date(today())) return true;
    s.error(u("Solo se permiten eliminar tarjetas expedidas el día de hoy"));
    return false;
}

bool notEmitted(ListScreen& s) {
    if (s["RepCarnet"].toInt() <= 0) return true;
    s.error(u("No se permiten eliminar tarjetas emitidas"));
    return false;
}

bool notExpired(ListScreen& s) {
    if (!(s["RepFchVig"].date().qdate() < today())) return true;
    s.error(u("No se permite imprimir una tarjeta vencida"));
    return false;
}

std::vector<Arg> card(ListScreen& s) {
    return {s["RepPaciF"], s["MediCod"], s["RepFchExp"]};
}

void edit(ListScreen& s) {
    s.call(QStringLiteral("ttarreme"),
           {s["RepPaciF"], s["MediCod"], s["RepFchExp"], s["RepPaciF"], "UPD"});
}

void cardCall(ListScreen& s, const char* program) {
    s.call(QString::fromLatin1(program), card(s));
}

void printCard(ListScreen& s) {
    s.call(QStringLiteral("pemitrm"), {s["RepPaciF"], s["MediCod"], s["RepFchExp"], "PRN"});
}

void annotationsReport(ListScreen& s) {
    Value& from = s.declare(QStringLiteral("RDFch"), date());
    Value& to = s.declare(QStringLiteral("RHFch"), date());
    Value& dfrom = s.declare(QStringLiteral("RDMed"), num());
    Value& dto = s.declare(QStringLiteral("RHMed"), num());
    from = Value(Date(2000, 1, 1));
    to = Value(Date(today()));
    dfrom = Value(1);
    dto = Value(999999);
    s.call(QStringLiteral("pemihclin"),
           {s["RepPaciF"], s["NomPaci"], from, to, dfrom, dto, "", "", "SCR"});
}

void indicationsReport(ListScreen& s) {
    Value& from = s.declare(QStringLiteral("RDFch"), date());
    Value& to = s.declare(QStringLiteral("RHFch"), date());
    const QDate t = today();
    from = Value(Date(QDate(t.year(), t.month(), 1)));
    to = Value(Date(t));
    s.call(QStringLiteral("phoinmef"), {from, to, s["RepPaciF"], s["NomPaci"], "", "", "SCR"});
}

// Each card-list row holds the doctor, his name, the issue date, the user,
// the clinical datum, the valid-until date and the card number.
int loadCards(ListScreen& s) {
    if (s["RollStatus"].toInt() == 9) return 1;
    const Array& list = s["CardList"].array();
    const int n = int(s["CardCount"].toInt());
    for (int i = 1; i <= n; ++i) {
        s["MediCod"].receive(Value(list.at(i, 1)));
        s["MediNom"] = Value(Text(50, list.at(i, 2).str()));
        s["RepFchExp"] = Value(list.at(i, 3).date());
        s["RepUsua"] = Value(Num(list.at(i, 4).toInt()));
        s["RepDato"] = Value(Text(30, list.at(i, 5).str()));
        s["RepFchVig"] = Value(list.at(i, 6).date());
        s["RepCarnet"] = Value(Num(list.at(i, 7).toInt()));
        if (s.append() == 2) return 2;
    }
    return 1;
}

void refresh(ListScreen& s) {
    s["RollStatus"] = Value(9);
    s["RollMsg"] = Value(Text(80, u(kNotOnRoll)));
    if (s["RepPaciF"].toInt() <= 0) return;
    s["RollStatus"] = Value(0);
    s["RollMsg"] = Value(Text(80));
    s["NomPaci"] = Value(Text(30));
    s["CardCount"] = Value(0);
    s.call(QStringLiteral("ptrepmed"),
           {s["RepPaciF"], s["NomPaci"], s["RepFchExp0"], s["RollStatus"], s["RollMsg"],
            s["CardList"], s["CardCount"], "S", s["Ninth"]});
}

}  // namespace

void registerCards() {
    ListDef d("wcrepmed", "WCRepMed", u(kCaption), 264115);
    d.filter("RepPaciF", num(), Mask("99999999"), "Paciente =").help("Repmedpaci");
    d.field("NomPaci", txt(30), caps(30)).upper().readOnly().help("Repmednpac");
    d.filter("RepFchExp0", date(), Mask("99/99/9999"), u("Expedición >=")).help("Fcaut");
    d.loadOnDemand().fillFromList();
    d.optionColumn(" Op ");
    d.column(u(" Expedición "), "RepFchExp", date(), Mask("99/99/9999"));
    // Typed into, never stored: the delete and print read the stored card.
    d.column(" Vigencia ", "RepFchVig", date(), Mask("99/99/9999")).editable();
    d.column(" Carnet ", "RepCarnet", num(), Mask("99999999")).editable();
    d.column(u(" Dato Clínico "), "RepDato", txt(30), chars(30));
    d.column(" Nombre ", "MediNom", txt(50), chars(50)).upper();
    d.column(" Usuario ", "RepUsua", num(), Mask("999"));
    d.column(" medicod ", "MediCod", num(), Mask("999999"));
    d.systemColours = true;
    d.on("START", [](ListScreen& s) {
        s.declare(QStringLiteral("RollStatus"), num()) = Value(9);
        s.declare(QStringLiteral("RollMsg"), txt(80)) = Value(Text(80, u(kNotOnRoll)));
        s.declare(QStringLiteral("CardList"), Value(Array()));
        s.declare(QStringLiteral("CardCount"), num());
        s.declare(QStringLiteral("Ninth"), num());
        s.declare(QStringLiteral("FInsert"), date()) = date();
        Field* f = s.field(QStringLiteral("RepFchExp0"));
        f->value = Value(Date(today().addDays(-210)));
        f->old = f->value;
    });
    d.on("REFRESH", refresh);
    d.onLoad(loadCards);
    d.walkWith({QString(), true, WalkReload::None});
    d.option(
        '1',
        [](ListScreen& s) {
            if (right(s, 3) && onRoll(s))
                edit(s);
            else
                s.notActed();
        },
        2);
    d.option('2', [](ListScreen& s) { cardCall(s, "wvercrepm"); });
    d.option(
        '6',
        [](ListScreen& s) {
            if (right(s, 2) && confirmed() && issuedToday(s) && notEmitted(s))
                cardCall(s, "pelimtarreme");
            else
                s.notActed();
        },
        2);
    d.option('8', [](ListScreen& s) {
        if (right(s, 4)) cardCall(s, "trepmed");
    });
    d.option('A', annotationsReport);
    d.option('C', [](ListScreen& s) {
        if (onRoll(s) && notExpired(s)) printCard(s);
    });
    d.option('I', indicationsReport);
    d.on("AGREGAR", [](ListScreen& s) {
        if (!right(s, 1)) return;
        s.call(QStringLiteral("ttarreme"),
               {0, 0, s.declare(QStringLiteral("FInsert"), date()), s["RepPaciF"], "INS"});
        s.setReload(2);
    });
    d.on("EDITAR", [](ListScreen& s) {
        if (!right(s, 3) || !onRoll(s) || !selected(s)) return;
        edit(s);
        s.setReload(2);
    });
    d.on("VISUALIZAR", [](ListScreen& s) {
        if (selected(s)) cardCall(s, "wvercrepm");
    });
    d.on("ELIMINAR", [](ListScreen& s) {
        if (!right(s, 2) || !selected(s) || !confirmed() || !issuedToday(s) || !notEmitted(s))
            return;
        cardCall(s, "pelimtarreme");
        s.setReload(2);
    });
    d.on("IMPRIMIR", [](ListScreen& s) {
        if (onRoll(s) && selected(s) && notExpired(s)) printCard(s);
    });
    d.on("MEDICAMENTOS", [](ListScreen& s) {
        if (!right(s, 4) || !onRoll(s) || !selected(s, "Debe selccionar una tarjeta")) return;
        cardCall(s, "trepmed");
        s.setReload(1);
    });
    d.on("ANOTACIONES", annotationsReport);
    d.on("INDICACIONES", indicationsReport);
    d.on("ELEGIR", [](ListScreen&) {});
    d.pattern(Pattern::Newer);
    d.tooltip("Confirmar", "Procesar columna de acceso rapido (OP)");
    d.tooltip("Elegir", "Seleccionar -> F4");
    d.tooltip("Imprimir", u("Emite Carné (C)"));
    d.addButton("Indicaciones", "IndicaM", u("Indicaciones Médicas(I)"), "INDICACIONES");
    d.addButton("Anotaciones", "Observas", u("Ver Anotaciones Técnico Administrativas (A)"),
                "ANOTACIONES");
    d.addButton("Medicamentos", "medicamentos", "Trabajar con medicamentos (8)", "MEDICAMENTOS");
    d.disable({"Elegir"});
    d.key(Key::F3, KeyAction::none());
    registerList(d);
}

}  // namespace vuk::clinic
