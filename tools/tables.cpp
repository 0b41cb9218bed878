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
#include "tools/parts.h"

namespace vuk::tools {

using namespace ui;

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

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

// xbrowse: table name. A list built from the table's catalogue entry: its
// columns in order, its rows in key order from "Desde" on the first key
// column, display only.
void xbrowse(Args& a) {
    const data::Table* t = tableOf(a);
    if (!t) return;
    if (t->credentials) {
        services().error(u("No se puede editar la tabla %1").arg(t->name));
        return;
    }
    const QString program = QStringLiteral("xbrowse_") + t->name.toLower();
    auto d = std::make_shared<ListDef>(program, QStringLiteral("XBrowse"),
                                       u("Tabla %1").arg(t->name), 262545);
    QStringList cols, order = t->key;
    for (const data::Column& c : t->columns) cols << QLatin1Char('[') + c.name + QLatin1Char(']');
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
        for (const QString& k : order) by << QLatin1Char('[') + k + QLatin1Char(']');
        sql += QStringLiteral(" ORDER BY ") + by.join(QStringLiteral(", "));
    }
    d->statement(QStringLiteral("xbrowse_") + t->name, sql, params);
    for (const data::Column& c : t->columns) addColumn(*d, c);
    d->displayOnly();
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
