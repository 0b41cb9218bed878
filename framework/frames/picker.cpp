#include "framework/frames/picker.h"

#include "framework/core/registry.h"

namespace vuk::ui {

namespace {

QString bracket(const QString& name) {
    return QLatin1Char('[') + name + QLatin1Char(']');
}

QString ctxVar(int i) {
    return QStringLiteral("Selctx%1").arg(i);
}

const QString kSysVar = QStringLiteral("Selsis");

bool blank(const Value& v) {
    if (v.isText()) return v.text().isBlank();
    if (v.isNum()) return v.num().raw() == 0;
    return false;
}

// a >= b in the list's order: numbers by value, texts by code point.
bool notBefore(const Value& a, const Value& b) {
    if (a.isText() || b.isText()) return a.text().trimmed() >= b.text().trimmed();
    return !(a.num() < b.num());
}

}  // namespace

PickerDef::PickerDef(QString prog, QString disp, QString cap, int help)
    : program(std::move(prog)),
      display(std::move(disp)),
      caption(std::move(cap)),
      helpContext(help) {}

PickerDef& PickerDef::over(const QString& t) {
    table = t;
    return *this;
}

PickerDef& PickerDef::context(const QString& column, const Value& shape, const Mask& mask,
                              const QString& title) {
    contexts.push_back({column, shape, mask, title, int(contexts.size())});
    codeCol.arg = int(contexts.size());
    argCount = int(contexts.size()) + 1;
    return *this;
}

PickerDef& PickerDef::code(const QString& column, const Value& shape, const Mask& mask,
                           const QString& title) {
    codeCol = {column, shape, mask, title, int(contexts.size())};
    return *this;
}

PickerDef& PickerDef::system(const QString& column, int width) {
    systemCol = {column, txt(width), chars(width), QString(), argCount};
    ++argCount;
    return *this;
}

PickerDef& PickerDef::name(const QString& column, int width, const QString& title) {
    nameColumn = column;
    nameWidth = width;
    nameTitle = title;
    return *this;
}

QString PickerDef::statement() const {
    QStringList select{bracket(codeCol.column)};
    if (!nameColumn.isEmpty()) select.prepend(bracket(nameColumn));
    for (const Col& c : contexts) select << bracket(c.column);
    QString sql =
        QStringLiteral("SELECT %1%2 FROM %3 WITH (NOLOCK) WHERE (%4 >= ?)")
            .arg(distinctCodes ? QStringLiteral("DISTINCT ") : QString(),
                 select.join(QStringLiteral(", ")), bracket(table), bracket(codeCol.column));
    if (!nameColumn.isEmpty()) sql += QStringLiteral(" AND (%1 like ?)").arg(bracket(nameColumn));
    // A blank context lists every row.
    for (const Col& c : contexts)
        sql += QStringLiteral(" AND (? = %1 OR %2 = ?)")
                   .arg(c.shape.isText() ? QStringLiteral("''") : QStringLiteral("0"),
                        bracket(c.column));
    if (!systemCol.column.isEmpty())
        sql += QStringLiteral(" AND (? = '' OR %1 = ? OR %1 = '')").arg(bracket(systemCol.column));
    if (!where.isEmpty()) sql += QStringLiteral(" AND (%1)").arg(where);
    QStringList order;
    for (const Col& c : contexts) order << bracket(c.column);
    order << bracket(codeCol.column);
    sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return sql;
}

std::shared_ptr<const ListDef> PickerDef::listDef() const {
    auto d = std::make_shared<ListDef>(program, display, caption, helpContext);
    d->header = Header::None;
    d->filter(QString::fromLatin1(kPickCodeFilter), blankOf(codeCol.shape), codeCol.mask,
              QStringLiteral("Código >="));
    std::vector<Param> params{Param::field(QString::fromLatin1(kPickCodeFilter))};
    if (!nameColumn.isEmpty()) {
        d->filter(QString::fromLatin1(kPickNameFilter), txt(nameWidth), chars(nameWidth),
                  QStringLiteral("Nombre : :"))
            .upper();
        params.push_back(Param::prefix(QString::fromLatin1(kPickNameFilter), nameWidth));
    }
    for (size_t i = 0; i < contexts.size(); ++i) {
        params.push_back(Param::field(ctxVar(int(i))));
        params.push_back(Param::field(ctxVar(int(i))));
    }
    if (!systemCol.column.isEmpty()) {
        params.push_back(Param::field(kSysVar));
        params.push_back(Param::field(kSysVar));
    }
    d->statement(statement(), std::move(params));
    for (const Col& c : contexts) d->column(c.title, c.column, c.shape, c.mask);
    d->column(codeCol.title, codeCol.column, codeCol.shape, codeCol.mask);
    if (!nameColumn.isEmpty()) d->column(nameTitle, nameColumn, txt(nameWidth), chars(nameWidth));
    d->typeAhead(codeCol.column);
    d->without({"Agregar", "Eliminar", "Editar", "Visualizar", "Elegir", "Imprimir"});
    d->pattern(Pattern::Classic);
    d->tooltip("Confirmar", QStringLiteral("Elegir el Item Seleccionado"));
    d->key(Key::F3, KeyAction::none()).key(Key::F6, KeyAction::none());
    const auto choose = [](ListScreen& s) {
        if (auto* p = dynamic_cast<PickerScreen*>(&s)) p->choose();
    };
    // A picker is a small window: no program name to show.
    d->on("START", [](ListScreen& s) {
        if (Field* f = s.field(QStringLiteral("Pgmname"))) f->visible = false;
    });
    d->on("ENTER", choose);
    d->on("ELEGIR", choose);  // F4 in a picker chooses too
    return d;
}

// ---------------------------------------------------------------- PickerScreen

PickerScreen::PickerScreen(std::shared_ptr<const ListDef> list,
                           std::shared_ptr<const PickerDef> def, const Args& handed)
    : ListScreen(std::move(list)), pick_(std::move(def)), handed_(handed) {
    // What a caller did not pass is blank.
    const auto shapeOf = [&](int arg) -> Value {
        for (const auto& c : pick_->contexts)
            if (c.arg == arg) return c.shape;
        if (pick_->codeCol.arg == arg) return pick_->codeCol.shape;
        if (pick_->systemCol.arg == arg) return pick_->systemCol.shape;
        return Value();
    };
    while (int(handed_.size()) < pick_->argCount)
        handed_.push_back(blankOf(shapeOf(int(handed_.size()))));
    for (size_t i = 0; i < pick_->contexts.size(); ++i) {
        const auto& c = pick_->contexts[i];
        declare(ctxVar(int(i)), blankOf(c.shape)).receive(handed_[size_t(c.arg)]);
    }
    if (!pick_->systemCol.column.isEmpty())
        declare(kSysVar, blankOf(pick_->systemCol.shape))
            .receive(handed_[size_t(pick_->systemCol.arg)]);
}

void PickerScreen::firstActivation() {
    ListScreen::firstActivation();
    if (isClosed() || rowCount() == 0) return;
    // Starts at the row of the code it was handed, or the first after it.
    const Value& want = handed_[size_t(pick_->codeCol.arg)];
    if (blank(want)) return;
    const int v = rowVarIndex(pick_->codeCol.column);
    int at = -1;
    for (int r = 0; r < rowCount() && at < 0; ++r)
        if (notBefore(cell(r, v), want)) at = r;
    if (at > 0) moveTo(at);
}

void PickerScreen::choose() {
    if (cursor() < 0 || cursor() >= rowCount()) return;
    result_ = handed_;
    for (const auto& c : pick_->contexts) result_[size_t(c.arg)].receive(cell(cursor(), c.column));
    result_[size_t(pick_->codeCol.arg)].receive(cell(cursor(), pick_->codeCol.column));
    chosen_ = true;
    release();
}

void PickerScreen::unload() {
    ListScreen::unload();
    if (!chosen_ || !launcherArgs_) return;
    for (size_t i = 0; i < result_.size() && i < launcherArgs_->size(); ++i)
        (*launcherArgs_)[i].receive(result_[i]);
}

void registerPicker(const PickerDef& def) {
    auto pick = std::make_shared<const PickerDef>(def);
    auto list = pick->listDef();
    noteRegisteredList(list);
    noteScreen(*list);
    Registry::instance().add(
        pick->program,
        [pick, list](Args& args) {
            Screen::launch(pick->program, args,
                           [&] { return std::make_shared<PickerScreen>(list, pick, args); });
        },
        pick->display);
}

void registerPicker(const PickerDef& def, const QString& statement) {
    auto pick = std::make_shared<const PickerDef>(def);
    auto own = std::make_shared<ListDef>(*pick->listDef());
    own->statement(statement,
                   {Param::field(QString::fromLatin1(kPickCodeFilter)),
                    Param::prefix(QString::fromLatin1(kPickNameFilter), pick->nameWidth)});
    std::shared_ptr<const ListDef> list = own;
    noteScreen(*list);
    Registry::instance().add(
        pick->program,
        [pick, list](Args& args) {
            Screen::launch(pick->program, args,
                           [&] { return std::make_shared<PickerScreen>(list, pick, args); });
        },
        pick->display);
}

PickerDef codeAndName(const QString& program, const QString& display, const QString& caption,
                      const QString& table, const QString& codeColumn, const QString& mask,
                      const QString& nameColumn, int nameWidth) {
    PickerDef p(program, display, caption);
    p.over(table).code(codeColumn, num(), Mask(mask)).name(nameColumn, nameWidth);
    return p;
}

void registerPicker(const QString& program, const QString& display, const QString& caption,
                    const QString& table, const QString& codeColumn, const QString& mask,
                    const QString& nameColumn, int nameWidth) {
    registerPicker(
        codeAndName(program, display, caption, table, codeColumn, mask, nameColumn, nameWidth));
}

}  // namespace vuk::ui
