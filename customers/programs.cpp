// The small programs the customer screens call: the available balance, the
// account keys, the import of comments and the member's photo.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTextStream>

#include "customers/parts.h"
#include "data/database.h"
#include "framework/core/args.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"

namespace vuk::customers {

namespace {

void put(Args& a, size_t i, const Value& v) {
    if (i < a.size()) a[i] = v;
}

// pupdwind: customer, amount. One guarded update of DeudWindow and its audit
// line, all in one transaction; a failure is one line in the error window.
void updateAvailable(Args& a) {
    if (!Context::instance().hasDb()) return;
    data::Database& d = db();
    const Value customer(Num(arg(a, 0).toInt()));
    const Num amount = arg(a, 1).num().rounded(2);
    data::Transaction tx(d);
    auto& read = d.prepare("pupdwind_read",
                           "SELECT [Nro_deudor], [DeudWindow] FROM [DEUDOR] WITH (UPDLOCK) "
                           "WHERE ([Nro_deudor] = ?) ");
    read.bind(0, customer);
    const int status = read.fetchFirst();
    if (status == data::kHeld) {
        services().error(QString::fromUtf8(data::kHeldMessage));
        return;
    }
    if (status != data::kRow) {
        read.close();
        services().error(status == data::kNoMoreRows
                             ? QStringLiteral("No existe el cliente %1").arg(customer.toInt())
                             : read.lastError());
        return;
    }
    const Num old = read.num(1, 2);
    read.close();
    auto& upd = d.prepare("pupdwind_write",
                          "UPDATE [DEUDOR] SET [DeudWindow] = ? WHERE ([Nro_deudor] = ?) ");
    upd.bind(0, Value(amount)).bind(1, customer);
    if (upd.execute() != data::kRow || upd.rowsAffected() != 1) {
        services().error(
            QStringLiteral("No se pudo actualizar el disponible: %1").arg(upd.lastError()));
        return;
    }
    const QString line = QStringLiteral("Disponible cliente %1: %2 -> %3")
                             .arg(customer.toInt())
                             .arg(old.toString(), amount.toString());
    call("paudit", {Value(Num(session().user)), Value(line)});
    if (!tx.commit())
        services().error(
            QStringLiteral("No se pudo actualizar el disponible: %1").arg(d.lastError()));
}

// pgetkey: the current user's account key, 0 when he has none.
void userKey(Args& a) {
    int64_t key = 0;
    if (Context::instance().hasDb()) {
        auto& st = db().prepare(
            "pgetkey_read", "SELECT [UsuaKey] FROM [USUKEY] WITH (NOLOCK) WHERE ([UsuaCod] = ?) ");
        st.bind(0, Value(Num(session().user)));
        if (st.fetchFirst() == data::kRow) key = st.integer(0);
        st.close();
    }
    put(a, 0, Value(Num(key)));
}

// pallow: account key, user key, answer. "S" when the user's key reaches the
// account's (the supervisor always), "N" otherwise.
void allow(Args& a) {
    const bool ok = session().user == 1 || arg(a, 1).toInt() >= arg(a, 0).toInt();
    put(a, 2, Value(Text(1, ok ? u"S" : u"N")));
}

// One CSV field list: separators "," or ";", double quotes around a field.
QStringList splitCsv(const QString& line) {
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < line.size() && line.at(i + 1) == u'"') {
                cur += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cur += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',' || c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

// pcc_import: user name. Comments for customers from a CSV file: number,
// date, text. Rows for unknown customers are reported and skipped; the rest
// is written in one transaction.
void importComments(Args& a) {
    if (!Context::instance().hasDb()) return;
    const QString path =
        services().openFile({QStringLiteral("Importar Comentarios del Cliente"), QString(),
                             QStringLiteral("CSV (*.csv *.txt)"), QString(), QString()});
    if (path.isEmpty()) return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        services().error(QStringLiteral("No se pudo abrir el archivo %1").arg(path));
        return;
    }
    QTextStream in(&f);
    data::Database& d = db();
    auto& exists = d.prepare("pcc_import_deudor",
                             "SELECT [Nro_deudor] FROM [DEUDOR] WITH (NOLOCK) "
                             "WHERE ([Nro_deudor] = ?) ");
    auto& last = d.prepare("pcc_import_last",
                           "SELECT MAX([DComNro]) FROM [DEUCOM] WITH (NOLOCK) "
                           "WHERE ([Nro_deudor] = ?) ");
    auto& ins = d.prepare("pcc_import_insert",
                          "INSERT INTO [DEUCOM] ([Nro_deudor], [DComNro], [DComFch], [DComTxt], "
                          "[UsuaNom]) VALUES (?, ?, ?, ?, ?) ");
    const Value user(Text(10, arg(a, 0).str()));
    data::Transaction tx(d);
    QStringList skipped;
    int done = 0, lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        if (line.trimmed().isEmpty()) continue;
        const QStringList f3 = splitCsv(line);
        bool numeric = false;
        const int customer = f3.value(0).trimmed().toInt(&numeric);
        if (!numeric) {
            if (lineNo > 1) skipped << QStringLiteral("fila %1: número inválido").arg(lineNo);
            continue;  // a heading on the first line
        }
        exists.bind(0, Value(Num(customer)));
        const int found = exists.fetchFirst();
        exists.close();
        if (found != data::kRow) {
            skipped << QStringLiteral("fila %1: cliente %2 inexistente").arg(lineNo).arg(customer);
            continue;
        }
        const Date when = Value(f3.value(1).trimmed()).date();
        if (when.isEmpty() || !when.isValid()) {
            skipped << QStringLiteral("fila %1: fecha inválida").arg(lineNo);
            continue;
        }
        last.bind(0, Value(Num(customer)));
        int64_t next = 1;
        if (last.fetchFirst() == data::kRow) next = last.integer(0) + 1;
        last.close();
        ins.bindAll({Value(Num(customer)), Value(Num(next)), Value(when),
                     Value(Text(200, f3.mid(2).join(QLatin1Char(',')).trimmed())), user});
        if (ins.execute() != data::kRow) {
            services().error(QStringLiteral("No se pudo importar la fila %1: %2")
                                 .arg(lineNo)
                                 .arg(ins.lastError()));
            return;  // the transaction rolls back: nothing half-imported
        }
        ++done;
    }
    if (!tx.commit()) {
        services().error(QStringLiteral("No se pudo importar: %1").arg(d.lastError()));
        return;
    }
    QString text = QStringLiteral("Se importaron %1 comentarios").arg(done);
    if (!skipped.isEmpty())
        text += QStringLiteral("; filas omitidas:\n") + skipped.join(QLatin1Char('\n'));
    services().messageBox(text, QStringLiteral("Importar Comentarios"), kMsgInfo);
}

}  // namespace

