// The menu definition file: its tokens, the loader on the records it reads,
// the menu procedure around it and the starter menu.

#include "admin/menuload.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/launch.h"
#include "app/menutree.h"
#include "framework/frames/procedure.h"
#include "tests/admin/admin_fixture.h"

namespace vuk::admintest {
namespace {

using admin::LoadMode;
using admin::LoadResult;
using admin::Tokenizer;

// ---------------------------------------------------------------- tokenizer

struct TokenCase {
    const char* name;
    QString text;
    QStringList tokens;  // "N:<value>" for a number, "T:<text>" for a text
};

// The kind nextToken() returns decides which getter is read, ntoken() for a number and stoken()
// otherwise. The prefix keeps the two kinds apart in one list: the bare token 12 gives "N:12",
// while the quoted "12" gives "T:12".
QStringList tokensOf(const QString& text) {
    Tokenizer t(text);
    QStringList out;
    while (t.hasMoreTokens()) {
        const int kind = t.nextToken();
        out << (kind == Tokenizer::Number ? QStringLiteral("N:%1").arg(t.ntoken())
                                          : QStringLiteral("T:") + t.stoken());
    }
    return out;
}

TEST(Tokenizer, SplitsNumbersAndTexts) {
    // A number is an optional sign followed by digits alone, so "007" reads as 7 but "1.5", "5a"
    // and a lone "-" stay texts. Inside quotes a line end turns into a blank, and a doubled quote
    // stands for one. A quote that never closes yields no token, not even a partial one: from 5
    // "abc def only the 5 comes out. Numbers too large for 64 bits stop at the nearest limit
    // instead of wrapping round.
    const TokenCase cases[] = {
        {"empty", "", {}},
        {"only blanks", " \t\r\n  ", {}},
        {"blanks and line ends separate",
         "5 Ventas\r\n1\tConsola",
         {"N:5", "T:Ventas", "N:1", "T:Consola"}},
        {"signs and digits only",
         "+7 -3 007 1.5 5a - +",
         {"N:7", "N:-3", "N:7", "T:1.5", "T:5a", "T:-", "T:+"}},
        {"quotes hold blanks and line ends",
         "\"Consola de\nVentas\" x",
         {"T:Consola de Ventas", "T:x"}},
        {"a quoted number is a text", "\"12\"", {"T:12"}},
        {"two quotes inside are one", "\"a \"\"b\"\" c\"", {"T:a \"b\" c"}},
        {"an empty quoted text", "\"\" 4", {"T:", "N:4"}},
        {"a quote ends a bare token", "ab\"c d\"", {"T:ab", "T:c d"}},
        {"control characters separate",
         QString::fromUtf8("5\x01"
                           "A\x7f"
                           "B") +
             QChar(0) + "C",
         {"N:5", "T:A", "T:B", "T:C"}},
        {"an open quote gives nothing", "5 \"abc def", {"N:5"}},
        {"huge numbers saturate",
         "99999999999999999999999 -99999999999999999999",
         {"N:9223372036854775807", "N:-9223372036854775808"}},
    };
    for (const TokenCase& c : cases) EXPECT_EQ(tokensOf(c.text), c.tokens) << c.name;
}

// ---------------------------------------------------------------- loader

class LoaderTest : public vuk::test::Arranged<AdminTest> {
  protected:
    // AdminTest comes with the starter menu already stored, which the last two tests of this suite
    // rely on. The loader tests compare whole tables, so they need all three empty first.
    void arrange() override {
        for (const char* t : {"VUKMEN", "OPCION", "RIGHTS"})
            exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    }
    // Runs the loader inside a transaction that the caller opens and ends. The commit is made
    // whether or not r holds errors, so the table queries that follow see what a partly refused
    // text left behind. The check is an EXPECT because an ASSERT can only stand in a function that
    // returns void.
    LoadResult load(const QByteArray& text, LoadMode mode = LoadMode::Add) {
        db->begin();
        LoadResult r = admin::loadMenuText(*db, text, mode);
        EXPECT_TRUE(db->commit());
        return r;
    }
    // Each row's columns joined by "|".
    QStringList rows(const QString& sql) {
        auto& st = db->prepare(sql, sql);
        QStringList out;
        // The last fetch result is kept outside the loop because it tells a finished read from a
        // broken one. Without the check after the loop, a query failing halfway would pass for a
        // table with fewer rows.
        int r = st.fetchFirst();
        for (; r == data::kRow; r = st.fetchNext()) {
            QStringList cols;
            for (int c = 0; c < st.columnCount(); ++c) cols << st.str(c);
            out << cols.join(QLatin1Char('|'));
        }
        EXPECT_EQ(r, data::kNoMoreRows) << st.lastError().toStdString();
        st.close();
        return out;
    }
    QStringList menus() {
        return rows(QStringLiteral("SELECT MenuCod, MenuNom FROM VUKMEN ORDER BY MenuCod"));
    }
    // The menu file of the test's own folder, holding `text`.
    void writeMenuFile(const char* text) {
        QFile f(menuPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
    }
    // Must stay declared before menuPath, whose initializer uses it: members are built in the
    // order they are declared. The folder and what is in it go away with the fixture, after each
    // test.
    QTemporaryDir dir;
    const QString menuPath = dir.filePath(QStringLiteral("menu.vuk"));
    // The columns come in table order, program before help, while a record in the text gives help
    // before program. So "5 A 1 a h p" is expected back as "5|1|a|p|h".
    QStringList options() {
        return rows(
            QStringLiteral("SELECT MenuCod, MenuOpt, MenuOptNom, MenuOptPrg, MenuOptHlp "
                           "FROM OPCION ORDER BY MenuCod, MenuOpt"));
    }
    // The user comes last: "5|2|1" says that user 1, the supervisor, holds option 2 of menu 5. The
    // loader gives that right along with each option it stores.
    QStringList rights() {
        return rows(
            QStringLiteral("SELECT MenuCod, MenuOpt, UsuaCod FROM RIGHTS ORDER BY "
                           "MenuCod, MenuOpt, UsuaCod"));
    }
};

// The expected rows describe the tables after the last of the texts, and errors is the sum over
// all of them. A case that leaves errors out expects none.
struct LoadCase {
    const char* name;
    std::vector<QByteArray> files;  // loaded one after the other
    QStringList menus, options, rights;
    int errors = 0;
};

TEST_F(LoaderTest, RecordsOfTheFile) {
    const QByteArray big(1 << 20, 'x');
    const QByteArray digits(1 << 20, '7');
    // A record is menu code, menu name, option number, option name, help and program. A taken
    // option number moves up to the next free one, but not beyond 99: with 98 and 99 stored,
    // another 98 finds nothing and is refused, while the record for option 1 after it still loads.
    // Names that are too long are cut to 30 characters, yet a program name that is too long
    // refuses its record, since a cut name would point to a different program.
    const LoadCase cases[] = {
        {"an empty file adds nothing", {""}, {}, {}, {}},
        {"a file whose first token is a text", {"Menu 5 A 1 a h p"}, {}, {}, {}, 1},
        {"a menu repeated keeps its first name",
         {"5 A 1 uno h1 p1 5 B 2 dos h2 p2"},
         {"5|A"},
         {"5|1|uno|p1|h1", "5|2|dos|p2|h2"},
         {"5|1|1", "5|2|1"}},
        {"a menu seen again keeps its name and takes the option",
         {"5 A 1 a h p 6 B 1 b h p 5 C 2 c h p"},
         {"5|A", "6|B"},
         {"5|1|a|p|h", "5|2|c|p|h", "6|1|b|p|h"},
         {"5|1|1", "5|2|1", "6|1|1"}},
        {"a taken option number moves to the next free one",
         {"5 A 3 tres h p", "5 A 3 otra h q"},
         {"5|A"},
         {"5|3|tres|p|h", "5|4|otra|q|h"},
         {"5|3|1", "5|4|1"}},
        {"the same file twice adds the options again after the stored ones",
         {"5 A 1 a h p 5 A 2 b h p", "5 A 1 a h p 5 A 2 b h p"},
         {"5|A"},
         {"5|1|a|p|h", "5|2|b|p|h", "5|3|a|p|h", "5|4|b|p|h"},
         {"5|1|1", "5|2|1", "5|3|1", "5|4|1"}},
        {"a text where an option number is due refuses the rest of its line",
         {"5 A 1 a h p 5 A 2 b h p 5 A 3 c h p 5 A 4 d h p 5 A cinco e h p 5 A 6 f h p "
          "5 A 7 g h p"},
         {"5|A"},
         {"5|1|a|p|h", "5|2|b|p|h", "5|3|c|p|h", "5|4|d|p|h"},
         {"5|1|1", "5|2|1", "5|3|1", "5|4|1"},
         1},
        {"a text where a menu code is due refuses the rest of its line",
         {"5 A 1 a h p fin 6 B 1 b h p"},
         {"5|A"},
         {"5|1|a|p|h"},
         {"5|1|1"},
         1},
        {"reading goes on at the next line",
         {"5 A 1 a h p\n5 A dos b h p\nfin 6 B 1 b h p\n7 C 1 c h p\n"},
         {"5|A", "7|C"},
         {"5|1|a|p|h", "7|1|c|p|h"},
         {"5|1|1", "7|1|1"},
         2},
        {"the file ending inside a record drops it",
         {"5 A 1 a h p 6 B 1 b"},
         {"5|A"},
         {"5|1|a|p|h"},
         {"5|1|1"},
         1},
        {"quoted texts keep their blanks",
         {"50 \"Ventas y Más\" 1 \"Consola de Ventas\" \"Trabajar con \"\"ventas\"\"\" wvconsol"},
         {"50|Ventas y Más"},
         {"50|1|Consola de Ventas|wvconsol|Trabajar con \"ventas\""},
         {"50|1|1"}},
        {"names longer than their columns are cut",
         {"5 \"Un nombre de menú que no entra en treinta\" 1 "
          "\"Una opción que tampoco entra en treinta\" h programa10"},
         {"5|Un nombre de menú que no entra"},
         {"5|1|Una opción que tampoco entra e|programa10|h"},
         {"5|1|1"}},
        {"a program name longer than its column refuses the record",
         {"5 A 1 a h tsisimpEXTRA 5 A 2 b h tsisimp"},
         {"5|A"},
         {"5|2|b|tsisimp|h"},
         {"5|2|1"},
         1},
        {"menu code 0 adds no menu row", {"0 Cero 1 a h p"}, {}, {"0|1|a|p|h"}, {"0|1|1"}},
        {"numbers beyond their columns are refused, the rest loads",
         {"10000 A 1 a h p 5 B 100 b h p 5 C -1 c h p 6 D 2 d h p"},
         {"6|D"},
         {"6|2|d|p|h"},
         {"6|2|1"},
         3},
        {"the search for a free number stops at 99",
         {"5 A 98 a h p 5 A 99 b h p 5 A 98 c h p 5 A 1 d h p"},
         {"5|A"},
         {"5|1|d|p|h", "5|98|a|p|h", "5|99|b|p|h"},
         {"5|1|1", "5|98|1", "5|99|1"},
         1},
        {"control characters separate", {"5 A\x01 1 a h\x02p"}, {"5|A"}, {"5|1|a|p|h"}, {"5|1|1"}},
        {"a binary file loads nothing", {QByteArray("5 A\x00\x01 1 a h p", 14)}, {}, {}, {}, 1},
        {"bytes that are not UTF-8 load nothing", {"5 A 1 a h p\n6 B 1 b\xff h p"}, {}, {}, {}, 1},
        {"UTF-16 with its mark loads",
         {QByteArray("\xFF\xFE", 2) +
          [] {
              // The bytes FF FE announce little-endian UTF-16, and utf16() hands over the units in
              // the byte order of the machine, so the two agree on a little-endian one. Each unit
              // takes two bytes, hence the doubled size. QByteArray copies the bytes, so the
              // result outlives t.
              const QString t = QString::fromUtf8("5 \"Menú\" 1 a h p");
              return QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
          }()},
         {"5|Menú"},
         {"5|1|a|p|h"},
         {"5|1|1"}},
        {"a token of a megabyte is cut to its column",
         {"5 " + big + " 1 a h p"},
         {"5|" + QString(30, 'x')},
         {"5|1|a|p|h"},
         {"5|1|1"}},
        {"a number of a megabyte is out of range", {digits + " A 1 a h p"}, {}, {}, {}, 1},
        {"an unterminated quote ends the tokens",
         {"5 A 1 a h p 6 \"B 1 b h p"},
         {"5|A"},
         {"5|1|a|p|h"},
         {"5|1|1"},
         2},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // arrange() runs once per test, not once per case, so the tables are emptied again here. A
        // row left by the case before would change the outcome: a stored 5/1 would push the next
        // case's option 1 to number 2.
        for (const char* t : {"VUKMEN", "OPCION", "RIGHTS"})
            exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        int errors = 0;
        // Each text gets its own load() and so its own transaction; the second one meets the rows
        // of the first as stored rows, not as pending ones.
        for (const QByteArray& f : c.files) errors += int(load(f).errors.size());
        EXPECT_EQ(menus(), c.menus);
        EXPECT_EQ(options(), c.options);
        EXPECT_EQ(rights(), c.rights);
        EXPECT_EQ(errors, c.errors);
    }
}

// Nothing is dropped without a word: each refused record is named with its
// line, reading goes on at the next line, and a file that is no text loads
// nothing and says which.
TEST_F(LoaderTest, EachRefusalIsNamedWithItsLine) {
    const LoadResult r = load(
        "5 A 1 a h p\n5 A x b h p\n\"Seis\" 6 B 1 b h p\n5 A 3 c h tsisimpEXTRA\n5 A 4 d h "
        "p\n7 B 1");
    EXPECT_EQ(r.errors,
              (QStringList{"Línea 2: «x» no es un número de opción; el registro del menú 5 y lo "
                           "que sigue en la línea no se cargaron",
                           "Línea 3: «Seis» no es un código de menú; lo que sigue en la línea no "
                           "se cargó",
                           "Línea 4, menú 5, opción 3 (c): el programa «tsisimpEXTRA» tiene más "
                           "de 10 caracteres; no se cargó",
                           "Línea 6: el registro del menú 7 está incompleto; no se cargó"}));
    EXPECT_EQ(options(), (QStringList{"5|1|a|p|h", "5|4|d|p|h"}));

    struct Unreadable {
        const char* name;
        QByteArray bytes;
        const char* why;
    };
    // The lengths are spelled out because the bytes hold nulls, where a plain C string would end.
    // The literals are split after the escapes so that a following letter such as E or A is not
    // read as one more hex digit.
    const Unreadable files[] = {
        {"binary",
         QByteArray("9 A 1 a h p\n\x7f"
                    "ELF\x02\x00\x00",
                    19),
         "línea 2: un byte nulo; ¿un archivo binario o UTF-16 sin marca?"},
        {"UTF-16 without its mark",
         QByteArray("9\x00 \x00"
                    "A\x00",
                    6),
         "línea 1: un byte nulo; ¿un archivo binario o UTF-16 sin marca?"},
        {"Latin-1", "9 A 1 a h p\n9 Men\xfa 2 b h p",
         "línea 2: no es UTF-8; guárdelo como texto UTF-8"},
    };
    // The name passed as last argument is what the message shows, so the loader is called directly
    // and not through load(). In the binary and Latin-1 cases the first line is a good record, and
    // it must not load either: the bytes are judged as a whole before any record is stored.
    for (const Unreadable& f : files) {
        SCOPED_TRACE(f.name);
        const LoadResult u = admin::loadMenuText(*db, f.bytes, LoadMode::Add, "viejo.vuk");
        EXPECT_EQ(u.errors,
                  QStringList{QStringLiteral("El archivo viejo.vuk no se puede leer como texto "
                                             "(%1): no se cargó nada")
                                  .arg(QString::fromUtf8(f.why))});
        EXPECT_EQ(u.options, 0);
    }
    // Menu 5 comes from the first load of this test. A row for menu 9 would mean that one of the
    // unreadable texts had been stored in part.
    EXPECT_EQ(menus(), QStringList{"5|A"});
}

TEST_F(LoaderTest, AStoredMenuKeepsItsRowAndTakesTheOptions) {
    exec(QStringLiteral("INSERT INTO VUKMEN (MenuCod, MenuNom) VALUES (5, 'Viejo')"));
    const LoadResult r = load("5 Nuevo 1 a h p 5 Otro 2 b h p 6 X 1 c h p");
    // The counts are of rows added, not of records read. Three records name two menus, but menu 5
    // is stored already, so neither "Nuevo" nor "Otro" replaces "Viejo" and only menu 6 counts.
    EXPECT_EQ(r.menus, 1);  // only menu 6
    EXPECT_EQ(r.options, 3);
    EXPECT_EQ(r.rights, 3);
    EXPECT_EQ(menus(), (QStringList{"5|Viejo", "6|X"}));
}

TEST_F(LoaderTest, ARightAlreadyStoredIsSkipped) {
    // The right is stored before its option exists. The loader then adds the option and finds the
    // right in place, which is neither an error nor counted as added.
    grant(1, 5, 1);
    const LoadResult r = load("5 A 1 a h p");
    EXPECT_EQ(r.options, 1);
    EXPECT_EQ(r.rights, 0);
    EXPECT_TRUE(r.errors.isEmpty());
    EXPECT_EQ(rights(), QStringList{"5|1|1"});
}

// An option that cannot be stored for a reason other than a taken number
// gets no right; the error names it and the other records are stored.
TEST_F(LoaderTest, AFailedOptionGetsNoRight) {
    ASSERT_TRUE(db->execRaw(QStringLiteral("DROP TABLE OPCION")));
    // The same key as before, plus a CHECK that refuses option 7 although that number is free.
    // This keeps the two kinds of failure apart: were the refusal taken for a used number, "siete"
    // would move on to 8 and push "ocho" to 9.
    ASSERT_TRUE(db->execRaw(QStringLiteral(
        "CREATE TABLE OPCION (MenuCod smallint NOT NULL, MenuOpt smallint NOT NULL, MenuOptNom "
        "varchar(30) NOT NULL, MenuOptPrg varchar(10) NOT NULL, MenuOptHlp varchar(70) NOT "
        "NULL, MenuOptIco varchar(40) NOT NULL, PRIMARY KEY (MenuCod, MenuOpt), CHECK (MenuOpt "
        "<> 7))")));
    const LoadResult r = load("5 A 6 seis h p 5 A 7 siete h p 5 A 8 ocho h p");
    // An ASSERT, since front() on an empty list is undefined.
    ASSERT_EQ(r.errors.size(), 1);
    EXPECT_TRUE(r.errors.front().startsWith(QStringLiteral("Línea 1, menú 5, opción 7 (siete)")))
        << r.errors.front().toStdString();
    EXPECT_EQ(rights(), (QStringList{"5|6|1", "5|8|1"}));
    EXPECT_EQ(r.options, 2);
}

TEST_F(LoaderTest, MergeModePassesOverStoredPairs) {
    load("5 A 1 a h p");
    // Merge leaves the stored 5/1 alone and adds only 5/2. In Add mode the same text would store
    // "a" once more as option 2 and push "b" to 3.
    const LoadResult r = load("5 A 1 a h p 5 A 2 b h p", LoadMode::Merge);
    EXPECT_EQ(r.options, 1);
    EXPECT_EQ(options(), (QStringList{"5|1|a|p|h", "5|2|b|p|h"}));
    EXPECT_EQ(rights(), (QStringList{"5|1|1", "5|2|1"}));
}

// ---------------------------------------------------------------- pcargamenu

TEST_F(LoaderTest, TheMenuProcedureAsksForTheFileAndCommitsTheRun) {
    const QString& path = menuPath;
    ASSERT_NO_FATAL_FAILURE(writeMenuFile("7 Pruebas 1 Uno h p1 7 Pruebas 2 Dos h p2"));

    // boxes is a running total, as svc.boxes is not emptied between the runs: the cancelled run
    // shows none, the two bad paths one each, and the good one adds none. The order of the runs
    // therefore matters, and the loading one has to come last for the others to expect 0 options.
    struct Run {
        const char* name;
        QString answer;
        int boxes;
        int options;
    };
    const Run runs[] = {
        {"cancelled", QString(), 0, 0},
        {"missing file", dir.filePath(QStringLiteral("otro.vuk")), 1, 0},
        {"a directory is no file", dir.path(), 2, 0},
        {"loaded", path, 2, 2},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.name);
        // Scripts the reply to the file question ahead of the call that asks it. The null QString
        // of the first run plays the user who cancels.
        svc.fileAnswers = {r.answer};
        call(QStringLiteral("pcargamenu"));
        EXPECT_EQ(int(svc.boxes.size()), r.boxes);
        EXPECT_EQ(count(QStringLiteral("OPCION")), r.options);
        // Holds for each way out of the procedure, the cancelled and the failed ones included: no
        // run may leave a transaction open on the connection.
        EXPECT_FALSE(db->inTransaction());
    }
    ASSERT_FALSE(svc.boxes.empty());
    // The front box belongs to the run with the missing path, the first one that showed any. Bad
    // paths are reported in a message box, so the list of error lines stays empty.
    EXPECT_EQ(svc.boxes.front().text, QStringLiteral("No existe el archivo"));
    EXPECT_EQ(svc.boxes.front().title, QStringLiteral("VUK"));
    EXPECT_EQ(svc.boxes.front().style, kMsgInfo);
    EXPECT_TRUE(svc.errors.empty());

