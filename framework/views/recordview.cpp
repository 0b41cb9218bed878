#include "framework/views/recordview.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/core/services.h"
#include "framework/views/view.h"

namespace vuk::ui {

namespace {

const char* kStyle = R"(
QFrame#banner QLabel#company { font-size: 15pt; font-weight: bold; }
QFrame#banner QLabel#caption { font-size: 10pt; color: #d8e4f0; }
QLabel#mode { background: #f4c542; color: #3a2a00; border-radius: 3px; padding: 2px 8px;
              font-weight: bold; }
QGroupBox { background: white; border: 1px solid #c8d0da; border-radius: 4px; margin-top: 14px;
            padding: 10px 8px 6px 8px; }
QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; color: #1f3b5c;
                   font-weight: bold; }
QLabel#note { color: #6b7684; font-style: italic; }
QToolButton { padding: 2px 6px; }
QToolButton:disabled { color: #9aa3ad; }
QToolButton#prompt { padding: 0px; }
)";

const QStringList kBannerFields{"Usuanom", "Puesto", "Sucu", "Today"};

}  // namespace

RecordView::RecordView(std::shared_ptr<RecordScreen> s, QWidget* parent)
    : ScreenView(s, parent), s_(std::move(s)) {
    dress(QStringLiteral("recordScreen"), QString::fromUtf8(kStyle));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    build();
    attach();
}

RecordView::~RecordView() = default;

void RecordView::build() {
    const auto& fields = s_->fields();
    makeRoom();
    const QFontMetrics fm = fontMetrics();

    QVBoxLayout* top = frameLayout();

    addMenuBar(top, s_->menuPads());

    // The banner: company and caption, the session header, the mode.
    auto [banner, bh] = makeBanner();
    auto* titles = new QVBoxLayout;
    company_ = new QLabel;
    company_->setObjectName(QStringLiteral("company"));
    auto* caption = new QLabel(s_->caption());
    caption->setObjectName(QStringLiteral("caption"));
    titles->addWidget(company_);
    titles->addWidget(caption);
    bh->addLayout(titles, 1);
    QGridLayout* g = headerGrid();
    int at = 0;
    for (const QString& name : kBannerFields) {
        const int i = s_->fieldIndex(name);
        if (i < 0) continue;
        headerValue(g, at++, size_t(i));
    }
    bh->addLayout(g);
    mode_ = new QLabel;
    mode_->setObjectName(QStringLiteral("mode"));
    mode_->setAlignment(Qt::AlignCenter);
    mode_->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("DSP")) + 24);
    bh->addSpacing(10);
    bh->addWidget(mode_, 0, Qt::AlignTop);
    top->addWidget(banner);

    // The sections, one box each, their fields line by line.
    std::map<QString, QString> notes(s_->def().notes.begin(), s_->def().notes.end());
    for (const SectionDef& sd : s_->def().sections) {
        auto* box = new QGroupBox(sd.heading);
        auto* grid = new QGridLayout(box);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(6);
        int row = -1;
        int lastLine = -1;
        QHBoxLayout* line = nullptr;
        bool any = false;
        for (const QString& name : sd.fields) {
            const int i = s_->fieldIndex(name);
            if (i < 0) continue;
            const Field& f = fields[size_t(i)];
            if (f.header) continue;
            any = true;
            if (f.row != lastLine || !line) {
                ++row;
                lastLine = f.row;
                auto* label = new QLabel(f.label.isEmpty() ? QString() : f.label + ':');
                grid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
                labels_[size_t(i)] = label;
                line = new QHBoxLayout;
                line->setSpacing(6);
                grid->addLayout(line, row, 1);
            } else if (!f.label.isEmpty()) {
                line->addWidget(new QLabel(f.label + ':'));
            }
            line->addWidget(fieldEditor(size_t(i), 40));
            if (s_->def().prompts.contains(f.name)) {
                auto* p = new QToolButton;
                p->setObjectName(QStringLiteral("prompt"));
                p->setIcon(pictureIcon(QStringLiteral("prompt")));
                p->setText(QStringLiteral("…"));
                p->setFocusPolicy(Qt::NoFocus);
                p->setFixedSize(24, 24);
                const QString fname = f.name;
                connect(p, &QToolButton::clicked, this, [this, fname] {
                    s_->promptFor(fname);
                    sync();
                });
                line->addWidget(p);
                prompts_.emplace_back(fname, p);
            }
            auto note = notes.find(f.name);
            if (note != notes.end()) {
                line->addStretch(1);
                auto* n = new QLabel(note->second);
                n->setObjectName(QStringLiteral("note"));
                n->setWordWrap(true);
                n->setMaximumWidth(charsWidth(fm, 50, true, true));
                grid->addWidget(n, ++row, 1);
                line = nullptr;
            }
        }
        for (int r = 0; r <= row; ++r)
            if (auto* item = grid->itemAtPosition(r, 1))
                if (auto* l = qobject_cast<QBoxLayout*>(item->layout())) l->addStretch(1);
        grid->setColumnStretch(1, 1);
        if (!any)
            delete box;
        else
            top->addWidget(box);
    }

    // The commands.
    auto* bar = new QHBoxLayout;
    bar->setSpacing(4);
    for (size_t i = 0; i < s_->buttons().size(); ++i) {
        const Button& b = s_->buttons()[i];
        QToolButton* t = commandButton(i);
        if (b.picture.isEmpty()) {
            t->setText(b.name);
            t->setFixedSize(40, 40);
            QFont f = t->font();
            f.setBold(true);
            t->setFont(f);
        } else {
            t->setIcon(pictureIcon(b.picture));
            t->setIconSize(QSize(26, 26));
            t->setFixedSize(44, 40);
        }
        if (b.name == QLatin1String("|<") || b.name == QLatin1String("Seleccionar"))
            bar->addSpacing(14);
        bar->addWidget(t);
    }
    bar->addStretch(1);
    top->addLayout(bar);

    auto* bottom = new QHBoxLayout;
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("status"));
    program_ = new QLabel;
    program_->setObjectName(QStringLiteral("program"));
    bottom->addWidget(status_, 1);
    bottom->addWidget(program_);
    top->addLayout(bottom);
}

