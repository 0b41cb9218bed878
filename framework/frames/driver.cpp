#include "framework/frames/driver.h"

#include "framework/frames/record.h"

namespace vuk::ui {

namespace {
std::shared_ptr<Screen> g_lastLaunched;

class Recorder : public Host {
  public:
    explicit Recorder(Host& inner) : inner_(inner) {}
    void show(Screen& s) override {
        g_lastLaunched = s.shared_from_this();
        inner_.show(s);
    }
    void raise(Screen& s) override {
        g_lastLaunched = s.shared_from_this();
        inner_.raise(s);
    }

  private:
    Host& inner_;
};
}  // namespace

Driver Driver::launch(const QString& program, const Value& arg) {
    Value a = arg;
    g_lastLaunched.reset();
    Host& inner = host();
    Recorder rec(inner);
    setHost(&rec);
    vuk::call(program, {a});
    setHost(&inner);
    if (auto open = Screen::instance(program)) return Driver(open);
    // START closed it, or the launch never got so far.
    return Driver(std::exchange(g_lastLaunched, nullptr));
}

Driver Driver::of(const QString& program) {
    return Driver(Screen::instance(program));
}

ListScreen& Driver::list() const {
    return dynamic_cast<ListScreen&>(*s_);
}

RecordScreen& Driver::record() const {
    return dynamic_cast<RecordScreen&>(*s_);
}

Driver& Driver::type(const QString& field, const QString& text) {
    s_->type(field, text);
    return *this;
}

Driver& Driver::key(Key k) {
    s_->key(k);
    return *this;
}

Driver& Driver::click(const QString& button) {
    s_->click(button);
    return *this;
}

bool Driver::act(const QString& how) {
    if (how.compare(QLatin1String("AltC"), Qt::CaseInsensitive) == 0) {
        key(Key::AltC);
    } else if (how == QLatin1String("Esc")) {
        close();
    } else if (how.startsWith(QLatin1String("menu:"))) {
        return menu(how.mid(5));
    } else {
        click(how);
    }
    return true;
}

Driver& Driver::option(int row, QChar code) {
    ListScreen& l = list();
    const int opColumn = 0;
    if (l.focus().kind != Focus::Grid || l.gridColumn() != opColumn) l.focusGrid(opColumn);
    l.moveTo(row);
    l.typeCell(QString(code));
    return *this;
}

Driver& Driver::dblClick(int row) {
    list().dblClick(row);
    return *this;
}

Driver& Driver::focus(const QString& field) {
    s_->focusField(field);
    return *this;
}

Driver& Driver::focusGrid(int column) {
    list().focusGrid(column);
    return *this;
}

Driver& Driver::row(int r) {
    list().moveTo(r);
    return *this;
}

Driver& Driver::clickCell(int row, const QString& var) {
    const auto& cols = list().columns();
    for (size_t c = 0; c < cols.size(); ++c)
        if (cols[c].var.compare(var, Qt::CaseInsensitive) == 0) list().clickCell(row, int(c));
    return *this;
}

bool Driver::clickLink(const QString& caption) {
    const auto& links = list().links();
    for (size_t i = 0; i < links.size(); ++i) {
        if (links[i].caption == caption) {
            list().clickLink(int(i));
            return true;
        }
    }
    return false;
}

QString Driver::shown(const QString& name) const {
    const Field* f = s_->field(name);
    return f ? f->shown() : QString();
}

int Driver::rows() const {
    return list().rowCount();
}
int Driver::cursor() const {
    return list().cursor();
}

QString Driver::cell(int row, const QString& var) const {
    return list().cell(row, var).str();
}

QStringList Driver::columnValues(const QString& var) const {
    QStringList out;
    for (int r = 0; r < rows(); ++r) out << cell(r, var);
    return out;
}

ScriptedServices* Driver::scripted() {
    return dynamic_cast<ScriptedServices*>(&services());
}

std::vector<QString> Driver::errors() const {
    auto* s = scripted();
    return s ? s->errors : std::vector<QString>{};
}

const Field& Driver::field(const QString& name) const {
    static const Field none;
    const Field* f = s_->field(name);
    return f ? *f : none;
}

const Button& Driver::button(const QString& name) const {
    static const Button none;
    const Button* b = s_->button(name);
    return b ? *b : none;
}

ScriptedHost::~ScriptedHost() {
    closeAllScreens();
    setHost(prev_);
}

void ScriptedHost::show(Screen& s) {
    shown.push_back(s.program());
    auto it = scripts_.find(s.program());
    if (it == scripts_.end()) return;
    Driver d(s.shared_from_this());
    it->second(d);
    if (!s.isClosed()) s.release();
}

void closeAllScreens() {
    for (auto& s : Screen::openScreens()) s->release();
}

}  // namespace vuk::ui
