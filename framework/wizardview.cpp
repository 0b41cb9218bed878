#include "framework/wizardview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

#include "framework/view.h"

namespace vuk::ui {

namespace {

const char* kStyle = R"(
QDialog#wizard { background: #eef1f5; }
QFrame#banner { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f3b5c, stop:1 #3d6a96);
                border-radius: 4px; }
QFrame#banner QLabel { color: white; }
QFrame#banner QLabel#company { font-size: 15pt; font-weight: bold; }
QFrame#page { background: white; border: 1px solid #c8d0da; border-radius: 4px; }
QLabel#heading { font-size: 12pt; font-weight: bold; color: #1f3b5c; }
QLineEdit { padding: 2px 4px; }
QLineEdit:read-only { background: #f2f4f7; color: #4a5563; }
QToolButton { background: white; border: 1px solid #c8d0da; border-radius: 4px; }
QToolButton:hover { background: #e4eefa; }
QToolButton:focus { border: 2px solid #2f6fb2; }
QToolButton:disabled { background: #eceff3; }
QLabel#program { color: #6b7684; }
)";

QString plainTip(const QString& t) {
    QString s = t;
    s.remove(QStringLiteral("\\<"));
    return s.trimmed();
}

}  // namespace

QDialog* makeWizardView(std::shared_ptr<Screen> s, QWidget* parent) {
    auto w = std::dynamic_pointer_cast<WizardScreen>(s);
    return w ? new WizardView(w, parent) : nullptr;
}

WizardView::WizardView(std::shared_ptr<WizardScreen> s, QWidget* parent)
    : ScreenView(s, parent), s_(std::move(s)) {
    setObjectName(QStringLiteral("wizard"));
    setStyleSheet(QString::fromUtf8(kStyle));
    // Fixed border, no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    // Centred whenever it is shown.
    centred_ = true;
    build();
    attach();
}

WizardView::~WizardView() = default;

QWidget* WizardView::editorFor(size_t i) {
    const Field& f = s_->fields()[i];
    const QString name = f.name;
    QWidget* editor = nullptr;
    if (f.kind == FieldKind::Choice) {
        auto* c = new QComboBox;
        for (const auto& [value, text] : f.choices) c->addItem(text, value);
        connect(c, &QComboBox::activated, this, [this, name, c](int at) {
            if (syncing_) return;
            s_->choose(name, c->itemData(at).toString());
            sync();
        });
        editor = c;
    } else if (f.kind == FieldKind::Memo) {
        auto* m = new QPlainTextEdit;
        m->setTabChangesFocus(true);
        m->setMinimumSize(fontMetrics().averageCharWidth() * 46, fontMetrics().height() * 9);
        connect(m, &QPlainTextEdit::textChanged, this, [this, name, m] {
            if (syncing_) return;
            s_->type(name, m->toPlainText().replace(QLatin1Char('\n'), QLatin1Char('\r')));
        });
        editor = m;
    } else {
        auto* e = new QLineEdit;
        const int chars =
            std::max(4, f.mask.isEmpty() ? (f.value.isText() ? f.value.text().width() : 10)
                                         : f.mask.length());
        e->setMaxLength(chars);
        e->setFixedWidth(fontMetrics().averageCharWidth() * (std::min(chars, 40) + 2) + 14);
        if (f.value.isNum()) e->setAlignment(Qt::AlignRight);
        if (s_->isSecret(name)) e->setEchoMode(QLineEdit::Password);
        connect(e, &QLineEdit::textEdited, this, [this, i, name, e](const QString& text) {
            if (syncing_) return;
            if (!s_->type(name, text)) {
                const Field& fld = s_->fields()[i];
                e->setText(fld.value.isText() ? fld.value.str() : fld.shown().trimmed());
                return;
            }
            drawn_[i] = s_->fields()[i].value;
        });
        editor = e;
    }
    editor->setToolTip(f.tooltip);
    editors_[i] = editor;
    return editor;
}

QWidget* WizardView::buildPage(int n) {
    auto* page = new QFrame;
    page->setObjectName(QStringLiteral("page"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(18, 14, 18, 14);
    v->setSpacing(10);
    const WizardPage& p = s_->page(n);
    for (int l = 0; l < p.labels.size(); ++l) {
        auto* label = new QLabel(p.labels[l]);
        if (l == 0) label->setObjectName(QStringLiteral("heading"));
        v->addWidget(label);
    }
    // Fields of one line stand side by side.
    std::map<int, QHBoxLayout*> lines;
    QHBoxLayout* last = nullptr;
    for (const QString& name : p.fields) {
        if (name.startsWith(QLatin1Char('@'))) {
            const QString button = name.mid(1);
            for (size_t b = 0; b < s_->buttons().size(); ++b) {
                if (s_->buttons()[b].name != button) continue;
                auto* t = new QToolButton;
                t->setIconSize(QSize(18, 18));
                t->setFixedSize(26, 24);
                t->setFocusPolicy(Qt::NoFocus);
                connect(t, &QToolButton::clicked, this, [this, button] {
                    if (syncing_) return;
                    s_->click(button);
                    sync();
                });
                buttons_[b] = t;
                if (!last) {
                    last = new QHBoxLayout;
                    v->addLayout(last);
                }
                last->addWidget(t);
            }
            continue;
        }
        const int i = s_->fieldIndex(name);
        if (i < 0) continue;
        const Field& f = s_->fields()[size_t(i)];
        QHBoxLayout*& line = lines[f.row];
        if (!line) {
            line = new QHBoxLayout;
            line->setSpacing(8);
            v->addLayout(line);
        }
        if (!f.label.isEmpty()) {
            auto* label = new QLabel(f.label);
            label->setMinimumWidth(fontMetrics().averageCharWidth() * 18);
            line->addWidget(label);
        }
        line->addWidget(editorFor(size_t(i)));
        last = line;
    }
    for (auto& [row, line] : lines) line->addStretch(1);
    v->addStretch(1);
    return page;
}

void WizardView::build() {
    editors_.assign(s_->fields().size(), nullptr);
    drawn_.assign(s_->fields().size(), Value());
    buttons_.assign(s_->buttons().size(), nullptr);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(10, 10, 10, 8);
    top->setSpacing(8);
    top->setSizeConstraint(QLayout::SetFixedSize);

    auto* banner = new QFrame;
    banner->setObjectName(QStringLiteral("banner"));
    auto* h = new QHBoxLayout(banner);
    h->setContentsMargins(12, 8, 12, 8);
    company_ = new QLabel;
    company_->setObjectName(QStringLiteral("company"));
    h->addWidget(company_, 1);
    auto* who = new QGridLayout;
    who->setHorizontalSpacing(6);
    who->addWidget(new QLabel(QStringLiteral("Usuario")), 0, 0);
    who->addWidget(user_ = new QLabel, 0, 1);
    who->addWidget(new QLabel(QStringLiteral("Puesto")), 1, 0);
    who->addWidget(workstation_ = new QLabel, 1, 1);
    h->addLayout(who);
    top->addWidget(banner);

    if (s_->def().tabsShown) {
        tabs_ = new QTabWidget;
        for (int n = 1; n <= s_->pageCount(); ++n) tabs_->addTab(buildPage(n), s_->page(n).caption);
        tabs_->tabBar()->setFocusPolicy(Qt::NoFocus);
        connect(tabs_->tabBar(), &QTabBar::tabBarClicked, this, [this](int at) {
            if (syncing_) return;
            s_->clickTab(at + 1);
            sync();
        });
        top->addWidget(tabs_);
    } else {
        stack_ = new QStackedWidget;
        for (int n = 1; n <= s_->pageCount(); ++n) stack_->addWidget(buildPage(n));
        top->addWidget(stack_);
    }

    auto* bottom = new QHBoxLayout;
    program_ = new QLabel;
    program_->setObjectName(QStringLiteral("program"));
    bottom->addWidget(program_);
    bottom->addStretch(1);
    for (const Button& w : wizardButtons()) {
        for (size_t i = 0; i < s_->buttons().size(); ++i) {
            if (s_->buttons()[i].name != w.name) continue;
            auto* t = new QToolButton;
            t->setIconSize(QSize(28, 28));
            t->setFixedSize(42, 40);
            t->setFocusPolicy(Qt::TabFocus);
            const QString name = w.name;
            connect(t, &QToolButton::clicked, this, [this, name] {
                if (syncing_) return;
                s_->click(name);
                if (!s_->isClosed()) sync();
            });
            buttons_[i] = t;
            bottom->addWidget(t);
        }
    }
    top->addLayout(bottom);
}

void WizardView::sync() {
    if (s_->isClosed()) return;
    syncing_ = true;
    setWindowTitle(s_->caption());
    company_->setText(s_->str(QStringLiteral("Tit")));
    user_->setText(s_->str(QStringLiteral("Usuanom")));
    workstation_->setText(s_->str(QStringLiteral("Puesto")));
    if (const Field* p = s_->field(QStringLiteral("Pgmname"))) {
        program_->setText(p->value.str());
        program_->setVisible(p->visible);
    }
    const int page = s_->shownPage() - 1;
    if (tabs_) tabs_->setCurrentIndex(page);
    if (stack_) stack_->setCurrentIndex(page);
    for (size_t i = 0; i < s_->fields().size(); ++i) {
        QWidget* w = editors_[i];
        if (!w) continue;
        const Field& f = s_->fields()[i];
        w->setEnabled(!f.readOnly);
        w->setVisible(f.visible);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            const bool editing = e->hasFocus() && drawn_[i] == f.value;
            if (!editing) e->setText(f.value.isText() ? f.value.str() : f.shown().trimmed());
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            c->setCurrentIndex(std::max(0, c->findData(f.value.str())));
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
            const QString text = f.value.str().replace(QLatin1Char('\r'), QLatin1Char('\n'));
            if (m->toPlainText() != text) m->setPlainText(text);
        }
        drawn_[i] = f.value;
    }
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (!buttons_[i]) continue;
        const Button& b = s_->buttons()[i];
        buttons_[i]->setIcon(pictureIcon(b.picture));
        buttons_[i]->setToolTip(plainTip(b.tooltip));
        buttons_[i]->setVisible(b.shown);
        buttons_[i]->setEnabled(b.enabled);
    }
    syncing_ = false;
    focusFromEngine();
}

bool WizardView::keepsKey(QObject* o, Key k) const {
    // Left and Right move the cursor inside a text field; the memo keeps its
    // own line ends.
    if (k == Key::Left || k == Key::Right || k == Key::PageUp || k == Key::PageDown) return true;
    return k == Key::Enter && qobject_cast<QPlainTextEdit*>(o);
}

}  // namespace vuk::ui
