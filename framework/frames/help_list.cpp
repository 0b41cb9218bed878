// The list screen's part of its generated help page: the grid's columns and
// the option codes with what each does.

#include <QRegularExpression>
#include <algorithm>

#include "framework/frames/help.h"
#include "framework/frames/list.h"

namespace vuk::ui {

namespace {

// Removes each "\<" wherever it stands and then the outer blanks, so "\<Salir " reads "Salir".
QString plain(const QString& s) {
    QString t = s;
    t.remove(QStringLiteral("\\<"));
    return t.trimmed();
}

// The first test that holds decides: check box, choice list, mask, then the shape. A date column
// with a mask is therefore described by its mask, not as "fecha".
QString columnFormat(const Column& c) {
    if (c.check) return QStringLiteral("casilla");
    if (!c.choices.empty()) return QStringLiteral("lista de valores");
    if (!c.mask.isEmpty()) {
        QString s = describeMask(c.mask.pattern());
        // describeMask may already say that the text is in capitals; the test keeps the page from
        // saying it twice.
        if (c.upper && !s.contains(QLatin1String("mayúsculas")))
            s += QStringLiteral(", en mayúsculas");
        return s;
    }
    if (c.shape.isText()) return QStringLiteral("%1 caracteres").arg(c.shape.text().width());
    if (c.shape.isDate()) return QStringLiteral("fecha");
    return QStringLiteral("número");
}

// A tooltip that names an option code: "1=Modifica el Item Seleccionado",
// "Eliminar Información (6)". The text without the code.
QString tooltipFor(const std::vector<Button>& buttons, QChar code) {
    // The code goes into a pattern, so a code such as "+" or "." has to be escaped to match
    // itself.
    const QString c = QRegularExpression::escape(QString(code));
    const QRegularExpression leading(QStringLiteral("^\\s*%1\\s*=\\s*(.+)$").arg(c));
    // The lazy group leaves the blanks before the bracket out: "Eliminar Información (6)" gives
    // "Eliminar Información" for code 6.
    const QRegularExpression trailing(QStringLiteral("^(.+?)\\s*\\(%1\\)\\s*$").arg(c));
    // Buttons are tried in order and the first match wins; for one button the "1=..." form goes
    // before the "(1)" form.
    for (const Button& b : buttons) {
        const QString tip = plain(b.tooltip);
        if (auto m = leading.match(tip); m.hasMatch()) return m.captured(1);
        if (auto m = trailing.match(tip); m.hasMatch()) return m.captured(1);
    }
    // No button names the code: the option's row then has an empty description.
    return {};
}

}  // namespace

void ListScreen::describeHelp(HelpPage& page, int /*context*/, const QString& topic) const {
    HelpTable& grid = page.table(QStringLiteral("Grilla"),
                                 {QStringLiteral("Columna"), QStringLiteral("Formato"),
                                  QStringLiteral("Entrada"), QStringLiteral("Contexto de ayuda")});
    const bool focusedGrid = focus_.kind == Focus::Grid;
    for (size_t i = 0; i < columns_.size(); ++i) {
        const Column& c = columns_[i];
        // A column without a help context of its own (0) is listed under the screen's.
        const int ctx = c.helpContext ? c.helpContext : helpContext_;
        const QString title = c.title.trimmed();
        // optionColumn() puts its column in front, so a column named "Op" further along is not
        // taken for the option column.
        const bool isOption = int(i) == 0 && def_->hasOption && c.var == QLatin1String("Op");
        QString entry = c.editable ? (isOption ? QStringLiteral("código de opción")
                                               : QStringLiteral("se escribe en la celda"))
                                   : QStringLiteral("sólo lectura");
        // Two columns may show the same variable. With the focus in the grid the focused one is
        // meant; otherwise the first match is taken, since highlight is no longer negative after
        // it.
        if (!topic.isEmpty() && c.var.compare(topic, Qt::CaseInsensitive) == 0 &&
            (focusedGrid ? int(i) == gridCol_ : grid.highlight < 0)) {
            // Taken before the row is added, so the size is the index this column's row is about
            // to get.
            grid.highlight = int(grid.rows.size());
            page.lead = QStringLiteral("Columna «%1» de la grilla (contexto de ayuda %2): %3.")
                            .arg(title)
                            .arg(ctx)
                            .arg(columnFormat(c));
        }
        grid.rows.push_back({title, columnFormat(c), entry, QString::number(ctx)});
    }
    if (def_->hasEnter) {
        const int confirming = confirmingColumn();
        // An ENTER event of the screen's own takes the place of the walk, so enterWalks alone does
        // not tell that Enter runs the options.
        const bool walks = def_->enterWalks &&
                           std::none_of(def_->events.begin(), def_->events.end(),
                                        [](const ListDef::Ev& e) { return e.name == "ENTER"; });
        HelpTable& use = page.table(QStringLiteral("Uso de la grilla"),
                                    {QStringLiteral("Acción"), QStringLiteral("Hace")});
        use.rows.push_back({confirming < 0 ? QStringLiteral("Enter")
                                           : QStringLiteral("Enter en la columna «%1»")
                                                 .arg(columns_[size_t(confirming)].title.trimmed()),
                            walks ? QStringLiteral("ejecuta las opciones escritas, fila por fila")
                                  : QStringLiteral("confirma la fila actual")});
        use.rows.push_back(
            {QStringLiteral("Doble clic en una fila"),
             walks ? QStringLiteral("lo mismo que Enter") : QStringLiteral("confirma esa fila")});
        if (!def_->typeAheadVar.isEmpty())
            use.rows.push_back({QStringLiteral("Escribir en la grilla"),
                                QStringLiteral("busca la primera fila que comienza así")});
    }
    if (def_->hasOption && !def_->options.empty()) {
        HelpTable& opts = page.table(QStringLiteral("Códigos de opción"),
                                     {QStringLiteral("Código"), QStringLiteral("Hace")});
        for (const OptionDef& o : def_->options) {
            // The text given with the option wins; the button tooltips are searched when it has
            // none.
            QString text = o.text.isEmpty() ? tooltipFor(buttons_, o.code) : o.text;
            opts.rows.push_back({QString(o.code), text});
        }
        // Mirrors walkOptions(): a code not in the list shows the walk's message, or is passed
        // over when that message is empty.
        opts.rows.push_back(
            {QStringLiteral("otro"), def_->walk.unknown.isEmpty()
                                         ? QStringLiteral("no hace nada")
                                         : QStringLiteral("muestra «%1»").arg(def_->walk.unknown)});
    }
}

}  // namespace vuk::ui
