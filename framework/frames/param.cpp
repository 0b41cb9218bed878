#include "framework/frames/param.h"

#include <algorithm>
#include <map>
#include <optional>

#include "data/keyread.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/output/destination.h"
#include "values/number_format.h"

namespace vuk::ui {

namespace {

const QString kOut = QStringLiteral("out");
const QString kArc = QStringLiteral("arc");
const QString kFmt = QStringLiteral("fmt");
const QString kPoi = QStringLiteral("poi");

const QStringList kAllOutputs{"PANTALLA", "IMPRESORA", "ARCHIVO", "EXCEL", "GRAPHIC", "MAIL"};

QString code(const Value& v) {
    return v.str().trimmed().toUpper();
}

}  // namespace

struct ParamParts {
    ParamKind kind = ParamKind::Report;
    struct Period {
        QString from, to;
        std::function<std::pair<Date, Date>(const QDate&)> defaults;
    };
    std::vector<Period> periods;
    std::vector<ParamCheck> checks;
    QString program;
    QString exporter;
    std::function<ParamRun(DialogScreen&, const QString&)> choose;
    QStringList values;
    TailForm form = TailForm::FileFormatDest;
    QStringList outputs{"PANTALLA", "IMPRESORA", "ARCHIVO", "EXCEL"};
    bool closes = false;
    bool exportsOnly = false;
    DialogFn ownStart;
    QString excelTitle;
    std::optional<NumberFormat> numbers;
    std::map<QString, std::function<bool(DialogScreen&)>> pickWhile;
};

std::pair<Date, Date> previousMonth(const QDate& today) {
    const QDate back = today.addMonths(-1);
    return {Date(back.year(), back.month(), 1), Date(today.addDays(-today.day()))};
}

std::pair<Date, Date> noPeriod(const QDate&) {
    return {Date(), Date()};
}

// ---------------------------------------------------------------- running

namespace {

bool checksPass(DialogScreen& s, const ParamParts& p) {
    for (const ParamCheck& c : p.checks) {
        if (c.holds && c.holds(s)) {
            s.notify(Repaint);
            s.error(c.message);
            return false;
        }
    }
    return true;
}

void dispatch(DialogScreen& s, const ParamParts& p) {
    std::optional<NumberFormatScope> numbers;
    if (p.numbers) numbers.emplace(*p.numbers);
    // A run is one page for its look-ups: a name a report asks for every
    // group is read once while the run lasts (data/keyread.h).
    const data::RowsPage run;
    std::optional<data::ServingPage> serving;
    if (Context::instance().hasDb()) serving.emplace(Context::instance().db(), run);
    const ParamRun chosen =
        p.choose ? p.choose(s, code(s[kOut])) : ParamRun{QString(), p.values, p.form};
    std::vector<Arg> args;
    for (const QString& v : chosen.values) args.emplace_back(s[v]);
    bool ran = false;
    if (p.kind == ParamKind::Tool) {
        ran = s.call(p.program, std::move(args));
    } else if (p.kind == ParamKind::OldForm) {
        s[kOut] = Value(
            Text(3, QString::fromLatin1(code(s[kPoi]) == QLatin1String("P") ? "SCR" : "PRN")));
        args.emplace_back(s[kOut]);
        ran = s.call(p.program, std::move(args));
    } else {
        // The helper assembles the tail; the dialog's own variables go in
        // and come back, so the export file dialog sees the last choice.
        OutputChoice c;
        const QString k = code(s[kOut]);
        const bool screenOrPrinter = k == QLatin1String("SCR") || k == QLatin1String("PRN");
        const bool excel = k == QLatin1String("MSE") || k == QLatin1String("EXC");
        const bool known = screenOrPrinter || excel || k == QLatin1String("FIL") ||
                           k == QLatin1String("EXP") || k == QLatin1String("ARC") ||
                           k == QLatin1String("TXT") || k == QLatin1String("RTF") ||
                           k == QLatin1String("SND");
        // A code the dispatch does not name ("GRP") takes the file road, as
        // does every destination but Excel in a dialog that only exports.
        const bool fileRoad = !known || (p.exportsOnly && !excel);
        c.out = fileRoad ? Value(Text(3, QString::fromLatin1("XLS"))) : s[kOut];
        c.arc = s[kArc];
        c.fmt = s[kFmt];
        c.excelTitle = p.excelTitle;
        const QString program = p.choose                                    ? chosen.program
                                : !screenOrPrinter && !p.exporter.isEmpty() ? p.exporter
                                                                            : p.program;
        if (!program.isEmpty()) ran = runReport(program, std::move(args), c, chosen.form);
        if (!fileRoad) s[kOut].receive(c.out);
        s[kArc].receive(c.arc);
        s[kFmt].receive(c.fmt);
    }
    s.notify(Repaint);
    if (ran && p.closes) s.close();
}

}  // namespace

bool paramChecksPass(DialogScreen& s, const ParamDef& d) {
    return checksPass(s, *d.parts);
}

void paramDispatch(DialogScreen& s, const ParamDef& d) {
    dispatch(s, *d.parts);
}

// ---------------------------------------------------------------- ParamDef

ParamDef::ParamDef(QString prog, QString disp, QString cap, int help, ParamKind k)
    : DialogDef(std::move(prog), std::move(disp), std::move(cap), help),
      parts(std::make_shared<ParamParts>()) {
    parts->kind = k;
    argument();
    declareVar(kOut, txt(3));
    declareVar(kArc, txt(kExportNameWidth));
    declareVar(kFmt, txt(3));
    if (k == ParamKind::OldForm) declareVar(kPoi, txt(1));
    addButton("Elegir", "elegir", "Seleccionar", "ELEGIR");
    if (k != ParamKind::Tool) {
        addButton("Pantalla", "Pantalla", "Desplegar por Pantalla", "PANTALLA");
        addButton("Impresora", "Impresor", "Emitir por Impresora", "IMPRESORA");
        addButton("Archivo", "Drive", "Exportar a Archivo", "ARCHIVO");
        addButton("Excel", "excel", "Enviar a Excel", "EXCEL");
        // Confirmar stays reachable by Alt+C and the menu.
        hide({"Confirmar"});
    }
    if (k == ParamKind::OldForm) hide({"Archivo", "Excel"});

    auto sp = parts;
    on("START", [sp](DialogScreen& s) {
        const QDate today = services().today();
        s[QStringLiteral("Hoy")] = Value(Date(today));
        for (const auto& per : sp->periods) {
            const auto [a, b] = per.defaults(today);
            s[per.from] = Value(a);
            s[per.to] = Value(b);
        }
        if (sp->kind == ParamKind::OldForm) s[kPoi] = Value(Text(1, QString::fromLatin1("P")));
        if (sp->kind == ParamKind::Report) s[kOut] = Value(Text(3, QString::fromLatin1("SCR")));
        // Elegir serves only where a field has a picker; one the dialog
        // declares disabled stays in sight, off.
        bool picks = false;
        for (const Field& f : s.fields())
            if (!f.picker.program.isEmpty()) picks = true;
        if (Button* b = s.button(QStringLiteral("Elegir")); b && !picks && b->enabled)
            b->shown = false;
        for (const QString& ev : kAllOutputs) {
            if (sp->outputs.contains(ev)) continue;
            for (Button& b : s.buttons())
                if (b.event == ev) b.shown = false;
        }
        if (sp->ownStart) sp->ownStart(s);
    });
    const auto post = [](DialogScreen& s) { s.runEvent(QStringLiteral("POSTENTER")); };
    const auto out = [post](const char* c) {
        return [post, c](DialogScreen& s) {
            s[kOut] = Value(Text(3, QString::fromLatin1(c)));
            post(s);
        };
    };
    const auto medium = [post](const char* c) {
        return [post, c](DialogScreen& s) {
            s[kPoi] = Value(Text(1, QString::fromLatin1(c)));
            post(s);
        };
    };
    switch (k) {
        case ParamKind::Report:
            on("ENTER", out("SCR"));
            on("PANTALLA", out("SCR"));
            on("IMPRESORA", out("PRN"));
            on("ARCHIVO", out("XLS"));
            on("EXCEL", out("MSE"));
            break;
        case ParamKind::OldForm:
            on("ENTER", medium("P"));
            on("PANTALLA", medium("P"));
            on("IMPRESORA", medium("I"));
            // No file and no Excel in the old form: the entries stay and
            // do nothing.
            on("ARCHIVO", [](DialogScreen&) {});
            on("EXCEL", [](DialogScreen&) {});
            break;
        case ParamKind::Tool:
            on("ENTER", post);
            break;
    }
    onQuiet("POSTENTER", [sp](DialogScreen& s) {
        // The medium becomes the destination before the checks.
        if (sp->kind == ParamKind::OldForm)
            s[kOut] = Value(
                Text(3, QString::fromLatin1(code(s[kPoi]) == QLatin1String("P") ? "SCR" : "PRN")));
        if (checksPass(s, *sp)) dispatch(s, *sp);
    });
    menuOrder = {"PANEL ID ON/OFF", "PANTALLA", "IMPRESORA", "ARCHIVO",
                 "EXCEL",           "GRAPHIC",  "MAIL",      "ELEGIR"};
}

ParamDef& ParamDef::showConfirm() {
    if (Button* b = button(QStringLiteral("Confirmar"))) b->shown = true;
    return *this;
}

ParamKind ParamDef::kind() const {
    return parts->kind;
}

QString ParamDef::icon() const {
    return parts->kind == ParamKind::Tool ? QStringLiteral("adv.ico")
                                          : QStringLiteral("typer00c.ico");
}

ParamDef& ParamDef::period(const QString& from, const QString& to, const QString& label,
                           std::function<std::pair<Date, Date>(const QDate&)> defaults) {
    field(from, date(), Mask(QStringLiteral("99/99/9999")), label)
        .tooltip(QStringLiteral("Fecha Inicial"));
    field(to, date(), Mask(QStringLiteral("99/99/9999")), QStringLiteral("-"))
        .tooltip(QStringLiteral("Fecha Final"));
    parts->periods.push_back({from, to, std::move(defaults)});
    return *this;
}

ParamDef& ParamDef::check(std::function<bool(DialogScreen&)> holds, const QString& message) {
    parts->checks.push_back({std::move(holds), message});
    return *this;
}

ParamDef& ParamDef::checkPeriod(const QString& from, const QString& to, const QString& message) {
    return check([from, to](DialogScreen& s) { return s[to].date() < s[from].date(); }, message);
}

ParamDef& ParamDef::checkEmptyDate(const QString& var, const QString& message) {
    return check([var](DialogScreen& s) { return s[var].date().isEmpty(); }, message);
}

ParamDef& ParamDef::checkRange(const QString& from, const QString& to, const QString& message) {
    return check([from, to](DialogScreen& s) { return s[to].num() < s[from].num(); }, message);
}

ParamDef& ParamDef::fieldCheck(const QString& name, std::function<bool(DialogScreen&)> refuses,
                               const QString& message) {
    Field* f = findField(name);
    Q_ASSERT_X(f, "ParamDef::fieldCheck", "no such field");
    if (f) {
        f->check = [refuses = std::move(refuses), message](Screen& s) {
            auto& d = static_cast<DialogScreen&>(s);
            if (!refuses(d)) return true;
            d.notify(Repaint);
            d.error(message);
            return false;
        };
    }
    return *this;
}

ParamDef& ParamDef::report(const QString& program, QStringList values, TailForm form) {
    parts->program = program;
    parts->values = std::move(values);
    parts->form = form;
    return *this;
}

ParamDef& ParamDef::exportProgram(const QString& program) {
    parts->exporter = program;
    return *this;
}

ParamDef& ParamDef::reportBy(std::function<ParamRun(DialogScreen&, const QString&)> choose) {
    parts->choose = std::move(choose);
    return *this;
}

ParamDef& ParamDef::outputs(const QStringList& events) {
    parts->outputs = events;
    if (events.contains(QStringLiteral("GRAPHIC"))) {
        on("GRAPHIC", [](DialogScreen& s) {
            s[kOut] = Value(Text(3, QString::fromLatin1("GRP")));
            s.runEvent(QStringLiteral("POSTENTER"));
        });
        // Its button follows Excel's.
        if (!button(QStringLiteral("Graphic"))) {
            Button g;
            g.name = QStringLiteral("Graphic");
            g.picture = QStringLiteral("graficar");
            g.tooltip = QStringLiteral("Enviar a Graficar");
            g.event = QStringLiteral("GRAPHIC");
            auto at = std::find_if(buttons.begin(), buttons.end(), [](const Button& b) {
                return b.name == QLatin1String("Excel");
            });
            buttons.insert(at == buttons.end() ? at : at + 1, g);
        }
    }
    if (events.contains(QStringLiteral("MAIL")) &&
        std::none_of(buttons.begin(), buttons.end(),
                     [](const Button& b) { return b.event == QLatin1String("MAIL"); })) {
        // Mail stands first in the row of output buttons.
        addButton("mail", "mail", "Enviar mensaje de correo", "MAIL");
        const auto at = std::find_if(buttons.begin(), buttons.end(), [](const Button& b) {
            return b.name == QLatin1String("Pantalla");
        });
        if (at != buttons.end()) std::rotate(at, buttons.end() - 1, buttons.end());
        on("MAIL", [](DialogScreen& s) {
            s[kOut] = Value(Text(3, QString::fromLatin1("SND")));
            s.runEvent(QStringLiteral("POSTENTER"));
        });
    }
    return *this;
}

ParamDef& ParamDef::excelTitle(const QString& title) {
    parts->excelTitle = title;
    return *this;
}

ParamDef& ParamDef::exportsOnly() {
    parts->exportsOnly = true;
    return *this;
}

ParamDef& ParamDef::numberFormat(const NumberFormat& f) {
    parts->numbers = f;
    return *this;
}

ParamDef& ParamDef::pickerWhile(const QString& field, std::function<bool(DialogScreen&)> holds) {
    if (parts->pickWhile.empty()) {
        auto sp = parts;
        on("ELEGIR", [sp](DialogScreen& s) {
            const auto it = sp->pickWhile.find(s.underCursor());
            if (it != sp->pickWhile.end() && !it->second(s)) return;
            s.pick();
        });
    }
    parts->pickWhile[field] = std::move(holds);
    return *this;
}

ParamDef& ParamDef::closesAfterRun() {
    parts->closes = true;
    return *this;
}

ParamDef& ParamDef::onStart(DialogFn fn) {
    parts->ownStart = std::move(fn);
    return *this;
}

namespace {

std::map<QString, std::shared_ptr<const ParamDef>>& dialogsByProgram() {
    static std::map<QString, std::shared_ptr<const ParamDef>> m;
    return m;
}

}  // namespace

void registerParamDialog(const ParamDef& def) {
    auto d = std::make_shared<ParamDef>(def);
    // A tool with no picker has no Elegir to offer: its pad ends at Panel Id.
    const bool picks = std::any_of(d->fields.begin(), d->fields.end(),
                                   [](const Field& f) { return !f.picker.program.isEmpty(); });
    if (d->kind() == ParamKind::Tool && !picks) d->menuOrder.removeAll(QStringLiteral("ELEGIR"));
    std::shared_ptr<const ParamDef> kept(std::move(d));
    dialogsByProgram()[kept->program] = kept;
    registerDialog(std::move(kept));
}

std::vector<std::shared_ptr<const ParamDef>> registeredParamDialogs() {
    std::vector<std::shared_ptr<const ParamDef>> out;
    for (const auto& [program, d] : dialogsByProgram()) out.push_back(d);
    return out;
}

}  // namespace vuk::ui
