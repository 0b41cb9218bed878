// Countries, departments and localities: their tables, starter rows and list
// screens. The record screens and reports the lists call are programs of
// their own, reached by name.

#include "data/database.h"
#include "data/schema.h"
#include "framework/frames/list.h"
#include "reference/geography_pickers.h"
#include "reference/parts.h"

namespace vuk::reference {

using namespace ui;

namespace {

// Shown when Editar or Eliminar is chosen in wdeparta while no department is current.
constexpr const char* kPickDepartment = "Debe Seleccionar un Departamento";

// Uruguay by its ISO 3166 numeric code, and its departments in the order of
// their names.
constexpr int kUruguay = 858;
// The position in this array gives the department its code: ARTIGAS is 1, MONTEVIDEO 10 and
// TREINTA Y TRES 19. Inserting or moving a name would shift the codes after it in newly seeded
// databases, so they would no longer agree with those already seeded.
const char* const kDepartments[] = {
    "ARTIGAS",   "CANELONES", "CERRO LARGO", "COLONIA",    "DURAZNO",        "FLORES", "FLORIDA",
    "LAVALLEJA", "MALDONADO", "MONTEVIDEO",  "PAYSANDU",   "RIO NEGRO",      "RIVERA", "ROCHA",
    "SALTO",     "SAN JOSE",  "SORIANO",     "TACUAREMBO", "TREINTA Y TRES",
};

// These are plain inserts into keyed tables, so the seed expects them to hold none of these codes:
// running it over its own rows would repeat the keys. LOCALI gets no starter rows.
void seedGeography(data::Database& db) {
    db.prepare("seed_paises",
               "INSERT INTO PAISES (Cod_pais, Des_pais, PaiMTSS, PaisSufijo) VALUES (?, ?, ?, ?)")
        .bindAll({kUruguay, Text(30, u"URUGUAY"), 0, Text(2, u"UY")})
        .execute();
    // The statement is prepared once, then bound and executed again for each department.
    auto& dep = db.prepare("seed_depart",
                           "INSERT INTO DEPART (Cod_dep, Des_dep, DepMTSS) VALUES (?, ?, ?)");
    // The counter is raised before use, so codes start at 1. Code 0 has to stay free, because the
    // screens treat it as no department.
    int code = 0;
    for (const char* name : kDepartments)
        dep.bindAll({++code, Text(30, QString::fromUtf8(name)), 0}).execute();
}

void declareTables() {
    auto& cat = data::Catalogue::instance();
    // The lists filter by a lowest code (the key, also their order) and by
    // the beginning of the name (prefix-searchable).
    cat.add(data::table("PAISES",
                        {data::smallint("Cod_pais", 3), data::text("Des_pais", 30, true),
                         data::integer("PaiMTSS", 5), data::text("PaisSufijo", 2)},
                        {"Cod_pais"}));
    cat.add(data::table("DEPART",
                        {data::smallint("Cod_dep", 3), data::text("Des_dep", 30, true),
                         data::smallint("DepMTSS", 4)},
                        {"Cod_dep"}));
    cat.add(data::table("LOCALI",
                        {data::smallint("Cod_loc", 3), data::text("Des_loc", 30, true),
                         data::smallint("LocMTSS", 4)},
                        {"Cod_loc"}));
    // The seed list is searched first so that a second call doesn't register the same seed twice.
    // The early return also ends the function, so any table declaration added later belongs above
    // this loop.
    for (const auto& [name, seed] : cat.seeds())
        if (name == QLatin1String("geography")) return;
    cat.addSeed("geography", &seedGeography);
}

// The three lists share their frame settings: one argument, loaded at once,
// the company name in capitals.
ListDef geoList(const char* program, const char* display, const char* caption, int help) {
    ListDef d(QString::fromUtf8(program), QString::fromUtf8(display), QString::fromUtf8(caption),
              help);
    d.argument();
    d.companyCaps = true;
    return d;
}

// ---------------------------------------------------------------- wpaises

ListDef countries() {
    ListDef d = geoList("wpaises", "WPaises", "Trabajar con Paises", 262563);
    d.filter("Codpai", num(), Mask("999"), "Código >=");
    d.filter("Nompai", txt(30), caps(30), "Nombre : :");
    // The two filters work together: with 800 in Codpai and U in Nompai, URUGUAY with code 858 is
    // listed, but with 900 in Codpai it is not.
    d.statement(
        "SELECT [PaisSufijo], [PaiMTSS], [Des_pais], [Cod_pais] FROM [PAISES] WITH (NOLOCK)"
        " WHERE ([Cod_pais] >= ?) AND ([Des_pais] like ?) ORDER BY [Cod_pais] ",
        {Param::field("Codpai"), Param::prefix("Nompai", 30)});
    d.optionColumn(" Op. ").helpContext(262563);
    d.column(" Cód. ", "Cod_pais", num(), Mask("999")).helpContext(327685);
    d.column(" Descripción ", "Des_pais", txt(30), chars(30)).upper().helpContext(327686);
    d.column(" MTSS ", "PaiMTSS", num(), Mask("99999")).helpContext(329424);
    d.column(" Sufijo ", "PaisSufijo", txt(2), Mask("XX")).helpContext(262563);
    d.pattern(Pattern::Classic).hide({"Eliminar", "Visualizar", "Elegir"});
    d.picture("Imprimir", "reportes");
    // Unlike wdeparta, this walk is given a text for unknown option codes and leaves the typed
    // options in place.
    d.walkWith({kUnknownOption, /*clear*/ false, WalkReload::EveryKeep});
    d.menuOrder = {"PANEL ID ON/OFF", "AGREGAR",  "IMPRIMIR", "EDITAR",
                   "VISUALIZAR",      "ELIMINAR", "ELEGIR"};
    // No reload is requested here because the walk settings above already decide it. EDITAR runs
    // outside the walk and has to ask for its own.
    d.option('1', [](ListScreen& s) { s.call("tppais", {s["Cod_pais"]}); });
    d.on("EDITAR", [](ListScreen& s) {
        s.call("tppais", {s["Cod_pais"]});
        s.saveTemp();
        s.setReload(2);
    });
    // New countries go to tpaises, which is fixed in insert mode, while tppais opens the country
    // it is given.
    d.on("AGREGAR", [](ListScreen& s) {
        s.call("tpaises", {0});
        s.setReload(2);
    });
    d.on("IMPRIMIR", [](ListScreen& s) { s.call("wrpaises", {0}); });
    d.on("ELIMINAR", [](ListScreen& s) { s.setReload(2); });
    d.on("ELEGIR", nothing);
    return d;
}

// ---------------------------------------------------------------- wdeparta

// tpdep on the row: the code comes back into the row.
ListFn department(const char* mode) {
    // The second argument tells tpdep what to do with the row: UPD changes it, DLT deletes it. The
    // lambda keeps the pointer and runs long after this function has returned, so pass a string
    // literal.
    return [mode](ListScreen& s) { s.call("tpdep", {s["Cod_dep"], mode}); };
}

// Editar and Eliminar act on the current row, never on department 0.
ListFn currentDepartment(const char* mode) {
    // Differs from department() in two ways: it tests that there is a current row, and it asks for
    // the reload itself, since a button is not part of the option walk.
    return [mode](ListScreen& s) {
        // Department codes start at 1, so 0 or less means that no department is current. Without
        // this test tpdep would be called to change or delete department 0.
        if (s["Cod_dep"].toInt() <= 0) {
            s.error(QString::fromUtf8(kPickDepartment));
            return;
        }
        s.call("tpdep", {s["Cod_dep"], mode});
        s.saveTemp();
        s.setReload(2);
    };
}

ListDef departments() {
    ListDef d = geoList("wdeparta", "WDeparta", "Trabajar con Departamentos", 262548);
    d.filter("Depcod", num(), Mask("999"), "Código >=");
    d.filter("Depnom", txt(30), chars(30), "Nombre : :").upper();
    // Besides the two filters there is a fixed ceiling of 30. The seeded codes 1 to 19 fall below
    // it, but a department stored as 31 or higher never appears in this list, though the code mask
    // allows three digits.
    d.statement(
        "SELECT [DepMTSS], [Des_dep], [Cod_dep] FROM [DEPART] WITH (NOLOCK) WHERE ([Cod_dep] >= "
        "?) AND ([Des_dep] like ?) AND ([Cod_dep] <= 30) ORDER BY [Cod_dep]",
        {Param::field("Depcod"), Param::prefix("Depnom", 30)});
    d.optionColumn(" Op. ");
    d.column(" Código ", "Cod_dep", num(), Mask("999")).helpContext(327687);
    d.column(" Descripción  ", "Des_dep", txt(30), chars(30)).upper();
    d.column(" MTSS ", "DepMTSS", num(), Mask("9999")).helpContext(329422);
    d.pattern(Pattern::Classic).hide({"Visualizar", "Elegir"});
    d.tooltip("Visualizar", "\\<Visualizar");
    d.picture("Imprimir", "reportes");
    // Unknown codes are passed over in silence; every option is cleared; the
    // grid reloads only when some row ran tpdep.
    d.walkWith({QString(), /*clear*/ true, WalkReload::ActedKeep});
    // Options 1 and 6 carry the modes of Editar and Eliminar, so a digit typed on several rows can
    // change or delete several departments in one walk.
    d.option('1', department("UPD"));
    d.option('6', department("DLT"));
    d.on("EDITAR", currentDepartment("UPD"));
    d.on("ELIMINAR", currentDepartment("DLT"));
    // currentDepartment can't be used here, since it turns code 0 away. In insert mode 0 is right:
    // there is no department yet, and the user types the new code.
    d.on("AGREGAR", [](ListScreen& s) {
        s.call("tpdep", {0, "INS"});
        s.setReload(2);
    });
    d.on("IMPRIMIR", [](ListScreen& s) { s.call("wrdepart", {"D"}); });
    d.on("ELEGIR", nothing);  // the filters have no picker
    return d;
}

// ---------------------------------------------------------------- wlocalid

ListDef localities() {
    ListDef d = geoList("wlocalid", "WLocalid", "Trabajar con Localidades", 262558);
    d.filter("Codloc", num(), Mask("999"), "Código >=");
    d.filter("Nomloc", txt(30), chars(30), "Nombre : :").upper();
    // No ceiling applies here, unlike in wdeparta: localities are listed up to the highest code
    // stored.
    d.statement(
        "SELECT [LocMTSS], [Des_loc], [Cod_loc] FROM [LOCALI] WITH (NOLOCK) WHERE ([Cod_loc]"
        " >= ?) AND ([Des_loc] like ?) ORDER BY [Cod_loc] ",
        {Param::field("Codloc"), Param::prefix("Nomloc", 30)});
    d.optionColumn(" Op. ");
    d.column(" Cód. ", "Cod_loc", num(), Mask("999"));
    d.column(" Descripción ", "Des_loc", txt(30), chars(30)).upper();
    d.column(" MTSS ", "LocMTSS", num(), Mask("9999")).helpContext(329423);
    d.pattern(Pattern::Classic).hide({"Eliminar", "Visualizar", "Elegir"});
    d.picture("Imprimir", "reportes");
    // Follows the same walk rules as wpaises, so keep the two alike if either changes.
    d.walkWith({kUnknownOption, /*clear*/ false, WalkReload::EveryKeep});
    d.menuOrder = {"PANEL ID ON/OFF", "IMPRIMIR", "AGREGAR", "EDITAR",
                   "VISUALIZAR",      "ELIMINAR", "ELEGIR"};
    d.option('1', [](ListScreen& s) { s.call("tploc", {s["Cod_loc"]}); });
    // The reload comes after tploc returns, so that the list reads the row as it was left by the
    // edit.
    d.on("EDITAR", [](ListScreen& s) {
        s.call("tploc", {s["Cod_loc"]});
        s.saveTemp();
        s.setReload(2);
    });
    // As with countries, adding has a program of its own: tlocali is fixed in insert mode and
    // declares no arguments, so the 0 selects no row.
    d.on("AGREGAR", [](ListScreen& s) {
        s.call("tlocali", {0});
        s.setReload(2);
    });
    d.on("IMPRIMIR", [](ListScreen& s) { s.call("wrlocali", {0}); });
    d.on("ELIMINAR", [](ListScreen& s) { s.setReload(2); });
    d.on("ELEGIR", nothing);
    return d;
}

}  // namespace

// The record screens these lists call are not registered here but by registerGeographyRecords,
// which registerCurrencies runs. Both registrations are needed before a list can open tppais,
// tpdep or tploc.
void registerGeography() {
    declareTables();
    registerList(countries());
    registerList(departments());
    registerList(localities());
    registerGeographyPickers();
}

}  // namespace vuk::reference
