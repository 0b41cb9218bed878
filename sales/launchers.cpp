/*
 * Turns a table of launchers into registered menu procedures that share a single body. When one
 * runs, a payment launcher first asks cashAndFundsAllows, which can end it before any screen
 * opens; then the screen is called with arguments built for its family and variant, and finally
 * preservar is called where the row asks for it. The screen's outcome is not looked at, so
 * preservar follows however the entry ended.
 */
#include "sales/launchers.h"

#include "framework/frames/procedure.h"

namespace vuk::sales {

using namespace ui;

namespace {

Value blanks(int n) {
    return Value(Text(n));
}

// The record screens' arguments: a blank type and 0 ask for a new document;
// the third says which of the pair started it; the rest are the screens' own.
std::vector<Arg> invoiceArgs(int variant) {
    return {blanks(6), 0, variant, blanks(4), 0, blanks(0), 0};
}
std::vector<Arg> paymentArgs(int variant) {
    return {blanks(6), 0, variant, 0, blanks(4), 0};
}
std::vector<Arg> noteArgs(int variant) {
    return {blanks(6), 0, variant, blanks(4), 0};
}

void reserve(Procedure& p) {
    p.call(QStringLiteral("preservar"), {blanks(6), 0});
}

// Payments are entered here only where the cash-and-funds system is not.
bool cashAndFundsAllows(Procedure& p) {
    // pifsist answers through this slot. It starts at 0, so an answer that is never written lets
    // the payment go on; exactly 1 stops it, after wnopuede has run.
    Value slot(0);
    p.call(QStringLiteral("pifsist"), {QStringLiteral("CYF"), slot});
    if (slot.toInt() != 1) return true;
    p.call(QStringLiteral("wnopuede"), {blanks(0), 0});
    return false;
}

struct Launcher {
    const char* program;
    const char* display;  // also its help topic
    const char* screen;
    std::vector<Arg> (*args)(int);
    int variant;
    bool payments;
    // Whether preservar follows the screen; ppagopa is the one row that goes without it.
    bool reserves;
};

std::vector<Arg> controlArgs(int variant) {
    return {blanks(6), 0, variant};
}

}  // namespace

void registerLaunchers() {
    const Launcher all[] = {
        {"pfactur", "PFactur", "tfactur", invoiceArgs, 0, false, true},
        {"pfactpa", "PFactPa", "tfactur", invoiceArgs, 1, false, true},
        {"ppagos", "PPagos", "tpagos2", paymentArgs, 0, true, true},
        {"ppagopa", "PPagoPa", "tpagos2", paymentArgs, 1, true, false},
        {"pndebit", "PNDebit", "tndebit", noteArgs, 0, false, true},
        {"pndebpa", "PNDebPa", "tndebit", noteArgs, 1, false, true},
        {"premito", "PRemito", "tremito", noteArgs, 0, false, true},
        {"premipa", "PRemiPa", "tremito", noteArgs, 1, false, true},
        {"presgua", "PResgua", "tresgua", invoiceArgs, 0, false, true},
        {"presgpa", "PResgPa", "tresgua", invoiceArgs, 1, false, true},
        {"pfactrl", "PFaCtrl", "tfactrl", controlArgs, 1, false, true},
    };
    for (const Launcher& l : all) {
        ProcedureDef p(QString::fromLatin1(l.program), QString::fromLatin1(l.display),
                       QString::fromLatin1(l.display));
        // The row is captured by value because the table is a local array, gone by the time a menu
        // runs the body. Its strings are literals, so copying the pointers is enough.
        p.body = [l](Procedure& run) {
            if (l.payments && !cashAndFundsAllows(run)) return;
            run.call(QString::fromLatin1(l.screen), l.args(l.variant));
            if (l.reserves) reserve(run);
        };
        registerProcedure(p);
    }
}

}  // namespace vuk::sales
