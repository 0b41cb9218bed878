// The users list and the user programs it calls: deactivation, the control
// of passwords not renewed, copying rights and a user's favourites.

#include "admin/parts.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/core/session.h"
#include "framework/frames/list.h"

namespace vuk::admin {

using namespace ui;

namespace {

const QString kCur = QStringLiteral("CurUsu");

int rowUser(ListScreen& s) {
    return int(s[QStringLiteral("UsuaCod")].toInt());
}

int cur(ListScreen& s) {
    return int(s[kCur].toInt());
}

// The audit lines (option 2): own rows, or any row for the supervisor.
void auditOf(ListScreen& s) {
    if (cur(s) == kSupervisor || cur(s) == rowUser(s))
        s.call(QStringLiteral("waudito"), {s[QStringLiteral("UsuaCod")]});
    else
        s.error(QStringLiteral("No está Autorizado a ver la Auditoría de Otros Usuarios"));
}

// The password (option 3): one's own only, the supervisor too.
void passwordOf(ListScreen& s) {
    if (cur(s) == rowUser(s))
        s.call(QStringLiteral("pchgpwd"), {s[QStringLiteral("UsuaCod")]});
    else
        s.error(QStringLiteral("Sólo se Puede Modificar la Propia Contraseña"));
}

// The deactivation rules (option 4); true when wdelusua was called.
bool deactivate(ListScreen& s) {
    if (cur(s) == kSupervisor && rowUser(s) == kSupervisor) {
        s.error(QStringLiteral("Ud. No puede Autoeliminarse"));
        return false;
    }
    if (cur(s) == kSupervisor) {
        if (s[QStringLiteral("UsuaFecBaj")].date().isEmpty()) {
            s.call(QStringLiteral("wdelusua"), {s[QStringLiteral("UsuaCod")]});
            return true;
        }
        s.error(QStringLiteral("El Cliente ya fue dado de baja"));
        return false;
    }
    s.error(QStringLiteral("No está Autorizado a Eliminar Usuarios"));
    return false;
}

void rightsOf(ListScreen& s) {
    s.call(QStringLiteral("wrights"), {s[QStringLiteral("UsuaCod")], 1});
}

void declareWusuarios() {
    ListDef d(QStringLiteral("wusuarios"), QStringLiteral("WUsuarios"),
              QStringLiteral("Trabajar con Usuarios"), 262588);
    d.argument();
    d.companyCaps = true;
    d.filter(QStringLiteral("CodUsu"), num(), Mask(QStringLiteral("999")),
             QStringLiteral("Código >="))
        .help(QStringLiteral("Codusua"));
    d.filter(QStringLiteral("NomUsu"), txt(10), chars(10), QStringLiteral("Nombre ::"))
        .upper()
        .help(QStringLiteral("Nomusua"));
    d.filter(QStringLiteral("Cuales"), txt(1), Mask(), QString())
        .choices({{QStringLiteral("A"), QStringLiteral("Activos")},
                  {QStringLiteral("B"), QStringLiteral("Bajas")},
                  {QStringLiteral("T"), QStringLiteral("Todos")}})
        .help(QStringLiteral("Cuales"));
    d.statement(
        QStringLiteral(
            "SELECT [UsuaFecBaj], [UsuaPwdFec], [UsuaNom], [UsuaCod] FROM [USUARI] WITH "
            "(NOLOCK) WHERE ([UsuaCod] >= ?) AND ([UsuaNom] like ?) AND (( ([UsuaFecBaj] = "
            "convert( DATETIME, '17530101', 112 )) and ? <> 'B') or ( Not ([UsuaFecBaj] = "
            "convert( DATETIME, '17530101', 112 )) and ? <> 'A')) ORDER BY [UsuaCod]"),
        {Param::field(QStringLiteral("CodUsu")), Param::prefix(QStringLiteral("NomUsu"), 10),
         Param::field(QStringLiteral("Cuales")), Param::field(QStringLiteral("Cuales"))});
    d.optionColumn(QStringLiteral(" Op. "));
    d.column(QStringLiteral(" Código "), QStringLiteral("UsuaCod"), num(),
             Mask(QStringLiteral("999")));
    d.column(QStringLiteral(" Nombre  "), QStringLiteral("UsuaNom"), txt(10), chars(10)).upper();
    d.column(QStringLiteral(" Puesto "), QStringLiteral("PDesc"), txt(30), chars(30));
    d.column(QStringLiteral(" Contraseña "), QStringLiteral("UsuaPwdFec"), date(),
             Mask(QStringLiteral("99/99/9999")));
    d.keep(QStringLiteral("UsuaFecBaj"), date());

    d.pattern(Pattern::Classic);
    d.tooltip(QStringLiteral("Agregar"), QStringLiteral("Ingresar Usuario - F6"));
    d.tooltip(QStringLiteral("Eliminar"), QStringLiteral("4 = Eliminar Usuario"));
    d.tooltip(QStringLiteral("Editar"), QStringLiteral("Editar"));
    d.tooltip(QStringLiteral("Visualizar"), QStringLiteral("2 = Ver Auditoria"));
    d.tooltip(QStringLiteral("Confirmar"), QStringLiteral("Confirmar"));
    d.tooltip(QStringLiteral("Imprimir"), QStringLiteral("Emite Reporte de Usuarios - F3"));
    d.picture(QStringLiteral("Visualizar"), QStringLiteral("audito"));
    d.hide({QStringLiteral("Elegir")});
    d.addButton(QStringLiteral("Copiar"), QStringLiteral("Copiar"),
                QStringLiteral("Copiar Permisos"), QStringLiteral("COPIAR"), true);
    d.addButton(QStringLiteral("Contraseña"), QStringLiteral("password"),
                QStringLiteral("3 = Cambiar Contraseña"), QStringLiteral("CONTRASEñA"), true);
    d.addButton(QStringLiteral("Favoritos"), QStringLiteral("favorito"),
                QStringLiteral("Favoritos"), QStringLiteral("FAVORITOS"), true);
    d.addButton(QStringLiteral("Permisos"), QStringLiteral("permisos"),
                QStringLiteral("1 = Otorgar o Quitar Permisos"), QStringLiteral("DERECHOS"), true);
    d.menuOrder = {QStringLiteral("PANEL ID ON/OFF"), QStringLiteral("IMPRIMIR"),
                   QStringLiteral("AGREGAR"),         QStringLiteral("DERECHOS"),
                   QStringLiteral("VISUALIZAR"),      QStringLiteral("CONTRASEñA"),
                   QStringLiteral("ELIMINAR"),        QStringLiteral("EDITAR"),
                   QStringLiteral("COPIAR"),          QStringLiteral("FAVORITOS"),
                   QStringLiteral("ELEGIR")};

    d.on(QStringLiteral("START"), [](ListScreen& s) {
        Value& code = s.declare(kCur, num());
        Value& name = s.declare(QStringLiteral("CurNom"), txt(10));
        code = Value(0);
        name = Value(Text(10));
        s.call(QStringLiteral("pgetusua"), {code, name});
    });

    // The workstation of each user: the last one read.
    d.onLoad([](ListScreen& s) {
        s[QStringLiteral("PDesc")] = Value(Text(30));
        auto& st = db().prepare(QStringLiteral("wusuarios_login"),
                                QStringLiteral("SELECT [LogiWkSt], [WkstUsua], [WkStDesc] FROM "
                                               "[LOGIN] WITH (NOLOCK) WHERE [WkstUsua] = ? "
                                               "ORDER BY [WkstUsua]"));
        st.bind(0, Value(rowUser(s)));
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) {
            s[QStringLiteral("PDesc")] = Value(st.text(2, 30));
            if (offerCancel()) break;
        }
        st.close();
        return s.append();
    });

