#include "framework/views/dialog_view.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/core/services.h"
#include "framework/views/view.h"

namespace vuk::ui {

namespace {

// The labels stand in white bold on the dialog's own colour; the fields keep
// the system's window colours.
const char* kStyle = R"(
QDialog#dialog { background: %1; }
QMenuBar { background: palette(window); }
QFrame#banner QLabel { font-size: 13pt; font-weight: bold; }
QFrame#fields { background: transparent; border: 1px solid #85757d; border-radius: 4px; }
QFrame#fields QLabel { color: white; font-weight: bold; }
QToolButton { padding: 2px; }
QLabel#program { color: #e4dce0; }
QLabel#status { color: #ffd98a; }
)";

}  // namespace

QDialog* makeDialogView(std::shared_ptr<Screen> s, QWidget* parent) {
    return makeViewOf<DialogView, DialogScreen>(std::move(s), parent);
}

DialogView::DialogView(std::shared_ptr<DialogScreen> s, QWidget* parent)
    : ScreenView(s, parent), s_(std::move(s)) {
    dress(QStringLiteral("dialog"), QString::fromUtf8(kStyle).arg(colourName(kDialogColour)));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setModal(true);
    centred_ = true;
    build();
    attach();
}

DialogView::~DialogView() = default;

void DialogView::build() {
    makeRoom();

    QVBoxLayout* top = frameLayout();
    addMenuBar(top, s_->menuPads());

    auto [banner, h] = makeBanner();
    caption_ = new QLabel;
    h->addWidget(caption_, 1);
    top->addWidget(banner);

    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("fields"));
    auto* g = new QGridLayout(box);
    g->setContentsMargins(14, 10, 14, 10);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(8);
    // The fields line by line, as Field::row groups them.
    std::vector<std::vector<size_t>> lines;
    for (size_t i = 0; i < s_->fields().size(); ++i) {
        const Field& f = s_->fields()[i];
        if (f.header) continue;
        if (lines.empty() || s_->fields()[lines.back().front()].row != f.row) lines.emplace_back();
        lines.back().push_back(i);
    }
    const DialogDef& def = s_->def();
    const bool columns = !def.fromHeading.isEmpty();
    bool headed = false;
    int row = 0;
    for (const std::vector<size_t>& line : lines) {
        const auto editors = std::count_if(line.begin(), line.end(), [&](size_t i) {
            return s_->fields()[i].kind != FieldKind::Label;
        });
        // A range: its last field in the second column, under its heading.
        const bool range = columns && editors >= 2;
        if (range && !headed) {
            headed = true;
            g->addWidget(new QLabel(def.rowsHeading), row, 0);
            g->addWidget(new QLabel(def.fromHeading), row, 1);
            g->addWidget(new QLabel(def.toHeading), row, 2);
            ++row;
        }
        auto* cell = new QHBoxLayout;
        cell->setSpacing(8);
        g->addLayout(cell, row, 1, 1, range || !columns ? 1 : 2);
        int placed = 0;
        for (size_t k = 0; k < line.size(); ++k) {
            const size_t i = line[k];
            const Field& f = s_->fields()[i];
            // A note ("(0=Todos)") is its label alone, where it stands.
            if (f.kind == FieldKind::Label) {
                auto* note = new QLabel(f.label);
                note->setObjectName(f.name);
                editors_[i] = note;
                if (k == 0)
                    g->addWidget(note, row, 0);
                else
                    cell->addWidget(note);
                continue;
            }
            QWidget* editor = fieldEditor(i, 48);
            if (range && placed == 1) {
                cell->addStretch(1);
                cell = new QHBoxLayout;
                cell->setSpacing(8);
                g->addLayout(cell, row, 2);
            }
            const QString label = f.label.trimmed();
            if (k == 0 || !(label.isEmpty() || (range && label == QLatin1String("-")))) {
                auto* l = new QLabel(f.label);
                l->setBuddy(editor);
                labels_[i] = l;
                if (k == 0)
                    g->addWidget(l, row, 0);
                else
                    cell->addWidget(l);
            }
            cell->addWidget(editor);
            if (!f.note.isEmpty()) cell->addWidget(new QLabel(f.note));
            ++placed;
        }
        cell->addStretch(1);
        ++row;
    }
    g->setColumnStretch(columns ? 2 : 1, 1);
    box->setVisible(!lines.empty());
    top->addWidget(box);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addStretch(1);
    // Buttons show their picture alone; the tooltip says what each does.
    for (size_t i = 0; i < s_->buttons().size(); ++i) {
        QToolButton* t = commandButton(i);
        t->setText(s_->buttons()[i].name);
        t->setToolButtonStyle(Qt::ToolButtonIconOnly);
        t->setIconSize(QSize(28, 28));
        t->setFixedSize(44, 40);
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

void DialogView::sync() {
    if (s_->isClosed()) return;
    syncing_ = true;
    showCaption(s_->caption());
    caption_->setText(s_->caption());
    drawProgramName(program_);
    for (size_t i = 0; i < s_->fields().size(); ++i) drawField(i);
    drawButtons();
    status_->setText(services().statusLine());
    syncing_ = false;
    focusFromEngine();
}

bool DialogView::keepsKey(QObject* o, Key k) const {
    // Left and Right move the cursor inside a text field; arrows choose in
    // an open list.
    if (k == Key::Left || k == Key::Right || k == Key::PageUp || k == Key::PageDown) return true;
    return (k == Key::Up || k == Key::Down) && qobject_cast<QComboBox*>(o);
}

}  // namespace vuk::ui
