// The type of a new document entered on the screens, and a stored
// document's state with the tax authority in words.
//
// Where the company issues electronic documents (its issuer row and a CAE
// range in force for the kind), the entry of a family offers the
// installation's electronic types of that family (CFETDO, the types that
// begin as the family's do), the e-Factura kind by default for a customer
// with a RUT and the e-Ticket kind otherwise, as the law asks; a credit or
// debit note follows the kind of the document it affects. The family's paper
// type stays on offer, for contingency. Without e-invoicing only the paper
// type is offered, as before.

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/field.h"
#include "framework/frames/record.h"
#include "sales/cfe_print.h"
#include "sales/dgi.h"
#include "sales/docparts.h"
#include "sales/document.h"
#include "sales/entry_kinds.h"
#include "values/utf8.h"

namespace vuk::sales {

using namespace vuk::ui;

namespace {

struct Family {
    const char* paper;  // the paper type, which the electronic ones begin as
    const char* name;   // of the paper type
    int consumer;       // the CFE kind to a consumer (e-Ticket's)
    int holder;         // and to a holder of a RUT (e-Factura's)
    // Another beginning its electronic types may have: the e-Resguardo's
    // "ERESG", which prints through its own format.
    const char* also = nullptr;
};

const Family kFamilies[] = {
    {"FC", "Factura en papel", 101, 111},
    {"NC", "Nota de Crédito en papel", 102, 112},
    {"DC", "Nota de Débito en papel", 103, 113},
    {"FCEX", "Factura de Exportación en papel", 121, 121},
    {"REMI", "Remito en papel", 181, 181},
    {"RESG", "Resguardo en papel", 182, 182, "ER"},
};

const Family* familyOf(const QString& paper) {
    for (const Family& f : kFamilies)
        if (paper.trimmed() == QLatin1String(f.paper)) return &f;
    return nullptr;
}

// A CFE kind of the family: its own kinds and their contingency ones.
bool ofFamily(const Family& f, int cfe) {
    for (int k : {f.consumer, f.holder})
        if (cfe == k || cfe == k + 100) return true;
    return false;
}

// Whether a kind is one a holder of a RUT receives (e-Factura's), as the
// code's tens tell.
bool toHolder(int cfe) {
    return (cfe % 100) / 10 != 0;
}

const QString kTypeVar = QStringLiteral("DocuTip");
const QString kFamily = QStringLiteral("TipoFamilia");      // the family's paper type
const QString kChosen = QStringLiteral("TipoElegido");      // "S": the clerk chose the type
const QString kOffered = QStringLiteral("TiposOfrecidos");  // the CFE codes, "tip=code;..."

Field* typeOn(RecordScreen& s) {
    return s.field(kTypeVar);
}

int codeOf(RecordScreen& s, const QString& tip) {
    for (const QString& pair : s.str(kOffered).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int at = pair.indexOf(QLatin1Char('='));
        if (pair.left(at) == tip.trimmed()) return pair.mid(at + 1).toInt();
    }
    return 0;
}

bool isNewDocument(RecordScreen& s) {
    return s.integer(QStringLiteral("DocuNro")) == 0;
}

// The types offered for the screen's new document, in the type field's
// choices; the kinds of each kept beside.
void offerTypesOf(RecordScreen& s, const Family& f) {
    Field* field = typeOn(s);
    if (!field) return;
    field->choices.clear();
    const QString stored = s.str(kTypeVar);
    if (!isNewDocument(s)) {
        // A stored document keeps its type.
        field->choices.emplace_back(stored, stored);
        return;
    }
    QString offered;
    if (Context::instance().hasDb()) {
        for (const dgi::IssuedType& t : dgi::issuedTypes(db(), Date(services().today()))) {
            const bool begins = t.tip.startsWith(QLatin1String(f.paper)) ||
                                (f.also && t.tip.startsWith(QLatin1String(f.also)));
            if (!begins || !ofFamily(f, t.cfe) || !docs::isElectronic(docs::type7(t.tip))) continue;
            field->choices.emplace_back(t.tip,
                                        QStringLiteral("%1, %2").arg(cfe::typeName(t.cfe), t.tip));
            offered += QStringLiteral("%1=%2;").arg(t.tip).arg(t.cfe);
        }
    }
    field->choices.emplace_back(
        QString::fromLatin1(f.paper),
        QStringLiteral("%1, %2").arg(u(f.name), QString::fromLatin1(f.paper)));
    s[kOffered] = Value(Text::of(offered));
}

// The kind the law asks for the document: that of the document it
// affects, else by whether the customer has a RUT.
bool wantsHolder(RecordScreen& s) {
    const QString affected = s.str(QStringLiteral("DocuAfcTip")).isEmpty()
                                 ? s.str(QStringLiteral("ArgAfcTip"))
                                 : s.str(QStringLiteral("DocuAfcTip"));
    if (!Context::instance().hasDb()) return false;
    int customer = int(s.integer(QStringLiteral("Nro_deudor")));
    if (!affected.isEmpty()) {
        const int cfe = dgi::cfeTypeOf(db(), affected);
        if (cfe != 0) return toHolder(cfe);
        // Not typed yet: the affected document's customer.
        const int nro = int(s.integer(s.str(QStringLiteral("DocuAfcTip")).isEmpty()
                                          ? QStringLiteral("ArgAfcNro")
                                          : QStringLiteral("DocuAfcNro")));
        docs::Stored doc;
        if (customer == 0 &&
            docs::readStored(db(), affected, nro, docs::Lock::None, &doc) == data::kRow)
            customer = doc.deudor;
    }
    return customer != 0 && docs::readCustomer(db(), customer).hasRut();
}

// The type a new document takes unless the clerk chooses another: the
// first offered of the kind the law asks for, else the paper type.
QString defaultType(RecordScreen& s) {
    const Family* f = familyOf(s.str(kFamily));
    const Field* field = typeOn(s);
    if (!f || !field || field->choices.empty()) return {};
    const int wanted = wantsHolder(s) ? f->holder : f->consumer;
    for (const auto& [tip, text] : field->choices)
        if (codeOf(s, tip) == wanted) return tip;
    return QString::fromLatin1(f->paper);
}

}  // namespace

namespace entry {

void typeField(RecordDef& d, const QString& paper) {
    const Family* f = familyOf(paper);
    if (!f) return;
    d.vars.erase(kTypeVar);
    d.var(kFamily, Value(Text(7, paper)))
        .var(kChosen, txt(1))
        .var(kOffered, Value(Text::of(QString())));
    FieldDef field = d.field(kTypeVar, Value(Text(7, paper)), Mask(), u("Tipo"));
    field.choices({{paper, paper}});  // the offered ones from START
    field.field().enterable = [](Screen& scr) {
        auto& s = static_cast<RecordScreen&>(scr);
        const Field* t = typeOn(s);
        return isNewDocument(s) && t && t->choices.size() > 1;
    };
    // A type other than the one the law asks for is the clerk's, and stays
    // whoever the customer is.
    field.check([](Screen& scr) {
        auto& s = static_cast<RecordScreen&>(scr);
        if (isNewDocument(s))
            s[kChosen] =
                Value(Text(1, s.str(kTypeVar) == defaultType(s) ? QString() : QStringLiteral("S")));
        return true;
    });
}

void offerTypes(RecordScreen& s) {
    const Family* f = familyOf(s.str(kFamily));
    if (!f || !typeOn(s)) return;
    offerTypesOf(s, *f);
    // A caller that names a type of its own for the new document chose it.
    const QString handed = s.str(QStringLiteral("ArgTip"));
    if (isNewDocument(s) && !handed.isEmpty() && handed != QLatin1String(f->paper) &&
        codeOf(s, handed) != 0) {
        s[kTypeVar] = Value(Text(7, handed));
        s[kChosen] = Value(Text(1, QStringLiteral("S")));
    }
    chooseType(s);
}

void chooseType(RecordScreen& s) {
    if (!typeOn(s) || !isNewDocument(s) || s.str(kChosen) == QLatin1String("S")) return;
    const QString chosen = defaultType(s);
    if (!chosen.isEmpty()) s[kTypeVar] = Value(Text(7, chosen));
}

}  // namespace entry

void taxStateReadout(RecordDef& d) {
    d.var(QStringLiteral("DocuStatDG"), num());
    d.field(QStringLiteral("EstadoDGI"), txt(100), chars(100), u("DGI")).readOnly();
}

void showTaxState(RecordScreen& s) {
    const QString tip = s.str(kTypeVar);
    const int nro = int(s.integer(QStringLiteral("DocuNro")));
    QString text;
    if (nro != 0 && Context::instance().hasDb())
        text = dgi::stateOf(db(), tip, nro, int(s.integer(QStringLiteral("DocuStatDG"))));
    s[QStringLiteral("EstadoDGI")] = Value(Text(100, text));
}

}  // namespace vuk::sales
