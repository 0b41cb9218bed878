// vuk [--db URL] [--program NAME] [--snapshot FILE.png] [--init-db [--role NAME]]

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

#include "app/dialogs.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "data/schema.h"
#include "framework/core/qtservices.h"
#include "framework/core/registry.h"
#include "framework/core/session.h"
#include "framework/views/view.h"

using namespace vuk;

namespace {

void printLine(const QString& line) {
    QTextStream err(stderr);
    err << "vuk: " << line << Qt::endl;
}

bool anyWindowOpen() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible()) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // The arguments are read before the application starts, so that a wrong
    // one or --help needs no display.
    QStringList argList;
    for (int i = 0; i < argc; ++i) argList << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser args;
    const QCommandLineOption helpOpt({QStringLiteral("h"), QStringLiteral("help")},
                                     QStringLiteral("Muestra esta ayuda."));
    const QCommandLineOption dbOpt(
        QStringLiteral("db"),
        QStringLiteral("Base de datos: sqlite:ARCHIVO o postgresql://usuario@servidor/base."),
        QStringLiteral("url"), QString::fromLatin1(app::kDefaultDb));
    const QCommandLineOption programOpt(QStringLiteral("program"),
                                        QStringLiteral("Inicia este programa tras el ingreso."),
                                        QStringLiteral("nombre"));
    const QCommandLineOption snapshotOpt(
        QStringLiteral("snapshot"),
        QStringLiteral("Guarda la ventana principal en un PNG y termina."),
        QStringLiteral("archivo.png"));
    const QCommandLineOption initOpt(
        QStringLiteral("init-db"),
        QStringLiteral("Crea o actualiza el esquema como su dueño y termina."));
    const QCommandLineOption roleOpt(
        QStringLiteral("role"), QStringLiteral("Rol de PostgreSQL de los puestos de trabajo."),
        QStringLiteral("rol"), QString::fromLatin1(data::kWorkstationRole));
    args.addOptions({helpOpt, dbOpt, programOpt, snapshotOpt, initOpt, roleOpt});
    if (!args.parse(argList)) {
        printLine(args.errorText());
        return app::kExitUsage;
    }
    if (args.isSet(helpOpt)) {
        QTextStream(stdout)
            << "vuk [--db URL] [--program NOMBRE] [--snapshot ARCHIVO.png]\n"
               "vuk --init-db --db URL [--role ROL]\n"
               "  --db URL            sqlite:ARCHIVO (sqlite:vuk.db si no se indica) o\n"
               "                      postgresql://usuario@servidor/base\n"
               "  --program NOMBRE    inicia ese programa tras el ingreso, sin menú\n"
               "  --snapshot ARCHIVO  guarda la ventana principal en un PNG y termina\n"
               "  --init-db           crea o actualiza el esquema con la conexión de su\n"
               "                      dueño y da acceso a las tablas al rol de los puestos\n"
               "  --role ROL          rol de los puestos de trabajo (vuk_puesto)\n"
               "Variables: VUK_USER, VUK_PASSWORD (ingreso sin diálogo),\n"
               "VUK_SUPERVISOR_PASSWORD (primera contraseña del supervisor).\n";
        return app::kExitOk;
    }
    if (!args.positionalArguments().isEmpty()) {
        printLine(
            QStringLiteral("argumento desconocido: %1").arg(args.positionalArguments().first()));
        return app::kExitUsage;
    }

    const data::SchemaAccess access{data::SchemaAccess::Mode::Automatic, args.value(roleOpt)};
    // The SQL console's read-only role, granted its reading when it exists.
    const QString reader = qEnvironmentVariable("VUK_CONSULTA_ROLE");
    data::setReaderRole(reader.isEmpty() ? QString::fromLatin1(data::kReaderRole) : reader);
    if (args.isSet(initOpt)) {
        // An administrator's step: no display, no login.
        QCoreApplication core(argc, argv);
        app::Prompts prompts;
        prompts.show = printLine;
        prompts.waiting = [said = false](const QString& line) mutable {
            if (!line.isEmpty() && !said) printLine(line);
            said = said || !line.isEmpty();
        };
        app::Startup start(args.value(dbOpt), localWorkstationName(),
                           app::Unattended::fromEnvironment(), prompts);
        start.setSchemaAccess(access);
        if (!start.initDatabase()) return start.exitCode();
        QTextStream(stdout) << "Esquema de la base de datos al día.\n";
        return app::kExitOk;
    }

    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VUK"));
    QApplication::setOrganizationName(QStringLiteral("VUK"));
    if (!installSpanish()) printLine(QStringLiteral("no se encontraron las traducciones de Qt"));

    QtServices qt;
    setServices(&qt);
    // Screens open as windows.
    ui::installQtHost();
    Registry::instance().setLogging(false);

    const app::Unattended unattended = app::Unattended::fromEnvironment();
    // Unattended runs have nobody to acknowledge a window: their lines go to
    // the terminal only.
    const bool quiet = unattended.logsIn() || args.isSet(snapshotOpt);
    app::Prompts prompts;
    prompts.newPassword = [](const QString& user) { return app::askNewPassword(user); };
    prompts.login = [](int attempt) { return app::askLogin(attempt); };
    prompts.show = [quiet](const QString& line) {
        printLine(line);
        if (!quiet) services().error(line);
    };
    prompts.waiting = [quiet, said = false](const QString& line) mutable {
        if (!line.isEmpty() && !said) printLine(line);
        said = said || !line.isEmpty();
        if (!quiet) app::showWaiting(line);
    };

    int code = app::kExitOk;
    {
        app::Startup start(args.value(dbOpt), localWorkstationName(), unattended, prompts);
        start.setSchemaAccess(access);
        if (!start.run()) {
            code = start.exitCode();
        } else if (args.isSet(programOpt)) {
            // The program is the first screen: the run ends when its last
            // window closes, or at once when it opened none.
            if (start.startProgram(args.value(programOpt)) != app::StartResult::Started) {
                code = start.exitCode();
            } else if (anyWindowOpen()) {
                code = QApplication::exec();
            }
        } else {
            app::MainWindow window(*start.database(), start.session());
            if (args.isSet(snapshotOpt)) {
                window.show();
                QApplication::processEvents();
                const QString file = args.value(snapshotOpt);
                if (!window.grab().save(file, "PNG")) {
                    printLine(QStringLiteral("no se pudo guardar %1").arg(file));
                    code = app::kExitUsage;
                }
            } else {
                window.show();
                code = QApplication::exec();
            }
        }
    }
    setServices(nullptr);
    return code;
}
