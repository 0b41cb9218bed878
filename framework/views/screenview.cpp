#include "framework/views/screenview.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

#include "framework/views/view.h"

namespace vuk::ui {

namespace {

// The banner, the white panels, the lines and the picture buttons of every
// frame; %1 is the window's name, %2 its colour.
const char* kFrameStyle = R"(
QDialog#%1 { background: %2; }
QFrame#banner { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f3b5c, stop:1 #3d6a96);
                border-radius: 4px; }
QFrame#banner QLabel { color: white; }
QFrame#banner QLineEdit { background: rgba(255,255,255,0.14); color: white; border: none;
                          border-radius: 2px; padding: 1px 4px; }
QFrame#fields, QFrame#page, QFrame#filters { background: white; border: 1px solid #c8d0da;
                                             border-radius: 4px; }
QLineEdit { padding: 2px 4px; }
QLineEdit:read-only { background: #f2f4f7; color: #4a5563; }
QToolButton { background: white; border: 1px solid #c8d0da; border-radius: 4px; }
QToolButton:hover { background: #e4eefa; }
QToolButton:focus { border: 2px solid #2f6fb2; }
QToolButton:disabled { background: #eceff3; }
QLabel#program { color: #6b7684; }
QLabel#status { color: #8a3b12; }
)";

}  // namespace

// The window's column, which never lays the window out narrower than its
// caption needs: a title bar cuts a caption it has no room for.
class FrameLayout : public QVBoxLayout {
  public:
    using QVBoxLayout::QVBoxLayout;
    void setLeast(int width) {
        if (width == least_) return;
        least_ = width;
        invalidate();
    }
    QSize sizeHint() const override { return wider(QVBoxLayout::sizeHint()); }
    QSize minimumSize() const override { return wider(QVBoxLayout::minimumSize()); }

  private:
    QSize wider(QSize s) const { return {std::max(s.width(), least_), s.height()}; }
    int least_ = 0;
};

ScreenView::ScreenView(std::shared_ptr<Screen> s, QWidget* parent)
    : QDialog(parent), engine_(std::move(s)) {}

void ScreenView::dress(const QString& name, const QString& ownStyle) {
    setObjectName(name);
    setStyleSheet(QString::fromUtf8(kFrameStyle).arg(name, colourName(kFrameColour)) + ownStyle);
}

QString colourName(int rgb) {
    return QStringLiteral("#%1").arg(rgb & 0xffffff, 6, 16, QLatin1Char('0'));
}

int ScreenView::screenColour() const {
    return kFrameColour;
}

void ScreenView::drawColours(size_t i) {
    QWidget* w = editors_[i];
    const Field& f = engine_->fields()[i];
    if (!w || (f.textColour < 0 && f.lockedText < 0 && f.lockedBack < 0)) return;
    int text = f.textColour, back = -1;
    if (f.readOnly) {
        if (f.lockedText >= 0) text = f.lockedText;
        back = f.lockedBack == kScreenColour ? screenColour() : f.lockedBack;
    }
    QString rules;
    if (text >= 0) rules += QStringLiteral("color: %1; ").arg(colourName(text));
    if (back >= 0) rules += QStringLiteral("background: %1; ").arg(colourName(back));
    // The widget's own rules win over the window's, whatever their selector.
    const QString sheet = rules.isEmpty()
                              ? QString()
                              : QStringLiteral("%1 { %2}").arg(w->metaObject()->className(), rules);
    if (w->styleSheet() != sheet) w->setStyleSheet(sheet);
}

QVBoxLayout* ScreenView::frameLayout() {
    frame_ = new FrameLayout(this);
    frame_->setContentsMargins(10, 10, 10, 8);
    frame_->setSpacing(8);
    frame_->setSizeConstraint(QLayout::SetFixedSize);
    return frame_;
}

void ScreenView::showCaption(const QString& caption) {
    setWindowTitle(caption);
    if (!frame_) return;
    // The title bar's own font is the desktop's; a bold one of the window's
    // size is no narrower. Its icon and buttons take the rest.
    QFont bold = font();
    bold.setBold(true);
    constexpr int kTitleBar = 150;
    frame_->setLeast(QFontMetrics(bold).horizontalAdvance(caption) + kTitleBar);
}

void ScreenView::addMenuBar(QVBoxLayout* top, const std::vector<MenuPad>& pads) {
    auto* bar = new QMenuBar;
    for (const MenuPad& pad : pads) {
        QMenu* m = bar->addMenu(pad.caption);
        for (const MenuEntry& entry : pad.entries) {
            m->addAction(entry.caption, this, [this, command = entry.command] {
                engine_->menu(command);
                sync();
            });
        }
    }
    top->setMenuBar(bar);
}

std::pair<QFrame*, QHBoxLayout*> ScreenView::makeBanner() {
    auto* banner = new QFrame;
    banner->setObjectName(QStringLiteral("banner"));
    auto* line = new QHBoxLayout(banner);
    line->setContentsMargins(12, 8, 12, 8);
    return {banner, line};
}

QGridLayout* ScreenView::headerGrid() {
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(2);
    return g;
}

void ScreenView::headerValue(QGridLayout* grid, int at, size_t i) {
    auto* label = new QLabel(engine_->fields()[i].label);
    auto* value = new QLineEdit;
    value->setReadOnly(true);
    value->setFocusPolicy(Qt::NoFocus);
    room_[i] = widestText(fontMetrics(), engine_->fields()[i], 60);
    grid->addWidget(label, at / 2, (at % 2) * 2);
    grid->addWidget(value, at / 2, (at % 2) * 2 + 1);
    editors_[i] = value;
    labels_[i] = label;
}

ScreenView::~ScreenView() {
    qApp->removeEventFilter(this);
    engine_->setListener({});
}

void ScreenView::attach() {
    engine_->setListener([this](unsigned what) { changed(what); });
    qApp->installEventFilter(this);
    fitLines();
    sync();
}

void ScreenView::fitLines() {
    for (size_t i = 0; i < editors_.size() && i < room_.size(); ++i) {
        auto* e = qobject_cast<QLineEdit*>(editors_[i]);
        if (!e || room_[i] <= 0) continue;
        e->ensurePolished();
        e->setFixedWidth(room_[i] + lineFrame(e));
    }
}

void ScreenView::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (centred_)
        if (const QScreen* sc = QDialog::screen())
            move(sc->availableGeometry().center() - rect().center());
    focusFromEngine();
}

void ScreenView::changed(unsigned what) {
    if (what & Closed) {
        QTimer::singleShot(0, this, [this] { done(0); });
        return;
    }
    if (!syncing_) sync();
}

QWidget* ScreenView::fieldOrButton(const Focus& f) const {
    if (f.kind == Focus::Field && f.index >= 0) return editors_[size_t(f.index)];
    if (f.kind == Focus::Button && f.index >= 0) return buttons_[size_t(f.index)];
    return nullptr;
}

QWidget* ScreenView::focusTarget() const {
    QWidget* target = fieldOrButton(engine_->focus());
    return target && target->isVisible() ? target : nullptr;
}

void ScreenView::focusFromEngine() {
    // An open list keeps the focus until it is chosen in or closed.
    if (!isVisible() || engine_->isClosed() || QApplication::activePopupWidget()) return;
    QWidget* target = focusTarget();
    if (target && !target->hasFocus()) {
        syncing_ = true;
        target->setFocus(Qt::OtherFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(target)) e->selectAll();
        syncing_ = false;
    }
}

void ScreenView::selectLater(QObject* o) {
    // After the click that brought the focus has placed the cursor: typing
    // then replaces what the line shows.
    if (auto* e = qobject_cast<QLineEdit*>(o)) QTimer::singleShot(0, e, &QLineEdit::selectAll);
}

int ScreenView::editorField(QObject* o) const {
    for (size_t i = 0; i < editors_.size(); ++i)
        if (editors_[i] && editors_[i] == o) return int(i);
    return -1;
}

void ScreenView::focusedByPerson(QObject* o) {
    if (syncing_) return;
    const int i = editorField(o);
    if (i >= 0) {
        if (!engine_->focusField(engine_->fields()[size_t(i)].name))
            QTimer::singleShot(0, this, [this] { focusFromEngine(); });
        else
            selectLater(o);
        return;
    }
    for (size_t b = 0; b < buttons_.size(); ++b)
        if (buttons_[b] == o) engine_->focusButton(engine_->buttons()[b].name);
}

namespace {

// The keystroke filter of a field's line: a keystroke the field's mask
// cannot take is refused, capitals are turned as typed.
class FieldValidator : public QValidator {
  public:
    FieldValidator(std::function<const Field*()> field, QObject* parent)
        : QValidator(parent), field_(std::move(field)) {}
    State validate(QString& input, int&) const override {
        const Field* f = field_();
        if (!f) return Acceptable;
        const std::optional<QString> shown = f->typing(input);
        if (!shown) return Invalid;
        input = *shown;
        return Acceptable;
    }

  private:
    std::function<const Field*()> field_;
};

// The most characters a field's line takes.
int lineRoom(const Field& f) {
    if (f.value.isText())
        return f.mask.isEmpty() ? f.value.text().width()
                                : std::min(f.mask.length(), f.value.text().width());
    if (!f.mask.isEmpty()) return f.mask.length();
    return f.value.isDate() ? 10 : 24;
}

}  // namespace

QString lineText(const Field& f) {
    if (!f.value.isText()) return f.shown().trimmed();
    QString s = f.shown();
    while (!s.isEmpty() && s.back() == QLatin1Char(' ')) s.chop(1);
    return s;
}

bool ScreenView::secret(const QString& field) const {
    const Field* f = engine_->field(field);
    return f && f->secret;
}

bool ScreenView::takeChoice(const QString& field, const QString& value) {
    return engine_->type(field, value);
}

void ScreenView::makeRoom() {
    editors_.assign(engine_->fields().size(), nullptr);
    labels_.assign(engine_->fields().size(), nullptr);
    drawn_.assign(engine_->fields().size(), Value());
    room_.assign(engine_->fields().size(), 0);
    buttons_.assign(engine_->buttons().size(), nullptr);
}

QWidget* ScreenView::fieldEditor(size_t i, int widest) {
    const Field& f = engine_->fields()[i];
    const QString name = f.name;
    QWidget* editor = nullptr;
    if (f.kind == FieldKind::Choice) {
        auto* c = new QComboBox;
        for (const auto& [value, text] : f.choices) c->addItem(text, value);
        connect(c, &QComboBox::activated, this, [this, name, c](int at) {
            if (syncing_) return;
            takeChoice(name, c->itemData(at).toString());
            sync();
        });
        editor = c;
    } else if (f.kind == FieldKind::Check) {
        auto* c = new QCheckBox;
        connect(c, &QCheckBox::clicked, this, [this, name](bool on) {
            if (!syncing_) engine_->type(name, on ? "S" : "N");
        });
        editor = c;
    } else if (f.kind == FieldKind::Memo) {
        auto* m = new QPlainTextEdit;
        m->setTabChangesFocus(true);
        m->setMinimumSize(fontMetrics().averageCharWidth() * 46, fontMetrics().height() * 9);
        // The engine keeps a memo's line ends as carriage returns.
        connect(m, &QPlainTextEdit::textChanged, this, [this, i, name, m] {
            if (syncing_) return;
            // Typing stops at the field's width, as in a line: what the
            // engine would drop is never shown.
            const Value& held = engine_->fields()[i].value;
            const int width = held.isText() ? held.text().width() : 0;
            if (width > 0 && m->toPlainText().size() > width) {
                QString kept = m->toPlainText().left(width);
                if (kept.back().isHighSurrogate()) kept.chop(1);
                const QSignalBlocker quiet(m);
                const int at = std::min(m->textCursor().position(), int(kept.size()));
                m->setPlainText(kept);
                QTextCursor c = m->textCursor();
                c.setPosition(at);
                m->setTextCursor(c);
            }
            typingInto_ = int(i);
            engine_->type(name, m->toPlainText().replace(QLatin1Char('\n'), QLatin1Char('\r')));
            typingInto_ = -1;
            drawn_[i] = engine_->fields()[i].value;
        });
        editor = m;
    } else {
        QLineEdit* e = lineEditor(i);
        // A password shows dots, never read back: a name's room is enough.
        if (secret(f.name)) widest = std::min(widest, 20);
        room_[i] = std::max(widestText(fontMetrics(), f, widest),
                            charsWidth(fontMetrics(), 4, false, false));
        editor = e;
    }
    editor->setToolTip(f.tooltip);
    // Named after its variable, as tests and the accessibility tools find it.
    editor->setObjectName(f.name);
    editor->setAccessibleName(f.label.isEmpty() ? f.name : f.label);
    editors_[i] = editor;
    return editor;
}

QLineEdit* ScreenView::lineEditor(size_t i) {
    const Field& f = engine_->fields()[i];
    auto* e = new QLineEdit;
    e->setMaxLength(lineRoom(f));
    if (f.value.isNum()) e->setAlignment(Qt::AlignRight);
    if (secret(f.name)) e->setEchoMode(QLineEdit::Password);
    // The engine's fields stay where they are for the screen's life.
    const std::weak_ptr<Screen> engine = engine_;
    e->setValidator(new FieldValidator(
        [engine, i]() -> const Field* {
            auto s = engine.lock();
            return s && i < s->fields().size() ? &s->fields()[i] : nullptr;
        },
        e));
    connect(e, &QLineEdit::textEdited, this, [this, i](const QString& text) {
        if (syncing_) return;
        typingInto_ = int(i);
        engine_->type(engine_->fields()[i].name, text);
        typingInto_ = -1;
        drawn_[i] = engine_->fields()[i].value;
    });
    editors_[i] = e;
    return e;
}

bool ScreenView::clerksText(size_t i, const QWidget* w) const {
    const Field& f = engine_->fields()[i];
    const Focus& at = engine_->focus();
    const bool focused = at.kind == Focus::Field && at.index == int(i);
    return focused && w->hasFocus() && !keyHandled_ &&
           (typingInto_ == int(i) || drawn_[i] == f.value);
}

void ScreenView::drawLine(size_t i, QLineEdit* e, const QString& text) {
    const Field& f = engine_->fields()[i];
    const Focus& at = engine_->focus();
    QString want = text;
    if (at.kind == Focus::Field && at.index == int(i) && f.untaken) want = *f.untaken;
    if (!clerksText(i, e) && e->text() != want) e->setText(want);
}

void ScreenView::drawField(size_t i) {
    QWidget* w = editors_[i];
    if (!w) return;
    const Field& f = engine_->fields()[i];
    w->setVisible(f.visible);
    if (i < labels_.size() && labels_[i]) labels_[i]->setVisible(f.visible);
    w->setToolTip(f.tooltip);
    // A line that is not disabled stays readable but locked.
    const bool locked = !disableReadOnly_ && qobject_cast<QLineEdit*>(w);
    if (!locked) w->setEnabled(!f.readOnly);
    if (locked) {
        auto* e = static_cast<QLineEdit*>(w);
        e->setReadOnly(f.readOnly);
        e->setFocusPolicy(f.focusable() ? Qt::StrongFocus : Qt::NoFocus);
    }
    drawColours(i);
    drawValue(i, lineText(f));
}

void ScreenView::drawValue(size_t i, const QString& line) {
    QWidget* w = editors_[i];
    if (!w) return;
    const Field& f = engine_->fields()[i];
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        drawLine(i, e, line);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // A value the list lacks (a picker's answer) shows as the engine
        // holds it, in an item of its own while it lasts.
        while (c->count() > int(f.choices.size())) c->removeItem(c->count() - 1);
        int at = c->findData(f.value.str());
        if (at < 0 && !f.value.str().trimmed().isEmpty()) {
            c->addItem(f.shown(), f.value.str());
            at = c->count() - 1;
        }
        c->setCurrentIndex(std::max(0, at));
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
        c->setChecked(f.value.str() == f.checkedValue());
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        const QString text = f.value.str().replace(QLatin1Char('\r'), QLatin1Char('\n'));
        if (!clerksText(i, m) && m->toPlainText() != text) m->setPlainText(text);
    }
    drawn_[i] = f.value;
}

QToolButton* ScreenView::commandButton(size_t i) {
    auto* t = new QToolButton;
    t->setFocusPolicy(Qt::TabFocus);
    const QString name = engine_->buttons()[i].name;
    t->setAccessibleName(name);
    connect(t, &QToolButton::clicked, this, [this, name] {
        if (syncing_) return;
        engine_->click(name);
        sync();
    });
    buttons_[i] = t;
    return t;
}

void ScreenView::drawButtons(bool pictures) {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (!buttons_[i]) continue;
        const Button& b = engine_->buttons()[i];
        if (pictures) buttons_[i]->setIcon(pictureIcon(b.picture));
        buttons_[i]->setToolTip(
            b.accessKey.isNull()
                ? plainTip(b.tooltip)
                : QStringLiteral("%1 (Alt+%2)").arg(plainTip(b.tooltip), QString(b.accessKey)));
        buttons_[i]->setVisible(b.shown);
        buttons_[i]->setEnabled(b.enabled);
    }
}

