#include "framework/views/wizardview.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

#include "framework/views/view.h"

namespace vuk::ui {

namespace {

const char* kStyle = R"(
QFrame#banner QLabel#company { font-size: 15pt; font-weight: bold; }
QLabel#heading { font-size: 12pt; font-weight: bold; color: #1f3b5c; }
)";

}  // namespace

QDialog* makeWizardView(std::shared_ptr<Screen> s, QWidget* parent) {
    return makeViewOf<WizardView, WizardScreen>(std::move(s), parent);
}

WizardView::WizardView(std::shared_ptr<WizardScreen> s, QWidget* parent)
    : ScreenView(s, parent), s_(std::move(s)) {
    dress(QStringLiteral("wizard"), QString::fromUtf8(kStyle));
    // Fixed border, no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    // Centred whenever it is shown.
    centred_ = true;
    disableReadOnly_ = true;
    build();
    attach();
}

WizardView::~WizardView() = default;

bool WizardView::takeChoice(const QString& field, const QString& value) {
    return s_->choose(field, value);
}

bool WizardView::secret(const QString& field) const {
    return s_->isSecret(field);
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
                QToolButton* t = commandButton(b);
                t->setIconSize(QSize(18, 18));
                t->setFixedSize(26, 24);
                t->setFocusPolicy(Qt::NoFocus);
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
        line->addWidget(fieldEditor(size_t(i), 40));
        last = line;
    }
    for (auto& [row, line] : lines) line->addStretch(1);
    v->addStretch(1);
    return page;
}

void WizardView::build() {
    makeRoom();

    QVBoxLayout* top = frameLayout();

    auto [banner, h] = makeBanner();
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
            QToolButton* t = commandButton(i);
            t->setIconSize(QSize(28, 28));
            t->setFixedSize(42, 40);
            bottom->addWidget(t);
        }
    }
    top->addLayout(bottom);
}

void WizardView::sync() {
    if (s_->isClosed()) return;
    syncing_ = true;
    showCaption(s_->caption());
    company_->setText(s_->str(QStringLiteral("Tit")));
    user_->setText(s_->str(QStringLiteral("Usuanom")));
    workstation_->setText(s_->str(QStringLiteral("Puesto")));
    drawProgramName(program_);
    const int page = s_->shownPage() - 1;
    if (tabs_) tabs_->setCurrentIndex(page);
    if (stack_) stack_->setCurrentIndex(page);
    for (size_t i = 0; i < s_->fields().size(); ++i) drawField(i);
    drawButtons();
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
