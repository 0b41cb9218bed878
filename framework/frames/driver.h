#pragma once
// Drives screens without a person: the tests' hands and eyes.
//
//   ScriptedHost host;                       // screens open without a window
//   host.script("tppais", [](Driver& d) { d.close(); });
//   Driver d = Driver::launch("wpaises");
//   d.option(2, '1').enter();
//   EXPECT_EQ(d.calls("tppais").size(), 1u);
//
// A modal screen called from another (a picker from F4, a record screen from
// an option) runs its script inside the call and is closed when the script
// ends, so the caller receives what the script left in its argument.

#include <QStringList>
#include <functional>
#include <map>
#include <memory>

#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "framework/frames/screen.h"

namespace vuk::ui {

class RecordScreen;

class Driver {
  public:
    explicit Driver(std::shared_ptr<Screen> s) : s_(std::move(s)) {}
    // Starts a program by name (through the registry) and attaches to its
    // screen; `arg` is the launcher's argument where the screen takes one.
    static Driver launch(const QString& program, const Value& arg = Value());
    // The open instance of a program.
    static Driver of(const QString& program);

    bool open() const { return s_ && !s_->isClosed(); }
    Screen& screen() const { return *s_; }
    ListScreen& list() const;
    RecordScreen& record() const;
    std::shared_ptr<Screen> ptr() const { return s_; }

    // ---- inputs
    Driver& type(const QString& field, const QString& text);
    Driver& key(Key k);
    Driver& click(const QString& button);
    bool menu(const QString& command) { return s_->menu(command); }
    // One action named as tables of cases name it: "AltC", "Esc",
    // "menu:<entry>" (false when the menu has no such entry), or a button.
    bool act(const QString& how);
    // Types an option code into a row (0-based) of the grid.
    Driver& option(int row, QChar code);
    Driver& enter() { return key(Key::Enter); }
    Driver& tab() { return key(Key::Tab); }
    Driver& dblClick(int row);
    Driver& focus(const QString& field);
    Driver& focusGrid(int column = -1);
    Driver& row(int r);  // a click on a row
    // A click on the cell of a row in the column showing `var`.
    Driver& clickCell(int row, const QString& var);
    // A click on a link by its caption; false when the screen has none such.
    bool clickLink(const QString& caption);
    Driver& close() { return key(Key::Esc); }

    // ---- readers
    Value& value(const QString& name) const { return s_->var(name); }
    QString text(const QString& name) const { return s_->var(name).str(); }
    QString shown(const QString& field) const;  // what the field shows
    int rows() const;
    int cursor() const;
    // One cell (right-trimmed) by row and variable name.
    QString cell(int row, const QString& var) const;
    // A column of the grid as right-trimmed texts.
    QStringList columnValues(const QString& var) const;
    Value argument() const { return s_->argument(); }
    QString statusLine() const { return services().statusLine(); }
    static ScriptedServices* scripted();
    std::vector<QString> errors() const;
    std::vector<CallRecord> calls(const QString& program) const {
        return Registry::instance().calls(program);
    }
    const Field& field(const QString& name) const;
    const Button& button(const QString& name) const;
    // Where Tab goes, in order, from the screen's state now.
    std::vector<Focus> tabChain() const { return s_->focusChain(); }

  private:
    std::shared_ptr<Screen> s_;
};

// The tests' host: runs the script of a screen while its caller waits (then
// closes it, if still open); without a script the screen stays open.
class ScriptedHost : public Host {
  public:
    ScriptedHost() : prev_(&host()) { setHost(this); }
    ~ScriptedHost() override;
    ScriptedHost(const ScriptedHost&) = delete;
    ScriptedHost& operator=(const ScriptedHost&) = delete;

    void script(const QString& program, std::function<void(Driver&)> fn) {
        scripts_[program] = std::move(fn);
    }
    void show(Screen& s) override;
    void raise(Screen& s) override { raised.push_back(s.program()); }

    std::vector<QString> shown;   // programs shown, in order
    std::vector<QString> raised;  // second launches

  private:
    Host* prev_;
    std::map<QString, std::function<void(Driver&)>> scripts_;
};

// Releases every open screen (tests start from none).
void closeAllScreens();

// Another workstation in the same program run, for tests of two desks at
// once: while it lives, programs work on its database and session and open
// in a set of screens of its own, so a program open at one desk opens at the
// other too. Its screens are released when it ends.
class Workstation {
  public:
    Workstation(data::Database& db, const Session& session);
    ~Workstation();
    Workstation(const Workstation&) = delete;
    Workstation& operator=(const Workstation&) = delete;

  private:
    std::map<QString, std::shared_ptr<Screen>> screens_;
    data::Database* db_;
    Session session_;
};

}  // namespace vuk::ui
