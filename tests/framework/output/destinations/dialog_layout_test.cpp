// The dialog view's layout, offscreen: fields by line (the end of a period
// or a range beside its start), labels on the dialog's colour, and the menu
// bar whose entries run the dialog's events.

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <algorithm>

#include "framework/frames/param.h"
#include "framework/views/dialog_view.h"
#include "output_fixture.h"

namespace vuk::outtest {
namespace {

using ui::Driver;

class DialogLayout : public OutputTest {
  protected:
    void SetUp() override {
        OutputTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ui::ParamDef d("wtstlay", "WTstLay", "Prueba de Diálogo", 0);
        d.period("DFec", "HFec");
        d.field("DSuc", ui::num(), Mask("999"), "Sucursales");
        d.field("HSuc", ui::num(), Mask("999"), "-");
        d.field("Det", ui::txt(1), Mask(), "Detallado").checkBox();
        d.report("rtstlay", {"DFec", "HFec", "DSuc", "HSuc", "Det"});
        ui::registerParamDialog(d);
        Registry::instance().intercept("rtstlay", [](Args&) {});

        ui::ParamDef g("wtstgra", "WTstGra", "Prueba de Gráfico", 0);
        g.period("DFec", "HFec");
        g.report("rtstgra", {"DFec", "HFec"});
        g.outputs({"PANTALLA", "IMPRESORA", "ARCHIVO", "EXCEL", "GRAPHIC"});
        ui::registerParamDialog(g);
    }

    // Runs `look` over the dialog's view while the dialog is open.
    void withView(const std::function<void(Driver&, ui::DialogView&)>& look,
                  const QString& program = "wtstlay") {
        host.script(program, [&](Driver& d) {
            auto view = std::make_unique<ui::DialogView>(
                std::dynamic_pointer_cast<ui::DialogScreen>(d.ptr()));
            view->show();
            QCoreApplication::processEvents();
            look(d, *view);
            if (d.open()) d.close();
        });
        EXPECT_TRUE(call(program, {}));
    }

