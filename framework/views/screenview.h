#pragma once
// What the generic Qt views of the screen frames share: the window that
// hands keys to its engine, maps focus between the editors and buttons it
// drew and the engine's focus, and asks the engine before it closes; the
// common look, the field editors and command buttons with their drawing.
// Each frame lays out its own widgets and says where it differs through
// the hooks.

#include <QDialog>
#include <memory>
#include <vector>

#include "framework/frames/screen.h"

class QFontMetrics;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace vuk::ui {

class ScreenView : public QDialog {
  public:
    ~ScreenView() override;
    // Draws the engine's state.
    virtual void sync() = 0;

  protected:
    ScreenView(std::shared_ptr<Screen> s, QWidget* parent);
    // Names the window and gives it the frames' common look with its own
    // rules after it.
    void dress(const QString& name, const QString& ownStyle);
    // The window's column: its margins and a size that follows its content,
    // never narrower than its caption needs in the title bar.
    QVBoxLayout* frameLayout();
    // The window's caption, in its title bar whole.
    void showCaption(const QString& caption);
    // A menu bar of `pads` over the window's column.
    void addMenuBar(QVBoxLayout* top, const std::vector<MenuPad>& pads);
    // The banner across the top, and the line its contents go in.
    std::pair<QFrame*, QHBoxLayout*> makeBanner();
    // The banner's grid of session header values, two to a row.
    static QGridLayout* headerGrid();
    // Field i's label and read-only value at place `at` of a header grid.
    void headerValue(QGridLayout* grid, int at, size_t i);
    // Listens to the engine, filters keys and draws; the frame calls it
    // once its widgets are built.
    void attach();

    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void showEvent(QShowEvent* e) override;

    // Whether the widget keeps a screen key for itself (moving its cursor,
    // choosing in its list).
    virtual bool keepsKey(QObject* o, Key k) const = 0;
    // A key press that is no screen key; true when used.
    virtual bool otherKey(QObject*, QKeyEvent*) { return false; }
    // A person put the focus on a widget: the engine hears of it.
    virtual void focusedByPerson(QObject* o);
    // The widget the engine's focus stands on, if any.
    virtual QWidget* focusTarget() const;
    // Asks the engine to close (Salir, Esc, the close box).
    virtual void askClose();
    virtual void changed(unsigned what);

    void focusFromEngine();
    int editorField(QObject* o) const;
    // The editor or button of a field or button focus.
    QWidget* fieldOrButton(const Focus& f) const;

    // Room for an editor, a label and a drawn value per field and a widget
    // per button, before the frame builds them.
    void makeRoom();
    // The editor of field i by its kind (a list to choose in, a box to
    // check, a memo, a line no wider than `widest` characters), whose changes
    // go to the engine. A line is as wide as the widest text its field shows.
    QWidget* fieldEditor(size_t i, int widest);
    // The line of field i: its mask filters each keystroke, and the text, the
    // clerk's while he types, goes to the engine as it stands.
    QLineEdit* lineEditor(size_t i);
    // Draws field i's value and state into its editor and label.
    void drawField(size_t i);
    // Gives field i's editor the field's own colours for its state, where
    // it has any.
    void drawColours(size_t i);
    // The window's own colour, 0xRRGGBB.
    virtual int screenColour() const;
    // Draws field i's value into its editor, `line` into a line.
    void drawValue(size_t i, const QString& line);
    // Draws `text` (what the field shows) into the line of field i, unless
    // the clerk is typing there: his text stays until he leaves the field,
    // and a text the field refused stays while it keeps the focus.
    void drawLine(size_t i, QLineEdit* e, const QString& text);
    // Whether field i's editor holds what the clerk is typing.
    bool clerksText(size_t i, const QWidget* w) const;
    // A line entered by a person is selected whole.
    static void selectLater(QObject* o);
    // A choice made in a list; a frame may validate it at once.
    virtual bool takeChoice(const QString& field, const QString& value);
    // Whether a field's editor hides what is typed.
    virtual bool secret(const QString& field) const;

    // The tool button of button i, its click going to the engine.
    QToolButton* commandButton(size_t i);
    // Draws the buttons' pictures (where `pictures`), tooltips and state.
    void drawButtons(bool pictures = true);
    // Shows the program's name where its Pgmname field says.
    void drawProgramName(QLabel* program) const;

    std::vector<QWidget*> editors_;      // by field index; null where none
    std::vector<QLabel*> labels_;        // by field index; null where none
    std::vector<Value> drawn_;           // each editor's value when last drawn
    std::vector<QToolButton*> buttons_;  // by button index
    std::vector<int> room_;              // by field index: pixels of text its line shows
    bool syncing_ = false;
    int typingInto_ = -1;      // the field whose line hands its text to the engine now
    bool keyHandled_ = false;  // a screen key ran: the focused line shows its value again
    bool centred_ = false;     // moved to the middle of the screen whenever shown
    // A read-only field's editor is disabled, not just locked and greyed.
    bool disableReadOnly_ = false;

  private:
    // Each line as wide as its text and the frame its style draws round it,
    // once the window's style has reached it.
    void fitLines();

    std::shared_ptr<Screen> engine_;
    class FrameLayout* frame_ = nullptr;
};

// The maker the Qt host uses for a frame: view V draws engines of kind S.
template <class V, class S>
QDialog* makeViewOf(std::shared_ptr<Screen> s, QWidget* parent) {
    auto engine = std::dynamic_pointer_cast<S>(std::move(s));
    return engine ? new V(std::move(engine), parent) : nullptr;
}

// The frames' window colour, 0xRRGGBB, where a frame has none of its own.
constexpr int kFrameColour = 0xeef1f5;
// "#rrggbb" of 0xRRGGBB.
QString colourName(int rgb);

// The letter of Alt and a letter, as a button's access key; null for any
// other key.
QChar accessLetter(const QKeyEvent* k);
// A tooltip without the access-key marks ("\<Agregar").
QString plainTip(const QString& tip);
// Characters a field holds: its mask's, else its text's width, else 10.
int fieldChars(const Field& f);
// Room for n characters: digits, capitals or text.
int charsWidth(const QFontMetrics& fm, int n, bool text, bool capitals);
// Pixels of the widest text a field's line shows: its mask's digits and
// signs (a "-" where it may be negative), a date's, or capitals for a text,
// no more than `widest` characters of them.
int widestText(const QFontMetrics& fm, const Field& f, int widest);
// What a line draws round its text (frame, padding, margins) in its style.
int lineFrame(QLineEdit* e);
// What a field's line shows for its value: as its mask shows it, without
// the padding.
QString lineText(const Field& f);

}  // namespace vuk::ui
