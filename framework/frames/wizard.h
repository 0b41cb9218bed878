#pragma once
// The wizard: a modal screen that leads through a fixed sequence of steps,
// one page per step, moved with Anterior and Siguiente; its action runs when
// the user goes on from the last step. A wizard is a WizardDef of its pages,
// fields and own events:
//
//   WizardDef d("wpropaga", "WPropaga", "Propagador de Permisos", 263668);
//   d.page("1.  Para los Usuarios que tengan permiso en la Opción");
//   d.field("Men1", num(), Mask("9999")).picker("wselmenu");
//   d.page("3.  Finalizar Asistente");
//   d.choice("Ok", {{"S", "Si"}, {"N", "No"}});
//   d.on("SIGUIENTE", [](WizardScreen& w) { ... w.next(); });
//   registerWizard(d);
//
// The frame keeps the step counter `Paso`, the completion flag `Ok` (while
// it is "N", closing asks the cancel question) and `Res`, the answer to it.

#include <QSet>
#include <memory>

#include "framework/frames/screen.h"

namespace vuk::ui {

class WizardScreen;
using WizardFn = std::function<void(WizardScreen&)>;

inline constexpr const char* kCancelWizard = "¿Está seguro de cancelar el asistente?";

struct WizardPage {
    QString caption;     // the tab's caption where tabs are shown
    QStringList labels;  // the step's labels, in order
    QStringList fields;  // field names, in tab order
};

struct WizardDef : ScreenDef {
    WizardDef(QString prog, QString disp, QString cap, int help);

    std::vector<WizardPage> pages;
    bool tabsShown = false;
    QString pickEvent = QStringLiteral("ELEGIR");  // F4's event: 'ELEGIR', or 'SELCLI'
    QSet<QString> secrets;                         // fields whose text is never shown
    struct Ev {
        QString name;
        WizardFn body;
        bool menu = true;
    };
    std::vector<Ev> events;

    // Starts a new page; the fields and labels declared next go on it.
    WizardDef& page(const QString& label = {}, const QString& caption = {});
    WizardDef& label(const QString& text);  // one more label on the current page
    // A field of the current page.
    FieldDef field(const QString& name, const Value& shape, const Mask& mask = {},
                   const QString& label = {});
    FieldDef choice(const QString& name, std::vector<std::pair<QString, QString>> values,
                    const QString& label = {});
    FieldDef memo(const QString& name, int width, const QString& label = {});
    // A text field whose content is never shown (a password).
    FieldDef secret(const QString& name, int width, const QString& label = {});
    WizardDef& showTabs() { return tabsShown = true, *this; }
    // The wizard's own events: START (after the frame's steps), LOAD,
    // 'SIGUIENTE', 'ANTERIOR', the picker event and any of its own.
    WizardDef& on(const QString& event, WizardFn body);
    // An event that no key, button or menu command reaches ('VALIDAR').
    WizardDef& onQuiet(const QString& event, WizardFn body);
    // A picture button of a page, beside its fields; Tab skips it.
    WizardDef& pageButton(const QString& name, const QString& picture, const QString& tooltip,
                          const QString& event);
};

// The four buttons, in their order, with the tooltips they have before START.
std::vector<Button> wizardButtons();

class WizardScreen : public Screen {
  public:
    explicit WizardScreen(std::shared_ptr<const WizardDef> def);
    ~WizardScreen() override;
    QString frame() const override { return QStringLiteral("wizard"); }
    const WizardDef& def() const { return *def_; }

    // ---- steps and pages
    int pageCount() const { return int(def_->pages.size()); }
    const WizardPage& page(int n) const { return def_->pages[size_t(n - 1)]; }
    int step() const;  // Paso
    int shownPage() const { return shown_; }
    // The page a field is on (1-based), 0 for the session header.
    int pageOf(const QString& field) const;
    // The next and the previous step: Anterior enabled, the step's page shown.
    void next();
    void back();
    void setStep(int n);  // Paso and the page it shows
    // A click on a tab (shown tabs only): that page, Paso unchanged.
    void clickTab(int n);

    QString ok() { return str(QStringLiteral("Ok")); }
    void setOk(bool done);
    // Closes after the wizard's action: Ok "S", so no question is asked.
    void finish();

    // Chooses a value in a choice box: the choice is validated at once.
    bool choose(const QString& field, const QString& value);
    bool isSecret(const QString& field) const { return def_->secrets.contains(field); }
    void setButton(const QString& name, bool enabled);
    void setPicture(const QString& name, const QString& picture);

    // How many times LOAD ran (the frame's LoadObj).
    int loads() const { return loads_; }

  protected:
    void firstActivation() override;
    void reloadNow(bool keep) override;  // LoadObj: LOAD, then the repaint
    std::vector<Focus> focusChain() const override;
    // Enter goes to the next field of the page; at the page's last one it
    // stays, so it never reaches a button.
    void navigate(Key k) override;
    void gotFocus(const Focus& f) override;
    bool canLeave() override;  // EXIT: the cancel question while Ok is "N"
    void unload() override;

  private:
    void start();
    void loadObj();
    bool lastFieldValid();
    const WizardDef::Ev* own(const QString& name) const;

    std::shared_ptr<const WizardDef> def_;
    int shown_ = 1;
    int loads_ = 0;
    bool leaveRefused_ = false;
    int lastField_ = -1;  // the last field of the last page
};

void registerWizard(const WizardDef& def);
void registerWizard(std::shared_ptr<const WizardDef> def);

}  // namespace vuk::ui