    // The xgetfile call: the one text naming the kind and the file.
    const auto asked = calls(QStringLiteral("xgetfile"));
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front().in.front().str(), QStringLiteral("Menú de VUK:menu.vuk"));

    // Committed: another workstation sees the rows.
    auto other = test::openAgain(url);
    auto& st = other->prepare(QStringLiteral("t"), QStringLiteral("SELECT count(*) FROM RIGHTS "
                                                                  "WHERE MenuCod = 7"));
    ASSERT_EQ(st.fetchFirst(), data::kRow);
    EXPECT_EQ(st.integer(0), 2);
}

// The loader is a menu procedure: the frame's start steps run, and its
// epilogue commits the run's rows before the lines of what could not be
// stored are shown, so no workstation waits on them behind the error window.
TEST_F(LoaderTest, TheMenuProcedureCommitsInItsEpilogueBeforeItsErrorsShow) {
    const QString& path = menuPath;
    ASSERT_NO_FATAL_FAILURE(
        writeMenuFile("10000 Fuera 1 a h p 8 Prueba 1 Uno h p1 8 Prueba 2 Dos h p2"));

    // Notes, at the moment each error line is shown, whether the transaction is still open, then
    // passes the line on so that it is also collected as usual. It has its own db pointer because
    // a local class cannot reach the fixture's members.
    struct Watching : ScriptedServices {
        data::Database* db = nullptr;
        std::vector<bool> heldWhenShown;
        void error(const QString& line) override {
            heldWhenShown.push_back(db->inTransaction());
            ScriptedServices::error(line);
        }
    } watching;
    watching.db = db.get();
    watching.fileAnswers = {path};
    // The services are swapped for this one call and put back right after it, as the cancelled run
    // further down is checked through svc. watching is a local object and must not stay installed
    // once the test has ended.
    setServices(&watching);
    // Both states are set to the opposite of what the start steps leave, so the checks after the
    // call can only pass if those steps ran.
    ui::setEnterBound(true);
    ui::eventLoopRequest().reset();
    call(QStringLiteral("pcargamenu"));
    setServices(&svc);

    EXPECT_FALSE(ui::enterBound());
    EXPECT_EQ(ui::eventLoopRequest(), std::optional<bool>(true));
    EXPECT_TRUE(ui::lastEpilogue().committed);
    EXPECT_TRUE(ui::lastEpilogue().released);
    // The refused record of menu 10000 does not undo the run: its line is shown once, and the two
    // options of menu 8 are stored and committed.
    ASSERT_EQ(watching.errors.size(), 1u);
    EXPECT_TRUE(watching.errors.front().startsWith(QStringLiteral("Línea 1, menú 10000, opción 1")))
        << watching.errors.front().toStdString();
    EXPECT_EQ(watching.heldWhenShown, std::vector<bool>{false});
    EXPECT_EQ(options(), (QStringList{"8|1|Uno|p1|h", "8|2|Dos|p2|h"}));

    // A cancelled run commits what the connection held open before it.
    exec(QStringLiteral("INSERT INTO VUKMEN (MenuCod, MenuNom) VALUES (9, 'Abierto')"));
    // Menu 10 is added inside a transaction that is still open when the procedure starts. The run
    // is cancelled and loads nothing, yet its epilogue has to end that transaction, and with a
    // commit.
    db->begin();
    exec(QStringLiteral("INSERT INTO VUKMEN (MenuCod, MenuNom) VALUES (10, 'En curso')"));
    svc.fileAnswers = {QString()};
    call(QStringLiteral("pcargamenu"));
    EXPECT_FALSE(db->inTransaction());
    EXPECT_TRUE(ui::lastEpilogue().committed);
    EXPECT_TRUE(svc.errors.empty());
}

// ---------------------------------------------------------------- starter menu

TEST_F(AdminTest, TheSupervisorSeesTheMenusOfTheBuiltSubsystems) {
    QString error;
    const auto tree = app::menuTree(*db, 1, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    QStringList names;
    for (const auto& m : tree) names << QStringLiteral("%1 %2").arg(m.code).arg(m.name);
    // The list is exact and ordered by code as a number, so 1000 follows 900 and not 100. A menu
    // added to the starter menu for the supervisor has to be added here too. Menus such as 1500
    // and 2410 hold options whose rights are checked below but are not part of the tree.
    EXPECT_EQ(names, (QStringList{"100 Administración",
                                  "200 Geografía y Monedas",
                                  "300 Instalación",
                                  "400 Clientes y Socios",
                                  "500 Ventas",
                                  "600 Cobranzas",
                                  "700 Carpetas",
                                  "800 Pedidos",
                                  "900 Productos",
                                  "1000 Compras",
                                  "1100 Caja",
                                  "1200 Plan de Cuentas",
                                  "1300 Stock",
                                  "1400 Sueldos",
                                  "1800 Créditos y Cobranzas",
                                  "1900 Punto de Venta",
                                  "2000 Tablas de Ventas y Reparto",
                                  "2100 Informes de Ventas",
                                  "2300 Gestoría",
                                  "2400 Clínica",
                                  "2500 Informes de Carpetas",
                                  "2600 Contabilidad e Impuestos",
                                  "2700 Herramientas",
                                  "2800 Informes de Clientes"}));
    QStringList programs;
    // Programs of all menus go into one list, so the checks below tell that a program can be
    // reached, not from which menu.
    for (const auto& m : tree)
        for (const auto& o : m.options) programs << o.program;
    for (const char* p :
         {"wusuarios", "wpuestos",  "wmenus",     "wpropaga",  "pcargamenu", "wpaises",
          "wmonedas",  "timpres",   "tsisimp",    "wdeudores", "wupdwind",   "wvconsol",
          "pfactur",   "pfactrl",   "wwprod7",    "wfamilia",  "wtraempa",   "wcimp",
          "wcexp",     "wtracart",  "wcconsol",   "wccmprbt",  "wplan",      "wcuentas",
          "wtraiva",   "wtraliq",   "wtrahyd",    "wtraobr",   "tperson",    "wfrontp",
          "wpresup",   "wjdevolu",  "wcobran2",   "wperfil",   "wjtrabas",   "pcajamin",
          "wplacaj",   "wflucaj",   "wtraprpo",   "wreppos",   "wcantick",   "wtracami",
          "wtrarhor",  "wctacte",   "wvcredpend", "wrexti2",   "wctrlcob",   "wtrbtrsc",
          "ptrasieg",  "wtrainfi",  "ptrasipa",   "pinginfi",  "wtrbadmi",   "wztraslad",
          "wgconsol",  "wtragecl",  "wtragepr",   "tcorred",   "wcarpend",   "wcarcerr",
          "wcarcum",   "wcexprein", "wmerimpp",   "wvrextc",   "wmovvcarpe", "wtrarano",
          "wdiavent",  "wplacobr",  "wrocob",     "wpautne",   "wvtscuot",   "wtrageco"})
        EXPECT_TRUE(programs.contains(QString::fromLatin1(p))) << p;
    // The sales reports.
    for (const char* p : {"wvttotxm", "wvglbdi3", "wvglbdia", "wvglbdep", "wvendife", "wshoping",
                          "wvctrdes", "winfagde", "wvresdia"})
        EXPECT_TRUE(programs.contains(QString::fromLatin1(p))) << p;
    // The sales reports by product and customer.
    for (const char* p : {"wvxpxcxu", "wvxpxcui", "wvtsxhyc", "wclivent", "wtotvecl", "wvtiuxdi",
                          "wvisfecl", "wrpxcli"})
        EXPECT_TRUE(programs.contains(QString::fromLatin1(p))) << p;
    // The customer reports.
    for (const char* p : {"winffide", "wcorcl2", "wrecocli", "wrcltcuan", "wrepaltas"})
        EXPECT_TRUE(programs.contains(QString::fromLatin1(p))) << p;
    // The clinic's appointment desk.
    for (const char* p : {"wtrbrehme", "wtrbcsalud"})
        EXPECT_TRUE(programs.contains(QString::fromLatin1(p))) << p;
    // The accounting and tax reports.
    for (const char* p : {"wrepdiar", "wresumes", "wresume2", "wcvastocer", "wdiavenc", "wresuvmo",
                          "wexvtsfa", "wposfin", "wdifcamb", "weai"})
        EXPECT_TRUE(programs.contains(QString::fromLatin1(p))) << p;

    // Every option the file adds carries the supervisor's right, the option
    // menus and the rights that screens test included.
    EXPECT_EQ(count(QStringLiteral("OPCION")), count(QStringLiteral("RIGHTS"), "UsuaCod = 1"));
    // The first pair spells out its type; the bare braces after it take theirs from it.
    for (auto [menu, option] : {std::pair{11, 13},
                                {98, 4},
                                {958, 1},
                                {965, 1},
                                {2410, 4},
                                {976, 7},
                                {977, 8},
                                {1500, 30},
                                {1510, 18},
                                {2310, 60}})
        EXPECT_TRUE(holds(1, menu, option)) << menu << "/" << option;
    EXPECT_EQ(count(QStringLiteral("OPCION"), "MenuCod = 2410 AND MenuOptPrg <> ''"), 0);

    // Loading the starter menu again adds nothing.
    const LoadResult again = admin::loadMenuText(*db, admin::starterMenu(), LoadMode::Merge);
    EXPECT_EQ(again.options + again.menus + again.rights, 0);
    EXPECT_TRUE(again.errors.isEmpty());
    EXPECT_TRUE(admin::starterMenuSeedName().startsWith(QStringLiteral("admin_menu_")));
}

// The sales subsystem's three dialogs are options of the sales menu, each
// starting its dialog by name; every program the starter menu names is one
// the registry has.
TEST_F(AdminTest, TheSalesDialogsAreOnTheSalesMenu) {
    QString error;
    const auto tree = app::menuTree(*db, 1, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Points into tree, which is const and outlives each use of the pointer. It stays null when no
    // menu has code 500, hence the ASSERT before it is followed.
    const app::Menu* sales = nullptr;
    for (const auto& m : tree) {
        if (m.code == 500) sales = &m;
        for (const auto& o : m.options)
            EXPECT_TRUE(Registry::instance().has(o.program))
                << m.code << "/" << o.option << " " << o.program.toStdString();
    }
    ASSERT_NE(sales, nullptr);
    struct Entry {
        const char* program;
        const char* option;
        const char* help;  // the dialog's caption
    };
    const Entry entries[] = {
        {"wconpen", "Contados Pendientes", "Emisión de Contados Pendientes"},
        {"wvprnbat", "Confirmación Automática", "Confirmación Automática FCDOs"},
        {"wctrlfact", "Control de Facturación", "Panel de Control Facturación"},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.program);
        const QString program = QString::fromUtf8(e.program);
        const app::MenuOption* found = nullptr;
        // The entry is found by its program and not by its number, so the options of the sales
        // menu may be renumbered without touching this test. The number found is then used to
        // check the right.
        for (const auto& o : sales->options)
            if (o.program == program) found = &o;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->name, QString::fromUtf8(e.option));
        EXPECT_EQ(found->help.trimmed(), QString::fromUtf8(e.help));
        EXPECT_TRUE(holds(1, 500, found->option));
        // The program is really started, as user 1, and the open screen is then looked up by its
        // name. The same text must serve as the option's help and as the dialog's caption.
        ASSERT_EQ(app::startProgram(*db, 1, program), app::StartResult::Started);
        auto open = ui::Screen::instance(program);
        ASSERT_TRUE(open);
        EXPECT_EQ(open->caption(), QString::fromUtf8(e.help));
        open->release();
    }
}

}  // namespace
}  // namespace vuk::admintest
