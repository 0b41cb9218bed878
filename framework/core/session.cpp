#include "framework/core/session.h"

#include <sodium.h>

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QSysInfo>
#include <algorithm>

#include "framework/core/registry.h"
#include "framework/core/services.h"

namespace vuk {

namespace {

data::Statement& prepare(data::Database& db, const char* name, const char* sql) {
    return db.prepare(QString::fromLatin1(name), QString::fromUtf8(sql));
}

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The clear text lives only in this buffer, wiped when it goes.
struct Secret {
    explicit Secret(const QString& s) : bytes(s.toUtf8()) {}
    ~Secret() { sodium_memzero(bytes.data(), size_t(bytes.size())); }
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;
    QByteArray bytes;
};

Date lockDate(data::Database& db) {
    auto& st = prepare(db, "fw_lock_date",
                       "SELECT InsFecBlq FROM VUKINS WITH (NOLOCK) WHERE [Global] = 0");
    const Date d = st.fetchFirst() == data::kRow ? st.date(0) : Date::empty();
    st.close();
    return d;
}

void put(Args& a, size_t i, Value v) {
    if (i < a.size()) a[i] = std::move(v);
}

}  // namespace

namespace auth {

QString hashPassword(const QString& password) {
    if (!sodiumReady()) return {};
    Secret clear(password);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, clear.bytes.constData(), size_t(clear.bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        return {};  // out of memory
    }
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& hash, const QString& password) {
    if (!sodiumReady()) return false;
    const QByteArray h = hash.trimmed().toLatin1();
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES) return false;
    Secret clear(password);
    return crypto_pwhash_str_verify(h.constData(), clear.bytes.constData(),
                                    size_t(clear.bytes.size())) == 0;
}

}  // namespace auth

QString loginMessage(LoginResult r) {
    switch (r) {
        case LoginResult::Ok:
            return {};
        case LoginResult::UnknownUser:
        case LoginResult::WrongPassword:
        case LoginResult::NoPassword:
            // One line for all three: a stranger learns nothing of who exists.
            return QStringLiteral("Usuario o contraseña incorrectos");
        case LoginResult::Deactivated:
            return QStringLiteral("El usuario está dado de baja");
        case LoginResult::DbError:
            return QStringLiteral("No se pudo leer la base de datos");
    }
    return {};
}

QString localWorkstationName() {
    QSettings settings(QStringLiteral("VUK"), QStringLiteral("vuk"));
    const QString set = settings.value(QStringLiteral("workstation")).toString().trimmed();
    if (!set.isEmpty()) return set.left(10);
    return QSysInfo::machineHostName().trimmed().left(10).toUpper();
}

