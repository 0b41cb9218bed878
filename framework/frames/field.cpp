#include "framework/frames/field.h"

namespace vuk::ui {

Value blankOf(const Value& shape) {
    return shape.blank();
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
    untaken.reset();
    switch (kind) {
        case FieldKind::Choice:
            for (const auto& [v, t] : choices) {
                if (v == typed || t == typed) {
                    value.receive(Value(v));
                    return true;
                }
            }
            untaken = typed;
            return false;
        case FieldKind::Check:
            if (typed == checkedValue() || typed == uncheckedValue()) {
                value.receive(Value(typed));
                return true;
            }
            if (typed != QLatin1String("S") && typed != QLatin1String("N")) {
                untaken = typed;
                return false;
            }
            value.receive(Value(typed == QLatin1String("S") ? checkedValue() : uncheckedValue()));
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
    std::optional<Value> v;
    if (value.isNum() && mask.isEmpty()) {
        QString plain = typed.trimmed();
        plain.remove(QLatin1Char(','));
        if (auto n =
                Num::parse(plain.isEmpty() ? QStringLiteral("0") : plain, value.num().decimals()))
            v = Value(*n);
    } else if (value.isDate() && mask.isEmpty()) {
        if (auto d = parseDate(typed)) v = Value(*d);
    } else {
        v = mask.parse(typed, value);
    }
    if (v && value.isNum() && !negative && !mask.isSigned() && v->isNum() && v->num().sign() < 0)
        v.reset();
    if (!v) {
        untaken = typed;
        return false;
    }
    value.receive(*v);
    return true;
}

std::optional<QString> Field::typing(const QString& typed) const {
    if (kind != FieldKind::Text) return typed;
    std::optional<QString> t = mask.typing(typed, value, negative);
    if (!t) return t;
    if (value.isText() && t->size() > value.text().width()) return std::nullopt;
    return upper ? t->toUpper() : *t;
}

QString Field::refusal() const {
    if (value.isDate())
        return QStringLiteral("Fecha inválida: %1").arg(untaken.value_or(QString()).trimmed());
    // A label as a filter writes it ("Código >=", "Nombre : :") names the
    // field without its operator.
    QString name = title.isEmpty() ? label : title;
    while (!name.isEmpty() && !name.back().isLetterOrNumber() && name.back() != QLatin1Char(')'))
        name.chop(1);
    if (name.isEmpty()) name = this->name;
    return QStringLiteral("Campo %1 fuera de rango").arg(name.trimmed());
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
    return checkBox(QStringLiteral("S"), QStringLiteral("N"));
}

FieldDef& FieldDef::checkBox(const QString& checked, const QString& unchecked) {
    f_.kind = FieldKind::Check;
    f_.choices = {{unchecked, QString()}, {checked, QString()}};
    return start(Value(unchecked));
}

QString Field::checkedValue() const {
    return choices.size() > 1 ? choices[1].first : QStringLiteral("S");
}

QString Field::uncheckedValue() const {
    return choices.empty() ? QStringLiteral("N") : choices[0].first;
}

}  // namespace vuk::ui
