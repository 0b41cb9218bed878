#include "framework/frames/console.h"

#include "framework/core/services.h"

namespace vuk::ui {

Date stepDay(const Date& d, int days) {
    return d.addDays(days);
}

ConsoleDef::ConsoleDef(QString prog, QString disp, QString cap, int help)
    : ListDef(std::move(prog), std::move(disp), std::move(cap), help) {
    header = Header::Console;
    onDemand = true;
    systemColours = true;
    const QStringList kept{"Confirmar", "Salir", "Renovar", "Ayuda"};
    std::erase_if(buttons, [&](const Button& b) { return !kept.contains(b.name); });
    tooltip(QStringLiteral("Salir"), QStringLiteral("Vuelve al Dialogo Anterior"));
    tooltip(QStringLiteral("Renovar"), QStringLiteral("Refrescar Pantalla"));
    tooltip(QStringLiteral("Ayuda"), QStringLiteral("Ayuda sobre este Dialogo"));
    tooltip(QStringLiteral("Confirmar"), QStringLiteral("Confirmar"));
    keys.clear();
    key(Key::F2, QStringLiteral("PANEL ID ON/OFF"));
    key(Key::F5, KeyAction::refresh());
}

ConsoleDef& ConsoleDef::day(const DayField& day) {
    hasDay = true;
    dayField = day;
    // The day comes first: the cursor starts there.
    Field f;
    f.name = day.var;
    f.value = f.old = date();
    f.mask = Mask(QStringLiteral("99/99/9999"));
    f.label = day.label;
    f.help = day.var;
    f.filter = day.reloadsOnLeave;
    fields.push_front(std::move(f));
    // The previous-day button stands left of the day, the next-day one right.
    addButton(QStringLiteral("Anterior"), QStringLiteral("Prev2"), day.previousTip,
              QString::fromUtf8(kDayPrevious));
    button(QStringLiteral("Anterior"))->beside = day.var;
    button(QStringLiteral("Anterior"))->before = true;
    addButton(QStringLiteral("Siguiente"), QStringLiteral("Next2"), day.nextTip,
              QString::fromUtf8(kDayNext));
    button(QStringLiteral("Siguiente"))->beside = day.var;
    const QString var = day.var;
    auto step = [var](int days) {
        return [var, days](ListScreen& s) {
            Value& d = s[var];
            d = Value(stepDay(d.date(), days));
            s.setReload(1);
        };
    };
    on(QString::fromUtf8(kDayPrevious), step(-1));
    on(QString::fromUtf8(kDayNext), step(+1));
    return *this;
}

ConsoleDef& ConsoleDef::dayList() {
    header = Header::Full;
    onDemand = false;
    return *this;
}

ConsoleDef& ConsoleDef::documentFilters(const QString& typeVar, const QString& numberVar) {
    filter(typeVar, txt(7), chars(7), QStringLiteral("Tipo >=")).upper();
    filter(numberVar, num(), Mask(QStringLiteral("9999999")), QString::fromUtf8("Número >="));
    return *this;
}

ConsoleDef& ConsoleDef::lockDate(const QString& var) {
    lockVar = var;
    return *this;
}

ConsoleDef& ConsoleDef::right(const QString& var, int menu, int option) {
    rights.push_back({var, menu, option});
    return *this;
}

ConsoleDef& ConsoleDef::arrange(const QStringList& names) {
    ScreenDef::arrange(names);
    return *this;
}

ConsoleDef& ConsoleDef::backgroundColour(int r, int g, int b) {
    background = (r & 0xff) << 16 | (g & 0xff) << 8 | (b & 0xff);
    return *this;
}

void registerConsole(const ConsoleDef& def) {
    auto d = std::make_shared<ConsoleDef>(def);
    ListFn own;
    for (const auto& e : d->events)
        if (e.name == QLatin1String("START")) own = e.body;
    // The list frame has run the session step (and closed the console on a
    // lost branch) and START's buttons before this body.
    const bool company = d->askCompany;
    const QString lockVar = d->lockVar;
    const auto rights = d->rights;
    const bool hasDay = d->hasDay;
    const QString dayVar = d->dayField.var;
    d->on(QStringLiteral("START"), [=](ListScreen& s) {
        if (company) s.call(QStringLiteral("pgetnemp"), {s[QStringLiteral("Tit")]});
        if (!lockVar.isEmpty()) {
            Value& lock = s.declare(lockVar, date());
            s.call(QStringLiteral("pfecbloq"), {lock});
        }
        for (const auto& r : rights) {
            Value& held = s.declare(r.var, num());
            held = Value(0);
            s.call(QStringLiteral("ptienepermiso"), {r.menu, r.option, held});
        }
        if (hasDay) {
            Field* f = s.field(dayVar);
            f->value = Value(Date(services().today()));
            f->old = f->value;
        }
        if (own) own(s);
    });
    registerList(std::shared_ptr<const ListDef>(d, d.get()), hasDay ? dayVar : QString());
}

}  // namespace vuk::ui
