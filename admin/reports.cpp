// The workstations, menus and users reports. Their callers print them from
// the list screens with the destination alone: "SCR" or "PRN" as wmedio
// gives it, "SCR" for the users report.

#include "admin/reports.h"

#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/frames/destination_dialogs.h"
#include "framework/output/destination.h"
#include "framework/output/report.h"

namespace vuk {

namespace {

using report::Row;

// Who printed it, at the foot of every page.
QString issuedBy() {
    const Session& s = session();
    if (s.userName.trimmed().isEmpty()) return {};
    return QStringLiteral("Emitido por %1 en %2")
        .arg(s.userName.trimmed(), s.workstation.trimmed());
}

// ---------------------------------------------------------------- rpuestos

Report workstations() {
    Report r(QStringLiteral("Listado de Puestos de Trabajo"));
    r.footer(issuedBy())
        .query(QStringLiteral("rpuestos.rows"),
               QStringLiteral(
                   "SELECT ISNULL(p.SucuCod, 0) AS SucuCod, ISNULL(s.SucuNom, '') AS SucuNom,"
                   " l.LogiWkSt, l.WkStDesc, l.WkstUsua, ISNULL(u.UsuaNom, '') AS UsuaNom"
                   " FROM LOGIN l WITH (NOLOCK)"
                   " LEFT JOIN PUESUC p WITH (NOLOCK) ON p.LogiWkSt = l.LogiWkSt"
                   " LEFT JOIN SUCU s WITH (NOLOCK) ON s.SucuCod = p.SucuCod"
                   " LEFT JOIN USUARI u WITH (NOLOCK) ON u.UsuaCod = l.WkstUsua"
                   " ORDER BY 1, l.LogiWkSt"))
        .column(QStringLiteral("Suc."), 3, QStringLiteral("999"), "SucuCod")
        .hidden()
        .column(QStringLiteral("Sucursal"), 25, QString(), "SucuNom")
        .hidden()
        .column(QStringLiteral("Puesto"), 10, QString(), "LogiWkSt")
        .column(QString::fromUtf8("Descripción"), 30, QString(), "WkStDesc")
        .count()
        .align(report::Align::Left)
        .column(QStringLiteral("Usr."), 4, QStringLiteral("999"), "WkstUsua")
        .column(QStringLiteral("Usuario"), 10, QString(), "UsuaNom")
        .group({0, 1},
               [](const Row& v) {
                   if (v[0].toInt() == 0) return QStringLiteral("Sin sucursal asignada");
                   return QStringLiteral("Sucursal %1  %2")
                       .arg(v[0].toInt(), 3, 10, QLatin1Char('0'))
                       .arg(v[1].str());
               })
        .grandTotal(QStringLiteral("Total de puestos"))
        .carry(false);
    return r;
}

void rpuestos(Args& a) {
    workstations().run(outputFromArgs(a, TailForm::Dest));
}

// ---------------------------------------------------------------- rmenus

// Row positions of the menus statement.
enum { kMenu, kMenuName, kOption, kOptionName, kProgram, kHelp, kOptions };

Report menus() {
    Report r(QString::fromUtf8("Listado de Menús y Opciones"));
    r.footer(issuedBy())
        .query(
            QStringLiteral("rmenus.rows"),
            QStringLiteral(
                "SELECT m.MenuCod, m.MenuNom, ISNULL(o.MenuOpt, 0) AS MenuOpt,"
                " ISNULL(o.MenuOptNom, '') AS MenuOptNom, ISNULL(o.MenuOptPrg, '') AS MenuOptPrg,"
                " ISNULL(o.MenuOptHlp, '') AS MenuOptHlp,"
                " (SELECT COUNT(*) FROM OPCION c WITH (NOLOCK) WHERE c.MenuCod = m.MenuCod)"
                " AS Opciones"
                " FROM VUKMEN m WITH (NOLOCK)"
                " LEFT JOIN OPCION o WITH (NOLOCK) ON o.MenuCod = m.MenuCod"
                " ORDER BY m.MenuCod, 3"))
        .column(QString::fromUtf8("Menú"), 4, QStringLiteral("9999"), kMenu)
        .hidden()
        .column(QStringLiteral("Nombre"), 30, QString(), kMenuName)
        .hidden()
        .column(QStringLiteral("Cant."), 4, QStringLiteral("999"), kOptions)
        .hidden()
        // A menu without options still shows, with one line that says so.
        .column(QStringLiteral("Opc."), 4, QString(),
                [](const Row& row) {
                    return row[kOptions].toInt() == 0 ? Value(QString())
                                                      : Value(Num(row[kOption].toInt()));
                })
        .column(QString::fromUtf8("Descripción"), 30, QString(),
                [](const Row& row) {
                    return row[kOptions].toInt() == 0 ? Value(QStringLiteral("(sin opciones)"))
                                                      : row[kOptionName];
                })
        .column(QStringLiteral("Programa"), 10, QString(), kProgram)
        .column(QStringLiteral("Ayuda"), 40, QString(), kHelp)
        .group(
            {0, 1},
            [](const Row& v) {
                return QString::fromUtf8("Menú %1  %2").arg(v[0].toInt()).arg(v[1].str());
            },
            [](const Row& v) {
                const int n = int(v[2].toInt());
                if (n == 0) return QStringLiteral("Sin opciones");
                return n == 1 ? QString::fromUtf8("1 opción")
                              : QString::fromUtf8("%1 opciones").arg(n);
            })
        .carry(false);
    return r;
}

void rmenus(Args& a) {
    menus().run(outputFromArgs(a, TailForm::Dest));
}

// ---------------------------------------------------------------- rusuario

Report users() {
    Report r(QStringLiteral("Listado de Usuarios"));
    r.footer(issuedBy())
        .query(QStringLiteral("rusuario.rows"),
               QStringLiteral(
                   "SELECT CASE WHEN u.UsuaFecBaj = convert(DATETIME, '17530101', 112)"
                   " THEN 'A' ELSE 'B' END AS Estado,"
                   " u.UsuaCod, u.UsuaNom, u.UsuaPwdFec, u.UsuaFecBaj,"
                   " (SELECT COUNT(*) FROM LOGIN l WITH (NOLOCK) WHERE l.WkstUsua = u.UsuaCod)"
                   " AS Puestos,"
                   " ISNULL((SELECT MIN(l.LogiWkSt) FROM LOGIN l WITH (NOLOCK)"
                   " WHERE l.WkstUsua = u.UsuaCod), '') AS Puesto"
                   " FROM USUARI u WITH (NOLOCK) ORDER BY 1, u.UsuaCod"))
        .column(QStringLiteral("Estado"), 1, QString(), "Estado")
        .hidden()
        .column(QString::fromUtf8("Cód."), 4, QStringLiteral("999"), "UsuaCod")
        .column(QStringLiteral("Usuario"), 12, QString(), "UsuaNom")
        .count()
        .align(report::Align::Left)
        .column(QStringLiteral("Clave del"), 10, QStringLiteral("99/99/9999"), "UsuaPwdFec")
        .column(QStringLiteral("Baja"), 10, QStringLiteral("99/99/9999"), "UsuaFecBaj")
        .column(QStringLiteral("Puestos"), 7, QStringLiteral("999"), "Puestos")
        .column(QStringLiteral("Puesto"), 10, QString(), "Puesto")
        .group({0},
               [](const Row& v) {
                   return v[0].str() == QLatin1String("A") ? QStringLiteral("Activos")
                                                           : QStringLiteral("Bajas");
               })
        .grandTotal(QStringLiteral("Total General"))
        .carry(false);
    return r;
}

void rusuario(Args& a) {
    users().run(outputFromArgs(a, TailForm::Dest));
}

}  // namespace

void registerAdminReports() {
    registerDestinationDialogs();
    auto& reg = Registry::instance();
    reg.add(QStringLiteral("rpuestos"), &rpuestos, QStringLiteral("RPuestos"));
    reg.add(QStringLiteral("rmenus"), &rmenus, QStringLiteral("RMenus"));
    reg.add(QStringLiteral("rusuario"), &rusuario, QStringLiteral("RUsuario"));
}

}  // namespace vuk
