// How the generic views lay a screen out, read from the real widgets
// offscreen: lines as wide as the widest text their fields show, the grid
// right under the filters, filters under their labels where a screen says
// so, ranges under "Desde" and "Hasta", a note beside its box, an Elegir
// declared off drawn off, and a title bar with room for the caption.

#include <QLabel>
#include <QTableView>
#include <QToolButton>

#include "tests/framework/views/fixture.h"

namespace vuk::ui::test {
namespace {

using vuk::test::View;

class Layout : public WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        if (!db) return;
        {
            ListDef d("wlayarr", "WLayArr", "Filtros Arriba", 4310);
            d.filter("FCod", num(), Mask("999999999999999"), QString::fromUtf8("Código >="));
            d.filter("FNom", txt(15), caps(15), "Nombre ::").upper();
            d.labelsOverFilters();
            d.statement(
                "SELECT [WidCod] FROM [TSTWID] WITH (NOLOCK) WHERE [WidCod] >= ? "
                "ORDER BY [WidCod]",
                {Param::field("FCod")});
            d.column(" Cód. ", "WidCod", num(), Mask("999"));
            registerList(d);
        }
        {
            ParamDef d("wlayrng", "WLayRng", "Rangos en Columnas", 4311);
            d.rangeColumns();
            d.period("DFch", "HFch");
            d.field("DCli", num(), Mask("999,999"), "Clientes").picker("wselwid");
            d.field("HCli", num(), Mask("999,999"), "-").picker("wselwid");
            d.field("DPro", num(), Mask("999999999999999"), "Productos");
            d.field("HPro", num(), Mask("999999999999999"), "-");
            d.field("Op", txt(1), Mask(), QString::fromUtf8("Opción"))
                .choices({{"N", QString::fromUtf8("Numérica")}, {"A", "Alfabética"}});
            d.field("Inc", txt(1), Mask(), "Incluye Renglones")
                .checkBox()
                .note(QString::fromUtf8("(Sólo Exportación)"));
            d.report("pwidget", {"DCli", "HCli"});
            d.onStart([](DialogScreen& s) {
                s["HCli"] = 999999;
                s["HPro"] = Value(Num::parse(QStringLiteral("999999999999999")).value());
            });
            registerParamDialog(d);
        }
        {
            // No field picks: one Elegir declared off, the other hidden.
            ParamDef off("wlayoff", "WLayOff", "Elegir Apagado", 4312);
            off.field("DFch", date(), Mask("99/99/9999"), "Desde");
            off.disable({"Elegir"});
            off.report("pwidget", {"DFch"});
            registerParamDialog(off);
            ParamDef none("wlaynone", "WLayNone", "Sin Elegir", 4313);
            none.field("DFch", date(), Mask("99/99/9999"), "Desde");
            none.report("pwidget", {"DFch"});
            registerParamDialog(none);
        }
        {
            DialogDef d("wlaycap", "WLayCap", "Fecha del Asiento de Cierre", 0);
            d.field("Fecha", date(), Mask("99/99/9999"), "Fecha");
            registerDialog(d);
        }
    }

    static QLabel* label(const View& v, const QString& text) {
        for (auto* l : v.window()->findChildren<QLabel*>())
            if (l->text() == text && l->isVisible()) return l;
        return nullptr;
    }
    static QRect at(const View& v, const QWidget* w) {
        return QRect(w->mapTo(v.window(), QPoint(0, 0)), w->size());
    }
};

TEST_F(Layout, EachLineHasRoomForTheWidestTextItsFieldShows) {
    struct Case {
        const char* program;
        const char* field;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"wwidget", "WidImp", "9999999.99", "9,999,999.99"},
        {"wwidget", "WidPrec", "9999999.99999", "9999999.99999"},
        {"wwidget", "WidSaldo", "-99999.99", "-99999.99"},
        {"wwidget", "WidNom", "COMERCIAL DEL SUR SA", "COMERCIAL DEL SUR SA"},
        {"wpwidget", "WidImp", "9999999.99", "9,999,999.99"},
        {"wpwidget", "WidCant", "99999.9999", "99999.9999"},
        {"wpwidget", "WidFch", "29/12/2026", "29/12/2026"},
        {"twidget", "WidImp", "9999999.99", "9,999,999.99"},
        {"twidget", "WidSaldo", "-99999.99", "-99999.99"},
        {"twidget", "WidSaldo", "999999.99", "999999.99"},
        {"wlayrng", "HPro", "999999999999999", "999999999999999"},
        {"wlayrng", "HCli", "999999", "999,999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.field);
        closeAllScreens();
        Driver d = Driver::launch(QString::fromLatin1(c.program), Value(1));
        ASSERT_TRUE(d.open());
        View view = View::of(d.ptr());
        if (QString::fromLatin1(c.program) == QLatin1String("twidget")) {
            view.click(QStringLiteral("WidCod"));
            view.retype(QStringLiteral("1"));
            view.key(Qt::Key_Tab);
        }
        view.fill(QString::fromLatin1(c.field), QString::fromLatin1(c.typed));
        QLineEdit* e = view.line(QString::fromLatin1(c.field));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->text(), QString::fromLatin1(c.shown));
        EXPECT_TRUE(vuk::test::showsWhole(e, e->text()))
            << e->fontMetrics().horizontalAdvance(e->text()) << " in " << vuk::test::textRoom(e);
    }
}