QString photoDirectory() {
    QSettings settings(QStringLiteral("VUK"), QStringLiteral("vuk"));
    return settings.value(QStringLiteral("fotos")).toString().trimmed();
}

// wfunfoto: title, cédula number. The photo is the file named after the
// number in the photo directory of the settings.
void showPhoto(Args& a) {
    const int64_t ced = arg(a, 1).toInt();
    const QString dir = photoDirectory();
    if (ced > 0 && !dir.isEmpty()) {
        for (const char* ext : {"jpg", "jpeg", "png", "bmp"}) {
            const QString path =
                QDir(dir).filePath(QStringLiteral("%1.%2").arg(ced).arg(QLatin1String(ext)));
            if (QFileInfo::exists(path)) {
                services().openWithDesktop(path);
                return;
            }
        }
    }
    services().error(QStringLiteral("No existe la foto de la cédula %1").arg(ced));
}

void registerPrograms() {
    Registry& r = Registry::instance();
    r.add("pupdwind", updateAvailable, "PUpdWind");
    r.add("pgetkey", userKey, "PGetKey");
    r.add("pallow", allow, "PAllow");
    r.add("pcc_import", importComments, "PCC_Import");
    r.add("wfunfoto", showPhoto, "WFunFoto");
}

}  // namespace vuk::customers
