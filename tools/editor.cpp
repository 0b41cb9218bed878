// The format editor xeditfmt: the lines of one stored print format (FMTLIN)
// of a field dictionary (CHQDEF, VUKDEF or VUKBYV), each placing a field of
// the dictionary at a row and a column; tfmtlin, the dialog of one line;
// Imprimir previews the format as a page.

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "framework/frames/param.h"
#include "framework/frames/picker.h"
#include "framework/output/docform.h"
#include "tools/parts.h"
#include "values/utf8.h"

namespace vuk::tools {

using namespace ui;

namespace {

const QStringList kDictionaries{"CHQDEF", "VUKDEF", "VUKBYV"};

// A field of the page: one column of the format is this wide, one row this high.
constexpr double kColumnMm = 2.5, kRowMm = 4.2;

struct DictionaryField {
    bool found = false;
    int length = 0;
    QString reference;
};

// A field of one of the three dictionaries (any other table: none).
DictionaryField dictionaryField(const QString& table, int code) {
    DictionaryField f;
    if (!kDictionaries.contains(table)) return f;
    auto& st = db().prepare(QStringLiteral("xeditfmt_def_") + table,
                            QStringLiteral("SELECT largo, referencia FROM [%1] WITH (NOLOCK) "
                                           "WHERE codigo = ?")
                                .arg(table));
    st.bind(0, Value(code));
    f.found = st.fetchFirst() == data::kRow;
    if (f.found) {
        f.length = int(st.integer(0));
        f.reference = st.str(1);
    }
    st.close();
    return f;
}

void showReference(Screen& s) {
    const DictionaryField f = dictionaryField(s["Tabla"].str().trimmed(), int(s["Codigo"].toInt()));
    s["Referencia"] = Value(Text(35, f.reference));
}

// tfmtlin: table, format, line (0 a new one). One write, one transaction.
void writeLine(DialogScreen& s) {
    const QString table = s["Tabla"].str().trimmed();
    const int code = int(s["Codigo"].toInt());
    const DictionaryField field = dictionaryField(table, code);
    const int largo = field.length;
    if (!field.found) {
        s.error(u("No existe el campo %1 en %2").arg(code).arg(table));
        return;
    }
    if (s["Largo"].toInt() == 0) s["Largo"] = Value(largo);
    data::Database& d = db();
    data::Transaction tx(d);
    const Value tabla(Text(6, table)), nombre(Text(8, s["Nombre"].str()));
    int line = int(s["Linea"].toInt());
    int r = data::kFailed;
    if (line == 0) {
        auto& last = d.prepare(QStringLiteral("tfmtlin_last"),
                               QStringLiteral("SELECT MAX(FmtLinea) FROM FMTLIN WITH (UPDLOCK) "
                                              "WHERE FmtTabla = ? AND FmtNombre = ?"));
        last.bind(0, tabla).bind(1, nombre);
        line = (last.fetchFirst() == data::kRow ? int(last.integer(0)) : 0) + 1;
        last.close();
        auto& ins = d.prepare(QStringLiteral("tfmtlin_ins"),
                              QStringLiteral("INSERT INTO FMTLIN (FmtTabla, FmtNombre, FmtLinea, "
                                             "FmtCodigo, FmtFila, FmtColumna, FmtLargo) VALUES "
                                             "(?, ?, ?, ?, ?, ?, ?)"));
        r = ins.bindAll(
                   {tabla, nombre, Value(line), Value(code), s["Fila"], s["Columna"], s["Largo"]})
                .execute();
    } else {
        auto& upd = d.prepare(QStringLiteral("tfmtlin_upd"),
                              QStringLiteral("UPDATE FMTLIN SET FmtCodigo = ?, FmtFila = ?, "
                                             "FmtColumna = ?, FmtLargo = ? WHERE FmtTabla = ? "
                                             "AND FmtNombre = ? AND FmtLinea = ?"));
        r = upd.bindAll(
                   {Value(code), s["Fila"], s["Columna"], s["Largo"], tabla, nombre, Value(line)})
                .execute();
    }
    if (r != data::kRow || !tx.commit()) {
        s.error(r == data::kDuplicate ? u("Ya existe el registro")
                                      : u("No se pudo grabar la línea: %1").arg(d.lastError()));
        return;
    }
    s.close();
}

void declareLineDialog() {
    ParamDef d("tfmtlin", "TFmtLin", u("Línea de Formato"), 262590, ParamKind::Tool);
    d.arguments({"Tabla", "Nombre", "Linea"});
    d.declareVar("Tabla", txt(6));
    d.declareVar("Nombre", txt(8));
    d.declareVar("Linea", num());
    d.field("Codigo", num(), Mask("999"), u("Campo"))
        .picker(QStringLiteral("wselcampo"),
                {PickArg::self(), PickArg::of(QStringLiteral("Tabla"))})
        .check([](Screen& s) {
            showReference(s);
            return true;
        });
    d.field("Referencia", txt(35), chars(35), u("Referencia")).readOnly();
    d.field("Fila", num(), Mask("999"), u("Fila"));
    d.field("Columna", num(), Mask("999"), u("Columna"));
    d.field("Largo", num(), Mask("999"), u("Largo"));
    d.onStart([](DialogScreen& s) {
        if (s["Linea"].toInt() == 0) return;
        auto& st = db().prepare(QStringLiteral("tfmtlin_get"),
                                QStringLiteral("SELECT FmtCodigo, FmtFila, FmtColumna, FmtLargo "
                                               "FROM FMTLIN WITH (NOLOCK) WHERE FmtTabla = ? AND "
                                               "FmtNombre = ? AND FmtLinea = ?"));
        st.bindAll(
            {Value(Text(6, s["Tabla"].str())), Value(Text(8, s["Nombre"].str())), s["Linea"]});
        if (st.fetchFirst() == data::kRow) {
            s["Codigo"] = Value(st.integer(0));
            s["Fila"] = Value(st.integer(1));
            s["Columna"] = Value(st.integer(2));
            s["Largo"] = Value(st.integer(3));
        }
        st.close();
        showReference(s);
    });
    d.on("ENTER", writeLine);
    registerParamDialog(d);
}

void preview(ListScreen& s, const QString& table, const QString& name) {
    docform::Form f;
    f.title(u("Formato %1").arg(name.trimmed()));
    for (int r = 0; r < s.rowCount(); ++r) {
        const QString ref = s.cell(r, QStringLiteral("referencia")).str().trimmed();
        const QString shown = ref.isEmpty() ? s.cell(r, QStringLiteral("FmtCodigo")).str() : ref;
        const double x = double(s.cell(r, QStringLiteral("FmtColumna")).toInt()) * kColumnMm;
        const double y = double(s.cell(r, QStringLiteral("FmtFila")).toInt()) * kRowMm;
        const double w =
            std::max<double>(1, double(s.cell(r, QStringLiteral("FmtLargo")).toInt())) * kColumnMm;
        f.text(x, y, w, kRowMm, shown);
    }
    Q_UNUSED(table);
    docform::issue(f, QStringLiteral("SCR"));
}

// xeditfmt: format name, table; both come back unchanged.
void xeditfmt(Args& a) {
    if (a.size() < 2 || !Context::instance().hasDb()) return;
    const QString name = a[0].str().trimmed().toUpper();
    const QString table = a[1].str().trimmed().toUpper();
    if (name.isEmpty() || !kDictionaries.contains(table)) {
        services().error(u("Debe indicarse un formato de CHQDEF, VUKDEF o VUKBYV"));
        return;
    }
    const QString program = QStringLiteral("xeditfmt_") + table.toLower();
    auto d = std::make_shared<ListDef>(program, QStringLiteral("XEditFmt"),
                                       u("Formato %1 de %2").arg(name, table), 262590);
    d->statement(QStringLiteral("xeditfmt_") + table,
                 QStringLiteral("SELECT f.FmtLinea, f.FmtCodigo, d.referencia, f.FmtFila, "
                                "f.FmtColumna, f.FmtLargo FROM FMTLIN f WITH (NOLOCK) LEFT OUTER "
                                "JOIN [%1] d WITH (NOLOCK) ON d.codigo = f.FmtCodigo WHERE "
                                "f.FmtTabla = ? AND f.FmtNombre = ? ORDER BY f.FmtLinea")
                     .arg(table),
                 {Param::fixed(Value(Text(6, table))), Param::fixed(Value(Text(8, name)))});
    d->column(u(" Línea "), "FmtLinea", num(), Mask("9999"));
    d->column(" Campo ", "FmtCodigo", num(), Mask("999"));
    d->column(" Referencia ", "referencia", txt(35), chars(35));
    d->column(" Fila ", "FmtFila", num(), Mask("999"));
    d->column(" Columna ", "FmtColumna", num(), Mask("999"));
    d->column(" Largo ", "FmtLargo", num(), Mask("999"));
    d->disable({"Visualizar", "Elegir"});
    d->noEnter();
    d->on("AGREGAR", [table, name](ListScreen& s) {
        s.call(QStringLiteral("tfmtlin"), {Value(table), Value(name), Value(0)});
        s.setReload(1);
    });
    d->on("EDITAR", [table, name](ListScreen& s) {
        if (s.rowCount() == 0) return;
        s.call(QStringLiteral("tfmtlin"), {Value(table), Value(name), s["FmtLinea"]});
        s.setReload(2);
    });
    d->on("ELIMINAR", [table, name](ListScreen& s) {
        if (s.rowCount() == 0) return;
        const int line = int(s["FmtLinea"].toInt());
        if (services().messageBox(u("¿Elimina la línea %1? (S/N)").arg(line), s.caption(),
                                  kMsgYesNoDefNo) != kAnswerYes)
            return;
        data::Database& d = db();
        data::Transaction tx(d);
        auto& del = d.prepare(QStringLiteral("xeditfmt_del"),
                              QStringLiteral("DELETE FROM FMTLIN WHERE FmtTabla = ? AND "
                                             "FmtNombre = ? AND FmtLinea = ?"));
        if (del.bindAll({Value(Text(6, table)), Value(Text(8, name)), Value(line)}).execute() !=
                data::kRow ||
            !tx.commit()) {
            s.error(u("No se pudo eliminar la línea: %1").arg(d.lastError()));
            return;
        }
        s.setReload(1);
    });
    d->on("IMPRIMIR", [table, name](ListScreen& s) { preview(s, table, name); });
    Args none;
    Screen::launch(program, none, [d] { return std::make_shared<ListScreen>(d); });
}

}  // namespace

// The dictionaries' pickers, code and reference; wselcampo (code, table)
// opens the one of the table named.
void declareFieldPickers() {
    for (const QString& table : kDictionaries)
        registerPicker(QStringLiteral("wsel") + table.toLower(),
                       QStringLiteral("WSel") + table.left(1) + table.mid(1).toLower(),
                       u("Seleccionar Campo de %1").arg(table), table, QStringLiteral("codigo"),
                       QStringLiteral("999"), QStringLiteral("referencia"), 35);
    Registry::instance().add(QStringLiteral("wselcampo"), [](Args& a) {
        if (a.size() < 2) return;
        const QString table = a[1].str().trimmed().toUpper();
        if (!kDictionaries.contains(table)) return;
        call(QStringLiteral("wsel") + table.toLower(), {a[0]});
    });
}

void registerEditor() {
    declareLineDialog();
    declareFieldPickers();
    Registry::instance().add(QStringLiteral("xeditfmt"), xeditfmt);
}

}  // namespace vuk::tools