TEST_F(Layout, TheGridStartsRightUnderTheFilters) {
    Driver d = Driver::launch("wwidget");
    View view = View::of(d.ptr());
    auto* grid = view.window()->findChild<QTableView*>();
    auto* filters = view.window()->findChild<QFrame*>(QStringLiteral("filters"));
    ASSERT_TRUE(grid && filters);
    // The layout's spacing apart, no band between them.
    const int gap = at(view, grid).top() - at(view, filters).bottom();
    EXPECT_GT(gap, 0);
    EXPECT_LE(gap, 12);
}

TEST_F(Layout, FiltersStandUnderTheirLabelsWhereTheScreenSaysSo) {
    Driver d = Driver::launch("wlayarr");
    View view = View::of(d.ptr());
    for (auto [field, text] : {std::pair{"FCod", "Código >="}, std::pair{"FNom", "Nombre ::"}}) {
        SCOPED_TRACE(field);
        QLabel* l = label(view, QString::fromUtf8(text));
        QWidget* e = view.editor(QString::fromLatin1(field));
        ASSERT_TRUE(l && e);
        EXPECT_LE(at(view, l).bottom(), at(view, e).top());
        EXPECT_EQ(at(view, l).left(), at(view, e).left());
    }
    // Side by side.
    EXPECT_EQ(at(view, view.editor("FCod")).top(), at(view, view.editor("FNom")).top());
    EXPECT_LT(at(view, view.editor("FCod")).right(), at(view, view.editor("FNom")).left());
}

TEST_F(Layout, RangesStandOneALineUnderDesdeAndHasta) {
    Driver d = Driver::launch("wlayrng");
    View view = View::of(d.ptr());
    QLabel* from = label(view, QStringLiteral("Desde"));
    QLabel* to = label(view, QStringLiteral("Hasta"));
    ASSERT_TRUE(from && to);
    EXPECT_EQ(label(view, QStringLiteral("-")), nullptr) << "the headings say it";
    int above = at(view, from).bottom();
    for (auto [first, last] :
         {std::pair{"DFch", "HFch"}, std::pair{"DCli", "HCli"}, std::pair{"DPro", "HPro"}}) {
        SCOPED_TRACE(first);
        const QRect a = at(view, view.editor(QString::fromLatin1(first)));
        const QRect b = at(view, view.editor(QString::fromLatin1(last)));
        EXPECT_EQ(a.top(), b.top()) << "one range a line";
        EXPECT_GT(a.top(), above) << "each under the one before";
        above = a.top();
        EXPECT_EQ(a.left(), at(view, from).left());
        EXPECT_EQ(b.left(), at(view, to).left());
    }
    // The row labels stand before them; a field alone keeps its line.
    EXPECT_LT(at(view, label(view, QStringLiteral("Productos"))).right(),
              at(view, view.editor("DPro")).left());
    EXPECT_GT(at(view, view.editor("Op")).top(), above);
    // The note beside the box, not in its label.
    QLabel* note = label(view, QString::fromUtf8("(Sólo Exportación)"));
    ASSERT_NE(note, nullptr);
    ASSERT_NE(label(view, QStringLiteral("Incluye Renglones")), nullptr);
    const QRect box = at(view, view.editor("Inc"));
    EXPECT_GT(at(view, note).left(), box.right());
    EXPECT_LE(std::abs(at(view, note).center().y() - box.center().y()), 4);
}

TEST_F(Layout, AnElegirDeclaredOffIsDrawnOffAndAnUnneededOneNotAtAll) {
    for (auto [program, shown] : {std::pair{"wlayoff", true}, std::pair{"wlaynone", false}}) {
        SCOPED_TRACE(program);
        closeAllScreens();
        Driver d = Driver::launch(QString::fromLatin1(program));
        EXPECT_EQ(d.button("Elegir").shown, shown);
        EXPECT_FALSE(d.button("Elegir").enabled && shown);
        View view = View::of(d.ptr());
        QToolButton* elegir = nullptr;
        for (auto* b : view.window()->findChildren<QToolButton*>())
            if (b->accessibleName() == QLatin1String("Elegir")) elegir = b;
        ASSERT_NE(elegir, nullptr);
        EXPECT_EQ(elegir->isVisible(), shown);
        EXPECT_FALSE(elegir->isEnabled() && shown);
        // F4 picks nothing.
        view.key(Qt::Key_F4);
        EXPECT_TRUE(d.open());
    }
}

TEST_F(Layout, TheWindowHasRoomForItsCaptionInTheTitleBar) {
    Driver d = Driver::launch("wlaycap");
    View view = View::of(d.ptr());
    QFont bold = view.window()->font();
    bold.setBold(true);
    EXPECT_EQ(view.window()->windowTitle(), "Fecha del Asiento de Cierre");
    // Beside a title bar's icon and three buttons.
    EXPECT_GE(view.window()->width(),
              QFontMetrics(bold).horizontalAdvance(view.window()->windowTitle()) + 100);
}

}  // namespace
}  // namespace vuk::ui::test
