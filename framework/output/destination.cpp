#include "framework/output/destination.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <map>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/output/mail.h"
#include "framework/output/report.h"

namespace vuk {

namespace {

QString code(const Value& v) {
    return v.str().trimmed().toUpper();
}

bool isExcel(const QString& k) {
    return k == QLatin1String("MSE") || k == QLatin1String("EXC");
}
bool isFile(const QString& k) {
    return k == QLatin1String("XLS") || k == QLatin1String("FIL") || k == QLatin1String("EXP") ||
           k == QLatin1String("ARC");
}
Value text(int width, const QString& s) {
    return Value(Text(width, s));
}

}  // namespace

bool isFixedFormatCode(const QString& k) {
    return k == QLatin1String("TXT") || k == QLatin1String("RTF");
}

void loadExportDirectory() {
    if (!Context::instance().hasDb()) return;
    auto& st = db().prepare(QStringLiteral("fw_export_dir"),
                            QStringLiteral("SELECT InsDirExp FROM VUKINS WITH (NOLOCK) "
                                           "WHERE [Global] = 0"));
    const QString dir = st.fetchFirst() == data::kRow ? st.str(0).trimmed() : QString();
    st.close();
    if (dir.isEmpty()) return;
    const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(dir));
    QDir().mkpath(path);
    setExportDirectory(path);
}

// ---------------------------------------------------------------- callers

bool askDestination(const QString& title, bool files, OutputChoice& c) {
    c.out = text(3, QString());
    call(QStringLiteral("wmedio"), {title, files ? "S" : "N", c.out});
    if (code(c.out).isEmpty()) {
        services().error(QString::fromUtf8(kNoDestination));
        return false;
    }
    return true;
}

std::optional<std::vector<Arg>> reportTail(OutputChoice& c, TailForm form) {
    const QString k = code(c.out);
    if (k.isEmpty()) {
        services().error(QString::fromUtf8(kNoDestination));
        return std::nullopt;
    }
    if (form == TailForm::Dest) return std::vector<Arg>{Arg(c.out)};

    const bool file = isFile(k);
    const bool fixed = isFixedFormatCode(k);
    if (file || fixed) {
        if (fixed) {
            call(QStringLiteral("wexpxls"), {c.arc, Arg::byValue(text(3, k))});
        } else {
            // A kept "TXT" or "RTF" would read as the literal forms, whose
            // format is not offered: the name's extension tells it instead.
            Value handed = isFixedFormatCode(code(c.fmt)) ? text(3, QString()) : c.fmt;
            call(QStringLiteral("wexpxls"), {c.arc, handed});
            c.fmt.receive(handed);
        }
        const bool cancelled = c.arc.str().isEmpty() || (!fixed && code(c.fmt).isEmpty());
        if (cancelled) {
            if (c.sayNoFile) services().error(QString::fromUtf8(kNoFile));
            return std::nullopt;
        }
    }
    const Arg fmt = fixed ? Arg::byValue(text(3, k)) : Arg(c.fmt);
    const bool excel = isExcel(k);
    switch (form) {
        case TailForm::FileFormatDest:
            if (excel) return std::vector<Arg>{"", "MSE", "FIL"};
            if (file || fixed) return std::vector<Arg>{c.arc, fmt, "FIL"};
            return std::vector<Arg>{"", "", c.out};
        case TailForm::DestFileFormat:
            if (excel) return std::vector<Arg>{"FIL", Arg::byValue(c.excelTitle), "MSE"};
            // A destination that is "FIL" itself goes by reference.
            if (file || fixed)
                return std::vector<Arg>{k == QLatin1String("FIL") ? Arg(c.out) : Arg("FIL"), c.arc,
                                        fmt};
            return std::vector<Arg>{c.out, c.arc, c.fmt};
        case TailForm::FileFormat:
            if (excel) return std::vector<Arg>{"", "MSE"};
            if (file || fixed) return std::vector<Arg>{c.arc, fmt};
            return std::vector<Arg>{"", ""};
        case TailForm::FileDest:
            if (file || fixed) return std::vector<Arg>{c.arc, "FIL"};
            return std::vector<Arg>{"", c.out};
        case TailForm::Dest:
            break;
    }
    return std::vector<Arg>{Arg(c.out)};
}

bool runReport(const QString& program, std::vector<Arg> args, OutputChoice& c, TailForm form) {
    auto tail = reportTail(c, form);
    if (!tail) return false;
    for (Arg& a : *tail) args.push_back(std::move(a));
    return call(program, std::move(args));
}

std::optional<QString> askMailRecipient(const QString& title) {
    const QString program = QString::fromLatin1(kMailDialog);
    if (!Registry::instance().has(program)) return std::nullopt;
    const int user = Context::instance().session().user;
    Value to{Text(mail::kAddressWidth, mail::lastRecipient(user))};
    call(program, {Arg::byValue(text(40, title)), to});
    const QString got = to.str().trimmed();
    if (!got.isEmpty()) mail::rememberRecipient(user, got);
    return got;
}

OutputChoice& keptChoice(const char* program) {
    static std::map<QString, OutputChoice> choices;
    return choices[QString::fromLatin1(program)];
}

bool issueReport(OutputChoice& c, const std::function<Report()>& make) {
    auto tail = reportTail(c, TailForm::FileFormatDest);
    if (!tail) return false;
    std::vector<Value> values;
    for (const Arg& a : *tail) values.push_back(a.value());
    const Output out = outputFromArgs(values, TailForm::FileFormatDest);
    if (out.isNone()) {
        if (!out.message.isEmpty()) services().error(out.message);
        return false;
    }
    return make().run(out).ok;
}

bool issueReport(const QString& title, bool files, OutputChoice& c,
                 const std::function<Report()>& make) {
    return askDestination(title, files, c) && issueReport(c, make);
}

}  // namespace vuk
