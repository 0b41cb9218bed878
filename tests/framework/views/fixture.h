#pragma once
// One field of every kind, declared on a record screen over a table of its
// own, as the filters of a list screen and as the values of a parameter
// dialog, for the widget tests to type into.

#include <gtest/gtest.h>

#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"
#include "framework/frames/list.h"
#include "framework/frames/param.h"
#include "framework/frames/record.h"
#include "tests/support/screen_tests.h"
#include "tests/support/session_context.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vuk::ui::test {

// The fields every kind of screen here declares, after its own first one.
template <class D>
void everyKind(D& d) {
    d.field("WidCant", num(4), Mask("99999.9999"), "Cantidad");
    d.field("WidPrec", num(5), Mask("9999999.99999"), "Precio");
    d.field("WidIva", num(2), Mask("99.99"), "IVA %");
    d.field("WidImp", num(2), Mask("9,999,999.99"), "Importe");
    d.field("WidEnt", num(), Mask("99999"), "Unidades").picker("wselwid");
    d.field("WidSaldo", num(2), Mask("999999.99"), "Saldo").negative();
    d.field("WidDif", num(2), Mask("-99,999.99"), "Diferencia %");
    d.field("WidNom", txt(20), caps(20), "Nombre").upper();
    d.field("WidFch", date(), Mask("99/99/9999"), "Fecha");
    d.field("WidFcc", date(), Mask("99/99/99"), "Día");
    d.field("WidTipo", txt(1), caps(1), "Tipo")
        .choices({{"A", "Alta"}, {"B", "Baja"}, {"C", "Cancelada"}});
    d.field("WidAct", txt(1), caps(1), "Activo").checkBox();
}

class WidgetTest : public vuk::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (!db) return;
        data::Catalogue::instance().add(
            data::Table{"TSTWID",
                        {data::smallint("WidCod", 3), data::numeric("WidCant", 9, 4),
                         data::numeric("WidPrec", 12, 5), data::numeric("WidIva", 4, 2),
                         data::numeric("WidImp", 9, 2), data::integer("WidEnt", 5),
                         data::numeric("WidSaldo", 8, 2), data::numeric("WidDif", 7, 2),
                         data::text("WidNom", 20), data::date("WidFch"), data::date("WidFcc"),
                         data::text("WidTipo", 1), data::text("WidAct", 1), data::memo("WidNota")},
                        {"WidCod"},
                        {}});
        ASSERT_EQ(vuk::test::withSchema(db, url), QString());
        vuk::test::enterScreens(db.get(), svc);
        auto& reg = Registry::instance();
        vuk::test::interceptSessionContext(7);
        reg.intercept("pwidget", [](Args&) {});
        reg.intercept("wselwid", [](Args& a) { a[0] = 77; });
        declare();
    }
    void TearDown() override { vuk::test::leaveScreens(db.get()); }

    void exec(const QString& sql) {
        auto& st = db->prepare("tst " + sql, sql);
        ASSERT_EQ(st.execute(), 0) << st.lastError().toStdString();
    }

    static void declare() {
        {
            RecordDef d("twidget", "TWidget", "Campos de Prueba", 4300);
            d.args({"WidCod"});
            d.newWhenBlank();
            d.section(43001, "TSTWID");
            d.key("WidCod", num(), Mask("999"), "Código");
            d.header();
            everyKind(d);
            d.field("WidNota", txt(200), {}, "Notas").field().kind = FieldKind::Memo;
            d.confirmField();
            registerRecord(d);
        }
        {
            ListDef d("wwidget", "WWidget", "Trabajar con Campos", 4301);
            d.filter("FCod", num(), Mask("999"), "Código >=");
            everyKind(d);
            d.statement(
                "SELECT [WidCod] FROM [TSTWID] WITH (NOLOCK) WHERE [WidCod] >= ? "
                "ORDER BY [WidCod]",
                {Param::field("FCod")});
            d.optionColumn();
            d.column(" Cód. ", "WidCod", num(), Mask("999"));
            d.option('1', [](ListScreen&) {});
            registerList(d);
        }
        {
            ParamDef d("wpwidget", "WPWidget", "Parámetros de Prueba", 4302, ParamKind::Tool);
            d.field("FCod", num(), Mask("999"), "Código");
            everyKind(d);
            d.field("WidNota", txt(200), {}, "Notas").field().kind = FieldKind::Memo;
            d.report("pwidget", {"WidCant", "WidFch"});
            registerParamDialog(d);
        }
    }

    ScriptedServices svc;
    ScriptedHost host;
};

}  // namespace vuk::ui::test
