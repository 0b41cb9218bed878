// Three more kinds of the document-entry screen: the order of a branch and
// delivery date with its delivery data (tfrontp and tpedabr), the quote
// with its folder (tcarpre) and the goods return of a customer (wdevolux).
// Each writes its header with the rows that go with it in one transaction
// and draws its number there; lines and confirming are the common ones.

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/field.h"
#include "framework/frames/record.h"
#include "sales/docparts.h"
#include "sales/entry.h"
#include "sales/entry_kinds.h"
#include "values/utf8.h"

namespace vuk::sales {

using namespace vuk::ui;

namespace {

const char* const kFolderHasOrder = "La carpeta seleccionada ya tiene un PEDI asociado";
const char* const kFolderGone = "La carpeta ya no existe: otro puesto la eliminó";

Value type4(const QString& t) {
    return Value(Text(4, t));
}

bool refuse(const QString& why) {
    services().error(why);
    return false;
}

bool written(data::Statement& st) {
    if (st.execute() == data::kRow) return true;
    return refuse(st.lastError());
}

bool isNew(RecordScreen& s) {
    return s.sectionMode(s.currentSection()) == QLatin1String("INS");
}

// A new document's header values: today's date unless typed, unconfirmed.
void newHeader(RecordScreen& s) {
    if (s[u("DocuFchEmi")].date().isEmpty()) s[u("DocuFchEmi")] = Value(Date(services().today()));
    s[u("DocuStatus")] = Value(-1);
}

// The next number of a type's series at a branch, committed at once.
bool drawInto(RecordScreen& s, const QString& tip, int branch) {
    QString error;
    const int n = docs::drawNumber(db(), tip, branch, &error);
    if (n == 0) return refuse(error);
    s[u("DocuNro")] = Value(n);
    return true;
}

// Header fields every kind here shows: date, customer, currency.
void headerFields(RecordDef& d) {
    d.key(u("DocuNro"), num(), Mask(u("9999999")), u("Número")).readOnly();
    d.header();
    d.field(u("DocuFchEmi"), date(), Mask(u("99/99/9999")), u("Fecha"));
    entry::customerField(d);
    d.field(u("DocuMoneda"), num(), Mask(u("99")), u("Moneda")).start(Value(1));
}

void closeHeader(RecordDef& d) {
    d.field(u("DocuComent"), txt(60), chars(60), u("Comentario"));
    d.readout(u("DocuTotal"), num(2), Mask(u("999999999.99")));
    d.confirmField();
}

// ---------------------------------------------------------------- orders

const char* const kDelivery[] = {"EntrFamiNo", "EntrDir", "EntrEntre", "CamiCod", "HoraCod"};

// The order's key as handed: branch, delivery date, number.
std::vector<Value> orderKey(RecordScreen& s) {
    return {Value(Num(s.integer(u("ArgSucu")))), Value(s[u("ArgFch")].date()),
            Value(Num(s.integer(u("ArgPedi"))))};
}

// The delivery row of the order, shown as stored.
void readDelivery(RecordScreen& s) {
    auto& st = db().prepare(u("tfrontp_sped"),
                            u("SELECT [EntrFamiNo], [EntrDir], [EntrEntre], [CamiCod], [HoraCod] "
                              "FROM [SPED] WITH (NOLOCK) WHERE ([SucuCod] = ?) AND ([PediFch] = "
                              "?) AND ([PediNro] = ?) "));
    st.bindAll(orderKey(s));
    const bool found = st.fetchFirst() == data::kRow;
    for (int c = 0; c < 5; ++c) {
        Value& v = s[u(kDelivery[c])];
        v = !found ? blankOf(v) : v.isText() ? Value(st.text(c, 30)) : Value(Num(st.integer(c)));
    }
    st.close();
}

// The delivery row written with the header: its associated document is the
// order's own.
bool writeDelivery(RecordScreen& s) {
    if (!entry::entryStep("sped")) return refuse(u("No se pudo grabar la entrega del pedido"));
    const std::vector<Value> key = orderKey(s);
    auto& lock = db().prepare(u("tfrontp_sped_lock"),
                              u("SELECT [PediNro] FROM [SPED] WITH (UPDLOCK) WHERE ([SucuCod] = "
                                "?) AND ([PediFch] = ?) AND ([PediNro] = ?) "));
    lock.bindAll(key);
    const int r = lock.fetchFirst();
    lock.close();
    if (r == data::kHeld) return refuse(u(data::kHeldMessage));
    if (r != data::kRow && r != data::kNoMoreRows) return refuse(lock.lastError());
    std::vector<Value> values{Value(Text(7, s.str(u("DocuTip")))), s[u("DocuNro")]};
    for (const char* c : kDelivery) values.push_back(s[u(c)]);
    if (r == data::kRow) {
        auto& upd = db().prepare(
            u("tfrontp_sped_set"),
            u("UPDATE [SPED] SET [PediAsoTip] = ?, [PediAsoNro] = ?, [EntrFamiNo] = ?, "
              "[EntrDir] = ?, [EntrEntre] = ?, [CamiCod] = ?, [HoraCod] = ? WHERE ([SucuCod] = "
              "?) AND ([PediFch] = ?) AND ([PediNro] = ?) "));
        upd.bindAll(values);
        for (int i = 0; i < 3; ++i) upd.bind(7 + i, key[size_t(i)]);
        return written(upd);
    }
    auto& add = db().prepare(
        u("tfrontp_sped_add"),
        u("INSERT INTO [SPED] ([PediAsoTip], [PediAsoNro], [EntrFamiNo], [EntrDir], [EntrEntre], "
          "[CamiCod], [HoraCod], [SucuCod], [PediFch], [PediNro]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
          "?, ?)"));
    add.bindAll(values);
    for (int i = 0; i < 3; ++i) add.bind(7 + i, key[size_t(i)]);
    return written(add);
}

// A new order handed a folder becomes the folder's order: the folder, read
// again under lock before the order takes its number, must have none and
// not be shipped; it stays held until the order is written.
bool folderFree(RecordScreen& s) {
    if (s.integer(u("ArgCNro")) == 0) return true;
    const Value tipo = type4(s.str(u("ArgCTip"))), nro = Value(Num(s.integer(u("ArgCNro"))));
    auto& lock = db().prepare(u("tfrontp_folder_lock"),
                              u("SELECT [CarpDNro], [CarpStat] FROM [FOLDER] WITH (UPDLOCK) WHERE "
                                "([CarpTipo] = ?) AND ([CarpNro] = ?) "));
    lock.bind(0, tipo).bind(1, nro);
    const int r = lock.fetchFirst();
    const bool free = r == data::kRow && lock.integer(0) == 0 && lock.integer(1) < 1;
    lock.close();
    if (r == data::kNoMoreRows) return refuse(u(kFolderGone));
    if (r == data::kHeld) return refuse(u(data::kHeldMessage));
    if (r != data::kRow) return refuse(lock.lastError());
    if (!free) return refuse(u(kFolderHasOrder));
    return true;
}

bool linkFolder(RecordScreen& s) {
    if (s.integer(u("ArgCNro")) == 0) return true;
    if (!entry::entryStep("folder")) return refuse(u("No se pudo asociar el pedido a la carpeta"));
    const Value tipo = type4(s.str(u("ArgCTip"))), nro = Value(Num(s.integer(u("ArgCNro"))));
    auto& set = db().prepare(u("tfrontp_folder_set"),
                             u("UPDATE [FOLDER] SET [CarpDTipo] = ?, [CarpDNro] = ?, "
                               "[CarpDCuent] = ? WHERE ([CarpTipo] = ?) AND ([CarpNro] = ?) "));
    set.bindAll(
        {Value(Text(7, s.str(u("DocuTip")))), s[u("DocuNro")], s[u("Nro_deudor")], tipo, nro});
    return written(set);
}

// tfrontp and tpedabr: branch, delivery date, order number, a folder type
// and number (blank and 0 but from an export folder). The order of that key,
// or a new one carrying it.
void declareOrder(const char* program, const char* display, int number) {
    RecordDef d(u(program), u(display), u("Ingreso de Pedidos"), number);
    d.args({u("ArgSucu"), u("ArgFch"), u("ArgPedi"), u("ArgCTip"), u("ArgCNro")});
    d.openOnKey();
    d.var(u("ArgSucu"), num())
        .var(u("ArgFch"), date())
        .var(u("ArgPedi"), num())
        .var(u("ArgCTip"), txt(4))
        .var(u("ArgCNro"), num());
    entry::documentVars(d, u("PEDI"));
    d.section(number * 10 + 1, u("DOCUME"))
        .title(u(" Pedido "))
        .lookup(u("DEUDOR"), u("Nro_deudor"), u("Nro_deudor"), u("Nom_deudor"), u("Nom_deudor"))
        // The key handed is the order's, whatever the document holds.
        .keyRule([](RecordScreen& s) {
            const std::vector<Value> key = orderKey(s);
            s[u("SucuCod")] = key[0];
            s[u("PediFch")] = key[1];
            s[u("PediNro")] = key[2];
            if (isNew(s)) s[u("CarpTipo")] = type4(s.str(u("ArgCTip")));
            return true;
        })
        .loaded(readDelivery)
        .confirmRule([](RecordScreen& s) {
            if (!entry::customerGiven(s)) return false;
            if (!isNew(s)) return entry::storedUnconfirmed(s);
            newHeader(s);
            return folderFree(s);
        })
        .newKey(
            [](RecordScreen& s) { return drawInto(s, u("PEDI"), int(s.integer(u("SucuCod")))); })
        .writesAlso([](RecordScreen& s) {
            return writeDelivery(s) && (!s.inserted(s.currentSection()) || linkFolder(s));
        });
    headerFields(d);
    d.field(u("SucuCod"), num(), Mask(u("999")), u("Sucursal")).readOnly();
    d.beside(u("PediFch"), date(), Mask(u("99/99/9999")), u("Entrega")).readOnly();
    d.beside(u("PediNro"), num(), Mask(u("999999")), u("Pedido")).readOnly();
    d.field(u("EntregaTit"), txt(1), Mask(), u("Datos de Entrega")).labelOnly();
    d.field(u("EntrFamiNo"), txt(30), chars(30), u("Familia de Entrega"));
    d.field(u("EntrDir"), txt(30), chars(30), u("Dirección"));
    d.field(u("EntrEntre"), txt(30), chars(30), u("Entre"));
    d.field(u("CamiCod"), num(), Mask(u("999")), u("Camión"));
    d.beside(u("HoraCod"), num(), Mask(u("999")), u("Horario"));
    closeHeader(d);
    entry::linesSection(d, number * 10 + 2);
    entry::confirmButton(d);
    // The order's document is found by its key; none: a new one.
    d.on(u("START"), [](RecordScreen& s) {
        if (s.integer(u("ArgPedi")) <= 0) {
            s.error(u("El pedido no tiene número"));
            s.release();
            return;
        }
        if (!Context::instance().hasDb()) return;
        auto& st = db().prepare(u("tfrontp_find"),
                                u("SELECT [DocuTip], [DocuNro] FROM [DOCUME] WITH (NOLOCK) WHERE "
                                  "([SucuCod] = ?) AND ([PediFch] = ?) AND ([PediNro] = ?) AND "
                                  "([DocuTip] LIKE 'PEDI%') ORDER BY [DocuTip], [DocuNro] "));
        st.setRowLimit(1);
        st.bindAll(orderKey(s));
        if (st.fetchFirst() == data::kRow) {
            s[u("DocuTip")] = Value(st.text(0, 7));
            s[u("DocuNro")] = Value(Num(st.integer(1)));
        }
        st.close();
    });
    registerRecord(d);
}

// ---------------------------------------------------------------- quotes

const Value kPres = type4(QStringLiteral("PRES"));

// A quote's number is free in the folders and in the documents: drawn from
// the one series of the quotes, under its lock.
bool drawQuote(RecordScreen& s) {
    auto& taken = db().prepare(u("tcarpre_taken"),
                               u("SELECT [CarpNro] FROM [FOLDER] WITH (NOLOCK) WHERE ([CarpTipo] "
                                 "= ?) AND ([CarpNro] = ?) "));
    for (bool used = true; used;) {
        if (!drawInto(s, u("PRESUP"), 0)) return false;
        taken.bind(0, kPres).bind(1, s[u("DocuNro")]);
        used = taken.fetchFirst() == data::kRow;
        taken.close();
    }
    return true;
}

void readFolder(RecordScreen& s) {
    auto& st = db().prepare(u("tcarpre_folder"),
                            u("SELECT [CarpDes1] FROM [FOLDER] WITH (NOLOCK) WHERE ([CarpTipo] = "
                              "?) AND ([CarpNro] = ?) "));
    st.bind(0, kPres).bind(1, s[u("DocuNro")]);
    s[u("CarpDes1")] = Value(st.fetchFirst() == data::kRow ? st.text(0, 30) : Text(30));
    st.close();
}

// The quote's folder written with its document: a new one unconfirmed, or
// its description, the folder read again under lock.
bool writeFolder(RecordScreen& s) {
    if (!entry::entryStep("folder"))
        return refuse(u("No se pudo grabar la carpeta del presupuesto"));
    const Value nro = s[u("DocuNro")], des = s[u("CarpDes1")];
    if (s.inserted(s.currentSection())) {
        auto& add = db().prepare(u("tcarpre_folder_add"),
                                 u("INSERT INTO [FOLDER] ([CarpTipo], [CarpNro], [CarpDes1], "
                                   "[CarpStat], [CarpFch1]) VALUES (?, ?, ?, -1, ?)"));
        add.bindAll({kPres, nro, des, s[u("DocuFchEmi")]});
        const int r = add.execute();
        if (r == data::kDuplicate) return refuse(u(kExists));
        return r == data::kRow || refuse(add.lastError());
    }
    auto& lock = db().prepare(u("tcarpre_folder_lock"),
                              u("SELECT [CarpStat] FROM [FOLDER] WITH (UPDLOCK) WHERE ([CarpTipo] "
                                "= ?) AND ([CarpNro] = ?) "));
    lock.bind(0, kPres).bind(1, nro);
    const int r = lock.fetchFirst();
    lock.close();
    if (r == data::kNoMoreRows) return refuse(u(kFolderGone));
    if (r != data::kRow) return refuse(r == data::kHeld ? u(data::kHeldMessage) : lock.lastError());
    auto& set = db().prepare(u("tcarpre_folder_set"),
                             u("UPDATE [FOLDER] SET [CarpDes1] = ? WHERE ([CarpTipo] = ?) AND "
                               "([CarpNro] = ?) "));
    set.bindAll({des, kPres, nro});
    return written(set);
}

// Confirming the document confirms its folder: status 0 on both.
bool confirmFolder(RecordScreen& s, QString* error) {
    auto& set = db().prepare(u("tcarpre_confirm"),
                             u("UPDATE [FOLDER] SET [CarpStat] = 0 WHERE ([CarpTipo] = ?) AND "
                               "([CarpNro] = ?) AND ([CarpStat] = -1) "));
    set.bind(0, kPres).bind(1, s[u("DocuNro")]);
    if (set.execute() == data::kRow) return true;
    *error = set.lastError();
    return false;
}

// tcarpre: "PRES", the quote's number (0 for a new one).
void declareQuote() {
    RecordDef d(u("tcarpre"), u("TCarPre"), u("Presupuesto"), 5210);
    d.args({u("ArgCTip"), u("DocuNro")});
    d.openOnKey();
    d.var(u("ArgCTip"), txt(4));
    entry::documentVars(d, u("PRESUP"));
    d.section(52101, u("DOCUME"))
        .title(u(" Presupuesto "))
        .lookup(u("DEUDOR"), u("Nro_deudor"), u("Nro_deudor"), u("Nom_deudor"), u("Nom_deudor"))
        .loaded(readFolder)
        .confirmRule([](RecordScreen& s) {
            if (!entry::customerGiven(s)) return false;
            if (!isNew(s)) return entry::storedUnconfirmed(s);
            newHeader(s);
            s[u("CarpTipo")] = kPres;
            s[u("SucuCod")] = Value(session().branch);
            return true;
        })
        .newKey(drawQuote)
        .writesAlso(writeFolder);
    headerFields(d);
    d.field(u("CarpDes1"), txt(30), chars(30), u("Descripción"));
    closeHeader(d);
    entry::linesSection(d, 52102);
    entry::confirmButton(d, confirmFolder);
    registerRecord(d);
}

// ---------------------------------------------------------------- returns

// wdevolux: customer. A new return of that customer (typed when 0); the
// customer it was entered for comes back.
void declareReturn() {
    RecordDef d(u("wdevolux"), u("WDevoluX"), u("Devolución de Mercadería"), 5211);
    d.args({u("ArgDeud")});
    d.openOnKey();
    d.var(u("ArgDeud"), num());
    entry::documentVars(d, u("DEVO"));
    d.section(52111, u("DOCUME"))
        .title(u(" Devolución "))
        .lookup(u("DEUDOR"), u("Nro_deudor"), u("Nro_deudor"), u("Nom_deudor"), u("Nom_deudor"))
        .keyRule([](RecordScreen& s) {
            if (isNew(s) && s.integer(u("Nro_deudor")) == 0 && s.integer(u("ArgDeud")) != 0) {
                s[u("Nro_deudor")] = s[u("ArgDeud")];
                s.lookup(u("Nom_deudor"));
            }
            return true;
        })
        .confirmRule([](RecordScreen& s) {
            if (!entry::customerGiven(s)) return false;
            if (!isNew(s)) return entry::storedUnconfirmed(s);
            newHeader(s);
            s[u("SucuCod")] = Value(session().branch);
            s[u("ArgDeud")] = s[u("Nro_deudor")];
            return true;
        })
        .newKey([](RecordScreen& s) { return drawInto(s, u("DEVO"), session().branch); });
    headerFields(d);
    closeHeader(d);
    entry::linesSection(d, 52112);
    entry::confirmButton(d);
    registerRecord(d);
}

}  // namespace

void registerOrderEntry() {
    declareOrder("tfrontp", "TFrontP", 5208);
    declareOrder("tpedabr", "TPedAbr", 5209);
    declareQuote();
    declareReturn();
}

}  // namespace vuk::sales
