#pragma once
// Help pages by context number. Every screen has one without hand-written
// text: its page is generated from what the screen declares (caption, fields
// with their help topics, grid columns, option codes, buttons with their
// tooltips, keys and menu commands). A page of the project's own can be
// registered for a number and then shows instead.
//
//   registerHelpPage(262563, "<h2>Paises</h2><p>...</p>");
//   QString page = screen.helpPage(327685, "Cod_pais");

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

namespace vuk::ui {

// One table of a generated page.
struct HelpTable {
    QString title;
    QStringList headings;
    std::vector<QStringList> rows;
    int highlight = -1;  // the row of the field or column the help was asked for
};

// A page being generated: a title, a lead paragraph and tables, as HTML.
class HelpPage {
  public:
    QString title;
    QString lead;                  // what the help was asked for, when a field or column
    std::deque<HelpTable> tables;  // references to a table stay valid as others are added

    HelpTable& table(const QString& title, QStringList headings);
    QString html() const;
};

// A page of text of the project's own for a context number (HTML or plain
// text); an empty text removes it.
void registerHelpPage(int context, const QString& page);
// The page registered for a number, empty when none.
QString registeredHelpPage(int context);

// How a mask reads for a person: "999" -> "3 dígitos".
QString describeMask(const QString& pattern);

}  // namespace vuk::ui
