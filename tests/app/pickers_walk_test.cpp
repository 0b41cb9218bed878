// F4 from the real view on every field of every registered screen that
// declares a picker: the clerk reaches the field as he would, by Tab from
// where the screen opens, presses F4, and the field shows what the picker
// chose. Screens added later are walked too.

#include <QDir>
#include <QImage>
#include <QPainter>

#include "framework/frames/driver.h"
#include "tests/app/app_fixture.h"
#include "tests/support/widgets.h"

namespace vuk::apptest {
namespace {

using namespace ui;
using vuk::test::View;

bool at(const Driver& d, const QString& field) {
    return d.screen().focus() == Focus{Focus::Field, d.screen().fieldIndex(field)};
}

// Tab from field to field, a key typed where one is wanted, the next page
// of a wizard, until the field has the focus.
bool reach(Driver& d, View& view, const QString& field) {
    bool turned = false;
    for (int step = 0; step < 80 && d.open(); ++step) {
        if (at(d, field)) return true;
        const Focus before = d.screen().focus();
        if (before.kind == Focus::Button && !turned &&
            d.screen().buttons()[size_t(before.index)].name == QLatin1String("Siguiente")) {
            view.key(Qt::Key_Return);
            turned = true;
            continue;
        }
        turned = false;
        view.key(Qt::Key_Tab);
        // Refused as it stands (an empty key): a code that exists is typed,
        // else one that does not (a new record's).
        for (const char* code : {"1", "9"}) {
            if (!(d.screen().focus() == before) || before.kind != Focus::Field ||
                !qobject_cast<QLineEdit*>(view.focused()))
                break;
            view.retype(QString::fromLatin1(code));
            view.key(Qt::Key_Tab);
        }
    }
    return at(d, field);
}

// Screens that open on a document, as their callers open them, rather than
// blank as from the menu.
const std::map<QString, std::vector<Value>>& openedWith() {
    static const std::map<QString, std::vector<Value>> m{
        {QStringLiteral("tvlines"), {Value(Text(7, u"PEDIDO")), Value(1)}},
        {QStringLiteral("tgesmodcg"), {Value(Text(7, u"PEDIDO")), Value(1)}},
        // A new import folder, as the import console opens one.
        {QStringLiteral("tcimp"), {Value(Text(4)), Value(0)}},
        {QStringLiteral("tcexp"), {Value(Text(1)), Value(0)}},
        {QStringLiteral("tcarprub"), {Value(Text(4, u"CI01")), Value(1), Value(Text(3, u"CEX"))}},
        // A collector's accounts, opened on a stored collector.
        {QStringLiteral("tauxruco"), {Value(1)}},
        // A new folder with its type still to ask, as the cost-centre list
        // adds one.
        {QStringLiteral("pnuevacarpeta"), {Value(Text(4))}},
        // A new purchase document, as pcafecta opens one.
        {QStringLiteral("tcfactu"),
         {Value(Text(7)), Value(0), Value(0), Value(Text(7)), Value(0), Value(Text(4)), Value(0)}},
        // Transfers waiting for their lines.
        {QStringLiteral("trasieg"),
         {Value(Text(7, u"TING")), Value(1), Value(1), Value(Text(7)), Value(0)}},
        {QStringLiteral("tasigna"), {Value(Text(7, u"TMOV")), Value(1)}},
        // An employee's withholdings, opened on a stored employee.
        {QStringLiteral("tliqret"), {Value(1), Value(0)}},
        // A new order, as the order book opens one on the number it drew.
        {QStringLiteral("tfrontp"),
         {Value(1), Value(Date(2026, 12, 28)), Value(1), Value(Text(4)), Value(0)}},
        {QStringLiteral("tpedabr"),
         {Value(1), Value(Date(2026, 12, 28)), Value(1), Value(Text(4)), Value(0)}},
    };
    return m;
}

// Screens whose picker a field offers only in a state the clerk sets first.
const std::map<QString, std::function<void(Driver&)>>& preparedFor() {
    static const std::map<QString, std::function<void(Driver&)>> m{
        // The sub-families of one family only.
        {QStringLiteral("wexvtsfa"), [](Driver& d) { d.value("HFam") = d.value("DFam"); }},
        {QStringLiteral("wvxpxcxu"), [](Driver& d) { d.value("HFam") = d.value("DFam"); }},
        {QStringLiteral("wvxpxcui"), [](Driver& d) { d.value("HFam") = d.value("DFam"); }},
        {QStringLiteral("wvtsxhyc"), [](Driver& d) { d.value("HFam") = d.value("DFam"); }},
        // The currency shows in the stock inventory's layout.
        {QStringLiteral("weai"),
         [](Driver& d) { d.screen().type(QStringLiteral("extrae"), QStringLiteral("0402")); }},
    };
    return m;
}

Driver launch(const QString& program) {
    auto with = openedWith().find(program);
    if (with != openedWith().end()) {
        std::vector<Value> values = with->second;
        std::vector<Arg> args;
        for (Value& v : values) args.emplace_back(v);
        vuk::call(program, std::move(args));
        return Driver::of(program);
    }
    // Opened as from the menu, or, by a screen that needs one, on the
    // fixture's first row.
    Driver d = Driver::launch(program);
    if (!d.open()) d = Driver::launch(program, Value(1));
    return d;
}

TEST_F(AppTest, F4OpensEveryDeclaredPickerFromTheRealView) {
    test::widgetApp();
    ScriptedHost host;
    Session s;
    s.user = 1;
    s.userName = QStringLiteral("SUPERVISOR");
    s.workstation = QStringLiteral("CAJA1");
    s.branch = 1;
    s.branchName = QStringLiteral("CENTRO");
    Context::instance().setSession(s);
    for (const char* sql :
         {"INSERT INTO DEUDOR (Nro_deudor, Nom_deudor) VALUES (1, 'UNO')",
          "INSERT INTO COBRAD (CodCobrad, NomCobrad) VALUES (1, 'UNO')",
          "INSERT INTO SUCU (SucuCod, SucuNom) VALUES (1, 'CENTRO')",
          "INSERT INTO IMPRES (ImprCod, ImprNombre, ImprComCap) VALUES (1, 'UNA', 'PDF')",
          "INSERT INTO DEPOSI (Cod_deposi, Des_deposi) VALUES (1, 'CENTRAL')",
          "INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (1, 'UNA')",
          "INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDes) VALUES (1, 1, 'UNA')",
          "INSERT INTO CARPTI (CarpTipo, CarpTipoDe) VALUES ('CI01', 'IMPORTACION')",
          "INSERT INTO CARPTI (CarpTipo, CarpTipoDe) VALUES ('CE01', 'EXPORTACION')",
          "INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ('CI01', 1)",
          "INSERT INTO PRRUBR (CRubCod, CRubDesc) VALUES (1, 'FLETE')",
          "INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (1, 'UNO')",
          "INSERT INTO PERSON (Cod_per, Priape_per) VALUES (1, 'UNO')",
          "INSERT INTO DEPOSI (Cod_deposi, Des_deposi) VALUES (2, 'NORTE')",
          "INSERT INTO TRASIE (RasiTip, RasiNro, RasiStatus, RasiMoneda, RasiDepoOr, RasiDepoDe) "
          "VALUES ('TING', 1, -1, 1, 1, 2)",
          "INSERT INTO TRASIE (RasiTip, RasiNro, RasiStatus, RasiMoneda, RasiDepoOr, RasiDepoDe) "
          "VALUES ('TMOV', 1, -1, 1, 1, 2)"})
        ASSERT_LE(exec(*db, QString::fromLatin1(sql)), 1) << sql;  // 1: a starter row
    ASSERT_EQ(exec(*db,
                   QStringLiteral("INSERT INTO DOCUME (DocuTip, DocuNro, Nro_deudor, DocuStatus, "
                                  "DocuFchEmi, DocuMoneda) VALUES (?, 1, 1, -1, ?, 1)"),
                   {Value(Text(7, u"PEDIDO")), Value(Date(2026, 12, 27))}),
              data::kRow);
    // Among them those a new user missed.
    QStringList walked;
    for (const PickerUse& u : declaredPickers()) walked << u.screen + ' ' + u.field;
    for (const char* use : {"tfactur Nro_deudor", "tfactur Cod_prod", "tdeudor PoliCod",
                            "tdeudor PlazCod", "wpropaga Opt3", "wupdwind Coddeu"})
        EXPECT_TRUE(walked.contains(QString::fromLatin1(use))) << use;
    for (const PickerUse& u : declaredPickers()) {
        SCOPED_TRACE((u.screen + " " + u.field + " " + u.picker).toStdString());
        closeAllScreens();
        Registry::instance().clearLog();
        svc.errors.clear();
        Driver d = launch(u.screen);
        ASSERT_TRUE(d.open()) << Driver::scripted()->lastError().toStdString();
        if (auto p = preparedFor().find(u.screen); p != preparedFor().end()) p->second(d);
        const Field& f = d.field(u.field);
        const Value chosen =
            f.value.isNum() ? Value(7) : Value(Text(f.value.text().width(), u"ZZ"));
        size_t self = 0;
        for (size_t i = 0; i < f.picker.args.size(); ++i)
            if (f.picker.args[i].kind == PickArg::Self) self = i;
        Registry::instance().intercept(u.picker, [chosen, self](Args& a) {
            if (self < a.size()) a[self].receive(chosen);
        });
        View view = View::of(d.ptr());
        // It opens at its laid-out size, never at a sliver.
        const QSize laidOut = view.window()->minimumSizeHint();
        EXPECT_GE(view.window()->width(), std::max(laidOut.width(), 300));
        EXPECT_GE(view.window()->height(), std::max(laidOut.height(), 150));
        if (d.screen().displayOnly()) {
            // A screen that only shows: F4 picks nothing.
            view.key(Qt::Key_F4);
            EXPECT_EQ(d.calls(u.picker).size(), 0u);
            continue;
        }
        ASSERT_TRUE(reach(d, view, u.field));
        ASSERT_EQ(view.focused(), view.editor(u.field));
        view.key(Qt::Key_F4);
        EXPECT_EQ(d.calls(u.picker).size(), 1u);
        EXPECT_EQ(d.value(u.field).str(), chosen.str());
        EXPECT_EQ(view.text(u.field).trimmed(), d.shown(u.field).trimmed());
        Registry::instance().clearIntercepts();
    }
    closeAllScreens();
}

// The customer record with its credit policy's picker open over it, the real
// picker's window: the row chosen with Enter goes back into the field.
TEST_F(AppTest, TheCustomerRecordWithItsPolicyPickerOpen) {
    test::widgetApp();
    ScriptedHost host;
    for (const char* sql : {"INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, PoliCod) VALUES (1, "
                            "'UNO', 0)",
                            "INSERT INTO POLITI (PoliCod, PoliDes) VALUES (3, 'CONTADO')",
                            "INSERT INTO POLITI (PoliCod, PoliDes) VALUES (5, 'TREINTA DIAS')"})
        ASSERT_EQ(exec(*db, QString::fromLatin1(sql)), data::kRow) << sql;
    Driver d = Driver::launch("tdeudor", Value(1));
    ASSERT_TRUE(d.open());
    View record = View::of(d.ptr());
    ASSERT_TRUE(reach(d, record, QStringLiteral("PoliCod")));
    int shown = 0;
    host.script("wselpoli", [&](Driver& p) {
        View picker = View::of(p.ptr());
        shown = p.rows();
        picker.key(Qt::Key_Down);
        QDir().mkpath(QStringLiteral("pictures"));
        QImage all(record.window()->size().expandedTo(picker.window()->size()) + QSize(40, 40),
                   QImage::Format_RGB32);
        all.fill(Qt::darkGray);
        QPainter paint(&all);
        paint.drawPixmap(0, 0, record.window()->grab());
        paint.drawPixmap(40, 40, picker.window()->grab());
        paint.end();
        all.save(QDir::current().absoluteFilePath(QStringLiteral("pictures/tdeudor_wselpoli.png")));
        picker.key(Qt::Key_Return);
        EXPECT_FALSE(p.open());
    });
    record.activate();
    record.key(Qt::Key_F4);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(d.text("PoliCod"), "5");
    EXPECT_EQ(record.text("PoliCod"), "5");
    closeAllScreens();
}

}  // namespace
}  // namespace vuk::apptest
