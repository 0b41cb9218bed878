#include "admin/menuload.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/procedure.h"

namespace vuk::admin {

// ---------------------------------------------------------------- tokenizer

namespace {

bool separates(QChar c) {
    return c.isSpace() || c.category() == QChar::Other_Control;
}

bool isNumber(const QString& t) {
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
    if (i == t.size()) return false;
    for (; i < t.size(); ++i)
        if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9')) return false;
    return true;
}

int64_t numberOf(const QString& t) {
    const bool negative = t.startsWith(QLatin1Char('-'));
    int64_t n = 0;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) continue;
        const int d = c.unicode() - '0';
        if (n > (INT64_MAX - d) / 10) return negative ? INT64_MIN : INT64_MAX;
        n = n * 10 + d;
    }
    return negative ? -n : n;
}

}  // namespace

Tokenizer::Tokenizer(QString text) : s_(std::move(text)) {}

void Tokenizer::skipBlanks() {
    while (at_ < s_.size() && separates(s_[at_])) {
        if (s_[at_] == QLatin1Char('\n')) ++line_;
        ++at_;
    }
}

bool Tokenizer::hasMoreTokens() {
    skipBlanks();
    if (at_ >= s_.size()) return false;
    if (s_[at_] != QLatin1Char('"')) return true;
    // A quoted text counts only when its quote is closed.
    return s_.indexOf(QLatin1Char('"'), at_ + 1) >= 0;
}

void Tokenizer::skipLine() {
    while (at_ < s_.size() && s_[at_] != QLatin1Char('\n')) ++at_;
}

int Tokenizer::openQuoteLine() {
    if (hasMoreTokens() || at_ >= s_.size()) return 0;
    return line_;
}

int Tokenizer::nextToken() {
    kind_ = 0;
    number_ = 0;
    text_.clear();
    if (!hasMoreTokens()) return 0;
    tokenLine_ = line_;
    if (s_[at_] == QLatin1Char('"')) {
        ++at_;
        QString out;
        while (at_ < s_.size()) {
            const QChar c = s_[at_++];
            if (c == QLatin1Char('\n')) ++line_;
            if (c == QLatin1Char('"')) {
                if (at_ < s_.size() && s_[at_] == QLatin1Char('"')) {
                    out += c;
                    ++at_;
                    continue;
                }
                break;
            }
            // Line ends and control characters inside a text are blanks.
            out += separates(c) ? QLatin1Char(' ') : c;
        }
        text_ = out;
        return kind_ = Text;
    }
    const qsizetype from = at_;
    while (at_ < s_.size() && !separates(s_[at_]) && s_[at_] != QLatin1Char('"')) ++at_;
    text_ = s_.mid(from, at_ - from);
    if (isNumber(text_)) {
        number_ = numberOf(text_);
        return kind_ = Number;
    }
    return kind_ = Text;
}

namespace {

// A token as a message quotes it: a megabyte of it says nothing more.
QString quoted(const QString& token) {
    return token.size() > 20 ? token.left(20) + QStringLiteral("…") : token;
}

}  // namespace

void readMenuRecords(const QString& text, const std::function<void(const MenuRecord&)>& each,
                     QStringList* refused) {
    Tokenizer t(text);
    MenuRecord r;
    int state = 1;
    const auto refuse = [&](const QString& why) {
        if (refused) *refused << why;
    };
    while (t.hasMoreTokens()) {
        const int kind = t.nextToken();
        switch (state) {
            case 1:
                if (kind != Tokenizer::Number) {
                    refuse(QStringLiteral("Línea %1: «%2» no es un código de menú; lo que sigue "
                                          "en la línea no se cargó")
                               .arg(t.line())
                               .arg(quoted(t.stoken())));
                    t.skipLine();
                    break;
                }
                r = MenuRecord{};
                r.menu = t.ntoken();
                r.line = t.line();
                state = 2;
                break;
            case 2:
                r.menuName = t.stoken();
                state = 3;
                break;
            case 3:
                if (kind != Tokenizer::Number) {
                    refuse(QStringLiteral("Línea %1: «%2» no es un número de opción; el registro "
                                          "del menú %3 y lo que sigue en la línea no se cargaron")
                               .arg(t.line())
                               .arg(quoted(t.stoken()))
                               .arg(r.menu));
                    t.skipLine();
                    state = 1;
                    break;
                }
                r.option = t.ntoken();
                state = 4;
                break;
            case 4:
                r.optionName = t.stoken();
                state = 5;
                break;
            case 5:
                r.help = t.stoken();
                state = 6;
                break;
            case 6:
                r.program = t.stoken();
                state = 1;
                each(r);
                break;
        }
    }
    if (state != 1)
        refuse(QStringLiteral("Línea %1: el registro del menú %2 está incompleto; no se cargó")
                   .arg(r.line)
                   .arg(r.menu));
    if (const int open = t.openQuoteLine())
        refuse(QStringLiteral("Línea %1: comillas sin cerrar; lo que sigue no se cargó").arg(open));
}