void ScreenView::drawProgramName(QLabel* program) const {
    if (const Field* p = engine_->field(QStringLiteral("Pgmname"))) {
        program->setText(p->value.str());
        program->setVisible(p->visible);
    }
}

bool ScreenView::eventFilter(QObject* o, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || (w != this && !isAncestorOf(w))) return false;
    // An open list (a choice's popup) takes its own keys: Enter chooses.
    if (QWidget* popup = QApplication::activePopupWidget();
        popup && (w == popup || popup->isAncestorOf(w)))
        return false;
    switch (e->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (const QChar letter = accessLetter(k);
                !letter.isNull() && engine_->accessKey(letter)) {
                if (!engine_->isClosed()) {
                    keyHandled_ = true;
                    sync();
                    keyHandled_ = false;
                }
                return true;
            }
            const auto key = screenKey(k);
            if (!key) return otherKey(o, k);
            if (keepsKey(o, *key)) return false;
            // A memo keeps its line ends and its cursor keys.
            if (qobject_cast<QPlainTextEdit*>(o) &&
                (*key == Key::Enter || *key == Key::Up || *key == Key::Down || *key == Key::Left ||
                 *key == Key::Right || *key == Key::PageUp || *key == Key::PageDown))
                return false;
            engine_->key(*key);
            if (!engine_->isClosed()) {
                keyHandled_ = true;
                sync();
                keyHandled_ = false;
            }
            return true;
        }
        case QEvent::ShortcutOverride: {
            // Function keys, Enter and the buttons' access keys belong to the
            // screen, not to shortcuts.
            auto* k = static_cast<QKeyEvent*>(e);
            const QChar letter = accessLetter(k);
            if (screenKey(k) || (!letter.isNull() && engine_->accessKeyButton(letter))) e->accept();
            return false;
        }
        case QEvent::FocusIn:
            focusedByPerson(o);
            return false;
        default:
            return false;
    }
}