namespace {

// The wait before the next try after `failures` failed ones.
int backoffMs(int failures) {
    if (failures < kFreeLoginFailures) return 0;
    const int doublings = std::min(failures - kFreeLoginFailures, 5);
    return std::min(1000 << doublings, kMaxLoginWaitMs);
}

// The row of LOGFAL that counts a name's failed logins: a user's by his
// code; a name nobody has by a short digest of it, so that a password typed
// as the name is not kept while repeated tries of one name still count
// together.
QString failureKey(bool found, int code, const QString& given) {
    if (found) return QStringLiteral("U%1").arg(code);
    const QByteArray name = given.toUpper().left(10).toUtf8();
    unsigned char digest[crypto_generichash_BYTES_MIN];
    crypto_generichash(digest, sizeof digest,
                       reinterpret_cast<const unsigned char*>(name.constData()),
                       size_t(name.size()), nullptr, 0);
    return QStringLiteral("N%1").arg((digest[0] << 8) | digest[1], 4, 16, QLatin1Char('0'));
}

struct Failures {
    int count = 0;
    qint64 lastMs = 0;  // since the epoch
};

// Counts this try as a failure before it is checked, under the row's lock,
// and answers the failures and the time of the last one before it: tries
// sent together each find the count the one before left, and wait in turn.
// False when the database could not count it.
bool countTry(data::Database& db, const QString& key, Failures* before) {
    data::Transaction tx(db);
    auto& read = prepare(db, "fw_login_count",
                         "SELECT FalCant, FalUlt FROM LOGFAL WITH (UPDLOCK) WHERE FalClave = ?")
                     .waitForLock();
    const qint64 now = services().now().toMSecsSinceEpoch();
    for (int attempt = 0; attempt < 2; ++attempt) {
        read.bind(0, Value(Text(12, key)));
        const int r = read.fetchFirst();
        if (r == data::kRow) {
            *before = {int(read.integer(0)), read.integer(1)};
            read.close();
            auto& up = prepare(db, "fw_login_counted",
                               "UPDATE LOGFAL SET FalCant = FalCant + 1, FalUlt = ? "
                               "WHERE FalClave = ?");
            up.bindAll({Value(Num(now)), Value(Text(12, key))});
            return up.execute() == data::kRow && tx.commit();
        }
        read.close();
        if (r != data::kNoMoreRows) return false;
        *before = {};
        auto& add = prepare(db, "fw_login_first",
                            "INSERT INTO LOGFAL (FalClave, FalCant, FalUlt) VALUES (?, 1, ?)");
        add.bindAll({Value(Text(12, key)), Value(Num(now))});
        const int w = add.execute();
        if (w == data::kRow) return tx.commit();
        // Another try of the same name made the row a moment ago: its count
        // is read under lock now.
        if (w != data::kDuplicate) return false;
    }
    return false;
}

void clearTries(data::Database& db, const QString& key) {
    auto& up = prepare(db, "fw_login_cleared",
                       "UPDATE LOGFAL SET FalCant = 0, FalUlt = 0 WHERE FalClave = ?");
    up.bind(0, Value(Text(12, key)));
    up.execute();
}

// Checked for a name nobody has, so that it takes the time a wrong password
// does; made once, at the first login.
const QString& dummyHash() {
    static const QString h = [] {
        QByteArray random(32, Qt::Uninitialized);
        if (sodiumReady()) randombytes_buf(random.data(), size_t(random.size()));
        return auth::hashPassword(QString::fromLatin1(random.toBase64()));
    }();
    return h;
}

void auditLogin(data::Database& db, int user, const QString& text, const QString& workstation) {
    const QDateTime now = services().now();
    auto& st = prepare(db, "fw_login_audit",
                       "INSERT INTO AUDITO (UsuaCod, AudiTexto, LogiWkSt, AudiFecha, AudiHora) "
                       "VALUES (?, ?, ?, ?, ?)");
    st.bind(0, Value(user))
        .bind(1, Value(Text(80, text)))
        .bind(2, Value(Text(10, workstation.trimmed())))
        .bind(3, Value(Date(now.date())))
        .bind(4, Value(Text(12, now.time().toString(QStringLiteral("HH:mm:ss.zzz")))));
    st.execute();
}

}  // namespace

void auth::wipe(QString& s) {
    // Only a string no other copy shares can be overwritten where it is.
    if (s.isDetached()) std::fill(s.begin(), s.end(), QChar(0));
    s.clear();
}

