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

namespace vuk::sales {

using namespace vuk::ui;

namespace {

QString q(const char* s) {
    return QString::fromUtf8(s);
}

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
    if (s.integer(q("ArgCNro")) == 0) return true;
    int r = data::kFailed, status = 0;
    QString why;
    db().ownTransaction([&](data::Database& on) {
        auto& lock = on.prepare(q("tfacexp_folder_lock"),
                                q("SELECT [CarpStat] FROM [FOLDER] WITH (UPDLOCK) WHERE "
                                  "([CarpTipo] = ?) AND ([CarpNro] = ?) "))
                         .waitForLock();
        lock.bind(0, Value(Text(4, s.str(q("ArgCTip"))))).bind(1, s[q("ArgCNro")]);
        r = lock.fetchFirst();
        if (r == data::kRow) status = int(lock.integer(0));
        why = lock.lastError();
        lock.close();
        return true;
    });
    const bool open = r == data::kRow && status < 1;
    if (open) {
        s[q("CarpTipo")] = Value(Text(4, s.str(q("ArgCTip"))));
        return true;
    }
    services().error(r == data::kNoMoreRows ? q(kNoFolder)
                     : r == data::kRow      ? q(kFolderShipped)
                     : why.isEmpty()        ? db().lastError()
                                            : why);
    return false;
}

// The folder of the new document, which DOCUME holds only the type of.
bool writeFolderOf(RecordScreen& s) {
    if (s.integer(q("ArgCNro")) == 0) return true;
    auto& add = db().prepare(q("tfacexp_doccar"),
                             q("INSERT INTO [DOCCAR] ([DocuTip], [DocuNro], [CarpTipo], "
                               "[CarpNro]) VALUES (?, ?, ?, ?)"));
    add.bindAll({Value(Text(7, s.str(q("DocuTip")))), s[q("DocuNro")],
                 Value(Text(4, s.str(q("ArgCTip")))), s[q("ArgCNro")]});
    if (add.execute() == data::kRow) return true;
    services().error(add.lastError());
    return false;
}

// Confirming an export invoice reads its folder again under lock, in the
// confirming transaction: a folder shipped meanwhile refuses it.
bool folderStillOpen(RecordScreen& s, QString* error) {
    auto& of = db().prepare(q("tfacexp_confirm_doccar"),
                            q("SELECT [CarpTipo], [CarpNro] FROM [DOCCAR] WITH (NOLOCK) WHERE "
                              "([DocuTip] = ?) AND ([DocuNro] = ?) "));
    of.bind(0, Value(Text(7, s.str(q("DocuTip"))))).bind(1, s[q("DocuNro")]);
    const bool linked = of.fetchFirst() == data::kRow;
    const Value tipo = linked ? Value(of.text(0, 4)) : Value();
    const Value nro = linked ? Value(Num(of.integer(1))) : Value();
    of.close();
    if (!linked) return true;
    auto& st = db().prepare(q("tfacexp_confirm_folder"),
                            q("SELECT [CarpStat] FROM [FOLDER] WITH (UPDLOCK) WHERE ([CarpTipo] "
                              "= ?) AND ([CarpNro] = ?) "))
                   .waitForLock();
    st.bind(0, tipo).bind(1, nro);
    const int r = st.fetchFirst();
    const int status = r == data::kRow ? int(st.integer(0)) : 0;
    const QString why = st.lastError();
    st.close();
    if (r == data::kRow && status < 1) return true;
    *error = r == data::kRow ? q(kFolderShipped) : r == data::kNoMoreRows ? q(kNoFolder) : why;
    return false;
}

// A product typed on a new line brings its price in force in list 1 on the
// document's date, and the VAT percentage of its code.
bool productChosen(Screen& scr) {
    auto& s = static_cast<RecordScreen&>(scr);
    // A line without a product (a payment's amount) names none; one that
    // names a product names one of the catalogue.
    const Value product = s[q("Cod_prod")];
    if (product.num().isZero()) return true;
    auto& known =
        db().prepare(q("tfactur_producto"),
                     q("SELECT [Cod_prod] FROM [PRODUC] WITH (NOLOCK) WHERE ([Cod_prod] = ?) "));
    known.bind(0, product);
    const bool exists = known.fetchFirst() == data::kRow;
    known.close();
    if (!exists) return s.missing(q("Producto"));
    if (!s[q("Precio")].num().isZero()) return true;
    Value price = Value(Num::fromRaw(0, 5)), code = Value(0), found = Value(0);
    const Value day = Value(s[q("DocuFchEmi")].date().isEmpty() ? Date(services().today())
                                                                : s[q("DocuFchEmi")].date());
    call(q("pgetprecio"), {1, s[q("Cod_prod")], day, price, code, found});
    if (found.toInt() == 0) return true;
    Value pct = Value(Num::fromRaw(0, 2));
    call(q("pgetiva"), {code, day, day, pct});
    s[q("Precio")] = Value(price.num().rounded(5));
    s[q("Por_iva")] = Value(pct.num().rounded(2));
    return true;
}

// A document handed the one it affects is that document's customer's.
void customerOfAffected(RecordScreen& s) {
    const QString tip =
        s.str(q("DocuAfcTip")).isEmpty() ? s.str(q("ArgAfcTip")) : s.str(q("DocuAfcTip"));
    const int nro = int(s.str(q("DocuAfcTip")).isEmpty() ? s.integer(q("ArgAfcNro"))
                                                         : s.integer(q("DocuAfcNro")));
    if (tip.isEmpty()) return;
    docs::Stored affected;
    QString error;
    if (docs::readStored(db(), tip, nro, docs::Lock::None, &affected, &error) == data::kRow)
        s[q("Nro_deudor")] = Value(affected.deudor);
}

// Every document is some customer's, one that exists.
bool customerNamed(RecordScreen& s) {
    if (s.integer(q("Nro_deudor")) == 0) customerOfAffected(s);
    if (s.integer(q("Nro_deudor")) == 0) {
        services().error(q(kNoCustomer));
        return false;
    }
    if (!s.lookup(q("Nom_deudor"))) return s.missing(q("Cliente"));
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
    auto& add = db().prepare(q("entry_copy_line"),
                             q("INSERT INTO [DOCULI] ([DocuTip], [DocuNro], [DocuNroLin], "
                               "[Cod_prod], [DocuCantid], [Precio], [Por_iva], [DocuBoniLi], "
                               "[DocuORDEN]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    int n = 0;
    for (const docs::Line& l : lines) {
        add.bindAll({Value(Text(7, s.str(q("DocuTip")))), s[q("DocuNro")], Value(++n),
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
        docs::retotal(db(), s.str(q("DocuTip")), int(s.integer(q("DocuNro"))), &error);
    if (!error.isEmpty()) {
        services().error(error);
        return false;
    }
    s[q("DocuTotal")] = Value(total);
    return true;
}

data::FaultHook faults;

void declare(const Kind& k) {
    RecordDef d(QString::fromLatin1(k.program), QString::fromLatin1(k.display), q(k.caption),
                k.number);
    // The launchers' arguments: a type and number (blank and 0 for a new
    // document), the variant, and an affected type and number.
    d.args({q("ArgTip"), q("DocuNro"), q("Variante"), q("ArgAfcTip"), q("ArgAfcNro"), q("ArgCTip"),
            q("ArgCNro")});
    d.newWhenBlank().openOnKey();
    d.var(q("ArgTip"), txt(7))
        .var(q("Variante"), num())
        .var(q("ArgAfcTip"), txt(7))
        .var(q("ArgAfcNro"), num())
        .var(q("ArgCTip"), txt(4))
        .var(q("ArgCNro"), num());
    entry::documentVars(d, QString::fromLatin1(k.type));

    d.section(k.number * 10 + 1, q("DOCUME"))
        .title(q(" Comprobante "))
        .lookup(q("DEUDOR"), q("Nro_deudor"), q("Nro_deudor"), q("Nom_deudor"), q("Nom_deudor"))
        .loaded(showTaxState)
        .confirmRule([](RecordScreen& s) {
            if (!customerNamed(s)) return false;
            if (s.sectionMode(s.currentSection()) != QLatin1String("INS"))
                return entry::storedUnconfirmed(s);
            if (!folderOpen(s)) return false;
            // A new document opens blank: the date is today's and the
            // affected document the one handed by the caller, unless typed.
            if (s[q("DocuFchEmi")].date().isEmpty())
                s[q("DocuFchEmi")] = Value(Date(services().today()));
            if (s.str(q("DocuAfcTip")).isEmpty() && !s.str(q("ArgAfcTip")).isEmpty()) {
                s[q("DocuAfcTip")] = Value(Text(7, s.str(q("ArgAfcTip"))));
                s[q("DocuAfcNro")] = s[q("ArgAfcNro")];
            }
            // The number is drawn and committed at once, so another desk
            // entering a document of the series never waits for this one.
            QString error;
            const int branch = session().branch;
            const int n = docs::drawNumber(db(), s.str(q("DocuTip")), branch, &error);
            if (n == 0) {
                services().error(error);
                return false;
            }
            s[q("DocuNro")] = Value(n);
            s[q("SucuCod")] = Value(branch);
            s[q("DocuStatus")] =
                Value(docs::isElectronic(docs::type7(s.str(q("DocuTip")))) ? -8 : -1);
            return true;
        })
        // A new document that affects a quote starts with the quote's lines.
        .writesAlso([](RecordScreen& s) {
            if (s.inserted(s.currentSection()) && !writeFolderOf(s)) return false;
            if (!s.inserted(s.currentSection()) ||
                s.str(q("DocuAfcTip")) != QLatin1String("PRESUP"))
                return true;
            return copyLines(s, s.str(q("DocuAfcTip")), int(s.integer(q("DocuAfcNro"))));
        });
    d.key(q("DocuNro"), num(), Mask(q("9999999")), q("Número"));
    d.header();
    d.field(q("DocuFchEmi"), date(), Mask(q("99/99/9999")), q("Fecha"));
    entry::customerField(d);
    entry::typeField(d, QString::fromLatin1(k.type));
    d.field(q("DocuMoneda"), num(), Mask(q("99")), q("Moneda")).start(Value(1));
    d.field(q("DocuDto1"), num(2), Mask(q("99.99")), q("Descuento 1"));
    d.beside(q("DocuDto2"), num(2), Mask(q("99.99")), q("Descuento 2"));
    d.field(q("DocuAfcTip"), txt(7), caps(7), q("Afecta a"));
    d.beside(q("DocuAfcNro"), num(), Mask(q("9999999")), q("Número"));
    d.field(q("DocuComent"), txt(60), chars(60), q("Comentario"));
    d.readout(q("DocuTotal"), num(2), Mask(q("999999999.99")));
    taxStateReadout(d);
    d.confirmField();

    entry::linesSection(d, k.number * 10 + 2, k.folder);
    entry::confirmButton(d, k.folder ? entry::ConfirmAlso(folderStillOpen) : entry::ConfirmAlso());
    d.on(q("START"), [](RecordScreen& s) {
        if (!s.str(q("ArgTip")).isEmpty()) s[q("DocuTip")] = Value(Text(7, s.str(q("ArgTip"))));
        if (s[q("DocuFchEmi")].date().isEmpty())
            s[q("DocuFchEmi")] = Value(Date(services().today()));
        if (!s.str(q("ArgAfcTip")).isEmpty()) {
            s[q("DocuAfcTip")] = Value(Text(7, s.str(q("ArgAfcTip"))));
            s[q("DocuAfcNro")] = s[q("ArgAfcNro")];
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
    call(q("preservar"), {Value(Text(6)), 0});
}

// pafectar: type, number, mode, user code, user name. "A" and "B" enter a
// new invoice; "R" and "D" a credit note affecting the row's document (a
// payment against it when the row is itself a payment-kind document's),
// or for a quote its delivery note, which starts with the quote's lines.
void affectDocument(Args& a) {
    const QString mode = arg(a, 2).str();
    const int variant = mode == QLatin1String("B") || mode == QLatin1String("D") ? 1 : 0;
    if (mode == QLatin1String("A") || mode == QLatin1String("B")) {
        call(q("tfactur"), {Value(Text(7)), 0, variant, Value(Text(7)), 0});
    } else if (arg(a, 0).str() == QLatin1String("PRESUP")) {
        call(q("tremito"), {Value(Text(7, u"REMI")), 0, variant, Value(Text(7, u"PRESUP")),
                            Value(Num(arg(a, 1).toInt()))});
    } else {
        const QString tip = arg(a, 0).str();
        call(q("tncredi"), {Value(Text(7, u"NC")), 0, variant, Value(Text(7, tip)),
                            Value(Num(arg(a, 1).toInt()))});
    }
    call(q("preservar"), {Value(Text(6)), 0});
}

}  // namespace

namespace entry {

void documentVars(RecordDef& d, const QString& type) {
    d.var(q("DocuTip"), Value(Text(7, type)))
        .var(q("DocuPend"), num(2))
        .var(q("DocuStatus"), Value(-1))
        .var(q("DocuStatDG"), num())
        .var(q("CarpTipo"), txt(4))
        .var(q("SucuCod"), num())
        .var(q("PediFch"), date())
        .var(q("PediNro"), num())
        .var(q("DocuNAsie"), num())
        .var(q("DocuORDEN"), num());
}

void customerField(RecordDef& d) {
    d.field(q("Nro_deudor"), num(), Mask(q("999999")), q("Cliente"))
        .picker(q("wseldeud"))
        .check([](Screen& scr) { return customerNamed(static_cast<RecordScreen&>(scr)); });
    d.prompt(q("Nro_deudor"));
    d.readout(q("Nom_deudor"), txt(30), chars(30));
}

bool customerGiven(RecordScreen& s) {
    return customerNamed(s);
}

bool storedUnconfirmed(RecordScreen& s) {
    docs::Stored doc;
    QString error;
    if (docs::readStored(db(), s.str(q("DocuTip")), int(s.integer(q("DocuNro"))),
                         docs::Lock::AtOnce, &doc, &error) != data::kRow) {
        services().error(error);
        return false;
    }
    if (doc.status >= 0) {
        services().error(q(kConfirmed));
        return false;
    }
    return true;
}

void linesSection(RecordDef& d, int number, bool noVat) {
    d.section(number, q("DOCULI"))
        .title(q(" Líneas "))
        .heading(q("Líneas del Comprobante"))
        .confirmRule([noVat](RecordScreen& s) {
            if (!storedUnconfirmed(s)) return false;
            if (noVat) s[q("Por_iva")] = Value(Num::fromRaw(0, 2));
            if (s.sectionMode(s.currentSection()) != QLatin1String("DLT")) return true;
            // The line goes: the total without it.
            const QString tip = s.str(q("DocuTip"));
            const int nro = int(s.integer(q("DocuNro")));
            const int mine = int(s.integer(q("DocuNroLin")));
            std::vector<docs::Line> rest;
            for (const docs::StoredLine& l : docs::storedLines(db(), tip, nro))
                if (l.lin != mine) rest.push_back(l.line);
            const Num total =
                docs::totals(rest, s[q("DocuDto1")].num(), s[q("DocuDto2")].num()).total;
            auto& st = db().prepare(q("tfactur_total"),
                                    q("UPDATE [DOCUME] SET [DocuTotal] = ? WHERE ([DocuTip] = "
                                      "?) AND ([DocuNro] = ?) "));
            st.bindAll({Value(total), Value(Text(7, tip)), Value(nro)});
            if (st.execute() != data::kRow) {
                services().error(st.lastError());
                return false;
            }
            s[q("DocuTotal")] = Value(total);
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
        scr[q("Por_iva")] = Value(Num::fromRaw(0, 2));
        return true;
    });
}

void confirmButton(RecordDef& d, ConfirmAlso also) {
    d.addButton(q("Confirmar Comprobante"), q("Confirma"), q("Confirmar el Comprobante"),
                q("CONFIRMAR COMPROBANTE"));
    // Alt+C is Confirmar's, and A, V, Y the menu pads'.
    d.accessKey(q("Confirmar Comprobante"), u'P');
    // What is on screen is committed first, so the stored document is the
    // one confirmed.
    d.on(q("CONFIRMAR COMPROBANTE"), [also](RecordScreen& s) {
        const QString tip = s.str(q("DocuTip"));
        const int nro = int(s.integer(q("DocuNro")));
        if (nro == 0) {
            services().error(q("Debe seleccionar un comprobante"));
            return;
        }
        if (!s.commitWrites()) return;
        if (docs::storedLines(db(), tip, nro).empty()) {
            services().error(q(kNoLines));
            return;
        }
        QString error;
        data::Transaction tx(db());
        if (!docs::confirm(db(), tip, nro, &error) || (also && !also(s, &error)) || !tx.commit()) {
            services().error(error.isEmpty() ? db().lastError() : error);
            return;
        }
        s[q("DocuStatus")] = Value(0);
        // A confirmed document no longer changes: one Esc closes it.
        s.setDisplayOnly();
        services().status(q("Comprobante confirmado"));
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
    r.add(q("peditar"), editDocument, q("PEditar"));
    r.add(q("pafectar"), affectDocument, q("PAfectar"));
}

}  // namespace vuk::sales
