// The table tools: windexar, "Indexar una Tabla", and wbrowse, "Modificar
// un Archivo", one dialog that hands a name to its tool; xindex, which
// rebuilds a catalogue table's indexes and statistics; xbrowse, which lists
// a catalogue table's rows.

#include "data/database.h"
#include "data/dialect.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "framework/frames/param.h"
#include "framework/frames/record.h"
#include "tools/parts.h"
#include "values/utf8.h"

namespace vuk::tools {

using namespace ui;

namespace {

// What windexar and wbrowse differ in.
struct NameDialog {
    const char* program;
    const char* display;
    const char* caption;
    const char* field;
    const char* label;
    int width;
    const char* topic;
    int help;
    const char* tool;
};

void declareNameDialog(const NameDialog& n) {
    ParamDef d(n.program, n.display, u(n.caption), n.help, ParamKind::Tool);
    d.field(n.field, txt(n.width), caps(n.width), u(n.label))
        .upper()
        .help(n.topic)
        .helpContext(n.help);
    d.tooltip("Salir", u("Cerrar"));
    d.tooltip("Ayuda", u("Ayuda"));
    d.key(Key::F4, KeyAction::none());
    d.report(n.tool, {n.field});
    d.closesAfterRun();
    registerParamDialog(d);
}

// The catalogue's table the tool's argument names, in any case; a blank
// name or one the catalogue lacks is said and gives none.
const data::Table* tableOf(const Args& a) {
    if (a.empty() || !Context::instance().hasDb()) return nullptr;
    const QString name = a[0].str().trimmed();
    const data::Table* t = name.isEmpty() ? nullptr : data::Catalogue::instance().table(name);
    if (!t) services().error(u("No existe la tabla %1").arg(name));
    return t;
}

// xindex: table name. The declared indexes made where missing, all of them
// rebuilt, the statistics refreshed; the name as the catalogue writes it.
void xindex(Args& a) {
    const data::Table* t = tableOf(a);
    if (!t) return;
    data::Database& d = db();
    const data::Engine e = d.engine();
    const QString name = data::identifier(t->name, e);
    services().status(u("Procesando...Por Favor Espere"));
    QStringList steps = data::indexStatements(*t, e);
    steps << (e == data::Engine::PostgreSQL ? QStringLiteral("REINDEX TABLE %1")
                                            : QStringLiteral("REINDEX %1"))
                 .arg(name)
          << QStringLiteral("ANALYZE %1").arg(name);
    for (const QString& sql : steps) {
        if (!d.execRaw(sql)) {
            services().status(QString());
            services().error(u("No se pudo indexar la tabla %1: %2").arg(t->name, d.lastError()));
            return;
        }
    }
    services().status(QString());
    const QString done = u("Tabla %1 indexada").arg(t->name);
    Value user(session().user);
    call(QStringLiteral("paudit"), {user, Value(done)});
    services().messageBox(done, QStringLiteral("VUK"), kMsgInfo);
}

// A column as the table's list shows it.
void addColumn(ListDef& d, const data::Column& c) {
    using data::ColType;
    const QString title = QLatin1Char(' ') + c.name + QLatin1Char(' ');
    switch (c.type) {
        case ColType::Text:
            d.column(title, c.name, txt(c.digits), chars(std::min(std::max(c.digits, 1), 40)));
            break;
        case ColType::Memo:
        case ColType::DateTime:
            d.column(title, c.name, txt(60), chars(40));
            break;
        case ColType::Date:
            d.column(title, c.name, date(), Mask("99/99/9999"));
            break;
        default: {
            const int digits = std::max(1, std::min(c.type == ColType::Numeric ? c.digits : 9, 15));
            QString mask(std::max(1, digits - c.scale), QLatin1Char('9'));
            if (c.scale > 0) mask += QLatin1Char('.') + QString(c.scale, QLatin1Char('9'));
            d.column(title, c.name, num(c.scale), Mask(mask));
        }
    }
}

Value shapeOf(const data::Column& c) {
    switch (c.type) {
        case data::ColType::Text:
            return txt(c.digits);
        case data::ColType::Date:
            return date();
        case data::ColType::Memo:
        case data::ColType::DateTime:
            return txt(60);
        default:
            return num(c.scale);
    }
}

// The columns a person may type into: a long text, a moment or a flag is
// shown cut or as a number, so writing it back would change it.
bool writable(const data::Column& c) {
    using data::ColType;
    return c.type != ColType::Memo && c.type != ColType::DateTime && c.type != ColType::Bool;
}

QString bracketed(const QString& name) {
    return QLatin1Char('[') + name + QLatin1Char(']');
}

const char* kNewRow = "XbNuevo";  // a hidden row value: 1 for a row added and not yet written

// The supervisor's writes to one table through its list, each one
// transaction that re-reads the row under lock and writes its audit lines.
class TableWriter {
  public:
    explicit TableWriter(const data::Table& t) : t_(t) {
        for (const data::Column& c : t.columns)
            if (writable(c)) cols_.push_back(&c);
        QStringList where;
        for (const QString& k : t.key) where << bracketed(k) + QStringLiteral(" = ?");
        where_ = where.join(QStringLiteral(" AND "));
    }