LoginResult login(data::Database& db, const QString& user, const QString& password,
                  const QString& workstation, Session* out) {
    const QString& dummy = dummyHash();
    const QString given = user.trimmed();

    int code = 0;
    Date deactivated;
    bool found = false;

    bool numeric = false;
    const int asCode = given.toInt(&numeric);
    if (numeric) {
        auto& st = prepare(db, "fw_login_by_code",
                           "SELECT UsuaCod, UsuaFecBaj FROM USUARI WITH (NOLOCK) "
                           "WHERE UsuaCod = ?");
        st.bind(0, Value(asCode));
        const int s = st.fetchFirst();
        if (s == data::kRow) {
            found = true;
            code = int(st.integer(0));
            deactivated = st.date(1);
        } else if (s != data::kNoMoreRows) {
            return LoginResult::DbError;
        }
        st.close();
    }
    if (!found && !given.isEmpty()) {
        // Names are compared case-insensitively here rather than in SQL, where
        // upper() folds only ASCII on SQLite; the users table is small.
        auto& st = prepare(db, "fw_login_by_name",
                           "SELECT UsuaCod, UsuaNom, UsuaFecBaj FROM USUARI WITH (NOLOCK) "
                           "ORDER BY UsuaCod");
        int s = st.fetchFirst();
        for (; s == data::kRow; s = st.fetchNext()) {
            if (QString::compare(st.str(1), given, Qt::CaseInsensitive) == 0) {
                found = true;
                code = int(st.integer(0));
                deactivated = st.date(2);
                break;
            }
        }
        st.close();
        if (!found && s != data::kNoMoreRows) return LoginResult::DbError;
    }

    // The same reads, the same count and the same hashing whether the user
    // exists or not.
    auto& st =
        prepare(db, "fw_login_hash", "SELECT PwdHash FROM USUPWD WITH (NOLOCK) WHERE UsuaCod = ?");
    st.bind(0, Value(found ? code : -1));
    const int s = st.fetchFirst();
    if (s != data::kRow && s != data::kNoMoreRows) return LoginResult::DbError;
    const QString hash = s == data::kRow ? st.str(0) : QString();
    st.close();
    const QString key = failureKey(found, code, given);
    Failures failures;
    if (!countTry(db, key, &failures)) return LoginResult::DbError;

    const qint64 now = services().now().toMSecsSinceEpoch();
    const qint64 wait = backoffMs(failures.count) - std::max<qint64>(0, now - failures.lastMs);
    if (wait > 0) services().pause(int(wait));

    const bool right =
        auth::verifyPassword(hash.isEmpty() ? dummy : hash, password) && found && !hash.isEmpty();
    if (!right) {
        // Who tried, never what was typed for the password, nor a name
        // nobody has: it may be a password typed one field too early.
        auditLogin(db, found ? code : 0,
                   found ? QStringLiteral("Ingreso fallido del usuario %1").arg(given.left(10))
                         : QStringLiteral("Ingreso fallido de un usuario inexistente"),
                   workstation);
        if (!found) return LoginResult::UnknownUser;
        return hash.isEmpty() ? LoginResult::NoPassword : LoginResult::WrongPassword;
    }
    clearTries(db, key);
    if (!deactivated.isEmpty()) return LoginResult::Deactivated;

    if (out) *out = sessionFor(db, code, workstation);
    return LoginResult::Ok;
}

Session sessionFor(data::Database& db, int user, const QString& workstation) {
    Session s;
    s.user = user;
    s.workstation = workstation.trimmed().left(10);

    auto& u = prepare(db, "fw_session_user",
                      "SELECT UsuaNom FROM USUARI WITH (NOLOCK) WHERE UsuaCod = ?");
    u.bind(0, Value(user));
    if (u.fetchFirst() == data::kRow) s.userName = u.str(0).left(10);
    u.close();

    auto& w = prepare(db, "fw_session_branch",
                      "SELECT SucuCod FROM PUESUC WITH (NOLOCK) WHERE LogiWkSt = ?");
    w.bind(0, Value(Text(10, s.workstation)));
    if (w.fetchFirst() == data::kRow) s.branch = int(w.integer(0));
    w.close();

    if (s.branch != 0) {
        auto& b = prepare(db, "fw_session_branch_name",
                          "SELECT SucuNom FROM SUCU WITH (NOLOCK) WHERE SucuCod = ?");
        b.bind(0, Value(s.branch));
        if (b.fetchFirst() == data::kRow) s.branchName = b.str(0).left(15);
        b.close();
    }

    auto& c = prepare(db, "fw_session_company",
                      "SELECT InsEmpNom FROM VUKINS WITH (NOLOCK) WHERE [Global] = 0");
    if (c.fetchFirst() == data::kRow) s.company = c.str(0).left(40);
    c.close();

    const QString dir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    s.appDir = QDir::toNativeSeparators(dir).left(40);
    return s;
}

bool setPassword(data::Database& db, int user, const QString& password) {
    if (password.isEmpty()) return false;
    const QString hash = auth::hashPassword(password);
    if (hash.isEmpty()) return false;

    data::Transaction tx(db);
    auto& del = prepare(db, "fw_pwd_delete", "DELETE FROM USUPWD WHERE UsuaCod = ?");
    del.bind(0, Value(user));
    if (del.execute() != data::kRow) return false;
    auto& ins = prepare(db, "fw_pwd_insert",
                        "INSERT INTO USUPWD (UsuaCod, PwdHash, PwdCambia) VALUES (?, ?, ?)");
    ins.bind(0, Value(user)).bind(1, Value(Text(128, hash))).bind(2, Value(Text(1, u"N")));
    if (ins.execute() != data::kRow) return false;
    auto& stamp = prepare(db, "fw_pwd_stamp", "UPDATE USUARI SET UsuaPwdFec = ? WHERE UsuaCod = ?");
    stamp.bind(0, Value(Date(services().today()))).bind(1, Value(user));
    if (stamp.execute() != data::kRow) return false;
    return tx.commit();
}