void ScreenView::askClose() {
    engine_->requestClose();
}

void ScreenView::closeEvent(QCloseEvent* e) {
    if (!engine_->isClosed()) askClose();
    if (engine_->isClosed())
        e->accept();
    else
        e->ignore();
}

void ScreenView::reject() {
    // Esc reaches the screen through the key filter; the close box through
    // closeEvent. A reject from elsewhere asks the screen to close.
    if (!engine_->isClosed()) askClose();
    if (engine_->isClosed()) QDialog::reject();
}

QChar accessLetter(const QKeyEvent* k) {
    const Qt::KeyboardModifiers mods =
        k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
    if (mods != Qt::AltModifier || k->key() < Qt::Key_A || k->key() > Qt::Key_Z) return {};
    return QChar(u'A' + (k->key() - Qt::Key_A));
}

QString plainTip(const QString& tip) {
    QString s = tip;
    s.remove(QStringLiteral("\\<"));
    return s.trimmed();
}

int fieldChars(const Field& f) {
    if (!f.mask.isEmpty()) return f.mask.length();
    return f.value.isText() ? f.value.text().width() : 10;
}

int widestText(const QFontMetrics& fm, const Field& f, int widest) {
    if (f.mask.isEmpty() && !f.value.isText()) {
        QString sample = f.value.isDate() ? QStringLiteral("00/00/0000") : QString(10, u'0');
        if (f.negative && f.value.isNum()) sample.prepend(u'-');
        return fm.horizontalAdvance(sample);
    }
    if (f.mask.isEmpty())
        return charsWidth(fm, std::min(f.value.text().width(), widest), true, true);
    // A text's line holds no more than its width, however long its mask.
    int n = f.mask.length();
    if (f.value.isText()) n = std::min({n, f.value.text().width(), widest});
    QString fixed;
    int letters = 0;
    for (QChar c : f.mask.pattern().left(n)) {
        if (c == u'9')
            fixed += u'0';
        else if (c == u'X' || c == u'!')
            ++letters;
        else
            fixed += c;
    }
    if (f.negative && f.value.isNum()) fixed.prepend(u'-');
    return fm.horizontalAdvance(fixed) + charsWidth(fm, letters, true, true);
}

int lineFrame(QLineEdit* e) {
    // A line's size hint is room for 17 "x" and what it draws round them;
    // two pixels more keep the cursor and a letter's overhang inside.
    return e->sizeHint().width() - 17 * e->fontMetrics().horizontalAdvance(u'x') + 2;
}

int charsWidth(const QFontMetrics& fm, int n, bool text, bool capitals) {
    if (!text) return fm.horizontalAdvance(QLatin1Char('0')) * n;
    const int one =
        capitals ? fm.horizontalAdvance(QStringLiteral("ENSAYOR")) / 7 : fm.averageCharWidth() + 1;
    return one * n;
}

}  // namespace vuk::ui
