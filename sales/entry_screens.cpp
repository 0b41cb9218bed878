// The document-entry screens: one record screen, a header section over
// DOCUME and a lines sub-section over DOCULI, declared once per document
// kind (invoices, payments, debit notes, delivery notes, resguardos), the
// parts every kind shares (entry_kinds.h), and the programs that open them:
// peditar and pafectar (the menu launchers are in launchers.cpp; the
// orders, quotes and returns in entry_orders.cpp).

#include "data/database.h"
#include "data/writer.h"
#include "framework/core/args.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/field.h"
#include "framework/frames/record.h"
#include "sales/docparts.h"
#include "sales/document.h"
#include "sales/entry.h"
#include "sales/entry_kinds.h"
#include "values/utf8.h"

namespace vuk::sales {

using namespace vuk::ui;

namespace {

const char* kNoCustomer = "Debe indicar el Cliente del Comprobante";
const char* kNoLines = "El Comprobante no tiene líneas";

struct Kind {
    const char* program;
    const char* display;
    const char* caption;
    int number;
    const char* type;  // the type a new document takes
    // An export folder's invoice: the folder's type and number follow the
    // launcher's arguments, its lines carry no VAT.
    bool folder = false;
};

const Kind kKinds[] = {
    {"tfactur", "TFactur", "Ingreso de Facturas", 5201, "FC"},
    {"tfactrl", "TFactRl", "Ingreso de Facturas", 5202, "FC"},
    {"tpagos2", "TPagos2", "Ingreso de Pagos", 5203, "PAGO"},
    {"tndebit", "TNDebit", "Ingreso de Notas de Débito", 5204, "DC"},
    {"tremito", "TRemito", "Ingreso de Remitos", 5205, "REMI"},
    {"tresgua", "TResgua", "Ingreso de Resguardos", 5206, "RESG"},
    {"tncredi", "TNCredi", "Ingreso de Notas de Crédito", 5207, "NC"},
    {"tfacexp", "TFacExp", "Factura de Exportación", 5221, "FCEX", true},
};

const char* kFolderShipped = "No puede estar embarcada";
const char* kNoFolder = "La carpeta ya no existe: otro puesto la eliminó";

// A new export invoice is its folder's only while the folder, read again
// under lock, is not shipped; it takes the folder's type. The read is a
// short transaction of its own: the folder is not held while the clerk
// types the lines, and confirming reads it again.
bool folderOpen(RecordScreen& s) {
    if (s.integer(u("ArgCNro")) == 0) return true;
    int r = data::kFailed, status = 0;
    QString why;
    db().ownTransaction([&](data::Database& on) {
        auto& lock = on.prepare(u("tfacexp_folder_lock"),
                                u("SELECT [CarpStat] FROM [FOLDER] WITH (UPDLOCK) WHERE "
                                  "([CarpTipo] = ?) AND ([CarpNro] = ?) "))
                         .waitForLock();
        lock.bind(0, Value(Text(4, s.str(u("ArgCTip"))))).bind(1, s[u("ArgCNro")]);
        r = lock.fetchFirst();
        if (r == data::kRow) status = int(lock.integer(0));
        why = lock.lastError();
        lock.close();
        return true;
    });
    const bool open = r == data::kRow && status < 1;
    if (open) {
        s[u("CarpTipo")] = Value(Text(4, s.str(u("ArgCTip"))));
        return true;
    }
    services().error(r == data::kNoMoreRows ? u(kNoFolder)
                     : r == data::kRow      ? u(kFolderShipped)
                     : why.isEmpty()        ? db().lastError()
                                            : why);
    return false;
}

// The folder of the new document, which DOCUME holds only the type of.
bool writeFolderOf(RecordScreen& s) {
    if (s.integer(u("ArgCNro")) == 0) return true;
    auto& add = db().prepare(u("tfacexp_doccar"),
                             u("INSERT INTO [DOCCAR] ([DocuTip], [DocuNro], [CarpTipo], "
                               "[CarpNro]) VALUES (?, ?, ?, ?)"));
    add.bindAll({Value(Text(7, s.str(u("DocuTip")))), s[u("DocuNro")],
                 Value(Text(4, s.str(u("ArgCTip")))), s[u("ArgCNro")]});
    if (add.execute() == data::kRow) return true;
    services().error(add.lastError());
    return false;
}

// Confirming an export invoice reads its folder again under lock, in the
// confirming transaction: a folder shipped meanwhile refuses it.
bool folderStillOpen(RecordScreen& s, QString* error) {
    auto& of = db().prepare(u("tfacexp_confirm_doccar"),
                            u("SELECT [CarpTipo], [CarpNro] FROM [DOCCAR] WITH (NOLOCK) WHERE "
                              "([DocuTip] = ?) AND ([DocuNro] = ?) "));
    of.bind(0, Value(Text(7, s.str(u("DocuTip"))))).bind(1, s[u("DocuNro")]);
    const bool linked = of.fetchFirst() == data::kRow;
    const Value tipo = linked ? Value(of.text(0, 4)) : Value();
    const Value nro = linked ? Value(Num(of.integer(1))) : Value();
    of.close();
    if (!linked) return true;
    auto& st = db().prepare(u("tfacexp_confirm_folder"),
                            u("SELECT [CarpStat] FROM [FOLDER] WITH (UPDLOCK) WHERE ([CarpTipo] "
                              "= ?) AND ([CarpNro] = ?) "))
                   .waitForLock();
    st.bind(0, tipo).bind(1, nro);
    const int r = st.fetchFirst();
    const int status = r == data::kRow ? int(st.integer(0)) : 0;
    const QString why = st.lastError();
    st.close();
    if (r == data::kRow && status < 1) return true;
    *error = r == data::kRow ? u(kFolderShipped) : r == data::kNoMoreRows ? u(kNoFolder) : why;
    return false;
}

// A product typed on a new line brings its price in force in list 1 on the
// document's date, and the VAT percentage of its code.
bool productChosen(Screen& scr) {
    auto& s = static_cast<RecordScreen&>(scr);
    // A line without a product (a payment's amount) names none; one that
    // names a product names one of the catalogue.
    const Value product = s[u("Cod_prod")];
    if (product.num().isZero()) return true;
    auto& known =
        db().prepare(u("tfactur_producto"),
                     u("SELECT [Cod_prod] FROM [PRODUC] WITH (NOLOCK) WHERE ([Cod_prod] = ?) "));
    known.bind(0, product);
    const bool exists = known.fetchFirst() == data::kRow;
    known.close();
    if (!exists) return s.missing(u("Producto"));
    if (!s[u("Precio")].num().isZero()) return true;
    Value price = Value(Num::fromRaw(0, 5)), code = Value(0), found = Value(0);
    const Value day = Value(s[u("DocuFchEmi")].date().isEmpty() ? Date(services().today())
                                                                : s[u("DocuFchEmi")].date());
    call(u("pgetprecio"), {1, s[u("Cod_prod")], day, price, code, found});
    if (found.toInt() == 0) return true;
    Value pct = Value(Num::fromRaw(0, 2));
    call(u("pgetiva"), {code, day, day, pct});
    s[u("Precio")] = Value(price.num().rounded(5));
    s[u("Por_iva")] = Value(pct.num().rounded(2));
    return true;
}

// A document handed the one it affects is that document's customer's.
void customerOfAffected(RecordScreen& s) {
    const QString tip =
        s.str(u("DocuAfcTip")).isEmpty() ? s.str(u("ArgAfcTip")) : s.str(u("DocuAfcTip"));
    const int nro = int(s.str(u("DocuAfcTip")).isEmpty() ? s.integer(u("ArgAfcNro"))
                                                         : s.integer(u("DocuAfcNro")));
    if (tip.isEmpty()) return;
    docs::Stored affected;
    QString error;
    if (docs::readStored(db(), tip, nro, docs::Lock::None, &affected, &error) == data::kRow)
        s[u("Nro_deudor")] = Value(affected.deudor);
}

// Every document is some customer's, one that exists.
bool customerNamed(RecordScreen& s) {
    if (s.integer(u("Nro_deudor")) == 0) customerOfAffected(s);
    if (s.integer(u("Nro_deudor")) == 0) {
        services().error(u(kNoCustomer));
        return false;
    }
    if (!s.lookup(u("Nom_deudor"))) return s.missing(u("Cliente"));
    entry::chooseType(s);
    return true;
}

bool retotal(RecordScreen& s);

// The lines of another document copied into the screen's new one, its
// total following them.
bool copyLines(RecordScreen& s, const QString& fromTip, int fromNro) {
    std::vector<docs::Line> lines;
    for (const docs::StoredLine& l : docs::storedLines(db(), fromTip, fromNro))
        lines.push_back(l.line);
    auto& add = db().prepare(u("entry_copy_line"),
                             u("INSERT INTO [DOCULI] ([DocuTip], [DocuNro], [DocuNroLin], "
                               "[Cod_prod], [DocuCantid], [Precio], [Por_iva], [DocuBoniLi], "
                               "[DocuORDEN]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    int n = 0;
    for (const docs::Line& l : lines) {
        add.bindAll({Value(Text(7, s.str(u("DocuTip")))), s[u("DocuNro")], Value(++n),
                     Value(l.prod), Value(l.qty), Value(l.price), Value(l.rate), Value(l.bonus),
                     Value(l.orden)});
        if (add.execute() != data::kRow) {
            services().error(add.lastError());
            return false;
        }
    }
    return retotal(s);
}

// The document's total from its stored lines, in the writing transaction.
bool retotal(RecordScreen& s) {
    QString error;
    const Num total =
        docs::retotal(db(), s.str(u("DocuTip")), int(s.integer(u("DocuNro"))), &error);
    if (!error.isEmpty()) {
        services().error(error);
        return false;
    }
    s[u("DocuTotal")] = Value(total);
    return true;
}

data::FaultHook faults;

void declare(const Kind& k) {
    RecordDef d(QString::fromLatin1(k.program), QString::fromLatin1(k.display), u(k.caption),
                k.number);
    // The launchers' arguments: a type and number (blank and 0 for a new
    // document), the variant, and an affected type and number.
    d.args({u("ArgTip"), u("DocuNro"), u("Variante"), u("ArgAfcTip"), u("ArgAfcNro"), u("ArgCTip"),
            u("ArgCNro")});
    d.newWhenBlank().openOnKey();
    d.var(u("ArgTip"), txt(7))
        .var(u("Variante"), num())
        .var(u("ArgAfcTip"), txt(7))
        .var(u("ArgAfcNro"), num())
        .var(u("ArgCTip"), txt(4))
        .var(u("ArgCNro"), num());
    entry::documentVars(d, QString::fromLatin1(k.type));

    d.section(k.number * 10 + 1, u("DOCUME"))
        .title(u(" Comprobante "))
        .lookup(u("DEUDOR"), u("Nro_deudor"), u("Nro_deudor"), u("Nom_deudor"), u("Nom_deudor"))
        .loaded(showTaxState)
        .confirmRule([](RecordScreen& s) {
            if (!customerNamed(s)) return false;
            if (s.sectionMode(s.currentSection()) != QLatin1String("INS"))
                return entry::storedUnconfirmed(s);
            if (!folderOpen(s)) return false;
            // A new document opens blank: the date is today's and the
            // affected document the one handed by the caller, unless typed.
            if (s[u("DocuFchEmi")].date().isEmpty())
                s[u("DocuFchEmi")] = Value(Date(services().today()));
            if (s.str(u("DocuAfcTip")).isEmpty() && !s.str(u("ArgAfcTip")).isEmpty()) {
                s[u("DocuAfcTip")] = Value(Text(7, s.str(u("ArgAfcTip"))));
                s[u("DocuAfcNro")] = s[u("ArgAfcNro")];
            }
            // The number is drawn and committed at once, so another desk
            // entering a document of the series never waits for this one.
            QString error;
            const int branch = session().branch;
            const int n = docs::drawNumber(db(), s.str(u("DocuTip")), branch, &error);
            if (n == 0) {
                services().error(error);
                return false;
            }
            s[u("DocuNro")] = Value(n);
            s[u("SucuCod")] = Value(branch);
            s[u("DocuStatus")] =
                Value(docs::isElectronic(docs::type7(s.str(u("DocuTip")))) ? -8 : -1);
            return true;
        })
        // A new document that affects a quote starts with the quote's lines.
        .writesAlso([](RecordScreen& s) {
            if (s.inserted(s.currentSection()) && !writeFolderOf(s)) return false;
            if (!s.inserted(s.currentSection()) ||
                s.str(u("DocuAfcTip")) != QLatin1String("PRESUP"))
                return true;
            return copyLines(s, s.str(u("DocuAfcTip")), int(s.integer(u("DocuAfcNro"))));
        });
    d.key(u("DocuNro"), num(), Mask(u("9999999")), u("Número"));
    d.header();
    d.field(u("DocuFchEmi"), date(), Mask(u("99/99/9999")), u("Fecha"));
    entry::customerField(d);
    entry::typeField(d, QString::fromLatin1(k.type));
    d.field(u("DocuMoneda"), num(), Mask(u("99")), u("Moneda")).start(Value(1));
    d.field(u("DocuDto1"), num(2), Mask(u("99.99")), u("Descuento 1"));
    d.beside(u("DocuDto2"), num(2), Mask(u("99.99")), u("Descuento 2"));
    d.field(u("DocuAfcTip"), txt(7), caps(7), u("Afecta a"));
    d.beside(u("DocuAfcNro"), num(), Mask(u("9999999")), u("Número"));
    d.field(u("DocuComent"), txt(60), chars(60), u("Comentario"));
    d.readout(u("DocuTotal"), num(2), Mask(u("999999999.99")));
    taxStateReadout(d);
    d.confirmField();

    entry::linesSection(d, k.number * 10 + 2, k.folder);
    entry::confirmButton(d, k.folder ? entry::ConfirmAlso(folderStillOpen) : entry::ConfirmAlso());
    d.on(u("START"), [](RecordScreen& s) {
        if (!s.str(u("ArgTip")).isEmpty()) s[u("DocuTip")] = Value(Text(7, s.str(u("ArgTip"))));
        if (s[u("DocuFchEmi")].date().isEmpty())
            s[u("DocuFchEmi")] = Value(Date(services().today()));
        if (!s.str(u("ArgAfcTip")).isEmpty()) {
            s[u("DocuAfcTip")] = Value(Text(7, s.str(u("ArgAfcTip"))));
            s[u("DocuAfcNro")] = s[u("ArgAfcNro")];
        }
        entry::offerTypes(s);
    });
    registerRecord(d);
}

// The screen of a stored document by its type.
const char* screenOf(const QString& tip) {
    if (tip.startsWith(QLatin1String("FCEX"))) return "tfacexp";
    if (tip.startsWith(QLatin1String("PA")) || tip.startsWith(QLatin1String("CC")) ||
        tip.startsWith(QLatin1String("SE")) || tip.startsWith(QLatin1String("OC")))
        return "tpagos2";
    if (tip.startsWith(QLatin1String("DC"))) return "tndebit";
    if (tip.startsWith(QLatin1String("NC"))) return "tncredi";
    if (tip.startsWith(QLatin1String("REMI"))) return "tremito";
    if (tip.startsWith(QLatin1String("RESG"))) return "tresgua";
    return "tfactur";
}

// peditar: type, number, 1, affected type, affected number.
void editDocument(Args& a) {
    const QString tip = arg(a, 0).str();
    call(QString::fromLatin1(screenOf(tip)),
         {Value(Text(7, tip)), Value(Num(arg(a, 1).toInt())), 0, Value(Text(7, arg(a, 3).str())),
          Value(Num(arg(a, 4).toInt()))});
    call(u("preservar"), {Value(Text(6)), 0});
}

// pafectar: type, number, mode, user code, user name. "A" and "B" enter a
// new invoice; "R" and "D" a credit note affecting the row's document (a
// payment against it when the row is itself a payment-kind document's),
// or for a quote its delivery note, which starts with the quote's lines.
void affectDocument(Args& a) {
    const QString mode = arg(a, 2).str();
    const int variant = mode == QLatin1String("B") || mode == QLatin1String("D") ? 1 : 0;
    if (mode == QLatin1String("A") || mode == QLatin1String("B")) {
        call(u("tfactur"), {Value(Text(7)), 0, variant, Value(Text(7)), 0});
    } else if (arg(a, 0).str() == QLatin1String("PRESUP")) {
        call(u("tremito"), {Value(Text(7, u"REMI")), 0, variant, Value(Text(7, u"PRESUP")),
                            Value(Num(arg(a, 1).toInt()))});
    } else {
        const QString tip = arg(a, 0).str();
        call(u("tncredi"), {Value(Text(7, u"NC")), 0, variant, Value(Text(7, tip)),
                            Value(Num(arg(a, 1).toInt()))});
    }
    call(u("preservar"), {Value(Text(6)), 0});
}

}  // namespace

namespace entry {

void documentVars(RecordDef& d, const QString& type) {
    d.var(u("DocuTip"), Value(Text(7, type)))
        .var(u("DocuPend"), num(2))
        .var(u("DocuStatus"), Value(-1))
        .var(u("DocuStatDG"), num())
        .var(u("CarpTipo"), txt(4))
        .var(u("SucuCod"), num())
        .var(u("PediFch"), date())
        .var(u("PediNro"), num())
        .var(u("DocuNAsie"), num())
        .var(u("DocuORDEN"), num());
}

void customerField(RecordDef& d) {
    d.field(u("Nro_deudor"), num(), Mask(u("999999")), u("Cliente"))
        .picker(u("wseldeud"))
        .check([](Screen& scr) { return customerNamed(static_cast<RecordScreen&>(scr)); });
    d.prompt(u("Nro_deudor"));
    d.readout(u("Nom_deudor"), txt(30), chars(30));
}

bool customerGiven(RecordScreen& s) {
    return customerNamed(s);
}

bool storedUnconfirmed(RecordScreen& s) {
    docs::Stored doc;
    QString error;
    if (docs::readStored(db(), s.str(u("DocuTip")), int(s.integer(u("DocuNro"))),
                         docs::Lock::AtOnce, &doc, &error) != data::kRow) {
        services().error(error);
        return false;
    }
    if (doc.status >= 0) {
        services().error(u(kConfirmed));
        return false;
    }
    return true;
}

void linesSection(RecordDef& d, int number, bool noVat) {
    d.section(number, u("DOCULI"))
        .title(u(" Líneas "))
        .heading(u("Líneas del Comprobante"))
        .confirmRule([noVat](RecordScreen& s) {
            if (!storedUnconfirmed(s)) return false;
            if (noVat) s[u("Por_iva")] = Value(Num::fromRaw(0, 2));
            if (s.sectionMode(s.currentSection()) != QLatin1String("DLT")) return true;
            // The line goes: the total without it.
            const QString tip = s.str(u("DocuTip"));
            const int nro = int(s.integer(u("DocuNro")));
            const int mine = int(s.integer(u("DocuNroLin")));
            std::vector<docs::Line> rest;
            for (const docs::StoredLine& l : docs::storedLines(db(), tip, nro))
                if (l.lin != mine) rest.push_back(l.line);
            const Num total =
                docs::totals(rest, s[u("DocuDto1")].num(), s[u("DocuDto2")].num()).total;
            auto& st = db().prepare(u("tfactur_total"),
                                    u("UPDATE [DOCUME] SET [DocuTotal] = ? WHERE ([DocuTip] = "
                                      "?) AND ([DocuNro] = ?) "));
            st.bindAll({Value(total), Value(Text(7, tip)), Value(nro)});
            if (st.execute() != data::kRow) {
                services().error(st.lastError());
                return false;
            }
            s[u("DocuTotal")] = Value(total);
            return true;
        })
        .writesAlso(retotal)
        .deletesAlso(retotal);  // the nets of the lines that stay
    if (!noVat) {
        lineFields(d, productChosen);
        return;
    }
    lineFields(d, [](Screen& scr) {
        if (!productChosen(scr)) return false;
        scr[u("Por_iva")] = Value(Num::fromRaw(0, 2));
        return true;
    });
}

void confirmButton(RecordDef& d, ConfirmAlso also) {
    d.addButton(u("Confirmar Comprobante"), u("Confirma"), u("Confirmar el Comprobante"),
                u("CONFIRMAR COMPROBANTE"));
    // Alt+C is Confirmar's, and A, V, Y the menu pads'.
    d.accessKey(u("Confirmar Comprobante"), u'P');
    // What is on screen is committed first, so the stored document is the
    // one confirmed.
    d.on(u("CONFIRMAR COMPROBANTE"), [also](RecordScreen& s) {
        const QString tip = s.str(u("DocuTip"));
        const int nro = int(s.integer(u("DocuNro")));
        if (nro == 0) {
            services().error(u("Debe seleccionar un comprobante"));
            return;
        }
        if (!s.commitWrites()) return;
        if (docs::storedLines(db(), tip, nro).empty()) {
            services().error(u(kNoLines));
            return;
        }
        QString error;
        data::Transaction tx(db());
        if (!docs::confirm(db(), tip, nro, &error) || (also && !also(s, &error)) || !tx.commit()) {
            services().error(error.isEmpty() ? db().lastError() : error);
            return;
        }
        s[u("DocuStatus")] = Value(0);
        // A confirmed document no longer changes: one Esc closes it.
        s.setDisplayOnly();
        services().status(u("Comprobante confirmado"));
    });
}

void setEntryFault(std::function<bool(const QString&)> fault) {
    faults.set(std::move(fault));
}

bool entryStep(const char* step) {
    return faults.ask(step);
}

}  // namespace entry

void registerEntryScreens() {
    for (const Kind& k : kKinds) declare(k);
    Registry& r = Registry::instance();
    r.add(u("peditar"), editDocument, u("PEditar"));
    r.add(u("pafectar"), affectDocument, u("PAfectar"));
}

}  // namespace vuk::sales