void RecordView::sync() {
    if (s_->isClosed()) return;
    syncing_ = true;
    showCaption(s_->caption());
    const auto& fields = s_->fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field& f = fields[i];
        if (f.name == QLatin1String("Tit")) company_->setText(f.shown().trimmed());
        QWidget* w = editors_[i];
        if (!w) continue;
        w->setToolTip(f.tooltip);
        const bool enabled = f.header || f.readOnly || s_->enterable(int(i));
        drawValue(i, f.header ? f.shown().trimmed() : lineText(f));
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (!f.header) {
                e->setReadOnly(f.readOnly || !enabled);
                e->setEnabled(enabled || f.readOnly);
            }
        } else {
            w->setEnabled(enabled);
        }
        if (!f.header) drawColours(i);
    }
    for (auto& [name, p] : prompts_) p->setEnabled(!s_->displayOnly());
    // The pictures were drawn once; a button without one shows its name.
    drawButtons(false);
    drawProgramName(program_);
    mode_->setText(s_->mode());
    status_->setText(services().statusLine());
    syncing_ = false;
    focusFromEngine();
}

QWidget* RecordView::focusTarget() const {
    return fieldOrButton(s_->focus());
}

bool RecordView::keepsKey(QObject* o, Key k) const {
    // Left and Right move inside the text of a field.
    return (k == Key::Left || k == Key::Right) && qobject_cast<QLineEdit*>(o);
}

void RecordView::focusedByPerson(QObject* o) {
    if (syncing_) return;
    const int i = editorField(o);
    if (i >= 0 && !(s_->focus().kind == Focus::Field && s_->focus().index == i)) {
        if (s_->focusField(s_->fields()[size_t(i)].name)) selectLater(o);
        QTimer::singleShot(0, this, [this] { sync(); });
    }
}

void RecordView::askClose() {
    s_->closeBox();
}

QDialog* makeRecordView(std::shared_ptr<Screen> s, QWidget* parent) {
    return makeViewOf<RecordView, RecordScreen>(std::move(s), parent);
}

}  // namespace vuk::ui
