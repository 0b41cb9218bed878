// vuk_snapshot <program> <out.png> [--db URL] [--arg VALUE]...
//
// Opens a registered screen offscreen and saves what its window shows, so a
// person can look at a screen without a desktop. Without --db the screen
// works on a new SQLite database with the schema, the starter rows and a few
// rows more, so that its grid is not empty.

#include <QApplication>
#include <QCommandLineParser>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <cstdio>

#include "app/register_all.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/qtservices.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/core/session.h"
#include "framework/frames/screen.h"
#include "framework/views/view.h"

using namespace vuk;

namespace {

void say(const QString& line) {
    QTextStream(stderr) << "vuk_snapshot: " << line << Qt::endl;
}

// The error window and the status line print to the terminal.
class TerminalServices : public ScriptedServices {
  public:
    void error(const QString& line) override {
        ScriptedServices::error(line);
        say(QStringLiteral("error: ") + line);
    }
    QDate today() override { return QDate::currentDate(); }
    QDateTime now() override { return QDateTime::currentDateTime(); }
};

bool run(data::Database& db, const QString& sql, const std::vector<Value>& params) {
    auto& st = db.prepare(sql, sql);
    st.bindAll(params);
    if (st.execute() == data::kFailed) {
        say(st.lastError());
        return false;
    }
    return true;
}

// A few rows beyond the starter ones, for the screens to show.
void addFixtureRows(data::Database& db) {
    run(db, "UPDATE VUKINS SET InsEmpNom = ? WHERE [Global] = 0",
        {Text(40, u"Comercial del Sur S.A.")});
    // This workstation, at the first branch.
    run(db, "INSERT INTO LOGIN (LogiWkSt, WkStDesc, WkstUsua) VALUES (?, ?, 1)",
        {Text(10, localWorkstationName()), Text(30, u"Puesto principal")});
    run(db, "INSERT INTO PUESUC (LogiWkSt, SucuCod) VALUES (?, 1)",
        {Text(10, localWorkstationName())});
    const std::pair<int, const char*> countries[] = {
        {32, "ARGENTINA"}, {68, "BOLIVIA"}, {76, "BRASIL"},          {152, "CHILE"},
        {170, "COLOMBIA"}, {724, "ESPAÑA"}, {380, "ITALIA"},         {484, "MEXICO"},
        {600, "PARAGUAY"}, {604, "PERU"},   {840, "ESTADOS UNIDOS"},
    };
    for (const auto& [code, name] : countries)
        run(db, "INSERT INTO PAISES (Cod_pais, Des_pais, PaiMTSS, PaisSufijo) VALUES (?, ?, ?, ?)",
            {code, Text(30, QString::fromUtf8(name)), code * 10,
             Text(2, QString::fromUtf8(name).left(2))});
    const char* localities[] = {
        "MONTEVIDEO",
        "CIUDAD DE LA COSTA",
        "SALTO",
        "PAYSANDU",
        "LAS PIEDRAS",
        "RIVERA",
        "MALDONADO",
        "TACUAREMBO",
        "MELO",
        "MERCEDES",
        "ARTIGAS",
        "MINAS",
        "SAN JOSE DE MAYO",
        "DURAZNO",
        "FLORIDA",
        "TREINTA Y TRES",
    };
    int code = 0;
    for (const char* name : localities) {
        ++code;
        run(db, "INSERT INTO LOCALI (Cod_loc, Des_loc, LocMTSS) VALUES (?, ?, ?)",
            {code, Text(30, QString::fromUtf8(name)), 100 + code});
    }
    run(db, "UPDATE DEPART SET DepMTSS = Cod_dep + 1000", {});
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's runtime directory, where none is set, goes with the run.
    QTemporaryDir runtime;
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QApplication qapp(argc, argv);
    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral("Guarda una pantalla de VUK en un PNG."));
    args.addHelpOption();
    args.addPositionalArgument(QStringLiteral("programa"), QStringLiteral("wpaises, ..."));
    args.addPositionalArgument(QStringLiteral("archivo.png"), QStringLiteral("la imagen"));
    const QCommandLineOption dbOpt(QStringLiteral("db"), QStringLiteral("Base de datos."),
                                   QStringLiteral("url"));
    const QCommandLineOption argOpt(
        QStringLiteral("arg"), QStringLiteral("Argumento del programa."), QStringLiteral("valor"));
    args.addOptions({dbOpt, argOpt});
    args.process(qapp);
    if (args.positionalArguments().size() != 2) {
        say(QStringLiteral("uso: vuk_snapshot <programa> <archivo.png> [--db URL] [--arg VALOR]"));
        return 64;
    }
    const QString program = args.positionalArguments().at(0).trimmed().toLower();
    const QString out = args.positionalArguments().at(1);

    TerminalServices svc;
    setServices(&svc);

    QTemporaryDir dir;
    const bool fixture = !args.isSet(dbOpt);
    const QString url =
        fixture ? QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("snapshot.db"))
                : args.value(dbOpt);
    QString error;
    auto db = data::Database::open(url, &error);
    if (!db) {
        say(error);
        return 2;
    }
    app::registerAll();
    error = data::ensureSchema(*db);
    if (!error.isEmpty()) {
        say(error);
        return 2;
    }
    if (fixture) addFixtureRows(*db);
    Context::instance().setDb(db.get());
    Context::instance().setSession(sessionFor(*db, 1, localWorkstationName()));
    if (!Registry::instance().has(program)) {
        say(QStringLiteral("programa desconocido: %1").arg(program));
        return 4;
    }

    // The screen's window opens modal, or modeless and the call returns at
    // once; once it has drawn, it is saved and every screen closed.
    ui::installQtHost();
    installSpanish();
    bool saved = false, ran = false;
    QEventLoop shown;
    QTimer::singleShot(0, [&] {
        QPointer<QWidget> w = QApplication::activeModalWidget();
        if (!w) {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                const Qt::WindowType type = top->windowType();
                if (top->isVisible() && (type == Qt::Window || type == Qt::Dialog)) w = top;
            }
        }
        if (w) {
            for (int i = 0; i < 5 && w; ++i) QApplication::processEvents();
            if (w) {
                saved = w->grab().save(out, "PNG");
                if (!saved) say(QStringLiteral("no se pudo guardar %1").arg(out));
            } else {
                say(QStringLiteral("%1 cerró su ventana antes de dibujarla").arg(program));
            }
        }
        for (auto& s : ui::Screen::openScreens()) s->release();
        ran = true;
        shown.quit();
    });
    // Each --arg one argument, in order.
    std::vector<Value> values;
    for (const QString& a : args.values(argOpt)) values.emplace_back(a);
    if (values.empty()) values.emplace_back();
    std::vector<Arg> handed(values.begin(), values.end());
    call(program, handed);
    // A modeless screen is still open: it is drawn before anything closes.
    if (!ran) shown.exec();
    for (auto& s : ui::Screen::openScreens()) s->release();
    QApplication::processEvents();
    Context::instance().setDb(nullptr);
    setServices(nullptr);
    if (!saved) {
        say(QStringLiteral("%1 no abrió ninguna ventana").arg(program));
        return 1;
    }
    std::printf("%s\n", out.toLocal8Bit().constData());
    return 0;
}
