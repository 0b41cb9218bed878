#include "framework/frames/help.h"

#include <map>

#include "framework/frames/screen.h"
#include "values/mask.h"

namespace vuk::ui {

namespace {

std::map<int, QString>& pages() {
    static std::map<int, QString> m;
    return m;
}

QString esc(const QString& s) {
    return s.toHtmlEscaped();
}

// "\<Agregar" marks an access key; a person reads the plain text.
QString plain(const QString& s) {
    QString t = s;
    t.remove(QStringLiteral("\\<"));
    return t.trimmed();
}

// How a filter label restricts the grid.
QString filterRule(const QString& label) {
    const QString l = label.trimmed();
    if (l.endsWith(QLatin1String(">="))) return QStringLiteral("lista desde este valor");
    if (l.endsWith(QLatin1String("::")) || l.endsWith(QLatin1String(": :")))
        return QStringLiteral("lista lo que comienza con este texto");
    if (l.endsWith(QLatin1Char('='))) return QStringLiteral("lista lo igual a este valor");
    return QStringLiteral("filtro de la grilla");
}

QString fieldFormat(const Field& f) {
    switch (f.kind) {
        case FieldKind::Choice: {
            QStringList texts;
            for (const auto& [value, text] : f.choices) texts << (text.isEmpty() ? value : text);
            return QStringLiteral("una de: ") + texts.join(QStringLiteral(", "));
        }
        case FieldKind::Check:
            return QStringLiteral("casilla (%1/%2)").arg(f.checkedValue(), f.uncheckedValue());
        case FieldKind::Memo:
            return QStringLiteral("texto libre");
        case FieldKind::Label:
            return QStringLiteral("indicación");
        case FieldKind::Text:
            break;
    }
    if (!f.mask.isEmpty()) return describeMask(f.mask.pattern());
    if (f.value.isText()) return QStringLiteral("%1 caracteres").arg(f.value.text().width());
    if (f.value.isDate()) return QStringLiteral("fecha dd/mm/aaaa");
    return QStringLiteral("número");
}

}  // namespace

HelpTable& HelpPage::table(const QString& t, QStringList headings) {
    tables.push_back(HelpTable{t, std::move(headings), {}, -1});
    return tables.back();
}

QString HelpPage::html() const {
    QString out;
    out += QStringLiteral("<html><body style=\"font-family: sans-serif;\">");
    out += QStringLiteral("<h2 style=\"color:#1f3b5c;\">%1</h2>").arg(esc(title));
    if (!lead.isEmpty())
        out += QStringLiteral(
                   "<p style=\"background:#fff4d6; padding:6px; border:1px solid #e0c060;\">%1</p>")
                   .arg(esc(lead));
    for (const HelpTable& t : tables) {
        if (t.rows.empty()) continue;
        out += QStringLiteral("<h3 style=\"color:#3d6a96;\">%1</h3>").arg(esc(t.title));
        out += QStringLiteral(
            "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" "
            "style=\"border-collapse:collapse; border-color:#c8d0da;\"><tr>");
        for (const QString& h : t.headings)
            out += QStringLiteral("<th style=\"background:#dfe6ee;\" align=\"left\">%1</th>")
                       .arg(esc(h));
        out += QStringLiteral("</tr>");
        for (size_t r = 0; r < t.rows.size(); ++r) {
            out += int(r) == t.highlight ? QStringLiteral("<tr style=\"background:#fff4d6;\">")
                                         : QStringLiteral("<tr>");
            for (const QString& c : t.rows[r]) out += QStringLiteral("<td>%1</td>").arg(esc(c));
            out += QStringLiteral("</tr>");
        }
        out += QStringLiteral("</table>");
    }
    out += QStringLiteral("</body></html>");
    return out;
}

void registerHelpPage(int context, const QString& page) {
    if (page.isEmpty())
        pages().erase(context);
    else
        pages()[context] = page;
}

QString registeredHelpPage(int context) {
    auto it = pages().find(context);
    return it == pages().end() ? QString() : it->second;
}

QString describeMask(const QString& p) {
    if (p.isEmpty()) return {};
    if (p == QLatin1String("99/99/9999")) return QStringLiteral("fecha dd/mm/aaaa");
    if (p == QLatin1String("99/99/99")) return QStringLiteral("fecha dd/mm/aa");
    const auto only = [&](QLatin1String chars) {
        for (QChar c : p)
            if (!QString(chars).contains(c)) return false;
        return true;
    };
    if (const Mask m(p); m.isNumeric()) {
        QString s = QStringLiteral("número de %1 %2")
                        .arg(m.integerDigits())
                        .arg(m.integerDigits() == 1 ? "dígito" : "dígitos");
        if (m.decimals() > 0) s += QStringLiteral(" y %1 decimales").arg(m.decimals());
        if (p.contains(QLatin1Char(','))) s += QStringLiteral(", con separador de miles");
        if (m.isSigned()) s += QStringLiteral(", con signo");
        return s;
    }
    const int n = int(p.size());
    const QString chars =
        n == 1 ? QStringLiteral("1 carácter") : QStringLiteral("%1 caracteres").arg(n);
    if (only(QLatin1String("!"))) return chars + QStringLiteral(" en mayúsculas");
    if (only(QLatin1String("X"))) return chars;
    return QStringLiteral("formato \"%1\"").arg(p);
}

// ---------------------------------------------------------------- Screen's page

void Screen::describeHelp(HelpPage&, int, const QString&) const {}

int Screen::helpContextOf(const QString& var) const {
    if (const Field* f = field(var)) return f->helpContext ? f->helpContext : helpContext_;
    return helpContext_;
}

QString Screen::helpPage(int context, const QString& topic) const {
    if (context == 0) context = helpContext_;
    const QString own = registeredHelpPage(context);
    if (!own.isEmpty()) return own;

    HelpPage p;
    p.title = caption_;

    // The session header, in a line.
    QStringList header;
    for (const Field& f : fields_)
        if (f.header && f.visible && !f.label.isEmpty()) header << f.label;

    HelpTable& fieldsTable =
        p.table(QStringLiteral("Campos"), {QStringLiteral("Campo"), QStringLiteral("Tema de ayuda"),
                                           QStringLiteral("Formato"), QStringLiteral("Uso")});
    for (const Field& f : fields_) {
        if (f.header || !f.visible || f.kind == FieldKind::Label) continue;
        QStringList use;
        if (f.filter) use << filterRule(f.label);
        if (!f.tooltip.isEmpty()) use << f.tooltip;
        if (!f.picker.program.isEmpty())
            use << QStringLiteral("F4 elige de una lista (%1)").arg(f.picker.program);
        if (f.readOnly) use << QStringLiteral("sólo lectura");
        if (!topic.isEmpty() && (f.name.compare(topic, Qt::CaseInsensitive) == 0 ||
                                 f.help.compare(topic, Qt::CaseInsensitive) == 0)) {
            fieldsTable.highlight = int(fieldsTable.rows.size());
            p.lead = QStringLiteral("Campo «%1» (tema %2, contexto de ayuda %3): %4.")
                         .arg(plain(f.label).isEmpty() ? f.name : plain(f.label), f.help)
                         .arg(f.helpContext ? f.helpContext : helpContext_)
                         .arg(fieldFormat(f));
        }
        fieldsTable.rows.push_back({plain(f.label).isEmpty() ? f.name : plain(f.label), f.help,
                                    fieldFormat(f), use.join(QStringLiteral("; "))});
    }

    describeHelp(p, context, topic);

    // Buttons in the order they show: the column, then the row below.
    auto eventCaption = [this](const QString& name) {
        for (const auto& e : events_)
            if (e.name == name) return e.caption;
        return menuCaption(name);
    };
    HelpTable& buttonsTable =
        p.table(QStringLiteral("Botones"),
                {QStringLiteral("Botón"), QStringLiteral("Descripción"), QStringLiteral("Hace")});
    for (bool below : {false, true}) {
        for (const Button& b : buttons_) {
            if (!b.shown || b.below != below) continue;
            QString does;
            switch (b.does) {
                case Builtin::Event:
                    does = eventCaption(b.event);
                    break;
                case Builtin::Enter:
                    does = QStringLiteral("confirma");
                    break;
                case Builtin::Close:
                    does = QStringLiteral("cierra la pantalla");
                    break;
                case Builtin::Refresh:
                    does = QStringLiteral("vuelve a leer la grilla");
                    break;
                case Builtin::Help:
                    does = QStringLiteral("esta ayuda");
                    break;
                case Builtin::Nothing:
                    break;
            }
            buttonsTable.rows.push_back({b.name, plain(b.tooltip), does});
        }
    }

    HelpTable& keysTable =
        p.table(QStringLiteral("Teclas"), {QStringLiteral("Tecla"), QStringLiteral("Hace")});
    keysTable.rows.push_back(
        {keyName(Key::F1), QStringLiteral("ayuda sobre el campo bajo el cursor")});
    for (const auto& [k, a] : keys_) {
        QString does;
        switch (a.kind) {
            case KeyAction::None:
                continue;
            case KeyAction::Events: {
                QStringList names;
                for (const QString& e : a.events) names << eventCaption(e);
                does = names.join(QStringLiteral(", "));
                break;
            }
            case KeyAction::Refresh:
                does = QStringLiteral("vuelve a leer la grilla desde la primera fila");
                break;
            case KeyAction::Previous:
                does = QStringLiteral("página anterior de la grilla");
                break;
            case KeyAction::Next:
                does = QStringLiteral("página siguiente de la grilla");
                break;
        }
        if (k == Key::AltC) does = QStringLiteral("confirma");
        keysTable.rows.push_back({keyName(k), does});
    }
    keysTable.rows.push_back(
        {keyName(Key::CtrlHome) + QStringLiteral(" / ") + keyName(Key::CtrlEnd),
         QStringLiteral("primera / última fila de la grilla")});
    keysTable.rows.push_back({keyName(Key::Esc), QStringLiteral("cierra la pantalla")});

    QStringList menu;
    if (!menuOrder_.isEmpty()) {
        for (const QString& n : menuOrder_)
            for (const auto& e : events_)
                if (e.name == n && e.menu) menu << e.caption;
    } else {
        for (const auto& e : events_)
            if (e.menu) menu << e.caption;
    }
    HelpTable& menuTable =
        p.table(QStringLiteral("Comandos del menú"), {QStringLiteral("Comando")});
    for (const QString& m : menu) menuTable.rows.push_back({m});

    QString about = QStringLiteral("Programa %1, contexto de ayuda %2.").arg(display_).arg(context);
    if (!header.isEmpty())
        about +=
            QStringLiteral(" El encabezado muestra: %1.").arg(header.join(QStringLiteral(", ")));
    if (p.lead.isEmpty())
        p.lead = about;
    else
        p.lead += QLatin1Char(' ') + about;
    return p.html();
}

}  // namespace vuk::ui
