#include "framework/views/view.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/core/services.h"
#include "framework/views/dialog_view.h"
#include "framework/views/recordview.h"
#include "framework/views/wizardview.h"

namespace vuk::ui {

namespace {

// Puts a button into the filter line of a field's editor, next to it.
bool placeBeside(QWidget* editor, QWidget* button, bool before) {
    if (!editor || !editor->parentWidget() || !editor->parentWidget()->layout()) return false;
    QLayout* lines = editor->parentWidget()->layout();
    for (int i = 0; i < lines->count(); ++i) {
        auto* line = qobject_cast<QBoxLayout*>(lines->itemAt(i)->layout());
        const int at = line ? line->indexOf(editor) : -1;
        if (at < 0) continue;
        line->insertWidget(before ? at : at + 1, button);
        return true;
    }
    return false;
}

std::map<Screen*, QPointer<QDialog>>& views() {
    static std::map<Screen*, QPointer<QDialog>> m;
    return m;
}

std::optional<Key> keyOf(const QKeyEvent* k) {
    const auto mods = k->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    switch (k->key()) {
        case Qt::Key_F1:
            return Key::F1;
        case Qt::Key_F2:
            return Key::F2;
        case Qt::Key_F3:
            return Key::F3;
        case Qt::Key_F4:
            return Key::F4;
        case Qt::Key_F5:
            return Key::F5;
        case Qt::Key_F6:
            return Key::F6;
        case Qt::Key_F7:
            return Key::F7;
        case Qt::Key_F8:
            return Key::F8;
        case Qt::Key_F9:
            return Key::F9;
        case Qt::Key_F10:
            return Key::F10;
        case Qt::Key_F11:
            return Key::F11;
        case Qt::Key_F12:
            return Key::F12;
        case Qt::Key_Escape:
            return Key::Esc;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Key::Enter;
        case Qt::Key_Tab:
            return mods & Qt::ShiftModifier ? Key::BackTab : Key::Tab;
        case Qt::Key_Backtab:
            return Key::BackTab;
        case Qt::Key_Up:
            return Key::Up;
        case Qt::Key_Down:
            return Key::Down;
        case Qt::Key_Left:
            return Key::Left;
        case Qt::Key_Right:
            return Key::Right;
        case Qt::Key_PageUp:
            return ctrl ? Key::CtrlPgUp : Key::PageUp;
        case Qt::Key_PageDown:
            return ctrl ? Key::CtrlPgDn : Key::PageDown;
        case Qt::Key_Home:
            if (ctrl) return Key::CtrlHome;
            break;
        case Qt::Key_End:
            if (ctrl) return Key::CtrlEnd;
            break;
        case Qt::Key_C:
            if (mods & Qt::AltModifier) return Key::AltC;
            break;
        default:
            break;
    }
    return std::nullopt;
}

const char* kStyle = R"(
QFrame#banner QLabel#company { font-size: 17pt; font-weight: bold; }
QTableView { background: white; alternate-background-color: #f5f8fb; gridline-color: #dde3ea;
             selection-background-color: #2f6fb2; selection-color: white; }
QHeaderView::section { background: #dfe6ee; border: none; border-right: 1px solid #c8d0da;
                       border-bottom: 1px solid #c8d0da; padding: 3px; font-weight: bold; }
QLineEdit#bottom { background: transparent; border: none; color: #6b7684; }
QLabel#buttonsNote { font-weight: bold; padding-left: 8px; }
QLabel#bannerPicture { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1d4f86,
                       stop:1 #6aa3d8); color: white; font-size: 16pt; font-weight: bold;
                       padding-left: 14px; }
QLabel#link { color: #1d4f86; }
)";

}  // namespace

std::optional<Key> screenKey(const QKeyEvent* k) {
    return keyOf(k);
}

// ---------------------------------------------------------------- GridModel

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : s_.rowCount();
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(s_.columns().size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= s_.rowCount()) return {};
    const Column& c = s_.columns()[size_t(index.column())];
    switch (role) {
        case Qt::DisplayRole:
            return s_.shownCell(index.row(), index.column());
        case Qt::TextAlignmentRole:
            if (c.shape.isNum() && c.choices.empty()) return int(Qt::AlignRight | Qt::AlignVCenter);
            if (c.editable && c.shape.isText() && c.shape.text().width() == 1)
                return int(Qt::AlignCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            if (c.colour >= 0) return QColor(QRgb(c.colour));
            if (s_.def().systemColours) return {};
            if (c.editable && !s_.cell(index.row(), c.var).str().isEmpty())
                return QColor(0xb0, 0x2a, 0x1a);
            return {};
        case Qt::ToolTipRole:
            if (!c.tooltip.isEmpty()) return c.tooltip;
            return s_.def().rowHint ? s_.def().rowHint(s_, index.row()) : QVariant();
        case Qt::FontRole:
            if (s_.def().systemColours) return {};
            if (c.editable) {
                QFont f;
                f.setBold(true);
                return f;
            }
            return {};
        default:
            return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || section >= int(s_.columns().size())) return {};
    const Column& c = s_.columns()[size_t(section)];
    if (role == Qt::DisplayRole) return c.title.trimmed();
    if (role == Qt::TextAlignmentRole)
        return int((c.shape.isNum() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void GridModel::changed() {
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// ---------------------------------------------------------------- ListView

ListView::ListView(std::shared_ptr<ListScreen> s, QWidget* parent)
    : ScreenView(s, parent), s_(std::move(s)) {
    QString style = QString::fromUtf8(kStyle);
    if (s_->def().background >= 0)
        // The status line and the program name stand on that colour, light
        // as a dialog's.
        style += QStringLiteral(
                     "QDialog#listScreen { background: #%1; } QLabel#status { color: #ffd98a; } "
                     "QLineEdit#bottom { color: #e4dce0; }")
                     .arg(s_->def().background, 6, 16, QLatin1Char('0'));
    if (s_->def().systemColours)
        style += QStringLiteral(
            "QTableView { background: palette(base); color: palette(text); }"
            "QHeaderView::section { background: palette(button); color: palette(button-text); }");
    dress(QStringLiteral("listScreen"), style);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setModal(!s_->def().modeless);
    build();
    views()[s_.get()] = this;
    attach();
}

int ListView::screenColour() const {
    return s_->def().background >= 0 ? s_->def().background : ScreenView::screenColour();
}

ListView::~ListView() {
    views().erase(s_.get());
}

QWidget* ListView::buildHeader() {
    auto [banner, h] = makeBanner();
    company_ = new QLabel;
    company_->setObjectName(QStringLiteral("company"));
    h->addWidget(company_, 1);
    QGridLayout* g = headerGrid();
    int row = 0;
    for (size_t i = 0; i < s_->fields().size(); ++i) {
        const Field& f = s_->fields()[i];
        if (!f.header || f.label.isEmpty()) continue;
        headerValue(g, row++, i);
    }
    h->addLayout(g);
    const int tit = s_->fieldIndex(QStringLiteral("Tit"));
    if (tit < 0 && s_->header() != Header::None) company_->setText(s_->caption());
    if (s_->header() == Header::None) banner->setVisible(false);
    return banner;
}

QWidget* ListView::buildBanner() {
    // The screen's picture across the top: a band in the window's colours
    // with the caption, as no picture files travel with the program.
    auto* banner = new QLabel(s_->caption());
    banner->setObjectName(QStringLiteral("bannerPicture"));
    banner->setAccessibleName(s_->def().banner);
    banner->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    banner->setMinimumHeight(44);
    return banner;
}

QHBoxLayout* ListView::buildLinks() {
    auto* line = new QHBoxLayout;
    line->setContentsMargins(10, 2, 10, 2);
    line->setSpacing(18);
    for (size_t i = 0; i < s_->links().size(); ++i) {
        auto* l = new QLabel(s_->links()[i].caption);
        l->setObjectName(QStringLiteral("link"));
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
        links_.push_back(l);
        line->addWidget(l);
    }
    line->addStretch(1);
    return line;
}

QWidget* ListView::buildFilters(bool below) {
    auto* box = new QFrame;
    box->setObjectName(below ? QStringLiteral("belowGrid") : QStringLiteral("filters"));
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(10, 6, 10, 6);
    std::map<int, QHBoxLayout*> lines;
    bool any = false;
    for (size_t i = 0; i < s_->fields().size(); ++i) {
        const Field& f = s_->fields()[i];
        if (f.header || f.belowGrid != below) continue;
        any = true;
        QHBoxLayout*& line = lines[f.row];
        if (!line) {
            line = new QHBoxLayout;
            line->setSpacing(8);
            v->addLayout(line);
        }
        if (f.kind == FieldKind::Label) {
            auto* text = new QLabel(f.label);
            text->setObjectName(f.name);
            line->addWidget(text);
            editors_[i] = text;
            continue;
        }
        QWidget* editor = fieldEditor(i, 40);
        auto* label = new QLabel(f.label);
        label->setBuddy(editor);
        labels_[i] = label;
        if (s_->def().labelsAbove) {
            auto* pair = new QVBoxLayout;
            pair->setSpacing(2);
            pair->addWidget(label);
            pair->addWidget(editor);
            line->addLayout(pair);
        } else {
            line->addWidget(label);
            line->addWidget(editor);
        }
        if (!f.note.isEmpty()) line->addWidget(new QLabel(f.note));
    }
    for (auto& [n, line] : lines) line->addStretch(1);
    if (!any) box->setVisible(false);
    return box;
}

void ListView::build() {
    makeRoom();

    QVBoxLayout* top = frameLayout();
    if (const auto pads = s_->menuPads(); !pads.empty()) addMenuBar(top, pads);
    if (!s_->def().banner.isEmpty()) top->addWidget(buildBanner());
    top->addWidget(buildHeader());
    top->addWidget(buildFilters(false));
    if (!s_->links().empty()) top->addLayout(buildLinks());

    auto* middle = new QHBoxLayout;
    middle->setSpacing(8);
    auto* left = new QVBoxLayout;
    left->setSpacing(6);

    grid_ = new QTableView;
    model_ = new GridModel(*s_, grid_);
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setAlternatingRowColors(!s_->def().systemColours);
    grid_->verticalHeader()->setVisible(false);
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->horizontalHeader()->setSectionsMovable(false);
    grid_->setTabKeyNavigation(false);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const QFontMetrics fm = grid_->fontMetrics();
    const int rowH = fm.height() + 8;
    grid_->verticalHeader()->setDefaultSectionSize(rowH);
    int width = 0;
    for (size_t c = 0; c < s_->columns().size(); ++c) {
        const Column& col = s_->columns()[c];
        const int w = std::max(charsWidth(fm, col.displayWidth(), col.shape.isText(),
                                          col.upper || col.mask.pattern().startsWith('!')),
                               QFontMetrics(grid_->horizontalHeader()->font())
                                   .horizontalAdvance(col.title.trimmed())) +
                      16;
        grid_->setColumnWidth(int(c), w);
        width += w;
    }
    // The widest text column takes what the window has to spare.
    int widest = -1;
    for (size_t c = 0; c < s_->columns().size(); ++c)
        if (s_->columns()[c].shape.isText() &&
            (widest < 0 ||
             s_->columns()[c].displayWidth() > s_->columns()[size_t(widest)].displayWidth()))
            widest = int(c);
    if (widest >= 0) grid_->horizontalHeader()->setSectionResizeMode(widest, QHeaderView::Stretch);
    const int rows = s_->pageRows();
    grid_->setMinimumWidth(width + grid_->verticalScrollBar()->sizeHint().width() + 4);
    // The grid starts right under the filters and takes the height the
    // column of buttons beside it leaves: no empty band above or below it.
    grid_->setMinimumHeight(rowH * rows + grid_->horizontalHeader()->sizeHint().height() + 4);
    grid_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    left->addWidget(grid_, 1);
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (!syncing_ && i.isValid()) s_->dblClick(i.row());
        sync();
    });
    connect(grid_, &QTableView::pressed, this, [this](const QModelIndex& i) {
        if (syncing_ || !i.isValid() || QApplication::mouseButtons() == Qt::RightButton) return;
        s_->clickCell(i.row(), i.column());
        if (!s_->isClosed()) sync();
    });
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex i = grid_->indexAt(at);
        if (syncing_ || !i.isValid()) return;
        s_->rightClick(i.row(), i.column());
        sync();
    });

    // The fields under the grid first, so that a button can stand beside one.
    QWidget* underGrid = buildFilters(true);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* below = new QHBoxLayout;
    below->setSpacing(4);
    bool anyBelow = false;
    for (size_t i = 0; i < s_->buttons().size(); ++i) {
        const Button& b = s_->buttons()[i];
        QToolButton* t = commandButton(i);
        t->setIconSize(QSize(28, 28));
        if (b.caption.isEmpty()) {
            t->setFixedSize(42, 40);
        } else {
            t->setText(b.caption);
            t->setToolButtonStyle(Qt::ToolButtonTextOnly);
            t->setFixedHeight(40);
            t->setMinimumWidth(fontMetrics().horizontalAdvance(b.caption) + 24);
        }
        t->setAutoRaise(false);
        const int besideField = b.beside.isEmpty() ? -1 : s_->fieldIndex(b.beside);
        if (besideField >= 0 && placeBeside(editors_[size_t(besideField)], t, b.before)) continue;
        if (b.below) {
            below->addWidget(t);
            anyBelow = true;
        } else {
            column->addWidget(t);
        }
    }
    if (!s_->def().buttonsNote.isEmpty()) {
        auto* note = new QLabel(s_->def().buttonsNote);
        note->setObjectName(QStringLiteral("buttonsNote"));
        if (anyBelow)
            below->addWidget(note);
        else
            column->addWidget(note);
    }
    column->addStretch(1);
    below->addStretch(1);
    if (anyBelow)
        left->addLayout(below);
    else
        delete below;  // a layout nobody holds would outlive the window
    left->addWidget(underGrid);
    middle->addLayout(left);
    middle->addLayout(column);
    top->addLayout(middle);

    auto* bottom = new QHBoxLayout;
    // The program name field, where F2 shows it; the application directory
    // stays in the engine, off the window.
    if (const int i = s_->fieldIndex(QStringLiteral("Pgmname")); i >= 0) {
        auto* e = new QLineEdit;
        e->setObjectName(QStringLiteral("bottom"));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setFixedWidth(fontMetrics().averageCharWidth() * 14);
        editors_[size_t(i)] = e;
        bottom->addWidget(e);
    }
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("status"));
    bottom->addWidget(status_, 1);
    top->addLayout(bottom);

