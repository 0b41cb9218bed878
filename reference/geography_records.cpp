// The record screens the geography lists start: a country (tppais) or new
// countries (tpaises), a department in the mode its list gives (tpdep), a
// locality (tploc) or new localities (tlocali).

#include "framework/frames/record.h"
#include "reference/currency_screens.h"

namespace vuk::reference {

using namespace ui;

namespace {

// Builds the key rule shared by the three kinds of record. A code must be above 0, so negative
// numbers are refused as well as 0. The returned function keeps the pointers, so pass string
// literals.
RecordCheck codeRequired(const char* var, const char* message) {
    return [var, message](RecordScreen& s) {
        if (s[QString::fromUtf8(var)].toInt() > 0) return true;
        s.error(QString::fromUtf8(message));
        return false;
    };
}

// Returns false after showing the message, which makes the field's check fail. The text is the
// same for countries, departments and localities.
bool named(Screen& s, const char* var) {
    if (!s[QString::fromUtf8(var)].str().isEmpty()) return true;
    s.error(QStringLiteral("Debe Indicarse la Descripción"));
    return false;
}

// Holds what tppais and tpaises have in common. It sets neither arguments nor a mode, so the
// caller has to add one of them before registering the result.
RecordDef country(const char* program, const char* display, int number) {
    RecordDef d(QString::fromUtf8(program), QString::fromUtf8(display), "Paises", number);
    d.section(1, "PAISES").keyRule(codeRequired("Cod_pais", "El Código de País no Puede ser Nulo"));
    d.key("Cod_pais", num(), Mask("999"), "Código de País").helpContext(327687);
    d.header();
    d.field("Des_pais", txt(30), caps(30), "Nombre").upper().check([](Screen& s) {
        return named(s, "Des_pais");
    });
    d.field("PaiMTSS", num(), Mask("99999"), "Código MTSS").helpContext(329422);
    d.field("PaisSufijo", txt(2), caps(2), "Sufijo").upper();
    d.confirmField();
    return d;
}

RecordDef department() {
    RecordDef d("tpdep", "TPDep", "Departamentos", 2104);
    // The 1 is the place of the mode among the arguments, counted from 0. wdeparta passes the code
    // and then the mode, as in 5 and UPD, so the two must stay in that order.
    d.args({"Cod_dep"}, 1);
    d.section(1, "DEPART")
        .keyRule(codeRequired("Cod_dep", "El Código de Departamento no Puede ser Nulo"));
    d.key("Cod_dep", num(), Mask("999"), "Código de Departamento");
    d.header();
    d.field("Des_dep", txt(30), caps(30), "Nombre").upper().check([](Screen& s) {
        return named(s, "Des_dep");
    });
    d.field("DepMTSS", num(), Mask("9999"), "Código MTSS");
    d.confirmField();
    return d;
}

// Shared by tploc and tlocali in the same way as country(): the caller decides whether the screen
// takes a code or stays in insert mode.
RecordDef locality(const char* program, const char* display, int number) {
    RecordDef d(QString::fromUtf8(program), QString::fromUtf8(display), "Localidades", number);
    d.section(1, "LOCALI")
        .keyRule(codeRequired("Cod_loc", "El Código de Localidad no Puede ser Nulo"));
    d.key("Cod_loc", num(), Mask("999"), "Código de Localidad");
    d.header();
    d.field("Des_loc", txt(30), caps(30), "Nombre").upper().check([](Screen& s) {
        return named(s, "Des_loc");
    });
    d.field("LocMTSS", num(), Mask("9999"), "Código MTSS");
    d.confirmField();
    return d;
}

}  // namespace

void registerGeographyRecords() {
    // The definition is completed before it is registered: tppais takes the code of the country to
    // open.
    RecordDef edit = country("tppais", "TPPais", 2101);
    edit.args({"Cod_pais"});
    registerRecord(edit);
    RecordDef add = country("tpaises", "TPaises", 2102);
    // Insert mode is what sets tpaises apart from tppais. With no arguments declared, the 0 that
    // wpaises passes selects no country.
    add.fixedMode("INS");
    registerRecord(add);
    // Needs nothing added, since department() already declares its arguments and the mode arrives
    // with each call. One program therefore covers adding, changing and deleting.
    registerRecord(department());
    RecordDef loc = locality("tploc", "TPLoc", 2105);
    loc.args({"Cod_loc"});
    registerRecord(loc);
    // tlocali has the same key, rule and fields as tploc, so a change made in locality() reaches
    // both.
    RecordDef locs = locality("tlocali", "TLocali", 2106);
    locs.fixedMode("INS");
    registerRecord(locs);
}

}  // namespace vuk::reference
