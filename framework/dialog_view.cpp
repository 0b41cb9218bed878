/*
 * Shows a dialog screen as Qt widgets that are built once from the engine's fields and buttons and
 * refreshed by sync(). In the other direction, the signal handlers pass each edit or click to the
 * screen, and some then sync again because the engine may have changed other fields. editors_,
 * labels_ and drawn_ share the index of the screen's fields, and buttons_ that of its buttons, so
 * build() must size them before anything else runs and the screen must keep its fields and buttons
 * in place afterwards. syncing_ mutes the handlers while the view itself is writing to the
 * widgets.
 */
#include "framework/dialog_view.h"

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
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/services.h"
#include "framework/view.h"

namespace vuk::ui {

namespace {

const char* kStyle = R"(
QDialog#dialog { background: #eef1f5; }
QFrame#banner { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f3b5c, stop:1 #3d6a96);
                border-radius: 4px; }
QFrame#banner QLabel { color: white; font-size: 13pt; font-weight: bold; }
QFrame#fields { background: white; border: 1px solid #c8d0da; border-radius: 4px; }
QLineEdit { padding: 2px 4px; }
QLineEdit:read-only { background: #f2f4f7; color: #4a5563; }
QToolButton { background: white; border: 1px solid #c8d0da; border-radius: 4px; padding: 2px; }
QToolButton:hover { background: #e4eefa; }
QToolButton:focus { border: 2px solid #2f6fb2; }
QToolButton:disabled { background: #eceff3; }
QLabel#program { color: #6b7684; }
QLabel#status { color: #8a3b12; }
)";

// Drops each two-character mark \< from a tooltip, since Qt would show it as text: "\<Salir "
// becomes "Salir".
QString plainTip(const QString& t) {
    QString s = t;
    s.remove(QStringLiteral("\\<"));
    return s.trimmed();
}

// Characters an editor shows: a long read-only text scrolls in less room.
int editorChars(const Field& f) {
    // A mask decides the size when there is one; otherwise a text counts its declared width and
    // other values count 10.
    const int chars =
        f.mask.isEmpty() ? (f.value.isText() ? f.value.text().width() : 10) : f.mask.length();
    // A width of 2 gives 4 and a width of 60 gives 48.
    return std::clamp(chars, 4, 48);
}

}  // namespace

// Gives null when the screen is not a DialogScreen, so the caller has to check. With a null parent
// the caller owns the view.
QDialog* makeDialogView(std::shared_ptr<Screen> s, QWidget* parent) {
    auto d = std::dynamic_pointer_cast<DialogScreen>(s);
    return d ? new DialogView(d, parent) : nullptr;
}

// The base is initialised before s_, so it copies the pointer before the move empties it.
DialogView::DialogView(std::shared_ptr<DialogScreen> s, QWidget* parent)
    : ScreenView(s, parent), s_(std::move(s)) {
    // The style sheet selects the window by this name; without it the QDialog#dialog rule would
    // not apply.
    setObjectName(QStringLiteral("dialog"));
    setStyleSheet(QString::fromUtf8(kStyle));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setModal(true);
    centred_ = true;
    build();
    attach();
}

DialogView::~DialogView() = default;

// Makes the widget that suits the field's kind and records it in editors_. The handlers capture
// the name by value because they outlive the local reference f. The widget has no parent until
// build() puts it in the grid.
QWidget* DialogView::editorFor(size_t i) {
    const Field& f = s_->fields()[i];
    const QString name = f.name;
    QWidget* editor = nullptr;
    if (f.kind == FieldKind::Choice) {
        auto* c = new QComboBox;
        for (const auto& [value, text] : f.choices) c->addItem(text, value);
        // activated comes only from the user, not from the setCurrentIndex in sync(). The result
        // of type() is not looked at: the sync that follows puts the box back on whatever value
        // the engine holds.
        connect(c, &QComboBox::activated, this, [this, name, c](int at) {
            if (syncing_) return;
            s_->type(name, c->itemData(at).toString());
            sync();
        });
        editor = c;
    } else if (f.kind == FieldKind::Check) {
        auto* c = new QCheckBox;
        // clicked, unlike toggled, is not emitted by the setChecked in sync(), so a redraw is not
        // sent back as an edit.
        connect(c, &QCheckBox::clicked, this, [this, name](bool on) {
            if (!syncing_) s_->type(name, on ? "S" : "N");
        });
        editor = c;
    } else {
        auto* e = new QLineEdit;
        const int chars = editorChars(f);
        // The limit is the text's full width even where the box is narrower: a text of 60 shows
        // about 48 characters and still accepts 60.
        e->setMaxLength(f.value.isText() ? f.value.text().width() : chars);
        e->setFixedWidth(fontMetrics().averageCharWidth() * (chars + 2) + 14);
        if (f.value.isNum()) e->setAlignment(Qt::AlignRight);
        // textEdited is not emitted by setText, so putting the old text back below does not call
        // this handler again.
        connect(e, &QLineEdit::textEdited, this, [this, i, name, e](const QString& text) {
            if (syncing_) return;
            if (!s_->type(name, text)) {
                const Field& fld = s_->fields()[i];
                // The engine refused the text, so the editor returns to the value the field still
                // holds.
                e->setText(fld.value.isText() ? fld.value.str() : fld.shown().trimmed());
                return;
            }
            // Recording the accepted value tells the next sync() that the editor is up to date, so
            // it leaves the text and cursor alone while the user types.
            drawn_[i] = s_->fields()[i].value;
        });
        editor = e;
    }
    editor->setToolTip(f.tooltip);
    editors_[i] = editor;
    return editor;
}

void DialogView::build() {
    editors_.assign(s_->fields().size(), nullptr);
    labels_.assign(s_->fields().size(), nullptr);
    drawn_.assign(s_->fields().size(), Value());
    buttons_.assign(s_->buttons().size(), nullptr);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(10, 10, 10, 8);
    top->setSpacing(8);
    // Ties the window to the layout's size hint, so it grows and shrinks as sync() shows or hides
    // fields.
    top->setSizeConstraint(QLayout::SetFixedSize);

    auto* banner = new QFrame;
    banner->setObjectName(QStringLiteral("banner"));
    auto* h = new QHBoxLayout(banner);
    h->setContentsMargins(12, 8, 12, 8);
    caption_ = new QLabel;
    h->addWidget(caption_, 1);
    top->addWidget(banner);

    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("fields"));
    auto* g = new QGridLayout(box);
    g->setContentsMargins(14, 10, 14, 10);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(8);
    int row = 0;
    for (size_t i = 0; i < s_->fields().size(); ++i) {
        const Field& f = s_->fields()[i];
        // A header field gets no widget, so its entries stay null and sync() skips it. It takes no
        // grid row either, which is why row is counted apart from i.
        if (f.header) continue;
        auto* label = new QLabel(f.label);
        QWidget* editor = editorFor(i);
        label->setBuddy(editor);
        labels_[i] = label;
        g->addWidget(label, row, 0);
        g->addWidget(editor, row, 1, Qt::AlignLeft);
        ++row;
    }
    g->setColumnStretch(1, 1);
    box->setVisible(row > 0);
    top->addWidget(box);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addStretch(1);
    for (size_t i = 0; i < s_->buttons().size(); ++i) {
        const Button& b = s_->buttons()[i];
        auto* t = new QToolButton;
        t->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        t->setText(b.name);
        t->setIconSize(QSize(28, 28));
        t->setMinimumSize(74, 58);
        // Focus by Tab only: a mouse click on a button leaves the focus in the field being edited.
        t->setFocusPolicy(Qt::TabFocus);
        const QString name = b.name;
        connect(t, &QToolButton::clicked, this, [this, name] {
            if (syncing_) return;
            s_->click(name);
            // The click may have closed the screen, and then there is nothing left to draw.
            if (!s_->isClosed()) sync();
        });
        buttons_[i] = t;
        buttons->addWidget(t);
    }
    top->addLayout(buttons);

    auto* bottom = new QHBoxLayout;
    program_ = new QLabel;
    program_->setObjectName(QStringLiteral("program"));
    bottom->addWidget(program_);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("status"));
    bottom->addWidget(status_, 1);
    top->addLayout(bottom);
}

// Copies the engine's whole state into the widgets; it can be called at any time and does nothing
// once the screen is closed. focusFromEngine() comes last, when visibility and enabling are
// settled and the handlers are live again.
void DialogView::sync() {
    if (s_->isClosed()) return;
    syncing_ = true;
    setWindowTitle(s_->caption());
    caption_->setText(s_->caption());
    if (const Field* p = s_->field(QStringLiteral("Pgmname"))) {
        program_->setText(p->value.str());
        program_->setVisible(p->visible);
    }
    for (size_t i = 0; i < s_->fields().size(); ++i) {
        QWidget* w = editors_[i];
        if (!w) continue;
        const Field& f = s_->fields()[i];
        w->setVisible(f.visible);
        if (labels_[i]) labels_[i]->setVisible(f.visible);
        w->setToolTip(f.tooltip);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setReadOnly(f.readOnly);
            e->setFocusPolicy(f.focusable() ? Qt::StrongFocus : Qt::NoFocus);
            // The focused editor is left alone while the engine's value is the one last drawn. If
            // the user typed "12," and the engine holds 12, the comma stays; if the engine moves
            // to 15, the text is rewritten.
            const bool editing = e->hasFocus() && drawn_[i] == f.value;
            if (!editing) e->setText(f.value.isText() ? f.value.str() : f.shown().trimmed());
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            c->setEnabled(!f.readOnly);
            // findData gives -1 for a value that is not among the choices, and the box then shows
            // the first one.
            c->setCurrentIndex(std::max(0, c->findData(f.value.str())));
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            c->setEnabled(!f.readOnly);
            c->setChecked(f.value.str() == QLatin1String("S"));
        }
        drawn_[i] = f.value;
    }
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const Button& b = s_->buttons()[i];
        buttons_[i]->setIcon(pictureIcon(b.picture));
        buttons_[i]->setToolTip(plainTip(b.tooltip));
        buttons_[i]->setVisible(b.shown);
        buttons_[i]->setEnabled(b.enabled);
    }
    status_->setText(services().statusLine());
    syncing_ = false;
    focusFromEngine();
}

// Up and Down count as the widget's own only in a combo box, so a text field answers false for
// them.
bool DialogView::keepsKey(QObject* o, Key k) const {
    // Left and Right move the cursor inside a text field; arrows choose in
    // an open list.
    if (k == Key::Left || k == Key::Right || k == Key::PageUp || k == Key::PageDown) return true;
    return (k == Key::Up || k == Key::Down) && qobject_cast<QComboBox*>(o);
}

}  // namespace vuk::ui
