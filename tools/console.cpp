// The SQL console wsql, "Ejecución de sentencias", and its routines isdbf,
// execsql, xbegin, xend, xexport and xuse. A text beginning "SELE" is a
// query; a clerk's calls plain functions only and runs on the reader, a
// connection the database keeps read-only. Any other text is a change, for
// the supervisor alone, in one transaction with its audit line; so is a text
// of his beginning "SELE" that is not one statement that only reads. Each
// run has a connection of its own, closed when the run ends, and a time
// limit: nothing a statement takes (a lock, a setting) outlives it.

#include <QFile>
#include <QSettings>
#include <QUrl>

#include "data/database.h"
#include "data/free.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/param.h"
#include "framework/output/report.h"
#include "tools/parts.h"
#include "tools/results.h"
#include "values/utf8.h"

namespace vuk::tools {

using namespace ui;

namespace {

const char* kOnlyAdministrator =
    "Modificaciones a la base de datos sólo pueden ser realizadas por el administrador";
const char* kLocalTables = "La ejecución de sentencias de SQL está implementada en la versión C/S";
const char* kTitle = "VUK";
constexpr int kTextWidth = 500;
constexpr int kAuditChars = 35;
constexpr int kDefaultSeconds = 60;

// The run in course: its connection, its statement and the result it left.
struct Console {
    std::unique_ptr<data::Database> own;  // the supervisor's
    std::unique_ptr<data::FreeStatement> statement;
    data::FreeStatement* result = nullptr;
    bool messages = false;  // the showing of the server's messages
};

Console& console() {
    static Console c;
    return c;
}

bool isSupervisor() {
    return session().user == 1;
}

const char* kQueryRefused = "La base de datos no ejecutó la consulta:";
const char* kChangeRefused = "La base de datos no ejecutó la sentencia:";
const char* kChangeNotKept = "La base de datos no confirmó la sentencia; no se modificó nada:";

// The server's own text, after a line that says what failed.
void serverMessage(const char* what, const QString& text) {
    if (console().messages && !text.isEmpty()) services().error(u(what) + u'\n' + text);
}

void answer(Args& a, size_t at, const Value& v) {
    if (a.size() > at) a[at] = v;
}

// Ends the run: its result, its statement and its connection, with what
// the session took (a lock, a setting) given back before it closes.
void closeResult() {
    Console& c = console();
    if (c.statement) c.statement->close();
    c.result = nullptr;
    c.statement.reset();
    if (c.own && c.own->engine() == data::Engine::PostgreSQL) {
        if (c.own->inTransaction()) c.own->rollback();
        c.own->execRaw(QStringLiteral("DISCARD ALL"));
    }
    c.own.reset();
}

// How long a statement (or the fetch of a block of its rows) may work:
// VUK_CONSULTA_SEGUNDOS, the local setting consulta/segundos, else a minute.
int timeoutMs() {
    bool ok = false;
    int seconds = qEnvironmentVariable("VUK_CONSULTA_SEGUNDOS").toInt(&ok);
    if (!ok || seconds <= 0)
        seconds = QSettings().value(QStringLiteral("consulta/segundos"), kDefaultSeconds).toInt();
    return std::max(seconds, 1) * 1000;
}

// Where the clerk's reader connects on PostgreSQL: VUK_CONSULTA_DB (or the
// local setting consulta/db), else the program's own address with the
// reader's role (VUK_CONSULTA_ROLE, consulta/rol, "vuk_consulta") and no
// password, which libpq's password file or environment gives.
QString readerUrl(const QString& url) {
    const QSettings settings;
    QString given = qEnvironmentVariable("VUK_CONSULTA_DB");
    if (given.isEmpty()) given = settings.value(QStringLiteral("consulta/db")).toString();
    if (!given.isEmpty()) return given;
    QString role = qEnvironmentVariable("VUK_CONSULTA_ROLE");
    if (role.isEmpty())
        role = settings.value(QStringLiteral("consulta/rol"), QStringLiteral("vuk_consulta"))
                   .toString();
    QUrl q(url);
    q.setUserName(role);
    q.setPassword(QString());
    return q.toString();
}

// The statement of a new run on a connection of its own: the reader for a
// clerk, a second connection of the program's for the supervisor.
data::FreeStatement* startRun() {
    Console& c = console();
    closeResult();
    const QString url = db().url();
    QString error;
    if (isSupervisor()) {
        c.own = data::Database::open(url, &error);
        if (c.own) c.statement = data::FreeStatement::program(*c.own);
    } else {
        c.statement = data::FreeStatement::reader(url, readerUrl(url), &error);
    }
    if (!c.statement) {
        c.own.reset();
        services().error(error);
        return nullptr;
    }
    c.statement->setTimeout(timeoutMs());
    return c.statement.get();
}

// The audit line goes on the run's connection, in the change's transaction.
struct OnRunConnection {
    data::Database* before;
    explicit OnRunConnection(data::Database& run) : before(&db()) {
        Context::instance().setDb(&run);
    }
    ~OnRunConnection() { Context::instance().setDb(before); }
    OnRunConnection(const OnRunConnection&) = delete;
    OnRunConnection& operator=(const OnRunConnection&) = delete;
};

// A change and its audit line: all of it or none of it.
bool runChange(const QString& text) {
    Console& c = console();
    data::Database& d = *c.own;
    data::Transaction tx(d);
    data::FreeStatement& st = *c.statement;
    const data::FreeOutcome o = st.change(text);
    if (o != data::FreeOutcome::Done) {
        if (o == data::FreeOutcome::Several)
            services().error(st.error());
        else
            serverMessage(kChangeRefused, st.error());
        return false;
    }
    Value user(session().user);
    {
        OnRunConnection on(d);
        call(QStringLiteral("paudit"),
             {user, Value(QStringLiteral("SQL->") + text.left(kAuditChars))});
    }
    if (!tx.commit()) {
        serverMessage(kChangeNotKept, d.lastError());
        return false;
    }
    return true;
}

// execsql: text, result (1 ran, 0 did not).
void execsql(Args& a) {
    answer(a, 1, Value(0));
    if (a.empty() || !Context::instance().hasDb()) return;
    closeResult();
    const QString text = a[0].str();
    const bool query = text.left(4).toUpper() == QLatin1String("SELE");
    Console& c = console();
    if (!isSupervisor()) {
        if (!query) {
            services().messageBox(u(kOnlyAdministrator), u(kTitle), kMsgInfo);
            return;
        }
        data::FreeStatement* st = startRun();
        if (!st) return;
        switch (st->query(text)) {
            case data::FreeOutcome::Done:
                c.result = st;
                answer(a, 1, Value(1));
                return;
            case data::FreeOutcome::Several:
            case data::FreeOutcome::Writes:
                services().messageBox(u(kOnlyAdministrator), u(kTitle), kMsgInfo);
                break;
            case data::FreeOutcome::Function:
                services().messageBox(st->error(), u(kTitle), kMsgInfo);
                break;
            case data::FreeOutcome::NotPermitted:
                services().error(st->error());
                break;
            default:
                serverMessage(kQueryRefused, st->error());
                break;
        }
        closeResult();
        return;
    }
    data::FreeStatement* st = startRun();
    if (!st) return;
    if (query) {
        switch (st->query(text)) {
            case data::FreeOutcome::Done:
                c.result = st;
                answer(a, 1, Value(1));
                return;
            case data::FreeOutcome::Writes:
                // Not a query that only reads: a change, and audited as one.
                break;
            case data::FreeOutcome::Several:
                services().error(st->error());
                closeResult();
                return;
            default:
                serverMessage(kQueryRefused, st->error());
                closeResult();
                return;
        }
    }
    const bool done = runChange(text);
    closeResult();
    if (done) answer(a, 1, Value(1));
}

// The rows of the open result, for the report engine: one pass, streamed.
Report resultReport(data::FreeStatement& r) {
    Report rep(u("Ejecución de sentencias"));
    rep.pageOfTotal(false);
    const auto& cols = r.columns();
    for (size_t i = 0; i < cols.size(); ++i) {
        const data::FreeColumn& c = cols[i];
        int width = c.width > 0 ? std::min(c.width, 60) : 20;
        if (c.type == data::ColType::Date) width = 10;
        width = std::max(width, int(c.name.size()));
        rep.column(c.name, width, QString(), int(i));
    }
    auto buffer = std::make_shared<std::vector<std::vector<Value>>>();
    auto at = std::make_shared<size_t>(0);
    rep.rows([&r, buffer, at](report::Row& row) {
        if (*at >= buffer->size()) {
            buffer->clear();
            *at = 0;
            if (r.fetch(data::FreeStatement::kBlock, buffer.get()) <= 0) return false;
        }
        row = std::move((*buffer)[(*at)++]);
        return true;
    });
    return rep;
}

// xexport: file, code, result. A blank file: the code is the destination
// ("SCR", "PRN", "MSE"); otherwise the code is the file's format.
void xexport(Args& a) {
    answer(a, 2, Value(0));
    data::FreeStatement* r = console().result;
    if (a.size() < 2 || !r) return;
    const QString file = a[0].str().trimmed();
    const QString code = a[1].str().trimmed().toUpper();
    if (file.isEmpty() && code == QLatin1String("SCR")) {
        ResultRows rows(*r);
        if (rows.canFetchMore({})) rows.fetchMore({});
        services().showRows(rows, u("Ejecución de sentencias"));
        answer(a, 2, Value(1));
        return;
    }
    Output out;
    if (file.isEmpty()) {
        out = code == QLatin1String("PRN")   ? Output::toPrinter()
              : code == QLatin1String("MSE") ? Output::excel()
                                             : Output::none();
    } else {
        out = Output::fromFileFormat(file, code);
    }
    if (out.isNone()) return;
    const report::Outcome done = resultReport(*r).run(out);
    answer(a, 2, Value(done.ok ? 1 : 0));
}

void openConsole() {
    closeResult();
    console().messages = true;
}

void closeConsole() {
    closeResult();
    console().messages = false;
}

bool isSpace(QChar ch) {
    return ch == QLatin1Char(' ');
}

// Only spaces are trimmed: a text led by a tab or a line break is a change.
QString trimmedSpaces(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isSpace(s.at(b))) ++b;
    while (e > b && isSpace(s.at(e - 1))) --e;
    return s.mid(b, e - b);
}

Value result(const QString& program, std::vector<Arg> args = {}) {
    Value r(0);
    args.emplace_back(r);
    call(program, std::move(args));
    return r;
}

void validate(DialogScreen& s) {
    const QString text = trimmedSpaces(s["Senten"].str());
    s["Senten"] = Value(Text(std::max(kTextWidth, int(text.size())), text));
    s.notify(Repaint);
    if (text.isEmpty()) return;
    if (text.left(4).toUpper() != QLatin1String("SELE")) {
        if (s["Usua"].toInt() == 1)
            result(QStringLiteral("execsql"), {Value(text)});
        else
            services().messageBox(u(kOnlyAdministrator), u(kTitle), kMsgInfo);
        return;
    }
    if (result(QStringLiteral("execsql"), {Value(text)}).toInt() <= 0) return;
    // A supervisor's text run as a change leaves no rows to send.
    const bool rows = result(QStringLiteral("xbegin")).toInt() > 0;
    result(QStringLiteral("xend"));
    if (rows) {
        if (s["out"].str().trimmed() == QLatin1String("XLS")) {
            s["fmt"] = Value(Text(3));
            s.call(QStringLiteral("wexpxls"), {s["arc"], s["fmt"]});
            if (!s["fmt"].text().isBlank()) result(QStringLiteral("xexport"), {s["arc"], s["fmt"]});
        } else {
            result(QStringLiteral("xexport"), {Value(Text(40)), s["out"]});
        }
    }
    result(QStringLiteral("xuse"));
}

void declareConsole() {
    ParamDef d("wsql", "Wsql", u("Ejecución de sentencias"), 263547);
    d.field("Senten", txt(kTextWidth), Mask(), "Ingrese la sentencia SQL")
        .help("Sentencia")
        .field()
        .kind = FieldKind::Memo;
    d.declareVar("Usua", num());
    d.declareVar("Archiv", txt(40));
    d.tooltip("Confirmar", u("Ejecutar selección ( F5)"));
    d.tooltip("Salir", u("Vuelve al Dialogo Anterior"));
    d.tooltip("Ayuda", u("Ayuda sobre este Dialogo"));
    d.key(Key::F5, QStringLiteral("EJECUTAR"));
    d.key(Key::F4, QStringLiteral("ELEGIR"));
    d.onStart([](DialogScreen& s) {
        if (Button* b = s.button(QStringLiteral("Confirmar"))) b->shown = true;
        if (Button* b = s.button(QStringLiteral("Elegir"))) b->shown = true;
        s.call(QStringLiteral("pgetusua"), {s["Usua"], Value(Text(10))});
        if (result(QStringLiteral("isdbf")).toInt() != 0) {
            services().messageBox(u(kLocalTables), u(kTitle), kMsgInfo);
            s.release();
            return;
        }
        openConsole();
        s["Senten"] = Value(Text(kTextWidth));
    });
    const auto run = [](const char* out) {
        return [out](DialogScreen& s) {
            s["out"] = Value(Text(3, QString::fromLatin1(out)));
            s.runEvent(QStringLiteral("VALIDAR"));
        };
    };
    d.on("ENTER", run("SCR"));
    d.on("PANTALLA", run("SCR"));
    d.on("IMPRESORA", run("PRN"));
    d.on("ARCHIVO", run("XLS"));
    d.on("EXCEL", run("MSE"));
    d.on("EJECUTAR", run("SCR"));
    d.on("ELEGIR", [](DialogScreen& s) {
        // The name chosen last is offered again.
        const QString chosen =
            services().openFile({u("Seleccionar consulta SQL"), QStringLiteral("."),
                                 u("Seleccionar consulta SQL (*.sql)"),
                                 s.str(QStringLiteral("Archiv")).trimmed(), u("Seleccionar")});
        s["Archiv"] = Value(Text(std::max(40, int(chosen.size())), chosen));
        if (chosen.isEmpty()) return;
        QFile f(chosen);
        if (!f.open(QIODevice::ReadOnly)) {
            s.error(u("No se pudo leer el archivo %1").arg(chosen));
            return;
        }
        // Taken whole, never cut: a cut could drop a WHERE clause.
        const QString content = QString::fromUtf8(f.readAll());
        s["Senten"] = Value(Text(std::max(kTextWidth, int(content.size())), content));
        s.notify(Repaint);
    });
    d.onQuiet("VALIDAR", validate);
    d.onQuiet("EXIT", [](DialogScreen&) { closeConsole(); });
    d.menuOrder = {"PANEL ID ON/OFF", "ELEGIR",  "EJECUTAR", "PANTALLA",
                   "IMPRESORA",       "ARCHIVO", "EXCEL"};
    registerParamDialog(d);
}

}  // namespace

void registerConsole() {
    declareConsole();
    auto& r = Registry::instance();
    // isdbf: result. Both engines keep the data in an SQL database.
    r.add(QStringLiteral("isdbf"), [](Args& a) { answer(a, 0, Value(0)); });
    r.add(QStringLiteral("execsql"), execsql);
    // xbegin: result, the columns of the open result (0: none).
    r.add(QStringLiteral("xbegin"), [](Args& a) {
        data::FreeStatement* st = console().result;
        answer(a, 0, Value(st ? int(st->columns().size()) : 0));
    });
    // xend: result; the first block was read with the query.
    r.add(QStringLiteral("xend"), [](Args& a) { answer(a, 0, Value(console().result ? 1 : 0)); });
    r.add(QStringLiteral("xexport"), xexport);
    // xuse: result; the result is closed and its read transaction ended.
    r.add(QStringLiteral("xuse"), [](Args& a) {
        closeResult();
        answer(a, 0, Value(1));
    });
}

}  // namespace vuk::tools
