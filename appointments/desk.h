#pragma once
// What the two day screens of the appointment desk share.

#include "framework/frames/console.h"

namespace vuk::appointments {

// The day field and its two buttons, with the tooltips of the desk.
ui::DayField deskDay(bool reloadsOnLeave);
// The common buttons, tooltips and keys of both screens.
void deskButtons(ui::ConsoleDef& d);
// LOAD: one row per item of the list held in ResList, ResCount items; the
// seven list columns go into these row variables (empty: not kept).
int loadReservations(ui::ListScreen& s, const QStringList& vars);
// The declared screen values of the list and the doctor check.
void declareDeskValues(ui::ListScreen& s);
// Asks pvalmedico for the doctor and day, shows the refusal; true when the
// doctor can be booked.
bool doctorCheck(ui::ListScreen& s, const QString& doctorVar, const QString& dayVar,
                 const QString& nameVar, const QString& specialityVar);
// The quota question; true on Yes.
bool quotaAccepted(ui::ListScreen& s);
// Whether the day lies before today, which is said.
bool pastDay(ui::ListScreen& s, const QString& dayVar);

}  // namespace vuk::appointments