namespace {

// The offset of the first byte that does not continue valid UTF-8, or -1.
qsizetype firstInvalidUtf8(const QByteArray& b) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData());
    const qsizetype n = b.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned c = p[i];
        const int extra = c < 0x80             ? 0
                          : (c & 0xE0) == 0xC0 ? 1
                          : (c & 0xF0) == 0xE0 ? 2
                          : (c & 0xF8) == 0xF0 ? 3
                                               : -1;
        if (extra < 0 || (extra == 1 && c < 0xC2) || i + extra >= n + (extra == 0 ? 1 : 0))
            return i;
        for (int k = 1; k <= extra; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return i;
        i += extra + 1;
    }
    return -1;
}

int lineAt(const QByteArray& b, qsizetype offset) {
    return int(b.left(offset).count('\n')) + 1;
}

}  // namespace

std::optional<QString> menuText(const QByteArray& bytes, const QString& file, QString* error) {
    const auto unreadable = [&](const QString& why) {
        if (error)
            *error = QStringLiteral(
                         "El archivo %1 no se puede leer como texto (%2): no se cargó "
                         "nada")
                         .arg(file, why);
        return std::nullopt;
    };
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                          : QStringDecoder::Utf16BE);
        QString text = utf16(bytes.mid(2));
        if (utf16.hasError() || bytes.size() % 2 != 0)
            return unreadable(QStringLiteral("UTF-16 incompleto"));
        return text;
    }
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    if (const qsizetype nul = body.indexOf('\0'); nul >= 0)
        return unreadable(QStringLiteral("línea %1: un byte nulo; ¿un archivo binario o UTF-16 "
                                         "sin marca?")
                              .arg(lineAt(body, nul)));
    if (const qsizetype bad = firstInvalidUtf8(body); bad >= 0)
        return unreadable(QStringLiteral("línea %1: no es UTF-8; guárdelo como texto UTF-8")
                              .arg(lineAt(body, bad)));
    return QString::fromUtf8(body);
}

// ---------------------------------------------------------------- loader

namespace {

QString describe(const MenuRecord& r) {
    return QStringLiteral("Línea %1, menú %2, opción %3 (%4)")
        .arg(r.line)
        .arg(r.menu)
        .arg(r.option)
        .arg(r.optionName.trimmed().left(30));
}

class Loader {
  public:
    Loader(data::Database& db, LoadMode mode) : db_(db), mode_(mode) {}

    void store(const MenuRecord& r) {
        if (r.menu < 0 || r.menu > kMaxMenu || r.option < 0 || r.option > kMaxOption) {
            out.errors << describe(r) + QStringLiteral(": número fuera de rango; no se cargó");
            return;
        }
        // Cut, it would name another program.
        if (r.program.trimmed().size() > kProgramWidth) {
            out.errors << describe(r) + QStringLiteral(
                                            ": el programa «%1» tiene más de %2 caracteres; no se "
                                            "cargó")
                                            .arg(quoted(r.program.trimmed()))
                                            .arg(kProgramWidth);
            return;
        }
        const int menu = int(r.menu);
        if (menu != lastMenu_) {
            auto& st = db_.prepare(
                QStringLiteral("pcargamenu_menu"),
                QStringLiteral("INSERT INTO [VUKMEN] ([MenuCod], [MenuNom]) VALUES (?, ?)"));
            st.bind(0, Value(menu)).bind(1, Value(Text(30, r.menuName)));
            const int s = st.execute();
            if (s == data::kRow)
                ++out.menus;
            else if (s != data::kDuplicate)
                out.errors << describe(r) + QStringLiteral(": no se pudo grabar el menú: %1")
                                                .arg(st.lastError());
            lastMenu_ = menu;
        }

        int option = int(r.option);
        if (mode_ == LoadMode::Merge && optionStored(menu, option)) return;
        auto& ins = db_.prepare(
            QStringLiteral("pcargamenu_option"),
            QStringLiteral("INSERT INTO [OPCION] ([MenuCod], [MenuOpt], [MenuOptNom], "
                           "[MenuOptPrg], [MenuOptHlp], [MenuOptIco]) VALUES (?, ?, ?, ?, ?, '')"));
        for (;;) {
            ins.bind(0, Value(menu))
                .bind(1, Value(option))
                .bind(2, Value(Text(30, r.optionName)))
                .bind(3, Value(Text(kProgramWidth, r.program)))
                .bind(4, Value(Text(70, r.help)));
            const int s = ins.execute();
            if (s == data::kRow) break;
            if (s != data::kDuplicate) {
                // The option is not there: it gets no right either.
                out.errors << describe(r) + QStringLiteral(": no se pudo grabar la opción: %1")
                                                .arg(ins.lastError());
                return;
            }
            if (mode_ == LoadMode::Merge) return;
            if (option >= kMaxOption) {
                out.errors << describe(r) +
                                  QStringLiteral(": no queda número de opción libre; no se cargó");
                return;
            }
            ++option;
        }
        ++out.options;

        auto& right = db_.prepare(QStringLiteral("pcargamenu_right"),
                                  QStringLiteral("INSERT INTO [RIGHTS] ([MenuCod], [MenuOpt], "
                                                 "[UsuaCod], [MenuTag]) VALUES (?, ?, ?, "
                                                 "convert(int, 0))"));
        right.bind(0, Value(menu)).bind(1, Value(option)).bind(2, Value(1));
        const int s = right.execute();
        if (s == data::kRow)
            ++out.rights;
        else if (s != data::kDuplicate)
            out.errors << describe(r) +
                              QStringLiteral(": no se pudo grabar el permiso del supervisor: %1")
                                  .arg(right.lastError());
    }