bool hasPassword(data::Database& db, int user) {
    auto& st =
        prepare(db, "fw_pwd_has", "SELECT PwdHash FROM USUPWD WITH (NOLOCK) WHERE UsuaCod = ?");
    st.bind(0, Value(user));
    const bool has = st.fetchFirst() == data::kRow && !st.str(0).isEmpty();
    st.close();
    return has;
}

bool mustChangePassword(data::Database& db, int user) {
    auto& st =
        prepare(db, "fw_pwd_must", "SELECT PwdCambia FROM USUPWD WITH (NOLOCK) WHERE UsuaCod = ?");
    st.bind(0, Value(user));
    const bool must = st.fetchFirst() == data::kRow && st.str(0) == QLatin1String("S");
    st.close();
    return must;
}

bool setMustChangePassword(data::Database& db, int user, bool must) {
    auto& st = prepare(db, "fw_pwd_set_must", "UPDATE USUPWD SET PwdCambia = ? WHERE UsuaCod = ?");
    st.bind(0, Value(Text(1, must ? u"S" : u"N"))).bind(1, Value(user));
    return st.execute() == data::kRow;
}

bool holdsRight(data::Database& db, int user, int menu, int option) {
    if (user == 1) return true;
    auto& st = prepare(db, "fw_right",
                       "SELECT UsuaCod FROM RIGHTS WITH (NOLOCK) "
                       "WHERE MenuCod = ? AND MenuOpt = ? AND UsuaCod = ?");
    st.bind(0, Value(menu)).bind(1, Value(option)).bind(2, Value(user));
    const bool holds = st.fetchFirst() == data::kRow;
    st.close();
    return holds;
}

bool mayStart(data::Database& db, int user, const QString& program, QString* error) {
    if (error) error->clear();
    const QString wanted = program.trimmed().toUpper();
    if (wanted.isEmpty()) return false;
    // Program names are ASCII, so upper() folds them alike on every engine.
    auto& st = user == 1 ? prepare(db, "fw_may_start_all",
                                   "SELECT MenuCod FROM OPCION WITH (NOLOCK) "
                                   "WHERE upper(MenuOptPrg) = ?")
                         : prepare(db, "fw_may_start",
                                   "SELECT o.MenuCod FROM OPCION o WITH (NOLOCK) "
                                   "INNER JOIN RIGHTS r WITH (NOLOCK) "
                                   "ON r.MenuCod = o.MenuCod AND r.MenuOpt = o.MenuOpt "
                                   "WHERE upper(o.MenuOptPrg) = ? AND r.UsuaCod = ?");
    st.bind(0, Value(Text::of(wanted)));
    if (user != 1) st.bind(1, Value(user));
    const int r = st.fetchFirst();
    st.close();
    if (r == data::kFailed && error)
        *error = QStringLiteral("No se pudo comprobar el permiso para el programa %1: %2")
                     .arg(program.trimmed(), st.lastError());
    return r == data::kRow;
}

