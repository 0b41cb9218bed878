// "Actualizar Disponible": a customer's available balance in two pages,
// under the account-key rule, handed to pupdwind after a confirmation.

#include "customers/parts.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/wizard.h"

namespace vuk::customers {

using namespace ui;

namespace {

// The customer in the number field: name, current balance and account key;
// the name is blank when no customer has that number.
void readCustomer(WizardScreen& w) {
    // Name, balance and key are cleared before the lookup, so an unknown number cannot keep the
    // previous customer's values. nextStep relies on the blank name.
    w["Nom_deudor"] = Value(Text(30));
    w["DispAct"] = Value(Num::fromRaw(0, 2));
    w.declare("DeudKey", num()) = Value(Num(0));
    if (!Context::instance().hasDb()) return;
    auto& st = db().prepare("wupdwind_deudor",
                            "SELECT [Nro_deudor], [Nom_deudor], [DeudWindow], [DeudKey] "
                            "FROM [DEUDOR] WITH (NOLOCK) WHERE ([Nro_deudor] = ?) ");
    st.bind(0, w["Coddeu"]);
    if (st.fetchFirst() == data::kRow) {
        w["Nom_deudor"] = Value(st.text(1, 30));
        // Column 2 is DeudWindow, read with two decimals like the DispAct field it fills.
        w["DispAct"] = Value(st.num(2, 2));
        w.declare("DeudKey", num()) = Value(Num(st.integer(3)));
        offerCancel();
    }
    st.close();
}

void pickCustomer(WizardScreen& w) {
    // The picker answers only on page 1 with the cursor in Coddeu; anywhere else the event is
    // ignored without a message.
    if (w.shownPage() != 1 || w.underCursor().compare("Coddeu", Qt::CaseInsensitive) != 0) return;
    w.pick();
    // Read after the pick, so that the name shown belongs to the number just chosen.
    readCustomer(w);
}

void nextStep(WizardScreen& w) {
    if (w.step() == 1) {
        // The number may have been typed without the picker, so the customer is read again before
        // anything is decided.
        readCustomer(w);
        // A blank name is the sign that no customer was found; a customer stored without a name is
        // stopped here too.
        if (w["Nom_deudor"].text().isBlank()) {
            w.error(QStringLiteral("Debe Indicarse Cliente"));
            return;
        }
        Value& answer = w.declare("Permiso", txt(1));
        // Blanked on each try, so an N given for an earlier account does not carry over. pallow
        // writes its answer here, by reference.
        answer = Value(Text(1));
        w.call("pallow", {w.declare("DeudKey", num()), w.declare("UserKey", num()), answer});
        if (answer.str() == QLatin1String("N")) {
            w.error(QStringLiteral("No tiene permiso para modificar esa cuenta"));
            return;
        }
        w.next();
        return;
    }
    const QString question = QStringLiteral("Confirma Actualización de Disponible a ") +
                             amount12(w["DispNue"].num()) + QStringLiteral(" ?");
    w.declare("Pregunta", txt(80)) = Value(Text(80, question));
    // Exclamation, Yes/No/Cancel, Yes the default.
    if (services().messageBox(question, QStringLiteral("VUK 2002"), 48 + 3) != kAnswerYes) return;
    w.call("pupdwind", {w["Coddeu"], w["DispNue"]});
    w.finish();
}

}  // namespace

void registerBalanceWizard() {
    WizardDef d("wupdwind", "WUpdWind", "Actualizar Disponible", 263736);
    d.pickEvent = QStringLiteral("SELCLI");
    // The order of the page calls gives the numbers: shownPage() and step() speak of this page as
    // 1.
    d.page("1. Seleccionar Cuenta");
    d.field("Coddeu", num(), Mask("999,999"), QStringLiteral("Cliente")).picker("wseldeud");
    d.pageButton("SelCli", "flechita", "SelCli", "SELCLI");
    d.field("Nom_deudor", txt(30), chars(30)).readOnly().upper();
    d.page("2. Ingresar nuevo Disponible");
    d.field("DispAct", num(2), Mask("999999999.99"), QStringLiteral("Disponible Actual"))
        .readOnly();
    d.field("DispNue", num(2), Mask("999999999.99"), QStringLiteral("Nuevo Disponible"));
    for (Key k : {Key::F3, Key::F6, Key::F9, Key::F10, Key::F11, Key::F12})
        d.key(k, KeyAction::none());
    d.menuOrder = {"PANEL ID ON/OFF", "SIGUIENTE", "ANTERIOR", "SELCLI"};
    d.on("START", [](WizardScreen& w) {
        w.setButton("Anterior", false);
        // The user's key is fetched once, when the wizard opens, and nextStep hands it to pallow
        // together with the key of the account.
        Value& key = w.declare("UserKey", num());
        key = Value(Num(0));
        w.call("pgetkey", {key});
    });
    d.on("SELCLI", pickCustomer);
    d.on("SIGUIENTE", nextStep);
    d.on("ANTERIOR", [](WizardScreen& w) {
        // Back at step 1, the next SIGUIENTE reads the customer and asks for permission again, so
        // a changed number gets its own check.
        w.setStep(1);
        w.setButton("Anterior", false);
    });
    registerWizard(d);
}

}  // namespace vuk::customers