    // A changed or added row, leaving it.
    bool write(ListScreen& s, const std::vector<Value>& before) {
        const bool added = s[kNewRow].toInt() == 1;
        data::Database& d = db();
        data::Transaction tx(d);
        if (!added && !holds(s, before)) return false;
        QStringList changes;
        data::Statement* st = nullptr;
        if (added) {
            QStringList names, marks;
            for (const data::Column* c : cols_) {
                names << bracketed(c->name);
                marks << QStringLiteral("?");
                changes << c->name + QLatin1Char('=') + s[c->name].str().trimmed();
            }
            st = &d.prepare(name("ins"),
                            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(bracketed(t_.name), names.join(QStringLiteral(", ")),
                                     marks.join(QStringLiteral(", "))));
            int i = 0;
            for (const data::Column* c : cols_) st->bind(i++, s[c->name]);
        } else {
            QStringList sets;
            for (const data::Column* c : cols_) {
                sets << bracketed(c->name) + QStringLiteral(" = ?");
                const Value& was = before[size_t(s.rowVarIndex(c->name))];
                if (!(was == s[c->name]))
                    changes << c->name + QLatin1Char('=') + was.str().trimmed() +
                                   QStringLiteral("->") + s[c->name].str().trimmed();
            }
            st = &d.prepare(name("upd"),
                            QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                .arg(bracketed(t_.name), sets.join(QStringLiteral(", ")), where_));
            int i = 0;
            for (const data::Column* c : cols_) st->bind(i++, s[c->name]);
            bindKey(*st, i, s, before);
        }
        const int r = st->execute();
        if (r == data::kDuplicate) {
            services().error(u(kExists));
            return false;
        }
        if (r != data::kRow) {
            services().error(st->lastError());
            return false;
        }
        audit(added ? u("Alta") : u("Modif."), keyOf(s), changes);
        if (!tx.commit()) {
            services().error(d.lastError());
            return false;
        }
        s[kNewRow] = Value(Num(0));
        return true;
    }

    // Option "6": the current row, after a question.
    void remove(ListScreen& s) {
        if (s[kNewRow].toInt() == 1) return;  // never written: the reload drops it
        if (services().messageBox(u("¿Elimina el registro %1? (S/N)").arg(keyOf(s)), s.caption(),
                                  kMsgYesNoDefNo) != kAnswerYes) {
            s.notActed();
            return;
        }
        data::Database& d = db();
        data::Transaction tx(d);
        const std::vector<Value> loaded = rowValues(s);
        if (!holds(s, loaded)) return;
        auto& del = d.prepare(
            name("del"), QStringLiteral("DELETE FROM %1 WHERE %2").arg(bracketed(t_.name), where_));
        bindKey(del, 0, s, loaded);
        if (del.execute() != data::kRow) {
            services().error(del.lastError());
            return;
        }
        audit(u("Baja"), keyOf(s), {});
        if (!tx.commit()) services().error(d.lastError());
    }

  private:
    QString name(const char* what) const {
        return QStringLiteral("xbrowse_%1_%2").arg(t_.name, QString::fromLatin1(what));
    }

    // The current row's values as the screen holds them, by row variable.
    static std::vector<Value> rowValues(ListScreen& s) {
        std::vector<Value> row;
        const int n = s.rowVarIndex(QString::fromLatin1(kNewRow)) + 1;
        for (int v = 0; v < n; ++v) row.push_back(s.rowVarAt(v));
        return row;
    }

    void bindKey(data::Statement& st, int from, ListScreen& s,
                 const std::vector<Value>& before) const {
        for (const QString& k : t_.key) st.bind(from++, before[size_t(s.rowVarIndex(k))]);
    }

    // The row, read again under lock, still holds what was loaded.
    bool holds(ListScreen& s, const std::vector<Value>& before) {
        QStringList cols;
        for (const data::Column& c : t_.columns) cols << bracketed(c.name);
        auto& st = db().prepare(
            name("lock"), QStringLiteral("SELECT %1 FROM %2 WITH (UPDLOCK) "
                                         "WHERE %3")
                              .arg(cols.join(QStringLiteral(", ")), bracketed(t_.name), where_));
        bindKey(st, 0, s, before);
        const int r = st.fetchFirst();
        if (r == data::kHeld) {
            services().error(u(data::kHeldMessage));
            return false;
        }
        bool same = r == data::kRow;
        for (int c = 0; same && c < int(t_.columns.size()); ++c) {
            const Value& was = before[size_t(s.rowVarIndex(t_.columns[size_t(c)].name))];
            const Value now = was.isText()   ? Value(st.text(c, was.text().width()))
                              : was.isDate() ? Value(st.date(c))
                                             : Value(st.num(c, was.num().decimals()));
            same = now == was;
        }
        st.close();
        if (r == data::kFailed) {
            services().error(st.lastError());
            return false;
        }
        if (!same) services().error(u("El registro fue modificado por otro puesto"));
        return same;
    }

    QString keyOf(ListScreen& s) const {
        QStringList parts;
        for (const QString& k : t_.key) parts << s[k].str().trimmed();
        return QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
    }

