#pragma once
// The tabs of the structured memo editor: one tab per form of the set, in a
// scroll box, with data-aware controls placed as the form's layout says.
#include "EdytorMemo.h"
#include "QelActions.h"
#include "QelControls.h"

#include <QMenu>
#include <QPointer>
#include <QTabWidget>

namespace qel {

// The popup menu the editor gives to its pages.
class TMemoPopupMenu : public QMenu {
    Q_OBJECT
public:
    using QMenu::QMenu;
};

// The program's action seen by the editor.
class TMemoAkcjaQt : public TMemoAkcja {
public:
    explicit TMemoAkcjaQt(TQelCustomAction* akcja) : akcja_(akcja) {}
    bool AlterReadOnly() const override;
    bool QelActionActive() const override;
    TQelCustomAction* Akcja() const { return akcja_; }

private:
    QPointer<TQelCustomAction> akcja_;
};

// The built page: its tab and scroll box.
struct TWidokStronyMemo : TStronaWidoku {
    QPointer<QWidget> strona;
    QPointer<TQelScrollBox> edycja;
};

class TStronyMemo : public TMemoPageControl {
public:
    explicit TStronyMemo(QTabWidget* zakladki) : zakladki_(zakladki) {}
    ~TStronyMemo() override;

    void DisableAlign() override;
    void EnableAlign() override;
    // Raises "Brak odwołania do pola danych w kontrolce <section> na stronie
    // <page>" for a control that names no concept of its page.
    void UtworzStrone(TQelMemoEditObject& edytor, TOpisStrony& strona) override;
    void UsunStrone(TOpisStrony& strona) override;
    TOpisStrony* AktywnaStrona(TZestawStron& zestaw) override;
    void UstawReadOnly(TOpisStrony& strona, bool readOnly) override;
    void UstawAkcje(TOpisStrony& strona, TMemoAkcja* akcja) override;
    void UstawMenu(TOpisStrony& strona, TMemoPopupMenu* menu) override;

    QTabWidget* Zakladki() const { return zakladki_; }
    static TQelScrollBox* Edycja(const TOpisStrony& strona);

private:
    void UlozKontrolki(TQelMemoEditObject& edytor, TOpisStrony& strona, QWidget* wnetrze, int indeks);

    QPointer<QTabWidget> zakladki_;
    std::vector<std::unique_ptr<TWidokStronyMemo>> widoki_;
};

} // namespace qel
