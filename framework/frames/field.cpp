#include "framework/frames/field.h"

namespace vuk::ui {

Value blankOf(const Value& shape) {
    switch (shape.kind()) {
        case Value::Kind::Text:
            return Value(Text(shape.text().width()));
        case Value::Kind::Num:
            return Value(Num::fromRaw(0, shape.num().decimals()));
        case Value::Kind::Date:
            return Value(Date());
        case Value::Kind::Bool:
            return Value(false);
    }
    return {};
}

QString Field::shown() const {
    QString s;
    switch (kind) {
        case FieldKind::Choice:
            for (const auto& [v, t] : choices)
                if (v.trimmed() == value.str()) return t;
            return value.str();
        case FieldKind::Check:
            return value.str();
        case FieldKind::Label:
            return label;
        default:
            break;
    }
    if (value.isText())
        s = mask.isEmpty() ? value.text().padded() : mask.format(value);
    else if (mask.isEmpty())
        s = value.isDate() ? formatDate(value.date()) : value.str();
    else
        s = mask.format(value);
    return upper ? s.toUpper() : s;
}

bool Field::take(const QString& typed) {
    switch (kind) {
        case FieldKind::Choice:
            for (const auto& [v, t] : choices) {
                if (v == typed || t == typed) {
                    value.receive(Value(v));
                    return true;
                }
            }
            return false;
        case FieldKind::Check:
            if (typed != QLatin1String("S") && typed != QLatin1String("N")) return false;
            value.receive(Value(typed));
            return true;
        case FieldKind::Label:
            return false;
        default:
            break;
    }
    if (value.isText()) {
        QString t = mask.isEmpty() ? typed : mask.transform(typed);
        if (upper) t = t.toUpper();
        Text out(value.text().width());
        out.assign(t);
        value = Value(out);
        return true;
    }
    if (value.isNum() && mask.isEmpty()) {
        auto n = Num::parse(typed.trimmed().isEmpty() ? QStringLiteral("0") : typed,
                            value.num().decimals());
        if (!n) return false;
        value = Value(*n);
        return true;
    }
    if (value.isDate() && mask.isEmpty()) {
        auto d = parseDate(typed);
        if (!d) return false;
        value = Value(*d);
        return true;
    }
    auto v = mask.parse(typed, value);
    if (!v) return false;
    value.receive(*v);
    return true;
}

FieldDef& FieldDef::start(const Value& v) {
    f_.value.receive(v);
    f_.old = f_.value;
    return *this;
}

FieldDef& FieldDef::picker(const QString& program, std::vector<PickArg> args) {
    f_.picker.program = program;
    f_.picker.args = std::move(args);
    return *this;
}

FieldDef& FieldDef::choices(std::vector<std::pair<QString, QString>> pairs) {
    f_.kind = FieldKind::Choice;
    f_.choices = std::move(pairs);
    if (!f_.choices.empty()) start(Value(f_.choices.front().first));
    return *this;
}

FieldDef& FieldDef::labelOnly() {
    f_.kind = FieldKind::Label;
    return *this;
}

FieldDef& FieldDef::checkBox() {
    f_.kind = FieldKind::Check;
    f_.choices = {{QStringLiteral("N"), QString()}, {QStringLiteral("S"), QString()}};
    return start(Value(QStringLiteral("N")));
}

}  // namespace vuk::ui