    d.walkWith({QString::fromUtf8(kUnknownOption), false, WalkReload::OnceTop});
    d.option('1', rightsOf);
    d.option('2', auditOf);
    d.option('3', passwordOf);
    d.option('4', [](ListScreen& s) { deactivate(s); });

    d.on(QStringLiteral("AGREGAR"), [](ListScreen& s) {
        if (cur(s) == kSupervisor)
            s.call(QStringLiteral("wnewusua"), {0});
        else
            s.error(QStringLiteral("No está Autorizado a Ingresar Usuarios"));
        s.setReload(1);
    });
    d.on(QStringLiteral("EDITAR"), [](ListScreen& s) {
        if (cur(s) == kSupervisor && rowUser(s) >= 1)
            s.call(QStringLiteral("tusuari"), {s[QStringLiteral("UsuaCod")]});
        else
            s.error(QStringLiteral("No está Autorizado a Modificar Usuarios"));
    });
    d.on(QStringLiteral("ELIMINAR"), [](ListScreen& s) {
        if (deactivate(s)) s.setReload(1);
    });
    d.on(QStringLiteral("VISUALIZAR"), auditOf);
    d.on(QStringLiteral("CONTRASEñA"), passwordOf);
    d.on(QStringLiteral("DERECHOS"), rightsOf);
    d.on(QStringLiteral("COPIAR"), [](ListScreen& s) {
        if (rowUser(s) == 0) return;
        if (cur(s) == kSupervisor) {
            s.call(QStringLiteral("wcopperm"), {s[QStringLiteral("UsuaCod")]});
            s.setReload(1);
        } else {
            s.error(QStringLiteral("No está autorizado para modificar permisos de los usuarios"));
        }
    });
    d.on(QStringLiteral("FAVORITOS"), [](ListScreen& s) {
        if (cur(s) == kSupervisor || cur(s) == rowUser(s))
            s.call(QStringLiteral("wfavman"), {s[QStringLiteral("UsuaCod")]});
        else
            s.error(QStringLiteral("No está Autorizado a ver los Favoritos de Otros Usuarios"));
    });
    d.on(QStringLiteral("IMPRIMIR"), [](ListScreen& s) {
        s.call(QStringLiteral("rusuario"), {"SCR"});
        if (cur(s) != kSupervisor) return;
        const int answer =
            services().messageBox(QStringLiteral("Controlar contraseñas no modificadas?"),
                                  QStringLiteral("VUK 2000"), kMsgYesNoDefNo);
        s.declare(QStringLiteral("Resp"), num()) = Value(answer);
        if (answer == kAnswerYes) s.call(QStringLiteral("pchkpwd"));
    });
    d.on(QStringLiteral("ELEGIR"), [](ListScreen&) {});
    registerList(d);
}

// wdelusua: the deactivation date of one user, stamped by the supervisor.
void wdelusua(Args& a) {
    if (a.empty() || !Context::instance().hasDb()) return;
    if (!isSupervisor()) {
        services().error(QStringLiteral("No está Autorizado a Eliminar Usuarios"));
        return;
    }
    const int user = int(a[0].toInt());
    if (user == kSupervisor) {
        services().error(QStringLiteral("Ud. No puede Autoeliminarse"));
        return;
    }
    auto& st = db().prepare(
        QStringLiteral("wdelusua_read"),
        QStringLiteral("SELECT [UsuaNom], [UsuaFecBaj] FROM [USUARI] WITH (NOLOCK) WHERE "
                       "[UsuaCod] = ?"));
    st.bind(0, Value(user));
    const int found = st.fetchFirst();
    const QString name = found == data::kRow ? st.str(0) : QString();
    const bool active = found == data::kRow && st.date(1).isEmpty();
    st.close();
    if (found != data::kRow) {
        services().error(QStringLiteral("No existe el usuario %1").arg(user));
        return;
    }
    if (!active) {
        services().error(QStringLiteral("El Cliente ya fue dado de baja"));
        return;
    }
    if (services().messageBox(QStringLiteral("¿Confirma la baja del usuario %1?").arg(name),
                              QStringLiteral("VUK"), kMsgYesNoDefNo) != kAnswerYes)
        return;
    data::Transaction tx(db());
    auto& up = db().prepare(QStringLiteral("wdelusua_stamp"),
                            QStringLiteral("UPDATE [USUARI] SET [UsuaFecBaj] = ? WHERE [UsuaCod] = "
                                           "? AND [UsuaFecBaj] = convert(DATETIME, '17530101', "
                                           "112)"));
    up.bind(0, Value(Date(services().today()))).bind(1, Value(user));
    if (up.execute() != data::kRow) {
        services().error(up.lastError());
        return;
    }
    if (up.rowsAffected() == 0) {
        services().error(QStringLiteral("El Cliente ya fue dado de baja"));
        return;
    }
    audit(QStringLiteral("Baja del usuario %1 %2").arg(user).arg(name));
    if (!tx.commit()) services().error(db().lastError());
}

// pchkpwd: the active users whose password is older than the
// installation's renewal days; option 1 asks for a new one at the next login.
void declarePchkpwd() {
    ListDef d(QStringLiteral("pchkpwd"), QStringLiteral("PChkPwd"),
              QStringLiteral("Contraseñas no Modificadas"), 0);
    d.field(QStringLiteral("Dias"), num(), Mask(QStringLiteral("999")),
            QStringLiteral("Días de renovación"))
        .readOnly();
    d.statement(
        QStringLiteral("SELECT [UsuaCod], [UsuaNom], [UsuaPwdFec] FROM [USUARI] WITH "
                       "(NOLOCK) WHERE ([UsuaFecBaj] = convert(DATETIME, '17530101', "
                       "112)) AND ([UsuaPwdFec] <= ?) ORDER BY [UsuaCod]"),
        {Param::of([](ListScreen& s) {
            return Value(Date(services().today()).addDays(-int(s[QStringLiteral("Dias")].toInt())));
        })});
    d.optionColumn(QStringLiteral(" Op. "));
    d.column(QStringLiteral(" Código "), QStringLiteral("UsuaCod"), num(),
             Mask(QStringLiteral("999")));
    d.column(QStringLiteral(" Nombre "), QStringLiteral("UsuaNom"), txt(10), chars(10)).upper();
    d.column(QStringLiteral(" Contraseña "), QStringLiteral("UsuaPwdFec"), date(),
             Mask(QStringLiteral("99/99/9999")));
    d.pattern(Pattern::Classic);
    d.tooltip(QStringLiteral("Editar"), QStringLiteral("1 = Pedir Nueva Contraseña"));
    d.without({QStringLiteral("Agregar"), QStringLiteral("Eliminar"), QStringLiteral("Visualizar"),
               QStringLiteral("Elegir"), QStringLiteral("Imprimir")});
    d.key(Key::F3, KeyAction::none());
    d.key(Key::F6, KeyAction::none());
    d.walkWith({QString::fromUtf8(kUnknownOption), true, WalkReload::OnceKeep});
    auto renew = [](ListScreen& s) {
        const int user = int(s[QStringLiteral("UsuaCod")].toInt());
        if (user == 0) return;
        if (!hasPassword(db(), user)) {
            s.error(QStringLiteral("El usuario %1 no tiene contraseña asignada").arg(user));
            return;
        }
        if (!setMustChangePassword(db(), user, true)) {
            s.error(db().lastError());
            return;
        }
        audit(QStringLiteral("Renovación de contraseña pedida al usuario %1").arg(user));
        s.status(
            QStringLiteral("El usuario %1 deberá cambiar su contraseña al ingresar").arg(user));
    };
    d.option('1', renew);
    d.on(QStringLiteral("EDITAR"), renew);
    d.on(QStringLiteral("START"), [](ListScreen& s) {
        if (!isSupervisor()) {
            s.error(QStringLiteral("No está Autorizado a Controlar Contraseñas"));
            s.release();
            return;
        }
        auto& st = db().prepare(
            QStringLiteral("pchkpwd_days"),
            QStringLiteral("SELECT [Sisdiaspwd] FROM [IMPLIM] WITH (NOLOCK) WHERE [Global] = 0"));
        const int days = st.fetchFirst() == data::kRow ? int(st.integer(0)) : 0;
        st.close();
        if (days <= 0) {
            s.error(QStringLiteral("La instalación no fija días para renovar la contraseña"));
            s.release();
            return;
        }
        s.field(QStringLiteral("Dias"))->value = Value(days);
    });
    registerList(d);
}

// wcopperm: adds another user's rights to the given user.
void declareWcopperm() {
    ListDef d(QStringLiteral("wcopperm"), QStringLiteral("WCopPerm"),
              QStringLiteral("Copiar Permisos"), 0);
    d.argument();
    d.field(QStringLiteral("Destino"), num(), Mask(QStringLiteral("999")),
            QStringLiteral("Copiar al usuario"))
        .readOnly();
    d.field(QStringLiteral("NomDes"), txt(10), chars(10)).readOnly().upper();
    d.statement(QStringLiteral("SELECT [UsuaCod], [UsuaNom] FROM [USUARI] WITH (NOLOCK) WHERE "
                               "([UsuaCod] <> ?) AND ([UsuaFecBaj] = convert(DATETIME, "
                               "'17530101', 112)) ORDER BY [UsuaCod]"),
                {Param::of([](ListScreen& s) { return Value(s.argument().toInt()); })});
    d.optionColumn(QStringLiteral(" Op. "));
    d.column(QStringLiteral(" Código "), QStringLiteral("UsuaCod"), num(),
             Mask(QStringLiteral("999")));
    d.column(QStringLiteral(" Nombre "), QStringLiteral("UsuaNom"), txt(10), chars(10)).upper();
    d.pattern(Pattern::Classic);
    d.tooltip(QStringLiteral("Editar"), QStringLiteral("1 = Copiar los Permisos de este Usuario"));
    d.without({QStringLiteral("Agregar"), QStringLiteral("Eliminar"), QStringLiteral("Visualizar"),
               QStringLiteral("Elegir"), QStringLiteral("Imprimir")});
    d.key(Key::F3, KeyAction::none());
    d.key(Key::F6, KeyAction::none());
    d.walkWith({QString::fromUtf8(kUnknownOption), true, WalkReload::OnceKeep});
    auto copy = [](ListScreen& s) {
        const int from = int(s[QStringLiteral("UsuaCod")].toInt());
        const int to = int(s.argument().toInt());
        if (from == 0 || to == 0) return;
        if (!isSupervisor()) {
            s.error(QStringLiteral("No está autorizado para modificar permisos de los usuarios"));
            return;
        }
        const QString question = QStringLiteral("¿Copia los permisos de %1 al usuario %2?")
                                     .arg(s[QStringLiteral("UsuaNom")].str())
                                     .arg(s[QStringLiteral("NomDes")].str());
        if (services().messageBox(question, s.caption(), kMsgYesNo) != kAnswerYes) return;
        data::Transaction tx(db());
        auto& st = db().prepare(
            QStringLiteral("wcopperm_copy"),
            QStringLiteral("INSERT INTO RIGHTS (MenuCod, MenuOpt, UsuaCod, MenuTag) SELECT "
                           "r.MenuCod, r.MenuOpt, ?, r.MenuTag FROM RIGHTS r WHERE r.UsuaCod = ? "
                           "AND NOT EXISTS (SELECT t.UsuaCod FROM RIGHTS t WHERE t.MenuCod = "
                           "r.MenuCod AND t.MenuOpt = r.MenuOpt AND t.UsuaCod = ?)"));
        st.bind(0, Value(to)).bind(1, Value(from)).bind(2, Value(to));
        if (st.execute() != data::kRow) {
            s.error(st.lastError());
            return;
        }
        const int added = st.rowsAffected();
        audit(QStringLiteral("Permisos de %1 copiados al usuario %2").arg(from).arg(to));
        if (!tx.commit()) {
            s.error(db().lastError());
            return;
        }
        s.status(QStringLiteral("Se copiaron %1 permisos").arg(added));
    };
    d.option('1', copy);
    d.on(QStringLiteral("EDITAR"), copy);
    d.on(QStringLiteral("START"), [](ListScreen& s) {
        if (!isSupervisor()) {
            s.error(QStringLiteral("No está autorizado para modificar permisos de los usuarios"));
            s.release();
            return;
        }
        s.field(QStringLiteral("Destino"))->value.receive(s.argument());
        auto& st = db().prepare(
            QStringLiteral("wcopperm_name"),
            QStringLiteral("SELECT [UsuaNom] FROM [USUARI] WITH (NOLOCK) WHERE [UsuaCod] = ?"));
        st.bind(0, Value(s.argument().toInt()));
        if (st.fetchFirst() == data::kRow)
            s.field(QStringLiteral("NomDes"))->value = Value(st.text(0, 10));
        st.close();
    });
    registerList(d);
}

}  // namespace

void registerUsers() {
    declareWusuarios();
    Registry::instance().add(QStringLiteral("wdelusua"), &wdelusua, QStringLiteral("WDelUsua"));
    declarePchkpwd();
    declareWcopperm();
}

}  // namespace vuk::admin