    // "XBROWSE table (key) what: changes", cut into lines of the log's
    // width, each further line led by "...".
    void audit(const QString& what, const QString& key, const QStringList& changes) const {
        QString text = QStringLiteral("XBROWSE %1 %2 %3").arg(t_.name, key, what);
        if (!changes.isEmpty()) text += QStringLiteral(": ") + changes.join(QStringLiteral(", "));
        constexpr int kWidth = 80;
        const QString more = QStringLiteral("...");
        Value user(session().user);
        for (int at = 0; at < text.size();) {
            const int room = at == 0 ? kWidth : kWidth - int(more.size());
            const QString line = (at == 0 ? QString() : more) + text.mid(at, room);
            call(QStringLiteral("paudit"), {user, Value(line)});
            at += room;
        }
    }

    const data::Table& t_;
    std::vector<const data::Column*> cols_;
    QString where_;
};

// xbrowse: table name. A list built from the table's catalogue entry: its
// columns in order, its rows in key order from "Desde" on the first key
// column. The supervisor edits a table with a key; anyone else, or any
// table without one, only looks.
void xbrowse(Args& a) {
    const data::Table* t = tableOf(a);
    if (!t) return;
    if (t->credentials) {
        services().error(u("No se puede editar la tabla %1").arg(t->name));
        return;
    }
    const bool edits = session().user == 1 && !t->key.isEmpty();
    const QString program = QStringLiteral("xbrowse_") + t->name.toLower();
    auto d = std::make_shared<ListDef>(program, QStringLiteral("XBrowse"),
                                       u("Tabla %1").arg(t->name), 262545);
    QStringList cols, order = t->key;
    for (const data::Column& c : t->columns) cols << bracketed(c.name);
    if (order.isEmpty() && !t->indexes.empty()) order = t->indexes.front().columns;
    QString sql = QStringLiteral("SELECT %1 FROM [%2] WITH (NOLOCK)")
                      .arg(cols.join(QStringLiteral(", ")), t->name);
    std::vector<Param> params;
    if (!t->key.isEmpty()) {
        const data::Column* first = t->column(t->key.front());
        d->filter(QStringLiteral("Desde"), shapeOf(*first),
                  first->type == data::ColType::Date ? Mask("99/99/9999")
                  : first->type == data::ColType::Text
                      ? chars(std::min(std::max(first->digits, 1), 40))
                      : Mask(QString(std::min(std::max(first->digits, 1), 15), QLatin1Char('9'))),
                  u("Desde"));
        sql += QStringLiteral(" WHERE [%1] >= ?").arg(first->name);
        params.push_back(Param::field(QStringLiteral("Desde")));
    }
    if (!order.isEmpty()) {
        QStringList by;
        for (const QString& k : order) by << bracketed(k);
        sql += QStringLiteral(" ORDER BY ") + by.join(QStringLiteral(", "));
    }
    d->statement(QStringLiteral("xbrowse_") + t->name, sql, params);
    if (!edits) {
        for (const data::Column& c : t->columns) addColumn(*d, c);
        d->displayOnly();
    } else {
        auto w = std::make_shared<TableWriter>(*t);
        d->optionColumn();
        for (const data::Column& c : t->columns) {
            addColumn(*d, c);
            if (writable(c)) d->columns.back().editable = true;
        }
        d->keep(QString::fromLatin1(kNewRow), num());
        d->without({QStringLiteral("Eliminar"), QStringLiteral("Editar"),
                    QStringLiteral("Visualizar"), QStringLiteral("Elegir"),
                    QStringLiteral("Imprimir"), QStringLiteral("Confirmar")});
        for (Key k : {Key::F3, Key::F4}) d->key(k, KeyAction::none());
        d->writeRowsOnLeave(
            [w](ListScreen& s, const std::vector<Value>& before) { return w->write(s, before); });
        d->option(
            '6', u("Elimina el registro"), [w](ListScreen& s) { w->remove(s); }, 2);
        d->on(QStringLiteral("AGREGAR"), [](ListScreen& s) {
            if (!s.settleRow()) return;
            // A copy of the current row made current, then blanked to be typed.
            s.append();
            s.goToRow(s.rowCount() - 1);
            s.clearRow();
            s[QString::fromLatin1(kNewRow)] = Value(Num(1));
            s.saveTemp();
        });
        d->leaveCheck = [](ListScreen& s) { return s.settleRow(); };
    }
    Args none;
    Screen::launch(program, none, [d] { return std::make_shared<ListScreen>(d); });
}

}  // namespace

void registerTables() {
    declareNameDialog({"windexar", "WIndexar", "Indexar una Tabla", "cTName",
                       "Indique Tabla a Indexar", 10, "Ctname", 262556, "xindex"});
    declareNameDialog({"wbrowse", "WBrowse", "Modificar un Archivo", "Var", "Archivo", 8, "Var",
                       262545, "xbrowse"});
    Registry::instance().add(QStringLiteral("xindex"), xindex);
    Registry::instance().add(QStringLiteral("xbrowse"), xbrowse);
}

}  // namespace vuk::tools
