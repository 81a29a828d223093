#pragma once
// The JGP dialogs of specialist care: "Jednorodne grupy pacjentów", which
// shows the visit's procedures counted per list and the unit's groups marked
// when the visit qualifies, and takes a group as the visit's NFZ service; and
// "Procedury wcześniejsze lub z innych jednostek", which offers procedures of
// other visits for the visit's settlement.
#include "QelForms.h"
#include "dJgpAOS.h"

#include <memory>
#include <string>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTableWidget;

namespace qel {

class TdmSwiadczeniaPacjenta;
class TobjTestyNFZiPodpisu;

// The visit's keys as its object carries them (pacjent, pobyt, zaklad,
// wizyta), completed from the visit row.
WizytaJGP WizytaZObiektu(const TQelOpenDataObject& obiekt);
// The change test of the visit object's guard, for procedures of other
// visits marked for settlement.
StrazZmianyWizyty StrazWizyty(TobjTestyNFZiPodpisu* obiekt);

class TjgpAOS_OP : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TjgpAOS_OP(QWidget* parent = nullptr);
    // Parameter object: the visit object; argument 0: every procedure, not
    // only NFZ ones.
    void Install() override;
    // The ticked Historia keys as a ";"-list.
    std::string Wybrane() const;
    bool Wszystkie() const { return wszystkie_; }
    void Odswiez();

    QDateEdit* deOd = nullptr;
    QDateEdit* deDo = nullptr;
    QListWidget* lbProcedury = nullptr;

private:
    WizytaJGP wizyta_;
    bool wszystkie_ = false;
};

// Shows the dialog for the visit object; true with the chosen keys (and the
// all-procedures flag as given) when the user took some.
bool WybierzObceProcedury(TQelOpenDataObject& obiekt, bool wszystkie, std::string& klucze);

class TjgpAOS : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TjgpAOS(QWidget* parent = nullptr);
    ~TjgpAOS() override;
    // Parameter object: the visit object with the named
    // "dmSwiadczeniaPacjenta"; argument 0: replace the current service.
    void Install() override;

    TdmJgpAOS* Module() const { return dm_.get(); }
    void PokazGrupy();
    void PokazProcedury();
    void PokazListy();
    void WybierzListe(int indeks);
    void Pobierz();
    void DolaczObca();
    void OdlaczObca();
    void ZarejestrujProcedure(double ilosc);

    QLineEdit* edChoroba = nullptr;
    QPlainTextEdit* mmIlosci = nullptr;
    QPlainTextEdit* mmWarunki = nullptr;
    QTableWidget* grdProcedury = nullptr;
    QTableWidget* grdGrupy = nullptr;
    QListWidget* lbListy = nullptr;
    QTableWidget* grdProceduryListy = nullptr;
    QCheckBox* cbTylkoDoPobrania = nullptr;
    TQelAction* actProcedura[4] = {};
    TQelAction* actDolaczObca = nullptr;
    TQelAction* actOdlaczObca = nullptr;

private:
    void UstawStany();
    void PoZmianieProcedur();

    std::unique_ptr<TdmJgpAOS> dm_;
    TdmSwiadczeniaPacjenta* FdmSwiadczeniaPacjenta = nullptr;
    bool FNadpisanie = false;
    bool pokazywanie_ = false;
};

} // namespace qel
