#pragma once
// The console: a list screen over the working records of one area (a day's
// documents, a selection of folders or payroll runs) that closes at START
// when the workstation has lost its branch, loads on demand, asks its START
// services once (the lock date, a right) and keeps their answers while it is
// open. Day consoles and the day lists add the day field between its
// previous-day and next-day buttons.
//
//   ConsoleDef d("wvconsol", "WvConsol", "Consola de Ventas", 262475);
//   d.day();                          // "Fecha", 'ANTERIOR' and 'SIGUIENTE'
//   d.documentFilters();              // "Tipo >=" Tip, "Número >=" Nro
//   d.lockDate("FPiso").right("KPermi", 965, 1);
//   d.statement("... WHERE ([DocuFchEmi] = ?) AND ...", {Param::field("Fecha"), ...});
//   registerConsole(d);
//
// A day list (no branch check, loaded at once) is the same declaration with
// dayList().

#include "framework/frames/list.h"

namespace vuk::ui {

inline constexpr const char* kDayPrevious = "ANTERIOR";
inline constexpr const char* kDayNext = "SIGUIENTE";

// The day of a day screen.
struct DayField {
    QString var = QStringLiteral("Fecha");
    QString label = QStringLiteral("Fecha");
    QString previousTip = QString::fromUtf8("Ir al Día Anterior");
    QString nextTip = QString::fromUtf8("Ir al Día Siguiente");
    // Leaving the field changed asks for reload 1; a screen whose day is
    // checked elsewhere before it reloads leaves this off.
    bool reloadsOnLeave = true;
};

struct ConsoleDef : ListDef {
    // Console header (branch 0 closes at START), loaded on demand, the grid
    // in the system colours, the console's Confirmar, Salir, Renovar and
    // Ayuda, and only F2 and F5 bound: each console binds its own keys.
    ConsoleDef(QString prog, QString disp, QString cap, int help);

    // The day field, its two buttons and the events 'ANTERIOR' and
    // 'SIGUIENTE'; START sets the day to the workstation date.
    ConsoleDef& day(const DayField& day = {});
    // A day list of another area: no branch check, the full header, loaded
    // at once when it opens.
    ConsoleDef& dayList();
    // The document consoles' lower bounds, after the day: "Tipo >=" (7
    // characters, capitals) and "Número >=" (7 digits).
    ConsoleDef& documentFilters(const QString& typeVar = QStringLiteral("Tip"),
                                const QString& numberVar = QStringLiteral("Nro"));
    // START services, asked once right after the session, in this order:
    // the company title (pgetnemp), the lock date (pfecbloq), a right
    // (ptienepermiso, the variable set to 0 first).
    ConsoleDef& companyTitle() { return askCompany = true, *this; }
    ConsoleDef& lockDate(const QString& var = QStringLiteral("FPiso"));
    ConsoleDef& right(const QString& var, int menu, int option);
    // The buttons in this order (by name); those not named follow.
    ConsoleDef& arrange(const QStringList& names);
    // The window's background colour (the grid keeps the system colours).
    ConsoleDef& backgroundColour(int r, int g, int b);

    bool hasDay = false;
    DayField dayField;
    bool askCompany = false;
    QString lockVar;
    struct Right {
        QString var;
        int menu = 0, option = 0;
    };
    std::vector<Right> rights;
};

// The day moved by `days`, by calendar arithmetic (the empty date moves too).
Date stepDay(const Date& d, int days);

// Registers the console's program: START runs the console's steps and then
// the declaration's own START.
void registerConsole(const ConsoleDef& def);

}  // namespace vuk::ui