    // Key preview: the screen sees every key before the control that has
    // the focus, through the application-wide filter.
    for (QWidget* w : findChildren<QWidget*>()) w->setFocusPolicy(w->focusPolicy());
}

void ListView::changed(unsigned what) {
    if (what & Closed) {
        QTimer::singleShot(0, this, [this] {
            done(0);
            if (s_->def().modeless) deleteLater();
        });
        return;
    }
    if (what & Rows) model_->reset();
    if (!syncing_) sync();
}

void ListView::sync() {
    if (s_->isClosed()) return;
    syncing_ = true;
    showCaption(s_->caption());
    for (size_t i = 0; i < s_->fields().size(); ++i) {
        const Field& f = s_->fields()[i];
        if (f.name == QLatin1String("Tit")) {
            company_->setText(f.shown().trimmed());
            company_->setToolTip(f.tooltip);
            continue;
        }
        QWidget* w = editors_[i];
        if (!w) continue;
        w->setVisible(f.visible);
        if (labels_[i]) labels_[i]->setVisible(f.visible);
        w->setToolTip(f.tooltip);
        drawValue(i, f.header ? f.shown().trimmed() : lineText(f));
        if (!f.header) {
            if (auto* e = qobject_cast<QLineEdit*>(w))
                e->setReadOnly(f.readOnly);
            else if (f.kind == FieldKind::Choice || f.kind == FieldKind::Check)
                w->setEnabled(!f.readOnly);  // a list or box that cannot be changed
            drawColours(i);
        }
    }
    drawButtons();
    for (size_t i = 0; i < links_.size(); ++i) {
        links_[i]->setToolTip(s_->links()[i].tooltip);
        links_[i]->setCursor(s_->linkPointer().isEmpty() ? Qt::ArrowCursor
                                                         : Qt::PointingHandCursor);
    }
    model_->changed();
    const int rowsShown =
        std::max(1, grid_->viewport()->height() /
                        std::max(1, grid_->verticalHeader()->defaultSectionSize()));
    s_->setPageRows(rowsShown);
    if (s_->cursor() >= 0) {
        const QModelIndex at = model_->index(s_->cursor(), s_->gridColumn());
        grid_->setCurrentIndex(at);
        grid_->scrollTo(at);
    } else {
        grid_->clearSelection();
    }
    status_->setText(services().statusLine());
    // Tab order follows the engine's chain.
    syncing_ = false;
    focusFromEngine();
}

