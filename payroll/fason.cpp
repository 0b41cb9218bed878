// The piece-work records of a day: the day list wtrbfason, the record screen
// tfason (wverfason in "DSP") and the piece-work report wemifason.

#include <algorithm>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/console.h"
#include "framework/frames/param.h"
#include "framework/frames/record.h"
#include "framework/output/report.h"
#include "payroll/parts.h"

namespace vuk::payroll {

using namespace ui;

namespace {

// A part without its blanks: the padded columns' spaces stripped in place,
// any other white space as QStringView::trimmed takes it.
QStringView namePart(QStringView s) {
    while (!s.isEmpty() && s.back() == QLatin1Char(' ')) s.chop(1);
    while (!s.isEmpty() && s.front() == QLatin1Char(' ')) s = s.mid(1);
    if (!s.isEmpty() && (s.front().isSpace() || s.back().isSpace())) s = s.trimmed();
    return s;
}

// The name in one string, padded with blanks to `width` (0: not padded).
QString buildName(QStringView priape, QStringView segape, QStringView prinom, QStringView segnom,
                  qsizetype width) {
    // Every separator is written, even beside an empty part.
    const QStringView parts[] = {namePart(priape), namePart(segape), namePart(prinom),
                                 namePart(segnom)};
    const qsizetype total =
        parts[0].size() + parts[1].size() + parts[2].size() + parts[3].size() + 4;
    const qsizetype shown = std::min<qsizetype>(total, kNameWidth);
    QString name(std::max(total, width), Qt::Uninitialized);
    QChar* d = name.data();
    const auto put = [&d](QStringView s) { d = std::copy(s.begin(), s.end(), d); };
    put(parts[0]);
    *d++ = QLatin1Char(' ');
    put(parts[1]);
    *d++ = QLatin1Char(',');
    *d++ = QLatin1Char(' ');
    put(parts[2]);
    *d++ = QLatin1Char(' ');
    put(parts[3]);
    std::fill(name.data() + shown, name.data() + std::max(shown, width), QLatin1Char(' '));
    name.truncate(std::max(shown, width));
    return name;
}

}  // namespace

QString pieceWorkName(QStringView priape, QStringView segape, QStringView prinom,
                      QStringView segnom) {
    return buildName(priape, segape, prinom, segnom, 0);
}

Text pieceWorkText(QStringView priape, QStringView segape, QStringView prinom, QStringView segnom) {
    // The day list names every row it loads: built at its width at once.
    return Text::adopt(kNameWidth, buildName(priape, segape, prinom, segnom, kNameWidth));
}

namespace {

constexpr const char* kNoPieceWork = "Tiene que seleccionar un fasón";

bool selected(ListScreen& s) {
    if (s["Cod_per"].toInt() > 0) return true;
    s.error(u(kNoPieceWork));
    return false;
}

// The record's key goes by reference: the employee and the day come back.
void record(ListScreen& s, const char* mode) {
    s.call(QStringLiteral("tfason"), {s["Cod_per"], s["FasonFch"], QString::fromLatin1(mode)});
}

void registerDayList() {
    ConsoleDef d("wtrbfason", "WTrbFason", u("Trabajar con Façon"), 264232);
    d.buttons = standardButtons();
    d.keys = usualKeys();
    d.systemColours = false;
    d.dayList().day();
    d.statement("W14201",
                "SELECT P.[Segnom_per], P.[Prinom_per], P.[Segape_per], P.[Priape_per], "
                "F.[FasonFch], P.[Cedula_per], F.[Cod_per] FROM [FASON] F WITH (NOLOCK) INNER "
                "JOIN [PERSON] P WITH (NOLOCK) ON P.[Cod_per] = F.[Cod_per] WHERE (F.[FasonFch] "
                "= ?) ORDER BY F.[FasonFch], F.[Cod_per] ",
                {Param::field("Fecha")});
    d.optionColumn(" Op ");
    d.column(" Operario ", "Cod_per", num(), Mask("999999")).helpContext(328679);
    d.column(" Nombre ", "NomPer", txt(50), chars(50)).upper().editable();
    d.column(u(" Cédula "), "Cedula_per", num(), Mask("9,999,999")).helpContext(328689);
    d.keep("FasonFch", date());
    for (const char* part : {"Priape_per", "Segape_per", "Prinom_per", "Segnom_per"})
        d.keep(QString::fromLatin1(part), txt(16));
    d.onLoad([](ListScreen& s) {
        static RowVars<5> row({"NomPer", "Priape_per", "Segape_per", "Prinom_per", "Segnom_per"});
        if (row.bind(s))
            row[0] = Value(pieceWorkText(row[1].text().padded(), row[2].text().padded(),
                                         row[3].text().padded(), row[4].text().padded()));
        return s.append();
    });
    d.walkWith({QString(), true, WalkReload::None});
    d.option(
        '1', [](ListScreen& s) { record(s, "UPD"); }, 2);
    d.option('2', [](ListScreen& s) {
        s.call(QStringLiteral("wverfason"), {s["Cod_per"], s["FasonFch"]});
    });
    d.option(
        '6', [](ListScreen& s) { record(s, "DLT"); }, 2);
    d.on("AGREGAR", [](ListScreen& s) {
        // The day shown is not passed: each add starts from the last one's date.
        Value& insert = s.declare(QStringLiteral("FInsert"), date());
        s.call(QStringLiteral("tfason"), {0, insert, "INS"});
        s.setReload(2);
    });
    d.on("EDITAR", [](ListScreen& s) {
        if (!selected(s)) return;
        record(s, "UPD");
        s.setReload(2);
    });
    d.on("VISUALIZAR", [](ListScreen& s) {
        if (!selected(s)) return;
        s.call(QStringLiteral("wverfason"), {s["Cod_per"], s["FasonFch"]});
        s.setReload(2);
    });
    d.on("ELIMINAR", [](ListScreen& s) {
        if (!selected(s)) return;
        record(s, "DLT");
        s.setReload(2);
    });
    d.on("IMPRIMIR", [](ListScreen& s) {
        s.call(QStringLiteral("wemifason"),
               {s["FasonFch"], s["FasonFch"], s["Cod_per"], s["Cod_per"]});
    });
    d.on("ELEGIR", [](ListScreen&) {});
    d.link("Imagen", QString(), "IMAGEN");
    d.onQuiet("IMAGEN", [](ListScreen& s) {
        s.call(QStringLiteral("wfunfoto"), {"Foto del Funcionario", s["Cedula_per"]});
    });
    d.pattern(Pattern::Newer);
    d.tooltip("Confirmar", "Procesar columna de acceso rapido (OP)");
    d.disable({"Elegir"});
    registerConsole(d);
}

// The employee's name beside the number; an unknown employee is refused.
bool knownEmployee(RecordScreen& s) {
    auto& st = db().prepare(u("tfason_person"),
                            u("SELECT [Priape_per], [Segape_per], [Prinom_per], [Segnom_per] FROM "
                              "[PERSON] WITH (NOLOCK) WHERE ([Cod_per] = ?) "));
    st.bind(0, Value(Num(s["Cod_per"].toInt())));
    const bool found = st.fetchFirst() == data::kRow;
    const QString name =
        found ? pieceWorkName(st.str(0), st.str(1), st.str(2), st.str(3)) : QString();
    st.close();
    if (!found) return s.missing(QStringLiteral("Funcionario"));
    s["NomPer"] = Value(Text(50, name));
    return true;
}

RecordDef pieceWorkRecord(const char* program, const char* display) {
    RecordDef d(QString::fromLatin1(program), QString::fromLatin1(display), u("Façon"), 264232);
    d.number = 14202;
    d.section(142021, "FASON")
        .title(u(" Façon "))
        .keyRule([](RecordScreen& s) {
            // Opened to add with no employee yet: the clerk types him.
            if (s.focus().kind == Focus::None && s["Cod_per"].toInt() == 0) return true;
            return knownEmployee(s);
        })
        .loaded([](RecordScreen& s) { knownEmployee(s); })
        .confirmRule([](RecordScreen& s) {
            // The amount is always the quantity by the price, to the cent.
            s["FasonImp"] = Value(Num::multiply(s["FasonCant"].num(), s["FasonPre"].num(), 2));
            return true;
        });
    d.field("Cod_per", num(), Mask("999999"), "Funcionario").check([](Screen& s) {
        return knownEmployee(static_cast<RecordScreen&>(s));
    });
    d.key("FasonFch", date(), Mask("99/99/9999"), "Fecha");
    d.readout("NomPer", txt(50), chars(50));
    d.header();
    d.field("FasonCant", num(), Mask("9,999,999"), "Cantidad de Piezas");
    d.field("FasonPre", num(4), Mask("999,999.9999"), "Precio Unitario");
    d.field("FasonImp", num(2), Mask("999,999,999.99"), "Importe").readOnly();
    d.field("FasonObs", txt(40), chars(40), "Comentario");
    d.confirmField();
    d.on("START", [](RecordScreen& s) {
        if (s["FasonFch"].date().isEmpty()) s["FasonFch"] = Value(Date(services().today()));
    });
    return d;
}

void registerPieceWorkRecords() {
    RecordDef edit = pieceWorkRecord("tfason", "TFason");
    edit.args({"Cod_per", "FasonFch", "Modo"}, 2).openOnKey().newWhenBlank();
    edit.var("Modo", txt(3));
    registerRecord(edit);
    RecordDef view = pieceWorkRecord("wverfason", "WVerFason");
    view.number = 14203;
    view.args({"Cod_per", "FasonFch"}).openOnKey().fixedMode("DSP");
    registerRecord(view);
}

// rfason: days from, to, employees from, to, then file, format, destination.
void pieceWorkReport(Args& a) {
    Report r(u("Façon por Funcionario"));
    r.param(u("Período"), dayText(a[0].date()) + u(" a ") + dayText(a[1].date()))
        .param("Funcionarios", QStringLiteral("%1 a %2").arg(a[2].toInt()).arg(a[3].toInt()))
        .query("rfason.rows",
               "SELECT F.Cod_per, P.Priape_per, P.Segape_per, P.Prinom_per, P.Segnom_per, "
               "F.FasonFch, F.FasonCant, F.FasonPre, F.FasonImp FROM FASON F WITH (NOLOCK) JOIN "
               "PERSON P WITH (NOLOCK) ON P.Cod_per = F.Cod_per WHERE F.FasonFch BETWEEN ? AND ? "
               "AND F.Cod_per BETWEEN ? AND ? ORDER BY F.Cod_per, F.FasonFch",
               {Value(a[0].date()), Value(a[1].date()), Value(Num(a[2].toInt())),
                Value(Num(a[3].toInt()))})
        .column("Funcionario", 6, "999999", "Cod_per")
        .column(
            "Nombre", 40, "",
            [](const report::Row& row) {
                return Value(pieceWorkName(row[1].str(), row[2].str(), row[3].str(), row[4].str()));
            })
        .column(u("Día"), 10, "99/99/9999", "FasonFch")
        .column("Piezas", 10, "9,999,999", "FasonCant")
        .sum()
        .column("Precio", 12, "999,999.9999", "FasonPre")
        .column("Importe", 14, "999,999,999.99", "FasonImp")
        .sum()
        .group({0, 1});
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

void registerPieceWorkReport() {
    ParamDef h("wemifason", "WEmiFason", u("Reporte de Façon"), 264232);
    h.arguments({"DFec", "HFec", "DPer", "HPer"});
    h.period("DFec", "HFec");
    h.field("DPer", num(), Mask("999999"), "Funcionarios");
    h.field("HPer", num(), Mask("999999"), "-");
    h.checkPeriod("DFec", "HFec", u("Verificar Período"));
    h.checkRange("DPer", "HPer", "Verificar Rango de Funcionarios");
    h.report("rfason", {"DFec", "HFec", "DPer", "HPer"});
    registerParamDialog(h);
    Registry::instance().add("rfason", pieceWorkReport, "RFason");
}

}  // namespace

void registerPieceWork() {
    registerDayList();
    registerPieceWorkRecords();
    registerPieceWorkReport();
}

}  // namespace vuk::payroll
