#pragma once
// The fields every screen frame shares: the session header's values, the
// filters above a grid, a dialog's parameters. A field is a screen variable
// with its mask, label, help topic, old value and, where it has one, picker.

#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "values/mask.h"
#include "values/values.h"

namespace vuk::ui {

class Screen;

// Shapes of screen variables, for declarations.
inline Value txt(int width) {
    return Value(Text(width));
}
inline Value num(int decimals = 0) {
    return Value(Num::fromRaw(0, decimals));
}
inline Value date() {
    return Value(Date());
}
// The blank of a variable's kind and shape: 0, blanks, the empty date.
Value blankOf(const Value& shape);

// Masks by width: n "X" (any character) or n "!" (letters as capitals).
inline Mask chars(int n) {
    return Mask(QString(n, QLatin1Char('X')));
}
inline Mask caps(int n) {
    return Mask(QString(n, QLatin1Char('!')));
}

// Label: a text of the screen (its label) shown or hidden, never focused.
enum class FieldKind { Text, Choice, Check, Memo, Label };

// How a field is left: only these leave it (typing past its end does not).
enum class Leave { Enter, Tab, BackTab, Up, Down, Mouse };

// A field's background in the colour of the window it stands on.
constexpr int kScreenColour = -2;

// One argument of a picker call.
struct PickArg {
    enum Kind { Self, Field, Literal } kind = Self;
    QString field;  // Field: another field of the screen, by reference
    Value literal;
    static PickArg self() { return {}; }
    static PickArg of(const QString& f) { return {Field, f, {}}; }
    static PickArg lit(const Value& v) { return {Literal, {}, v}; }
};

struct Picker {
    QString program;              // empty: the field has none
    std::vector<PickArg> args;    // empty: the field alone
    bool handCurrent = false;     // record screens hand the current value; lists hand 0 or blanks
    std::optional<Value> handed;  // a value of its own handed in place of 0 or blanks
};

struct Field {
    QString name;  // the variable's name
    Value value;
    Value old;  // the value last taken as unchanged
    Mask mask;
    QString label;
    QString tooltip;
    QString help;         // help topic, the field's name unless declared
    int helpContext = 0;  // 0: the screen's
    FieldKind kind = FieldKind::Text;
    std::vector<std::pair<QString, QString>> choices;  // (value, text)
    bool filter = false;                               // leaving it changed asks for reload 1
    bool header = false;                               // session header: read-only, never focused
    bool readOnly = false;
    bool visible = true;
    bool upper = false;      // shows its letters as capitals
    bool negative = false;   // a number may be typed below zero
    bool secret = false;     // a password: never shown, blanked when the screen goes
    int row = 0;             // line of the filter area (0: the first)
    bool belowGrid = false;  // a list screen draws it under the grid (its totals)
    // Colours in place of the frame's, 0xRRGGBB (-1: the frame's): its text
    // always, and text and background while it cannot be typed into, in
    // place of the usual locked look (the background may be kScreenColour).
    int textColour = -1;
    int lockedText = -1;
    int lockedBack = -1;
    Picker picker;
    std::function<bool(Screen&)> check;  // the field's own validity check
    // A choice box's event, run when a value is chosen in it (not when it
    // is left); a check box's, when it is ticked or cleared.
    QString chooseEvent;
    // Record screens: whether the field takes the focus for the record on
    // screen (empty: always); one that does not is checked in passing.
    std::function<bool(Screen&)> enterable;
    QString title;  // the field's name in messages ("Campo %1 fuera de rango")
    QString note;   // a text beside the field's editor ("(Sólo Exportación)")
    // What was typed last and could not be taken (a date that does not
    // exist, a number too wide): the field keeps it, and the focus, until
    // it is mended.
    std::optional<QString> untaken;

    bool focusable() const { return visible && !readOnly && !header && kind != FieldKind::Label; }
    // A check box's stored values: choices hold (unchecked, checked).
    QString checkedValue() const;
    QString uncheckedValue() const;
    QString shown() const;  // what the field shows for its value
    // Takes what a person typed; false when the mask refuses it, which then
    // stays untaken.
    bool take(const QString& typed);
    // What the field shows while `typed` is being typed into it, or nothing
    // when the last keystroke does not fit (the keystroke filter of views).
    std::optional<QString> typing(const QString& typed) const;
    // Why the untaken text was refused, for the error window.
    QString refusal() const;
};

// Builder handed back by a declaration's field(), filter() and so on.
class FieldDef {
  public:
    explicit FieldDef(Field& f) : f_(f) {}
    FieldDef& label(const QString& s) { return f_.label = s, *this; }
    FieldDef& tooltip(const QString& s) { return f_.tooltip = s, *this; }
    FieldDef& help(const QString& topic) { return f_.help = topic, *this; }
    FieldDef& helpContext(int n) { return f_.helpContext = n, *this; }
    FieldDef& filter(bool on = true) { return f_.filter = on, *this; }
    FieldDef& readOnly(bool on = true) { return f_.readOnly = on, *this; }
    FieldDef& hidden() { return f_.visible = false, *this; }
    FieldDef& upper() { return f_.upper = true, *this; }
    FieldDef& negative() { return f_.negative = true, *this; }
    FieldDef& secret() { return f_.secret = true, *this; }
    FieldDef& line(int n) { return f_.row = n, *this; }
    FieldDef& belowGrid() { return f_.belowGrid = true, *this; }
    FieldDef& textColour(int rgb) { return f_.textColour = rgb, *this; }
    FieldDef& lockedColours(int text, int back = kScreenColour) {
        return f_.lockedText = text, f_.lockedBack = back, *this;
    }
    FieldDef& start(const Value& v);
    FieldDef& picker(const QString& program, std::vector<PickArg> args = {});
    FieldDef& handCurrent() { return f_.picker.handCurrent = true, *this; }
    // The picker is handed this value rather than 0 or blanks (a currency
    // picker handed 1).
    FieldDef& handing(const Value& v) { return f_.picker.handed = v, *this; }
    FieldDef& check(std::function<bool(Screen&)> fn) { return f_.check = std::move(fn), *this; }
    FieldDef& choices(std::vector<std::pair<QString, QString>> pairs);
    FieldDef& onChoose(const QString& event) { return f_.chooseEvent = event, *this; }
    FieldDef& checkBox();  // "N" unchecked, "S" checked
    // A check box with a value list of its own; it starts unchecked. "S"
    // and "N" typed still tick and untick it.
    FieldDef& checkBox(const QString& checked, const QString& unchecked);
    FieldDef& labelOnly();  // shows its label alone
    FieldDef& note(const QString& text) { return f_.note = text, *this; }
    Field& field() { return f_; }

  private:
    Field& f_;
};

}  // namespace vuk::ui