QWidget* ListView::focusTarget() const {
    return s_->focus().kind == Focus::Grid ? grid_ : fieldOrButton(s_->focus());
}

void ListView::focusedByPerson(QObject* o) {
    if (syncing_) return;
    const int i = editorField(o);
    if (i >= 0) {
        if (!s_->focusField(s_->fields()[size_t(i)].name))
            QTimer::singleShot(0, this, [this] { focusFromEngine(); });
        else
            selectLater(o);
        return;
    }
    if (inGrid(o)) {
        s_->focusGrid(grid_->currentIndex().isValid() ? grid_->currentIndex().column() : -1);
        QTimer::singleShot(0, this, [this] { sync(); });
    }
}

bool ListView::inGrid(QObject* o) const {
    return o == grid_ || o == grid_->viewport();
}

bool ListView::keepsKey(QObject* o, Key k) const {
    // Left and Right move the cursor inside a text field.
    return (k == Key::Left || k == Key::Right || k == Key::PageUp || k == Key::PageDown) &&
           !inGrid(o);
}

bool ListView::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease) {
        const auto at = std::find(links_.begin(), links_.end(), o);
        if (at != links_.end() && !syncing_) {
            s_->clickLink(int(at - links_.begin()));
            if (!s_->isClosed()) sync();
            return true;
        }
    }
    return ScreenView::eventFilter(o, e);
}