void registerFramework() {
    Registry& r = Registry::instance();

    // puspusu: user code, user name, workstation, branch, branch name, company.
    r.add(QStringLiteral("puspusu"), [](Args& a) {
        const Session& s = session();
        put(a, 0, Num(s.user));
        put(a, 1, Text(10, s.userName));
        put(a, 2, Text(10, s.workstation));
        put(a, 3, Num(s.branch));
        put(a, 4, Text(15, s.branchName));
        put(a, 5, Text(40, s.company));
    });

    // pgetnemp: the company name as titles show it.
    r.add(QStringLiteral("pgetnemp"), [](Args& a) { put(a, 0, Text(40, session().company)); });

    // pgetprofi: the company's profile text for payment receipts (blank: none).
    r.add(QStringLiteral("pgetprofi"), [](Args& a) {
        QString profile;
        if (Context::instance().hasDb()) {
            auto& st = db().prepare(QStringLiteral("pgetprofi"),
                                    QStringLiteral("SELECT [InsEmpRe] FROM [VUKINS] WITH (NOLOCK) "
                                                   "WHERE [Global] = 0"));
            if (st.fetchFirst() == data::kRow) profile = st.str(0);
            st.close();
        }
        put(a, 0, Text(20, profile));
    });

    // pgetusua: user code, user name.
    r.add(QStringLiteral("pgetusua"), [](Args& a) {
        const Session& s = session();
        put(a, 0, Num(s.user));
        put(a, 1, Text(10, s.userName));
    });

    // ptienepermiso: menu, option, result (1 held, 0 not).
    r.add(QStringLiteral("ptienepermiso"), [](Args& a) {
        if (a.size() < 3) return;
        const int user = session().user;
        const int menu = int(a[0].toInt());
        const int option = int(a[1].toInt());
        bool holds = user == 1;
        if (!holds && Context::instance().hasDb()) holds = holdsRight(db(), user, menu, option);
        a[2] = Num(holds ? 1 : 0);
    });

    // paudit: user code, text. Outside an open transaction the line commits at
    // once; inside one it stands or falls with it.
    r.add(QStringLiteral("paudit"), [](Args& a) {
        if (a.size() < 2 || !Context::instance().hasDb()) return;
        // Each line strictly after the last of this run, so the lines of one
        // action list in the order written.
        static QDateTime last;
        QDateTime now = services().now();
        if (last.isValid() && now <= last) now = last.addMSecs(1);
        last = now;
        auto& st = prepare(db(), "fw_audit",
                           "INSERT INTO AUDITO (UsuaCod, AudiTexto, LogiWkSt, AudiFecha, "
                           "AudiHora) VALUES (?, ?, ?, ?, ?)");
        st.bind(0, Value(a[0].toInt()))
            .bind(1, Value(Text(80, a[1].str())))
            .bind(2, Value(Text(10, session().workstation)))
            .bind(3, Value(Date(now.date())))
            .bind(4, Value(Text(12, now.time().toString(QStringLiteral("HH:mm:ss.zzz")))));
        if (st.execute() != data::kRow) {
            services().error(QStringLiteral("No se pudo grabar la auditoría"));
        }
    });

    // pifsist: system code, result (1 implemented, 0 not).
    r.add(QStringLiteral("pifsist"), [](Args& a) {
        if (a.size() < 2) return;
        bool implemented = false;
        if (Context::instance().hasDb()) {
            auto& st = prepare(db(), "fw_system",
                               "SELECT SisCod FROM SISIMP WITH (NOLOCK) "
                               "WHERE [Global] = 0 AND SisCod = ?");
            st.bind(0, Value(Text(3, a[0].str())));
            implemented = st.fetchFirst() == data::kRow;
            st.close();
        }
        a[1] = Num(implemented ? 1 : 0);
    });

    // pfecbloq: the lock date.
    r.add(QStringLiteral("pfecbloq"), [](Args& a) {
        if (a.empty()) return;
        a[0] = Context::instance().hasDb() ? lockDate(db()) : Date::empty();
    });

    // pconpref: date, branch, " ". The date comes back as the lock date; a
    // branch of 0 comes back as the session's.
    r.add(QStringLiteral("pconpref"), [](Args& a) {
        if (a.empty()) return;
        a[0] = Context::instance().hasDb() ? lockDate(db()) : Date::empty();
        if (a.size() > 1 && a[1].toInt() == 0) a[1] = Num(session().branch);
    });
}

Date lockDate() {
    Value lock = Value(Date());
    call(QStringLiteral("pfecbloq"), {lock});
    return lock.date();
}

QString postingRefusal(const Date& issued, const Date& lock, int64_t entry) {
    if (issued < lock)
        return QString::fromUtf8("Feha de emisión menor que fecha de bloqueo de datos");
    if (entry > 0) return QString::fromUtf8("La generación de asiento ya fue realizada");
    return {};
}

}  // namespace vuk