    LoadResult out;

  private:
    bool optionStored(int menu, int option) {
        auto& st = db_.prepare(QStringLiteral("pcargamenu_has"),
                               QStringLiteral("SELECT [MenuCod] FROM [OPCION] WITH (NOLOCK) "
                                              "WHERE [MenuCod] = ? AND [MenuOpt] = ?"));
        st.bind(0, Value(menu)).bind(1, Value(option));
        const bool found = st.fetchFirst() == data::kRow;
        st.close();
        return found;
    }

    data::Database& db_;
    LoadMode mode_;
    int lastMenu_ = 0;
};

void seedStarterMenu(data::Database& db) {
    const LoadResult r = loadMenuText(db, starterMenu(), LoadMode::Merge);
    for (const QString& e : r.errors) qWarning("%s", qPrintable(e));
}

}  // namespace

LoadResult loadMenuText(data::Database& db, const QByteArray& bytes, LoadMode mode,
                        const QString& file) {
    Loader loader(db, mode);
    QString error;
    const std::optional<QString> text = menuText(bytes, file, &error);
    if (!text) {
        loader.out.errors << error;
        return loader.out;
    }
    // Refusals and failures in the order of the file.
    readMenuRecords(
        *text, [&](const MenuRecord& r) { loader.store(r); }, &loader.out.errors);
    return loader.out;
}

QByteArray starterMenu() {
    QFile f(QStringLiteral(":/admin/menu.vuk"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QString starterMenuSeedName() {
    const QByteArray hash = QCryptographicHash::hash(starterMenu(), QCryptographicHash::Sha1);
    return QStringLiteral("admin_menu_") + QString::fromLatin1(hash.toHex().left(12));
}

void registerMenuLoader() {
    Registry& reg = Registry::instance();

    // xgetfile: "description:file name" in, the chosen path back (in the
    // second argument, or in the first when it is the only one); blank when
    // the person cancels.
    reg.add(QStringLiteral("xgetfile"), [](Args& a) {
        if (a.empty()) return;
        const QString entry = a[0].str();
        const QString description = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        const QString name = entry.section(QLatin1Char(':'), 1).trimmed();
        QString filter = description;
        if (!name.isEmpty())
            filter += QStringLiteral(" (%1 *.%2)").arg(name, QFileInfo(name).suffix());
        const QString path = services().openFile({description, QString(), filter, {}, {}});
        a[a.size() > 1 ? 1 : 0] = Value(Text::of(path));
    });

    // pcargamenu: the menu procedure that loads a menu definition file. Its
    // rows are one transaction, committed by the epilogue on every way out.
    ui::ProcedureDef p(QStringLiteral("pcargamenu"), QStringLiteral("PcargaMenu"),
                       QStringLiteral("PcargaMenu"));
    p.commits = true;
    p.body = [](ui::Procedure& run) {
        if (!Context::instance().hasDb()) return;
        Value path = Value(Text(254));
        run.call(QStringLiteral("xgetfile"), {Value(QStringLiteral("Menú de VUK:menu.vuk")), path});
        const QString file = path.str();
        if (file.isEmpty()) return;
        QFile f(file);
        if (!QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly)) {
            services().messageBox(QStringLiteral("No existe el archivo"), QStringLiteral("VUK"),
                                  kMsgInfo);
            return;
        }
        const QByteArray bytes = f.readAll();
        data::Database& d = db();
        d.begin();
        const QStringList errors =
            loadMenuText(d, bytes, LoadMode::Add, QFileInfo(file).fileName()).errors;
        // Said once the rows are committed, so that no workstation waits on
        // them while the error window does.
        if (!errors.isEmpty())
            run.afterEpilogue([errors] {
                for (const QString& e : errors) services().error(e);
            });
    };
    ui::registerProcedure(p);

    data::Catalogue::instance().addSeed(starterMenuSeedName(), &seedStarterMenu);
}

}  // namespace vuk::admin