bool ListView::otherKey(QObject* o, QKeyEvent* k) {
    if (inGrid(o) && k->key() == Qt::Key_Backspace) {
        s_->typeCell(QStringLiteral("\b"));
        sync();
        return true;
    }
    if (inGrid(o) && !k->text().isEmpty() && k->text().at(0).isPrint() &&
        !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Type-ahead starts again after a pause.
        if (!typedAt_.isValid() || typedAt_.elapsed() > 1000) s_->resetTypeAhead();
        typedAt_.start();
        s_->typeCell(k->text());
        sync();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- QtHost

namespace {
std::map<QString, ViewMaker>& viewMakers() {
    // The frames' engines know nothing of their views: the views of the
    // framework's own frames are known here.
    static std::map<QString, ViewMaker> m{
        {QStringLiteral("dialog"), &makeDialogView},
        {QStringLiteral("wizard"), &makeWizardView},
        {QStringLiteral("record"), &makeRecordView},
    };
    return m;
}
}  // namespace

void registerView(const QString& frame, ViewMaker make) {
    viewMakers()[frame] = std::move(make);
}

QDialog* makeView(std::shared_ptr<Screen> s, QWidget* parent) {
    if (auto list = std::dynamic_pointer_cast<ListScreen>(s)) return new ListView(list, parent);
    auto maker = viewMakers().find(s->frame());
    if (maker == viewMakers().end()) return nullptr;
    QDialog* view = maker->second(s, parent);
    if (view) views()[s.get()] = view;
    return view;
}

void QtHost::show(Screen& s) {
    QDialog* view = makeView(s.shared_from_this(), QApplication::activeWindow());
    if (!view) return;
    view->setAttribute(Qt::WA_DeleteOnClose);
    auto list = std::dynamic_pointer_cast<ListScreen>(s.shared_from_this());
    if (list && list->def().modeless) {
        view->show();
        return;
    }
    view->exec();
}

void QtHost::raise(Screen& s) {
    auto it = views().find(&s);
    if (it == views().end() || !it->second) return;
    it->second->show();
    it->second->raise();
    it->second->activateWindow();
}

void installQtHost() {
    static QtHost h;
    setHost(&h);
}

}  // namespace vuk::ui