    static QWidget* editorShowing(QWidget& view, const QString& text) {
        for (auto* e : view.findChildren<QLineEdit*>())
            if (e->isVisible() && e->text() == text) return e;
        return nullptr;
    }
    static QLabel* label(QWidget& view, const QString& text) {
        for (auto* l : view.findChildren<QLabel*>())
            if (l->isVisible() && l->text().trimmed() == text) return l;
        return nullptr;
    }
    static QPoint at(QWidget& view, QWidget* w) { return w->mapTo(&view, QPoint(0, 0)); }
};

TEST_F(DialogLayout, TheEndOfAPeriodOrARangeStandsBesideItsStart) {
    withView([&](Driver& d, ui::DialogView& view) {
        ASSERT_TRUE(view.grab().save(QDir::current().absoluteFilePath("wtstlay.png")));
        const std::pair<const char*, const char*> pairs[] = {{"DFec", "HFec"}, {"DSuc", "HSuc"}};
        int lastLine = -1;
        for (const auto& [from, to] : pairs) {
            QWidget* start = editorShowing(view, d.field(from).shown().trimmed());
            ASSERT_NE(start, nullptr) << from;
            // The two sides of a pair can show the same text: the end is
            // the other editor on the start's line.
            QWidget* end = nullptr;
            for (auto* e : view.findChildren<QLineEdit*>())
                if (e != start && e->isVisible() && at(view, e).y() == at(view, start).y()) end = e;
            ASSERT_NE(end, nullptr) << to;
            EXPECT_GT(at(view, end).x(), at(view, start).x()) << to;
            // "-" between the two, on their line.
            bool dash = false;
            for (auto* l : view.findChildren<QLabel*>()) {
                const QPoint p = at(view, l) + QPoint(0, l->height() / 2);
                dash |= l->isVisible() && l->text() == "-" && p.x() > at(view, start).x() &&
                        p.x() < at(view, end).x() && p.y() > at(view, start).y() &&
                        p.y() < at(view, start).y() + start->height();
            }
            EXPECT_TRUE(dash) << to;
            EXPECT_GT(at(view, start).y(), lastLine) << from;
            lastLine = at(view, start).y();
        }
        QLabel* check = label(view, "Detallado");
        ASSERT_NE(check, nullptr);
        EXPECT_GT(at(view, check).y(), lastLine);
        // Labels in white bold on the dialog's own colour.
        for (const char* text : {"Sucursales", "Detallado"}) {
            QLabel* l = label(view, text);
            ASSERT_NE(l, nullptr) << text;
            EXPECT_EQ(l->palette().color(l->foregroundRole()), QColor(Qt::white)) << text;
            EXPECT_TRUE(l->font().bold()) << text;
        }
        EXPECT_EQ(view.grab().toImage().pixelColor(view.width() - 3, view.height() / 2),
                  QColor(112, 96, 104));
    });
}

TEST_F(DialogLayout, TheMenuBarRunsTheDialogsEvents) {
    withView([&](Driver& d, ui::DialogView& view) {
        auto* bar = view.findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        QStringList pads;
        std::map<QString, QMenu*> menus;
        for (QAction* a : bar->actions()) {
            pads << a->text().remove('&');
            menus[pads.back()] = a->menu();
        }
        EXPECT_EQ(pads, QStringList({"Acciones", "Ver", "Ayuda"}));
        auto entries = [&](const QString& pad) {
            QStringList out;
            for (QAction* a : menus[pad]->actions()) out << a->text();
            return out;
        };
        EXPECT_EQ(entries("Acciones"),
                  QStringList({"Confirmar", "Cerrar", "Renovar", "Panel Id On/Off", "Pantalla",
                               "Impresora", "Archivo", "Excel", "Elegir"}));
        EXPECT_EQ(entries("Ver"), QStringList({"Primero", "Anterior", "Siguiente", "Ultimo"}));
        EXPECT_EQ(entries("Ayuda"), QStringList({"Contenido"}));

        auto run = [&](const QString& pad, const QString& entry) {
            for (QAction* a : menus[pad]->actions())
                if (a->text() == entry) a->trigger();
        };
        // The program name's panel, hidden by START, shows and hides again.
        EXPECT_EQ(label(view, "WTstLay"), nullptr);
        run("Acciones", "Panel Id On/Off");
        EXPECT_NE(label(view, "WTstLay"), nullptr);
        run("Acciones", "Panel Id On/Off");
        EXPECT_EQ(label(view, "WTstLay"), nullptr);
        // Nothing to move through; Impresora runs the report to the printer.
        run("Ver", "Siguiente");
        EXPECT_TRUE(d.open());
        run("Acciones", "Impresora");
        ASSERT_EQ(callsOf("rtstlay").size(), 1);
        EXPECT_EQ(callsOf("rtstlay")[0].last(), "PRN");
        EXPECT_TRUE(d.open());
        run("Acciones", "Cerrar");
        EXPECT_FALSE(d.open());
    });
}

// A dialog that draws a graph has the Graphic button after Excel's, drawn
// with its own picture, as well as its menu entry.
TEST_F(DialogLayout, AGraphingDialogShowsTheGraphicButtonAfterExcel) {
    withView(
        [&](Driver&, ui::DialogView& view) {
            ASSERT_TRUE(view.grab().save(QDir::current().absoluteFilePath("wtstgra.png")));
            std::vector<QToolButton*> shown;
            for (auto* b : view.findChildren<QToolButton*>())
                if (b->isVisible()) shown.push_back(b);
            std::sort(shown.begin(), shown.end(), [&](QToolButton* a, QToolButton* b) {
                return std::pair(at(view, a).y(), at(view, a).x()) <
                       std::pair(at(view, b).y(), at(view, b).x());
            });
            QStringList tips;
            for (auto* b : shown) tips << b->toolTip();
            const qsizetype excel = tips.indexOf("Enviar a Excel");
            ASSERT_GE(excel, 0) << tips.join(", ").toStdString();
            ASSERT_LT(excel + 1, tips.size());
            EXPECT_EQ(tips[excel + 1], "Enviar a Graficar");
            QToolButton* graphic = shown[size_t(excel + 1)];
            EXPECT_FALSE(graphic->icon().isNull());
            EXPECT_NE(graphic->icon().pixmap(28).toImage(),
                      shown[size_t(excel)]->icon().pixmap(28).toImage());

            auto* bar = view.findChild<QMenuBar*>();
            ASSERT_NE(bar, nullptr);
            QStringList actions;
            for (QAction* a : bar->actions()[0]->menu()->actions()) actions << a->text();
            EXPECT_EQ(actions,
                      QStringList({"Confirmar", "Cerrar", "Renovar", "Panel Id On/Off", "Pantalla",
                                   "Impresora", "Archivo", "Excel", "Graphic", "Elegir"}));
        },
        "wtstgra");
}

}  // namespace
}  // namespace vuk::outtest
