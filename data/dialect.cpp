/*
 * Translates one statement in SQL Server's dialect into text for PostgreSQL or SQLite, or gives
 * back a message naming what it can't translate. The text is cut into tokens, the tokens are
 * folded into a tree by their parentheses, the tree is rewritten in place one level at a time, and
 * the result is written out with its placeholders renumbered. A Context goes along with the
 * rewrite and gathers what it learns: lock hints and the prefix patterns met. Some facts, such as
 * an outer TOP, must be read from the tree before the rewrite changes it. The positions of prefix
 * ranges are known after the text is written, and withRanges uses them later to cut ranges out for
 * a single run.
 */
#include "data/dialect.h"

#include <sqlite3.h>

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace vuk::data {
namespace {

// The statement as a tree: parentheses become a Group node holding what is
// inside, so an operand, a function call or a subquery is one slice of one
// sequence.
enum class Kind {
    Space,   // white space (comments become one blank)
    String,  // '...' as written, quotes included
    Name,    // [x] or "x": text is the bare name
    Ident,   // an unquoted word: keyword, function, name, alias
    Number,
    Param,    // ?
    Op,       // punctuation and operators
    Literal,  // engine text made by a rewrite that acts as one operand
    Group,    // ( kids )
    Range,    // kids without parentheses: the index range of prefix term `param`
};

// Group and Range hold their content in kids; the other kinds hold theirs in text.
struct Node {
    Kind kind = Kind::Space;
    QString text;
    // A Range node uses the same field as an index into Context::prefixes. The other kinds leave
    // it at -1.
    int param = -1;  // Param: which "?" of the original, 0-based
    std::vector<Node> kids;
};
using Seq = std::vector<Node>;

// Carries a message from any depth of the recursion straight to the catch in rewrite, so the
// helpers in between need no error results.
struct Failure {
    QString message;
};

// Being noreturn, it can stand as the last statement of a function that returns a value, as in
// castTo and rewriteCall.
[[noreturn]] void fail(const QString& message) {
    throw Failure{message};
}

Node ident(const QString& t) {
    return Node{Kind::Ident, t, -1, {}};
}
Node op(const QString& t) {
    return Node{Kind::Op, t, -1, {}};
}
Node space() {
    return Node{Kind::Space, QStringLiteral(" "), -1, {}};
}
// The text goes out as it stands, even when it holds parentheses or blanks of its own. As its kind
// isn't String, the trimming and concatenation passes don't take it for a text literal of the
// statement.
Node literal(const QString& t) {
    return Node{Kind::Literal, t, -1, {}};
}
Node group(Seq kids) {
    return Node{Kind::Group, {}, -1, std::move(kids)};
}

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// ---- tokens ---------------------------------------------------------------

Seq tokenize(const QString& s, int* params) {
    Seq out;
    const int n = s.size();
    int i = 0;
    // Gives a null character past the end, so the lookaheads below need no bounds check of their
    // own.
    auto at = [&](int k) { return k < n ? s[k] : QChar(); };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            int j = i;
            while (j < n && s[j].isSpace()) ++j;
            out.push_back(Node{Kind::Space, s.mid(i, j - i), -1, {}});
            i = j;
        } else if (c == u'-' && at(i + 1) == u'-') {
            while (i < n && s[i] != u'\n') ++i;
            // The empty text marks a comment for the merge below. A node must stay here, or a--x
            // followed by a line with b could lose the gap between its words.
            out.push_back(Node{Kind::Space, QString(), -1, {}});
        } else if (c == u'/' && at(i + 1) == u'*') {
            const int end = s.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0) fail(QStringLiteral("comentario /* sin cerrar"));
            i = end + 2;
            out.push_back(Node{Kind::Space, QString(), -1, {}});
        } else if (c == u'\'' || ((c == u'N' || c == u'n') && at(i + 1) == u'\'' &&
                                  (i == 0 || !isNameChar(s[i - 1])))) {
            // N'...' is a Unicode literal on SQL Server; every text is here.
            if (c != u'\'') ++i;
            // i stands on the opening quote by now, so a leading N is left out of the slice that
            // is kept.
            int j = i + 1;
            for (;;) {
                if (j >= n) fail(QStringLiteral("literal ' sin cerrar"));
                if (s[j] == u'\'') {
                    // A doubled quote is text, not the end. Both quotes stay in the slice, so
                    // 'O''Neil' goes out just as it came in.
                    if (at(j + 1) == u'\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out.push_back(Node{Kind::String, s.mid(i, j + 1 - i), -1, {}});
            i = j + 1;
        } else if (c == u'[' || c == u'"') {
            const QChar close = c == u'[' ? u']' : u'"';
            QString name;
            int j = i + 1;
            for (;;) {
                if (j >= n) fail(QStringLiteral("nombre %1 sin cerrar").arg(c));
                if (s[j] == close) {
                    // A doubled closing mark stands for one: [a]]b] is kept as a]b. The bare name
                    // is quoted again by render through identifier, which is why it is unescaped
                    // here and a string is not.
                    if (at(j + 1) == close) {
                        name += close;
                        j += 2;
                        continue;
                    }
                    break;
                }
                name += s[j++];
            }
            if (name.trimmed().isEmpty()) fail(QStringLiteral("nombre vacío %1%2").arg(c, close));
            out.push_back(Node{Kind::Name, name, -1, {}});
            i = j + 1;
        } else if (c.isDigit() || (c == u'.' && at(i + 1).isDigit())) {
            int j = i;
            while (j < n && s[j].isDigit()) ++j;
            if (at(j) == u'.') {
                ++j;
                while (j < n && s[j].isDigit()) ++j;
            }
            // An exponent is taken only when a digit follows, directly or after a sign. 1e5 and
            // 1e-5 are numbers, while 1e stops at the e and is refused below.
            if ((at(j) == u'e' || at(j) == u'E') &&
                (at(j + 1).isDigit() ||
                 ((at(j + 1) == u'+' || at(j + 1) == u'-') && at(j + 2).isDigit()))) {
                // Steps over the e and the character after it, be that a sign or the first digit;
                // the loop takes the remaining digits.
                j += 2;
                while (j < n && s[j].isDigit()) ++j;
            }
            // Without this, 12abc would split into the number 12 and a word that reads like an
            // alias, and 0x1F into 0 and x1F.
            if (j < n && isNameChar(s[j])) {
                while (j < n && isNameChar(s[j])) ++j;
                fail(QStringLiteral("número mal formado %1").arg(s.mid(i, j - i)));
            }
            out.push_back(Node{Kind::Number, s.mid(i, j - i), -1, {}});
            i = j;
        } else if (c.isLetter() || c == u'_') {
            int j = i;
            while (j < n && isNameChar(s[j])) ++j;
            out.push_back(Node{Kind::Ident, s.mid(i, j - i), -1, {}});
            i = j;
        } else if (c == u'@' || c == u'#') {
            // The whole word is collected so that the message shows @name or #name, not just its
            // first character.
            int j = i + 1;
            while (j < n && (isNameChar(s[j]) || s[j] == u'@' || s[j] == u'#')) ++j;
            fail(QStringLiteral("%1 no soportado").arg(s.mid(i, j - i)));
        } else if (c == u'?') {
            // Parameters are identified by their order of appearance, which an explicit number
            // could contradict.
            if (at(i + 1).isDigit()) fail(QStringLiteral("marcador ?n no soportado"));
            out.push_back(Node{Kind::Param, QStringLiteral("?"), (*params)++, {}});
            ++i;
        } else {
            static const QStringList two = {"<>", "!=", ">=", "<=", "!<", "!>"};
            static const QStringList refused = {
                "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "||", "::", "=*", "*="};
            const QString pair = s.mid(i, 2);
            // Refused pairs are looked up before single characters. Taken one at a time, += would
            // pass as a + and an =.
            if (refused.contains(pair)) fail(QStringLiteral("%1 no soportado").arg(pair));
            if (two.contains(pair)) {
                // SQL Server's "not less" and "not greater".
                const QString t = pair == "!<" ? ">=" : pair == "!>" ? "<=" : pair;
                out.push_back(op(t));
                i += 2;
            } else if (QStringLiteral("(),.;=<>+-*/%&|~").contains(c)) {
                out.push_back(op(QString(c)));
                ++i;
            } else {
                fail(QStringLiteral("carácter %1 no soportado").arg(c));
            }
        }
    }
    // A comment and the blanks around it become one blank.
    Seq merged;
    // An empty text on either side wins, so blanks and line breaks around a comment shrink with it
    // to one blank. White space with no comment next to it keeps its own text.
    for (Node& t : out) {
        if (t.kind == Kind::Space && !merged.empty() && merged.back().kind == Kind::Space) {
            Node& prev = merged.back();
            prev.text = prev.text.isEmpty() || t.text.isEmpty() ? QString() : prev.text + t.text;
        } else {
            merged.push_back(std::move(t));
        }
    }
    for (Node& t : merged)
        if (t.kind == Kind::Space && t.text.isEmpty()) t.text = QStringLiteral(" ");
    return merged;
}

// stack holds the sequences still open, with the outermost at the bottom. An opening parenthesis
// pushes a new one; a closing one wraps the top in a Group and appends it to the one below, so
// f(a) becomes the word f followed by a Group holding a.
Seq buildTree(Seq flat) {
    std::vector<Seq> stack(1);
    for (size_t k = 0; k < flat.size(); ++k) {
        Node& t = flat[k];
        if (t.kind == Kind::Op && t.text == u"(") {
            // The bottom entry is the statement itself, so 100 open parentheses pass and one more
            // fails. As the later passes call themselves for each Group, this also bounds their
            // recursion.
            if (stack.size() > 100) fail(QStringLiteral("más de 100 paréntesis anidados"));
            stack.emplace_back();
        } else if (t.kind == Kind::Op && t.text == u")") {
            if (stack.size() == 1) fail(QStringLiteral("paréntesis ) sin abrir"));
            Node g = group(std::move(stack.back()));
            stack.pop_back();
            stack.back().push_back(std::move(g));
        } else if (t.kind == Kind::Op && t.text == u";") {
            // A semicolon is accepted at the outermost level with nothing but blanks after it, and
            // is then dropped. Inside parentheses, or with more text behind it, it means a second
            // statement.
            bool last = stack.size() == 1;
            for (size_t r = k + 1; last && r < flat.size(); ++r) last = flat[r].kind == Kind::Space;
            if (!last) fail(QStringLiteral("varias sentencias (;) no soportado"));
            break;
        } else {
            stack.back().push_back(std::move(t));
        }
    }
    if (stack.size() != 1) fail(QStringLiteral("paréntesis ( sin cerrar"));
    return std::move(stack.front());
}

// ---- words ----------------------------------------------------------------

bool is(const Node& n, const char* word) {
    return n.kind == Kind::Ident && n.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}
bool isOp(const Node& n, const char* t) {
    return n.kind == Kind::Op && n.text == QLatin1String(t);
}

// Words that are never a function name or an operand of their own.
bool isKeyword(const Node& n) {
    // A word listed here can't be an operand either. operandStart and operandEnd give -1 for null
    // or for the end of a case expression; likes then refuses the statement, while concatenation
    // leaves the + alone.
    static const QSet<QString> words = {
        "select", "from",   "where",  "and",    "or",      "not",      "in",     "exists",
        "values", "on",     "as",     "join",   "inner",   "full",     "outer",  "cross",
        "into",   "table",  "when",   "then",   "else",    "set",      "having", "union",
        "all",    "any",    "some",   "like",   "between", "is",       "null",   "case",
        "end",    "with",   "by",     "order",  "group",   "distinct", "asc",    "desc",
        "insert", "update", "delete", "escape", "top",     "limit",    "except", "intersect",
        "left",   "right",  "for",    "nowait", "of",      "collate"};
    return n.kind == Kind::Ident && words.contains(n.text.toLower());
}

// A word that may be a function called with what follows in parentheses.
bool isFunctionWord(const Node& n) {
    // left and right also belong to joins, but the callers ask about a word with a Group right
    // after it, where it reads as a call. Other keywords stay out, so in (...) and values (...)
    // are not taken for calls.
    return n.kind == Kind::Ident &&
           (!isKeyword(n) || is(n, "left") || is(n, "right") || is(n, "cast"));
}

// Index of the first node after i that isn't blank, or -1 at the end. Passing -1 as i finds the
// first such node of the sequence.
int nextSig(const Seq& s, int i) {
    for (int k = i + 1; k < int(s.size()); ++k)
        if (s[k].kind != Kind::Space) return k;
    return -1;
}
// The same search backwards, also giving -1 when nothing but blanks is left.
int prevSig(const Seq& s, int i) {
    for (int k = i - 1; k >= 0; --k)
        if (s[k].kind != Kind::Space) return k;
    return -1;
}

// A quoted name counts even if it spells a keyword; an unquoted word counts only if it is none.
bool isNameLike(const Node& n) {
    return n.kind == Kind::Name || (n.kind == Kind::Ident && !isKeyword(n));
}

// The first node of the operand that ends at `end`, or -1.
int operandStart(const Seq& s, int end) {
    if (end < 0) return -1;
    const Node& n = s[end];
    switch (n.kind) {
        case Kind::Group: {
            const int p = prevSig(s, end);
            return p >= 0 && isFunctionWord(s[p]) ? p : end;
        }
        case Kind::Name:
        case Kind::Ident: {
            if (!isNameLike(n)) return -1;
            int start = end;
            for (;;) {
                const int dot = prevSig(s, start);
                if (dot < 0 || !isOp(s[dot], ".")) break;
                const int q = prevSig(s, dot);
                // A dot with no name before it can't be cut into operands, so the statement is
                // refused.
                if (q < 0 || !isNameLike(s[q]))
                    fail(QStringLiteral("nombre calificado incompleto"));
                start = q;
            }
            return start;
        }
        case Kind::String:
        case Kind::Literal:
        case Kind::Number:
        case Kind::Param:
            return end;
        default:
            return -1;
    }
}

// The last node of the operand that starts at `start`, or -1.
int operandEnd(const Seq& s, int start) {
    if (start < 0) return -1;
    const Node& n = s[start];
    switch (n.kind) {
        case Kind::Group:
        case Kind::String:
        case Kind::Literal:
        case Kind::Number:
        case Kind::Param:
            return start;
        case Kind::Name:
        case Kind::Ident: {
            const int nx = nextSig(s, start);
            // Tested before the keyword check, since left( and right( are calls although both
            // words are keywords.
            if (isFunctionWord(n) && nx >= 0 && s[nx].kind == Kind::Group) return nx;
            if (!isNameLike(n)) return -1;
            int end = start;
            for (;;) {
                const int dot = nextSig(s, end);
                if (dot < 0 || !isOp(s[dot], ".")) break;
                const int q = nextSig(s, dot);
                if (q < 0 || !isNameLike(s[q]))
                    fail(QStringLiteral("nombre calificado incompleto"));
                end = q;
            }
            return end;
        }
        default:
            return -1;
    }
}

// True for col or t.[col], false once a call, a literal or a parenthesis is involved.
bool isBareColumn(const Seq& s, int start, int end) {
    for (int k = start; k <= end; ++k)
        if (s[k].kind != Kind::Space && !isNameLike(s[k]) && !isOp(s[k], ".")) return false;
    return true;
}

bool isArithmetic(const Node& n) {
    // || can't come from the input, which tokenize refuses; it is here because concatenation has
    // already turned some + into || when likes asks.
    static const QStringList ops = {"+", "-", "*", "/", "%", "&", "|", "~", "||"};
    return n.kind == Kind::Op && ops.contains(n.text);
}
bool isComparison(const Node& n) {
    // !< and !> need no entry, as tokenize has replaced them with >= and <=.
    static const QStringList ops = {"=", "<>", "!=", "<", ">", "<=", ">="};
    return n.kind == Kind::Op && ops.contains(n.text);
}

// Both ends are included, so `to` equal to from - 1 gives an empty sequence. The cast branch
// relies on that when nothing follows AS.
Seq slice(const Seq& s, int from, int to) {
    return Seq(s.begin() + from, s.begin() + to + 1);
}

Seq trimmed(Seq s) {
    while (!s.empty() && s.back().kind == Kind::Space) s.pop_back();
    while (!s.empty() && s.front().kind == Kind::Space) s.erase(s.begin());
    return s;
}

// Commas of nested calls sit inside their own Groups, so a split at this level's commas is enough.
// Blank content gives no arguments at all, as getdate() needs, while a,,b and a trailing comma are
// refused.
std::vector<Seq> splitArgs(const Seq& s) {
    std::vector<Seq> args;
    Seq cur;
    for (const Node& n : s) {
        if (isOp(n, ",")) {
            args.push_back(trimmed(std::move(cur)));
            cur.clear();
        } else {
            cur.push_back(n);
        }
    }
    cur = trimmed(std::move(cur));
    if (!args.empty() || !cur.empty()) args.push_back(std::move(cur));
    for (const Seq& a : args)
        if (a.empty()) fail(QStringLiteral("argumento vacío"));
    return args;
}

Seq joinArgs(const std::vector<Seq>& args) {
    Seq out;
    for (size_t k = 0; k < args.size(); ++k) {
        if (k) {
            out.push_back(op(","));
            out.push_back(space());
        }
        out.insert(out.end(), args[k].begin(), args[k].end());
    }
    return out;
}

// A call is two adjacent nodes, the name and its Group. likes counts on this when it works out
// where LIKE has moved to.
Seq call(const QString& fn, Seq args) {
    return Seq{ident(fn), group(std::move(args))};
}

// ---- the rewrite ----------------------------------------------------------

struct Context {
    Engine engine;
    // Held by reference, so the caller's function has to outlive the rewrite. It may be empty;
    // likes tests it before calling it.
    const PrefixColumnFn& prefixColumn;
    // Set by removeHints at any depth and not cleared again, so one locked table in a subquery
    // marks the whole statement.
    bool lockRead = false;
    // Range nodes point into this list by index, so entries may be appended but not moved. Inner
    // levels are rewritten first, so the order here can differ from the order in the text.
    std::vector<PrefixTerm> prefixes;
};

bool pg(const Context& c) {
    return c.engine == Engine::PostgreSQL;
}

// Declared ahead because rewriteCall and processSeq call each other as the nesting goes down.
void processSeq(Seq& s, Context& c);

// Which table hints a parenthesised list holds; empty when it holds something
// other than hints.
QStringList hintList(const Seq& kids) {
    // Holds more hints than removeHints accepts, so that an unsupported one is recognised as a
    // hint and refused by its own name.
    static const QSet<QString> hints = {
        "nolock",   "readuncommitted", "updlock",        "rowlock",      "paglock",
        "holdlock", "xlock",           "tablock",        "tablockx",     "readpast",
        "nowait",   "readcommitted",   "repeatableread", "serializable", "forceseek"};
    QStringList found;
    // Words and commas must alternate: (nolock, rowlock) gives both words, while (nolock,) or
    // (nolock, a) gives an empty list.
    bool wantWord = true;
    for (const Node& n : kids) {
        if (n.kind == Kind::Space) continue;
        if (wantWord && n.kind == Kind::Ident && hints.contains(n.text.toLower())) {
            found << n.text.toUpper();
            wantWord = false;
        } else if (!wantWord && isOp(n, ",")) {
            wantWord = true;
        } else {
            return {};
        }
    }
    return wantWord ? QStringList{} : found;
}

// Removes the table hints of this level; true when one asks for a lock read.
// `targets` gets what FOR UPDATE OF would name for each locked table.
bool removeHints(Seq& s, Context& c, Seq* targets) {
    bool lock = false;
    for (int i = 0; i < int(s.size()); ++i) {
        int from = -1, to = -1;
        if (is(s[i], "with")) {
            const int g = nextSig(s, i);
            if (g < 0 || s[g].kind != Kind::Group) continue;  // a common table expression
            from = i;
            to = g;
        } else if (s[i].kind == Kind::Group && !hintList(s[i].kids).isEmpty()) {
            const int p = prevSig(s, i);
            // The old form without WITH, as in FROM t (nolock), needs a name right before the
            // parentheses.
            if (p < 0 || !isNameLike(s[p])) continue;  // reported as misplaced later
            from = to = i;
        } else {
            continue;
        }
        const QStringList hints = hintList(s[to].kids);
        if (hints.isEmpty()) {
            const int first = nextSig(s[to].kids, -1);
            fail(QStringLiteral("WITH (%1) no soportado")
                     .arg(first >= 0 ? s[to].kids[first].text.toUpper() : QString()));
        }
        bool nolock = false, updlock = false;
        for (const QString& h : hints) {
            // These hints leave no trace in the output. HOLDLOCK is accepted beside UPDLOCK but
            // refused without it.
            if (h == u"NOLOCK" || h == u"READUNCOMMITTED")
                nolock = true;
            else if (h == u"UPDLOCK")
                updlock = true;
            else if (h != u"ROWLOCK" && h != u"PAGLOCK" && h != u"HOLDLOCK")
                fail(QStringLiteral("WITH (%1) no soportado").arg(h));
        }
        if (nolock && updlock) fail(QStringLiteral("WITH (NOLOCK, UPDLOCK) no soportado"));
        if (!updlock && hints.contains(QStringLiteral("HOLDLOCK")))
            fail(QStringLiteral("WITH (HOLDLOCK) no soportado"));
        if (updlock) {
            lock = true;
            c.lockRead = true;
            // The nearest name before the hint is the alias when there is one: FROM orders o WITH
            // (UPDLOCK) gives o. PostgreSQL expects that name in FOR UPDATE OF once a table has an
            // alias.
            const int p = prevSig(s, from);
            if (p < 0 || !isNameLike(s[p])) fail(QStringLiteral("WITH (UPDLOCK) sin tabla"));
            if (!targets->empty()) targets->insert(targets->end(), {op(","), space()});
            targets->push_back(s[p]);
        }
        // The blanks before the hint go with it, while those after it stay and keep the
        // neighbouring words apart.
        int cut = from;
        while (cut > 0 && s[cut - 1].kind == Kind::Space) --cut;
        s.erase(s.begin() + cut, s.begin() + to + 1);
        // The node that followed the hint now sits at cut; stepping back one lets the loop's
        // increment land on it.
        i = cut - 1;
    }
    return lock;
}

// 'yyyymmdd' (or 'yyyy-mm-dd') as the engine's date literal.
Node dateLiteral(const Seq& arg, Context& c) {
    const QString shown = arg.size() == 1 ? arg[0].text : QStringLiteral("...");
    if (arg.size() != 1 || arg[0].kind != Kind::String)
        fail(QStringLiteral("convert(DATETIME, %1) sólo con un literal 'aaaammdd'").arg(shown));
    // Takes off the two quotes kept by tokenize, then outer blanks.
    const QString v = arg[0].text.mid(1, arg[0].text.size() - 2).trimmed();
    QString iso;
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    static const QRegularExpression dashed(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    QRegularExpressionMatch m = compact.match(v);
    if (!m.hasMatch()) m = dashed.match(v);
    if (!m.hasMatch()) fail(QStringLiteral("convert(DATETIME, %1) no es una fecha").arg(shown));
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The patterns check digits only. '20230230' matches one of them and is stopped here, as
    // February has no day 30.
    if (!d.isValid()) fail(QStringLiteral("convert(DATETIME, %1) no es una fecha").arg(shown));
    iso = d.toString(QStringLiteral("yyyy-MM-dd"));
    // '20240305' becomes DATE '2024-03-05' on PostgreSQL. SQLite has no date type and gets the
    // plain text '2024-03-05', which sorts in date order.
    return literal(pg(c) ? QStringLiteral("DATE '%1'").arg(iso) : QStringLiteral("'%1'").arg(iso));
}

// CAST(X AS type) for a SQL Server type; `value` is already rewritten.
Seq castTo(const Seq& type, Seq value, Context& c) {
    // The type arrives as tokens: one word, with at most one Group after it for the size, as in
    // numeric(10, 2).
    const Seq t = trimmed(type);
    if (t.empty() || t[0].kind != Kind::Ident) fail(QStringLiteral("convert: tipo no reconocido"));
    const QString name = t[0].text.toLower();
    std::vector<Seq> size;
    if (t.size() > 1) {
        const int g = nextSig(t, 0);
        if (g < 0 || t[g].kind != Kind::Group || nextSig(t, g) >= 0)
            fail(QStringLiteral("convert: tipo %1 no reconocido").arg(t[0].text));
        size = splitArgs(t[g].kids);
        // Each size must be a single number, so varchar(max) is refused. The branches below can
        // then read size[k][0] without checking again.
        for (const Seq& a : size)
            if (a.size() != 1 || a[0].kind != Kind::Number)
                fail(QStringLiteral("convert: tamaño de %1 no reconocido").arg(t[0].text));
    }
    // Moves value into the result, so it can be called once; each branch that uses it does so at
    // its end.
    auto cast = [&](const QString& engineType) {
        Seq inner = std::move(value);
        inner.push_back(space());
        inner.push_back(ident("AS"));
        inner.push_back(space());
        inner.push_back(ident(engineType));
        return call(QStringLiteral("CAST"), std::move(inner));
    };
    auto noSize = [&] {
        if (!size.empty()) fail(QStringLiteral("convert: %1 no lleva tamaño").arg(t[0].text));
    };
    if (name == u"int" || name == u"integer") {
        noSize();
        return cast(pg(c) ? "integer" : "INTEGER");
    }
    // PostgreSQL has no one-byte integer, so tinyint widens to smallint. SQLite has a single
    // INTEGER for them all.
    if (name == u"smallint" || name == u"tinyint") {
        noSize();
        return cast(pg(c) ? "smallint" : "INTEGER");
    }
    if (name == u"bigint") {
        noSize();
        return cast(pg(c) ? "bigint" : "INTEGER");
    }
    if (name == u"float" || name == u"real") {
        noSize();
        return cast(pg(c) ? "double precision" : "REAL");
    }
    if (name == u"numeric" || name == u"decimal") {
        if (size.size() > 2)
            fail(QStringLiteral("convert: tamaño de %1 no reconocido").arg(t[0].text));
        if (!pg(c)) return cast("NUMERIC");
        QString pgType = "numeric";
        if (!size.empty()) {
            pgType += "(" + size[0][0].text;
            if (size.size() == 2) pgType += ", " + size[1][0].text;
            pgType += ")";
        }
        return cast(pgType);
    }
    if (name == u"varchar" || name == u"nvarchar" || name == u"char" || name == u"nchar") {
        if (size.size() > 1)
            fail(QStringLiteral("convert: tamaño de %1 no reconocido").arg(t[0].text));
        // Without a length SQL Server cuts at 30 characters.
        const QString len = size.empty() ? QStringLiteral("30") : size[0][0].text;
        if (pg(c)) return cast("varchar(" + len + ")");
        // SQLite ignores the length of a type; the cut is made explicit.
        Seq args = cast("TEXT");
        // Appends the start and the length after the CAST, giving for example substr(CAST(x AS
        // TEXT), 1, 30).
        args.insert(args.end(), {op(","), space(), Node{Kind::Number, "1", -1, {}}, op(","),
                                 space(), Node{Kind::Number, len, -1, {}}});
        return call("substr", std::move(args));
    }
    if (name == u"date" || name == u"datetime" || name == u"smalldatetime" ||
        name == u"datetime2") {
        noSize();
        // value was rewritten before it got here. A text literal is still a single String node
        // then, while a column or getdate() is not and falls through to the refusal.
        if (value.size() == 1 && value[0].kind == Kind::String) return Seq{dateLiteral(value, c)};
        fail(QStringLiteral("convert(%1, ...) sólo con un literal 'aaaammdd'").arg(t[0].text));
    }
    fail(QStringLiteral("convert a %1 no soportado").arg(t[0].text.toUpper()));
}

std::vector<Seq> processedAll(std::vector<Seq> args, Context& c) {
    for (Seq& a : args) processSeq(a, c);
    return args;
}

// Rewrites the function call `name(args)` at s[i..g]; returns its replacement.
Seq rewriteCall(const Node& name, Node& args, Context& c) {
    const QString fn = name.text.toLower();
    auto argsOf = [&](int lo, int hi) {
        std::vector<Seq> a = splitArgs(args.kids);
        if (int(a.size()) < lo || int(a.size()) > hi)
            fail(QStringLiteral("%1 con %2 argumentos").arg(name.text.toUpper()).arg(a.size()));
        return a;
    };
    auto processed = [&](Seq a) {
        processSeq(a, c);
        return a;
    };
    if (fn == u"convert") {
        std::vector<Seq> a = argsOf(2, 3);
        // Only the value is rewritten. processSeq would take the type varchar(10) for a call of a
        // function named varchar and refuse it.
        const Seq value = processed(a[1]);
        if (a.size() == 3) {
            const bool dateType = a[0].size() == 1 && a[0][0].kind == Kind::Ident &&
                                  a[0][0].text.contains(QLatin1String("date"), Qt::CaseInsensitive);
            // Style 112 is yyyymmdd: the only style of a date literal here.
            if (!dateType || a[2].size() != 1 || a[2][0].text != u"112")
                fail(QStringLiteral("convert con estilo %1 no soportado")
                         .arg(a[2].size() == 1 ? a[2][0].text : QStringLiteral("...")));
        }
        return castTo(a[0], value, c);
    }
    if (fn == u"cast") {
        Seq kids = trimmed(args.kids);
        int as = -1;
        // An AS inside the value, such as that of a nested CAST, sits in a Group of its own, so
        // the one found here separates value and type.
        for (int k = 0; k < int(kids.size()); ++k)
            if (is(kids[k], "as")) as = k;
        // Below 1 covers two cases: no AS at all, and an AS with no value before it.
        if (as < 1) fail(QStringLiteral("CAST sin AS"));
        return castTo(slice(kids, as + 1, int(kids.size()) - 1),
                      processed(trimmed(slice(kids, 0, as - 1))), c);
    }
    if (fn == u"isnull") return call("COALESCE", joinArgs(processedAll(argsOf(2, 2), c)));
    // LEN on SQL Server doesn't count trailing blanks, hence the rtrim: 'ab  ' has to give 2.
    if (fn == u"len") return call("length", call("rtrim", processed(argsOf(1, 1)[0])));
    if (fn == u"substring")
        return call(pg(c) ? "substring" : "substr", joinArgs(processedAll(argsOf(3, 3), c)));
    if (fn == u"getdate") {
        // Called for its check alone: getdate with an argument is refused.
        argsOf(0, 0);
        // Both forms give local time in whole seconds.
        return Seq{literal(pg(c) ? QStringLiteral("LOCALTIMESTAMP(0)")
                                 : QStringLiteral("datetime('now', 'localtime')"))};
    }
    if (fn == u"year" || fn == u"month" || fn == u"day") {
        Seq x = processed(argsOf(1, 1)[0]);
        // EXTRACT doesn't return an integer on PostgreSQL, so the result is cast: year(d) becomes
        // CAST(EXTRACT(YEAR FROM d) AS integer).
        if (pg(c)) {
            Seq ex{ident(fn.toUpper()), space(), ident("FROM"), space()};
            ex.insert(ex.end(), x.begin(), x.end());
            Seq inner = call("EXTRACT", std::move(ex));
            inner.insert(inner.end(), {space(), ident("AS"), space(), ident("integer")});
            return call("CAST", std::move(inner));
        }
        // strftime returns text, such as '03' for March; the CAST around it makes that the number
        // 3.
        const QString f = fn == u"year" ? "'%Y'" : fn == u"month" ? "'%m'" : "'%d'";
        Seq st{Node{Kind::String, f, -1, {}}, op(","), space()};
        st.insert(st.end(), x.begin(), x.end());
        Seq inner = call("strftime", std::move(st));
        inner.insert(inner.end(), {space(), ident("AS"), space(), ident("INTEGER")});
        return call("CAST", std::move(inner));
    }
    static const QSet<QString> same = {"upper",  "lower", "ltrim", "rtrim", "coalesce",
                                       "nullif", "abs",   "round", "floor", "count",
                                       "sum",    "min",   "max",   "avg",   "replace"};
    if (same.contains(fn)) {
        // The content is processed as one sequence and not split into arguments, so count(*) and
        // count(distinct x) pass through unharmed.
        processSeq(args.kids, c);
        return Seq{name, args};
    }
    fail(QStringLiteral("%1 no soportado").arg(name.text.toUpper()));
}

// SQL Server constructs with no counterpart here: refused by name.
void refuseWords(const Seq& s) {
    static const QSet<QString> refused = {"exec",    "execute", "merge",   "pivot",
                                          "unpivot", "output",  "declare", "offset",
                                          "fetch",   "collate", "percent", "identity"};
    // Kept for each level separately, and the order matters: INSERT INTO t SELECT ... has its INTO
    // before the SELECT and passes, while SELECT a INTO t is refused.
    bool select = false;
    for (size_t k = 0; k < s.size(); ++k) {
        const Node& n = s[k];
        if (n.kind == Kind::Group) {
            refuseWords(n.kids);
            continue;
        }
        if (n.kind != Kind::Ident) continue;
        const QString w = n.text.toLower();
        if (w == u"apply") {
            // The word before goes into the message, so it reads CROSS APPLY or OUTER APPLY.
            const int p = prevSig(s, int(k));
            fail(QStringLiteral("%1APPLY no soportado")
                     .arg(p >= 0 && s[p].kind == Kind::Ident ? s[p].text.toUpper() + " "
                                                             : QString()));
        }
        if (refused.contains(w)) fail(QStringLiteral("%1 no soportado").arg(w.toUpper()));
        if (w == u"select") select = true;
        if (w == u"into" && select) fail(QStringLiteral("SELECT ... INTO no soportado"));
    }
}

// dbo.t and [dbo].t both become t, on this level only. It has to run before the calls are looked
// for: in INSERT INTO dbo.t (a, b), namesTable finds the INTO only once the prefix is gone.
void stripDbo(Seq& s) {
    for (int k = 0; k + 1 < int(s.size()); ++k)
        if ((s[k].kind == Kind::Name || s[k].kind == Kind::Ident) &&
            s[k].text.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0 &&
            isOp(s[k + 1], "."))
            s.erase(s.begin() + k, s.begin() + k + 2);
}

// Looks at this level only; words inside parentheses don't count.
bool hasWord(const Seq& s, const char* word) {
    for (const Node& n : s)
        if (is(n, word)) return true;
    return false;
}

// A word that names a table, so the parentheses after it are a column list.
bool namesTable(const Seq& s, int p) {
    const int q = prevSig(s, p);
    return q >= 0 && (is(s[q], "into") || is(s[q], "table") || is(s[q], "update"));
}

// Whether the outer SELECT is a SELECT TOP n: its rows are at most n.
bool outerTop(const Seq& s) {
    for (int i = 0; i < int(s.size()); ++i) {
        // Only the first SELECT of the outermost level decides; a TOP inside a subquery doesn't
        // limit the rows of the result.
        if (!is(s[i], "select")) continue;
        int k = nextSig(s, i);
        if (k >= 0 && (is(s[k], "distinct") || is(s[k], "all"))) k = nextSig(s, k);
        return k >= 0 && is(s[k], "top");
    }
    return false;
}

// SELECT TOP n ... -> SELECT ... LIMIT n (at the end of this level).
void moveTop(Seq& s) {
    for (int i = 0; i < int(s.size()); ++i) {
        if (!is(s[i], "select")) continue;
        int k = nextSig(s, i);
        if (k >= 0 && (is(s[k], "distinct") || is(s[k], "all"))) k = nextSig(s, k);
        if (k < 0 || !is(s[k], "top")) continue;
        const int v = nextSig(s, k);
        Node value;
        if (v >= 0 && (s[v].kind == Kind::Number || s[v].kind == Kind::Param)) {
            value = s[v];
        } else if (v >= 0 && s[v].kind == Kind::Group) {
            // TOP (10) and TOP (?) lose their parentheses; anything but one number or placeholder
            // inside them is refused.
            const Seq inner = trimmed(s[v].kids);
            if (inner.size() != 1 ||
                (inner[0].kind != Kind::Number && inner[0].kind != Kind::Param))
                fail(QStringLiteral("TOP con una expresión no soportado"));
            value = inner[0];
        } else {
            fail(QStringLiteral("TOP sin número no soportado"));
        }
        const int after = nextSig(s, v);
        if (after >= 0 && is(s[after], "with"))
            fail(QStringLiteral("TOP ... WITH TIES no soportado"));
        // A LIMIT at the end would cut the result of the whole UNION, not that of the SELECT that
        // carried the TOP.
        int selects = 0;
        for (const Node& n : s)
            if (is(n, "select")) ++selects;
        if (selects > 1 || hasWord(s, "union") || hasWord(s, "except") || hasWord(s, "intersect"))
            fail(QStringLiteral("TOP con UNION no soportado"));
        // Erases from TOP up to the next word, blanks included, so SELECT TOP 5 a FROM t becomes
        // SELECT a FROM t LIMIT 5. A ? given to TOP moves behind those of the WHERE, which is one
        // reason render has to record the order of the parameters.
        s.erase(s.begin() + k, after < 0 ? s.end() : s.begin() + after);
        while (!s.empty() && s.back().kind == Kind::Space) s.pop_back();
        s.insert(s.end(), {space(), ident("LIMIT"), space(), value});
        return;
    }
}

// Takes the literal with its quotes: 'AB  ' gives 'AB'. The loop stops at the opening quote, so a
// literal of blanks alone becomes ''.
QString rightTrimmedLiteral(const QString& quoted) {
    int end = quoted.size() - 1;  // the closing quote
    int k = end;
    while (k > 1 && quoted[k - 1] == u' ') --k;
    return quoted.left(k) + u'\'';
}

// Texts are stored right-trimmed and SQL Server compares them ignoring
// trailing blanks: a compared literal is trimmed the same way.
void trimComparedLiterals(Seq& s) {
    for (int i = 0; i < int(s.size()); ++i) {
        Node& n = s[i];
        const int p = prevSig(s, i);
        // The test on the word before also covers NOT IN, since IN is still the nearest word. LIKE
        // patterns are left alone by this pass, because blanks count in a pattern.
        if (n.kind == Kind::Group && p >= 0 && is(s[p], "in")) {
            for (Node& k : n.kids)
                if (k.kind == Kind::String) k.text = rightTrimmedLiteral(k.text);
            continue;
        }
        if (n.kind != Kind::String) continue;
        const int nx = nextSig(s, i);
        bool compared = (p >= 0 && (isComparison(s[p]) || is(s[p], "between"))) ||
                        (nx >= 0 && isComparison(s[nx]));
        // An AND may join two conditions or the bounds of a BETWEEN. Stepping back over the
        // operand before it tells which: in x between 'a ' and 'b ', the word before 'a ' is
        // BETWEEN, so 'b ' is a bound and is trimmed.
        if (!compared && p >= 0 && is(s[p], "and")) {
            const int st = operandStart(s, prevSig(s, p));
            const int q = st >= 0 ? prevSig(s, st) : -1;
            compared = q >= 0 && is(s[q], "between");
        }
        if (compared) n.text = rightTrimmedLiteral(n.text);
    }
}

// 'text' + x is concatenation on SQL Server; || here. Only where an operand is
// a text literal (or the chain it continues is), so arithmetic stays.
void concatenation(Seq& s) {
    // Last node of the right operand of the latest + that was changed. In 'N' + a + b the first +
    // touches a literal and becomes ||; the second has a as its left side, which is chainEnd, and
    // follows. a + b alone stays a sum.
    int chainEnd = -1;
    for (int i = 0; i < int(s.size()); ++i) {
        if (!isOp(s[i], "+")) continue;
        const int l = prevSig(s, i), r = nextSig(s, i);
        // A sign with no operand on its left, as in = +5, is not an addition.
        if (l < 0 || r < 0 || operandStart(s, l) < 0) continue;
        const int re = operandEnd(s, r);
        if (re < 0) continue;
        if (s[l].kind == Kind::String || s[r].kind == Kind::String || l == chainEnd) {
            s[i].text = QStringLiteral("||");
            chainEnd = re;
        }
    }
}

Seq concat(std::initializer_list<Seq> parts) {
    Seq out;
    for (const Seq& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// What the planner is told of each bound of a prefix's range when the
// run keeps it: the backend keeps it only for a beginning few rows share.
constexpr const char* kNarrowBound = "0.01";

// A prefix pattern bound as one "?" on PostgreSQL: a blank filter binds
// only "%", and the planner, which sees the value, folds the test away
// instead of running upper() on every row (half a reload's time over 10,000
// rows). A row whose column is NULL still fails, as under the LIKE.
Seq anyOrLike(const Seq& column, const Seq& pattern, const Seq& like) {
    const Seq sp{space()};
    // The CAST gives the placeholder a definite type; in a bare ltrim($1, ...) PostgreSQL would
    // have to infer it.
    const Seq text = call("CAST", concat({pattern, sp, Seq{ident("AS")}, sp, Seq{ident("text")}}));
    const Seq blank =
        concat({call("ltrim", concat({text, Seq{op(","), space(), literal("'%'")}})),
                Seq{space(), op("="), space(), literal("''"), space(), ident("AND"), space()}, text,
                Seq{space(), op("<>"), space(), literal("''")}});
    return concat({column,
                   Seq{space(), ident("IS"), space(), ident("NOT"), space(), ident("NULL"), space(),
                       ident("AND"), space()},
                   Seq{group(concat({blank, Seq{space(), ident("OR"), space()}, like}))}});
}

// On PostgreSQL each LIKE gets upper() on both sides. On SQLite only a prefix column changes,
// gaining a range in front of its LIKE.
void likes(Seq& s, Context& c) {
    for (int i = 0; i < int(s.size()); ++i) {
        if (!is(s[i], "like")) continue;
        int leftEnd = prevSig(s, i);
        bool negated = false;
        // In a NOT LIKE b the left operand ends before the NOT. Negated patterns get no range,
        // since the rows wanted lie outside it.
        if (leftEnd >= 0 && is(s[leftEnd], "not")) {
            negated = true;
            leftEnd = prevSig(s, leftEnd);
        }
        const int ls = operandStart(s, leftEnd);
        if (ls < 0) fail(QStringLiteral("LIKE sin operando a la izquierda"));
        const int rs = nextSig(s, i);
        const int re = operandEnd(s, rs);
        if (re < 0) fail(QStringLiteral("LIKE sin operando a la derecha"));
        const int before = prevSig(s, ls), after = nextSig(s, re);
        // Operands are found as single units, so in col LIKE 'a' || '%' only 'a' would be taken as
        // the pattern. col LIKE ('a' || '%') is one Group and passes.
        if ((before >= 0 && isArithmetic(s[before])) || (after >= 0 && isArithmetic(s[after])))
            fail(QStringLiteral("LIKE con una expresión sin paréntesis no soportado"));
        // SQL Server reads [ ] in a pattern as a set of characters, which LIKE has neither on
        // PostgreSQL nor on SQLite. Only a literal pattern can be checked here.
        if (s[rs].kind == Kind::String && rs == re && s[rs].text.contains(u'['))
            fail(QStringLiteral("LIKE con [ ] no soportado"));
        const bool escape = after >= 0 && is(s[after], "escape");
        const Seq left = slice(s, ls, leftEnd), right = slice(s, rs, re);
        // The callback is given the last part of the name: for t.col it is asked about col.
        const bool prefix = !negated && !escape && c.prefixColumn && isBareColumn(s, ls, leftEnd) &&
                            c.prefixColumn(s[leftEnd].text);
        // A pattern bound as one "?" is judged at each run.
        const bool bound = prefix && rs == re && s[rs].kind == Kind::Param;
        // The zeros are filled in later, from and to by render and placeholder by rewrite. On
        // PostgreSQL no Range node is made, so from and to stay equal and withRanges has nothing
        // to cut.
        if (bound) c.prefixes.push_back(PrefixTerm{s[leftEnd].text, s[rs].param, 0, 0, 0});
        if (pg(c)) {
            // upper() on both sides: the form the upper(col) index serves.
            // A backslash is an escape only on PostgreSQL: without ESCAPE
            // '' "BACK\" would find there what it finds nowhere else.
            Seq r = call("upper", right);
            // An ESCAPE of the statement's own follows the operand that is replaced here and stays
            // in place, so it must not be given a second one.
            if (!escape) r.insert(r.end(), {space(), ident("ESCAPE"), space(), literal("''")});
            // The loop must go on from the moved LIKE, or it could meet the same one again. For
            // t.col like 'a', ls is 0, leftEnd 2 and i 4, which gives 3: upper, its Group, a
            // blank, then LIKE.
            const int likeAt = ls + 2 + (i - leftEnd - 1);  // upper and its group before it
            // The middle slice carries over the blanks, an optional NOT and the LIKE itself.
            Seq form = concat({call("upper", left), slice(s, leftEnd + 1, rs - 1), r});
            // The outer parentheses keep the AND and OR of the new form from mixing with the
            // conditions around it.
            if (bound) form = {group(anyOrLike(left, right, form))};
            s.erase(s.begin() + ls, s.begin() + re + 1);
            s.insert(s.begin() + ls, form.begin(), form.end());
            i = bound ? ls : likeAt;
            continue;
        }
        if (!prefix) continue;
        // The range makes the VUKCI index serve the prefix; LIKE still decides.
        // The range comes first: SQLite takes a LEFT JOIN whose WHERE tests
        // the right table's column so for an inner one, and may then start
        // from that table's index, only when it meets the comparison before
        // the LIKE.
        const Seq sp{space()};
        // vuk_lo, vuk_hi and the VUKCI collation are not built into SQLite, so the connection must
        // have them registered before it compiles the statement.
        const auto bound1 = [&](const char* cmp, const char* fn) {
            Seq b = concat({left, sp, Seq{op(cmp)}, sp, call(fn, right), sp,
                            Seq{ident("COLLATE"), space(), ident("VUKCI")}});
            if (!bound) return b;
            // likelihood(x, p) returns x unchanged and only tells SQLite's planner how often to
            // expect it true.
            b.insert(b.end(), {op(","), space(), literal(kNarrowBound)});
            return call("likelihood", b);
        };
        // The range ends with its own AND and blank, so cutting it out of the text leaves a whole
        // condition, (col LIKE ?3).
        Seq range = concat({bound1(">=", "vuk_lo"), sp, Seq{ident("AND")}, sp,
                            bound1("<", "vuk_hi"), sp, Seq{ident("AND")}, sp});
        Seq form = concat({left, sp, Seq{ident("LIKE")}, sp, right});
        if (bound) {
            // Points at the term appended above, so render can store the range's position in it. A
            // literal pattern gets its range as plain nodes, and that one can't be cut out later.
            Node r{Kind::Range, {}, int(c.prefixes.size()) - 1, std::move(range)};
            form.insert(form.begin(), std::move(r));
        } else {
            form.insert(form.begin(), range.begin(), range.end());
        }
        s.erase(s.begin() + ls, s.begin() + re + 1);
        s.insert(s.begin() + ls, group(form));
        i = ls;
    }
}

// A FROM list of more than one table at this level.
bool severalTables(const Seq& s) {
    bool from = false;
    for (const Node& n : s) {
        if (is(n, "from")) {
            from = true;
        } else if (from) {
            // Commas after these words belong to lists of columns, not of tables.
            if (is(n, "where") || is(n, "group") || is(n, "order") || is(n, "having") ||
                is(n, "union"))
                break;
            if (is(n, "join") || isOp(n, ",")) return true;
        }
    }
    return false;
}

// Rewrites one level in place, with the levels inside it done before its own operators. The order
// of the steps matters, as each relies on what the earlier ones removed or changed.
void processSeq(Seq& s, Context& c) {
    stripDbo(s);
    Seq targets;
    // Has to come before the calls are looked for: t (nolock) would otherwise read as a call of a
    // function t.
    const bool lockHere = removeHints(s, c, &targets);
    static const QSet<QString> hintWords = {"nolock",   "updlock", "rowlock", "readuncommitted",
                                            "holdlock", "xlock",   "paglock", "tablock",
                                            "nowait",   "readpast"};
    // The hints in their proper place are gone by now, so one that is still here as a plain word
    // stands where it isn't supported.
    for (const Node& n : s)
        if (n.kind == Kind::Ident && hintWords.contains(n.text.toLower()))
            fail(QStringLiteral("%1 fuera de WITH (...) no soportado").arg(n.text.toUpper()));
    for (int i = 0; i < int(s.size()); ++i) {
        if (s[i].kind != Kind::Group) continue;
        const int p = prevSig(s, i);
        if (p >= 0 && isFunctionWord(s[p]) && !namesTable(s, p)) {
            // Built in full before the erase, because the arguments refer to nodes of s that the
            // erase destroys.
            const Seq rep = rewriteCall(s[p], s[i], c);
            s.erase(s.begin() + p, s.begin() + i + 1);
            s.insert(s.begin() + p, rep.begin(), rep.end());
            // Goes on after the replacement. Visiting it again would refuse names such as length
            // or strftime, which rewriteCall writes but doesn't accept.
            i = p + int(rep.size()) - 1;
        } else {
            processSeq(s[i].kids, c);
        }
    }
    moveTop(s);
    trimComparedLiterals(s);
    // Must run before likes, which recognises a pattern glued together without parentheses by the
    // || made here.
    concatenation(s);
    likes(s, c);
    // FOR UPDATE goes on the level whose table had the hint. Only a SELECT on PostgreSQL takes it;
    // on SQLite the request shows just in lockRead.
    if (lockHere && pg(c) && hasWord(s, "select")) {
        while (!s.empty() && s.back().kind == Kind::Space) s.pop_back();
        s.insert(s.end(), {space(), ident("FOR"), space(), ident("UPDATE")});
        // With joined tables, OF limits the lock to those that had the hint: ... FOR UPDATE OF o
        // NOWAIT. With NOWAIT the statement fails at once if a row is already locked.
        if (severalTables(s)) {
            s.insert(s.end(), {space(), ident("OF"), space()});
            s.insert(s.end(), targets.begin(), targets.end());
        }
        s.insert(s.end(), {space(), ident("NOWAIT")});
    }
}

// Placeholders are numbered in the order they are written out; `map` gets
// the original "?" of each. A prefix's range learns where its text is.
void render(const Seq& s, Engine e, QString& out, std::vector<int>& map,
            std::vector<PrefixTerm>& prefixes, bool bare) {
    for (const Node& n : s) {
        switch (n.kind) {
            case Kind::Name:
                out += identifier(n.text, e);
                break;
            case Kind::Param:
                // Entry k of the map tells which original parameter goes to placeholder k + 1. For
                // select top ? a from t where b = ? the map is 1, 0, since the TOP value is now
                // written last.
                map.push_back(n.param);
                out += e == Engine::PostgreSQL ? u'$' : u'?';
                // The size after the push is the number of this placeholder, counted from 1.
                // PostgreSQL gets a number in each case; bare matters to SQLite alone.
                if (e == Engine::PostgreSQL || !bare) out += QString::number(map.size());
                break;
            case Kind::Group:
                out += u'(';
                render(n.kids, e, out, map, prefixes, bare);
                out += u')';
                break;
            case Kind::Range: {
                PrefixTerm& t = prefixes[size_t(n.param)];
                // Offsets into the finished text. They stay valid because out is only ever
                // appended to.
                t.from = int(out.size());
                render(n.kids, e, out, map, prefixes, bare);
                t.to = int(out.size());
                break;
            }
            default:
                out += n.text;
        }
    }
}

// The first word of the statement, looking into leading parentheses.
const Node* firstWord(const Seq& s) {
    // Gives nullptr when the statement starts with empty parentheses. The pointer leads into the
    // tree, so it is of use only until the tree is rewritten.
    const int k = nextSig(s, -1);
    if (k < 0) return nullptr;
    return s[k].kind == Kind::Group ? firstWord(s[k].kids) : &s[k];
}

}  // namespace

std::variant<Rewritten, DialectError> rewrite(const QString& sql, Engine engine,
                                              const PrefixColumnFn& prefixColumn) {
    try {
        int params = 0;
        Seq s = trimmed(buildTree(tokenize(sql, &params)));
        if (s.empty()) fail(QStringLiteral("sentencia vacía"));
        // Must see the statement as given: the rewrite itself writes COLLATE, a word this check
        // refuses.
        refuseWords(s);
        Rewritten r;
        if (const Node* w = firstWord(s)) {
            r.isSelect = is(*w, "select");
            r.isWrite = is(*w, "insert") || is(*w, "update") || is(*w, "delete");
            if (is(*w, "with")) {
                // The bodies of common table expressions are Groups, which hasWord doesn't enter,
                // so the word found belongs to the main statement.
                r.isWrite = hasWord(s, "insert") || hasWord(s, "update") || hasWord(s, "delete");
                r.isSelect = !r.isWrite && hasWord(s, "select");
            }
        }
        // Read before processSeq, which turns TOP into LIMIT.
        r.bounded = r.isSelect && outerTop(s);
        Context c{engine, prefixColumn, false, {}};
        processSeq(s, c);
        // SQLite looks a numbered placeholder up among all the others as it
        // compiles it: a statement of many (a page's keys, rows written in a
        // block) takes them bare, numbered by their order all the same. A
        // prefix's range, cut out at a run, keeps its numbers.
        const bool bare = engine == Engine::SQLite && c.prefixes.empty() && params > 32;
        render(s, engine, r.sql, r.paramMap, c.prefixes, bare);
        // Moved out only now, as render has just written the offsets into these entries.
        r.prefixes = std::move(c.prefixes);
        // The placeholder of each prefix's pattern: the first that binds it.
        for (PrefixTerm& t : r.prefixes)
            for (size_t k = 0; k < r.paramMap.size() && t.placeholder == 0; ++k)
                if (r.paramMap[k] == t.param) t.placeholder = int(k) + 1;
        r.originalParams = params;
        r.lockRead = c.lockRead;
        return r;
    } catch (const Failure& f) {
        // Only a Failure becomes a result; other exceptions, such as a failed allocation, go on to
        // the caller.
        return DialectError{f.message};
    }
}

// Bit k of seek keeps the range of prefixes[k]; a cleared bit cuts it out. With two ranges, seek 1
// keeps that of prefixes[0] and drops the other. The offsets refer to sql exactly as rewrite left
// it, so sql must not be edited in between.
QString Rewritten::withRanges(unsigned seek) const {
    std::vector<std::pair<int, int>> cut;  // the ranges left out, in text order
    for (size_t k = 0; k < prefixes.size(); ++k)
        if (prefixes[k].to > prefixes[k].from && !(seek & (1u << k)))
            cut.emplace_back(prefixes[k].from, prefixes[k].to);
    // Prefixes of inner levels are recorded first, even when they stand later in the text, while
    // the copy below moves forward only.
    std::sort(cut.begin(), cut.end());
    QString out;
    int at = 0;
    for (const auto& [from, to] : cut) {
        // Copies what lies between the previous cut and this one. Ranges don't overlap, as each
        // holds just a column, its bounds and the pattern, so from is not below at.
        out += QStringView(sql).mid(at, from - at);
        at = to;
    }
    out += QStringView(sql).mid(at);
    return out;
}

}  // namespace vuk::data
