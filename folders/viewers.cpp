// What the folder query opens to look at a folder: one display-only record
// screen per family (wvercimp, wvercexp, wverordp, wverordt, wverpres,
// wverccca) with the family's columns, the folder's expense items
// (wverrubc); and a customer's folders (wclifolder), which the customer
// list opens. None of them changes anything.

#include "data/database.h"
#include "folders/families.h"
#include "folders/folder.h"
#include "folders/parts.h"
#include "framework/core/context.h"
#include "framework/frames/list.h"
#include "framework/frames/record.h"
#include "values/utf8.h"

namespace vuk::folders {

using namespace ui;

namespace {

constexpr int kHelp = 264064;

void showStatus(RecordScreen& s) {
    s[QStringLiteral("EstadoTx")] =
        Value(Text(14, statusTextOf(s[QStringLiteral("CarpTipo")].text().padded(),
                                    int(s[QStringLiteral("CarpStat")].toInt()))));
}

// The folder handed in, and only that one: a viewer neither seeks past a
// folder that is gone nor moves to another, and hands the type and number
// back as they came.
void openOnTheFolder(RecordScreen& s) {
    const QString type = s[QStringLiteral("VTipo")].text().padded();
    const int number = int(s[QStringLiteral("VNro")].toInt());
    s[QStringLiteral("CarpTipo")] = Value(Text(4, type));
    s[QStringLiteral("CarpNro")] = Value(number);
    if (!Context::instance().hasDb()) return;
    const int r = read(db(), type, number, false, nullptr);
    if (r == data::kRow) return;
    s.error(r == data::kNoMoreRows ? u(kFolderGone) : db().lastError());
    s.release();
}

using Family = std::function<void(RecordDef&, SectionBuilder&)>;

void registerViewer(const char* program, const char* display, const char* caption, int number,
                    const Family& family) {
    RecordDef d(QString::fromLatin1(program), QString::fromLatin1(display), u(caption), kHelp);
    d.number = number;
    d.args({"VTipo", "VNro"}).fixedMode("DSP");
    d.var("VTipo", txt(4)).var("VNro", num());
    SectionBuilder sec =
        d.section(number * 10 + 1, "FOLDER").notNavigable().title(" Carpetas ").loaded(showStatus);
    folderNumberKey(d, false);
    d.header();
    d.field("CarpDes1", txt(30), chars(30), u("Descripción"));
    d.field("CarpStat", num(), Mask("-9"), "Estado");
    d.readout("EstadoTx", txt(14), chars(14));
    family(d, sec);
    d.confirmField();
    d.on("START", openOnTheFolder);
    registerRecord(d);
}

void dates(RecordDef& d) {
    d.field("CarpFch1", date(), Mask("99/99/9999"), "Inicio");
    d.field("CarpFchCie", date(), Mask("99/99/9999"), "Cerrada el");
}

// The description, status, dates and imputation: every type but the
// import, export and quote ones.
void plain(RecordDef& d, SectionBuilder&) {
    dates(d);
    d.field("Carpimputa", num(2), Mask("9999.99"), u("Imputación"));
}

// The depot and the linked purchase order with its supplier.
void importFolder(RecordDef& d, SectionBuilder& sec) {
    sec.lookup("DEPOSI", "Cod_deposi", "CarpDepo", "Des_deposi", "Des_deposi")
        .lookup("ACREED", "Nro_acreed", "CarpDCuent", "Nom_acreed", "Nom_acreed");
    dates(d);
    d.field("CarpDepo", num(), Mask("999"), u("Depósito"));
    d.readout("Des_deposi", txt(30), chars(30));
    d.field("CarpDTipo", txt(7), chars(7), "Orden de Compra");
    d.beside("CarpDNro", num(), Mask("9999999"));
    d.field("CarpDCuent", num(), Mask("999,999"), "Proveedor");
    d.readout("Nom_acreed", txt(30), chars(30));
}

// The linked order with its customer, and the folder's second date.
void exportFolder(RecordDef& d, SectionBuilder& sec) {
    sec.lookup("DEUDOR", "Nro_deudor", "CarpDCuent", "Nom_deudor", "Nom_deudor");
    d.field("CarpFch1", date(), Mask("99/99/9999"), "Inicio");
    d.field("CarpFch2", date(), Mask("99/99/9999"), "Fecha");
    d.field("CarpFchCie", date(), Mask("99/99/9999"), "Cerrada el");
    d.field("CarpDTipo", txt(7), chars(7), "Pedido");
    d.beside("CarpDNro", num(), Mask("9999999"));
    d.field("CarpDCuent", num(), Mask("999,999"), "Cliente");
    d.readout("Nom_deudor", txt(30), chars(30));
}

// A quote's customer and total are those of its "PRESUP" sales document.
void quoteDocument(RecordScreen& s) {
    showStatus(s);
    int customer = 0;
    QString name;
    Num total = Num::fromRaw(0, 2);
    if (Context::instance().hasDb()) {
        auto& st = db().prepare(
            QStringLiteral("wverpres_document"),
            QStringLiteral("SELECT T1.[Nro_deudor], coalesce(T2.[Nom_deudor], '') AS "
                           "[Nom_deudor], T1.[DocuTotal] FROM [DOCUME] T1 WITH (NOLOCK) LEFT "
                           "JOIN [DEUDOR] T2 WITH (NOLOCK) ON T2.[Nro_deudor] = T1.[Nro_deudor] "
                           "WHERE (T1.[DocuTip] = 'PRESUP') AND (T1.[DocuNro] = ?) "));
        st.bind(0, Value(int(s[QStringLiteral("CarpNro")].toInt())));
        if (st.fetchFirst() == data::kRow) {
            customer = int(st.integer(0));
            name = st.str(1);
            total = st.num(2, 2);
        }
        st.close();
    }
    s[QStringLiteral("PCliente")] = Value(customer);
    s[QStringLiteral("PNombre")] = Value(Text(30, name));
    s[QStringLiteral("PTotal")] = Value(total);
}

void quoteFolder(RecordDef& d, SectionBuilder& sec) {
    sec.loaded(quoteDocument);
    d.field("CarpFch1", date(), Mask("99/99/9999"), "Inicio");
    d.field("PCliente", num(), Mask("999,999"), "Cliente");
    d.readout("PNombre", txt(30), chars(30));
    d.field("PTotal", num(2), Mask("999,999,999.99"), "Total");
}

// ---------------------------------------------------------------- wverrubc

void registerExpenseItems() {
    ListDef d("wverrubc", "WVerRubC", "Gastos o Rubros de la Carpeta", kHelp);
    oneFolderList(d);
    d.statement(expenseItemsStatement(), {Param::field("FTipo"), Param::field("FNro")});
    d.column(" Sis ", "CRubSis", txt(3), chars(3));
    d.column(" Gasto ", "CRubCod", num(), Mask("999999"));
    d.column(u(" Descripción "), "CRubDesc", txt(30), chars(30));
    d.column(" Importe ", "CRubImpo", num(2), Mask("999,999,999.99"));
    d.column(" Mon ", "Simbolo_mo", txt(5), chars(5));
    d.noEnter();
    registerList(d);
}

// ---------------------------------------------------------------- wclifolder

// wclifolder: customer. The folders whose CarpCli is the customer, read
// through the customer's index; a customer 0 has none.
void registerCustomerFolders() {
    ListDef d("wclifolder", "WCliFolder", "Carpetas del Cliente", kHelp);
    readOnlyList(d);
    d.filter("Cliente", num(), Mask("999999"), "Cliente").readOnly();
    d.field("Nom_deudor", txt(30), chars(30)).readOnly();
    d.statement(QStringLiteral("SELECT [CarpTipo], [CarpNro], [CarpDes1], [CarpStat], "
                               "[CarpFchIni] FROM [FOLDER] WITH (NOLOCK) WHERE ([CarpCli] = ?) "
                               "AND ([CarpCli] <> 0) ORDER BY [CarpCli], [CarpTipo], [CarpNro] "),
                {Param::field("Cliente")});
    d.column(" Tipo ", "CarpTipo", txt(4), chars(4));
    d.column(u(" Número "), "CarpNro", num(), Mask("999999999"));
    d.column(u(" Descripción "), "CarpDes1", txt(30), chars(30));
    d.column(" Estado ", "CarpStat", num(), Mask("99"));
    d.column(" Apertura ", "CarpFchIni", date(), Mask("99/99/9999"));
    d.noEnter();
    d.on("START", [](ListScreen& s) {
        if (Field* f = s.field(QStringLiteral("Pgmname"))) f->visible = false;
        const Args* a = s.launcherArguments();
        const int customer = a && !a->empty() ? int((*a)[0].toInt()) : 0;
        s[QStringLiteral("Cliente")] = Value(customer);
        QString name;
        if (Context::instance().hasDb()) {
            auto& st = db().prepare(QStringLiteral("wclifolder_customer"),
                                    QStringLiteral("SELECT [Nom_deudor] FROM [DEUDOR] WITH "
                                                   "(NOLOCK) WHERE ([Nro_deudor] = ?) "));
            st.bind(0, Value(customer));
            if (st.fetchFirst() == data::kRow) name = st.str(0);
            st.close();
        }
        s[QStringLiteral("Nom_deudor")] = Value(Text(30, name));
    });
    registerList(d);
}

}  // namespace

void registerFolderViewers() {
    registerViewer("wvercimp", "WVerCImp", "Carpeta de Importación", 7401, importFolder);
    registerViewer("wvercexp", "WVerCExp", "Carpeta de Exportación", 7402, exportFolder);
    registerViewer("wverordp", "WVerOrdP", "Carpeta", 7403, plain);
    registerViewer("wverordt", "WVerOrdT", "Carpeta", 7404, plain);
    registerViewer("wverpres", "WVerPres", "Presupuesto", 7405, quoteFolder);
    registerViewer("wverccca", "WVerCCCa", "Carpeta", 7406, plain);
    registerExpenseItems();
    registerCustomerFolders();
}

}  // namespace vuk::folders
