#pragma once
// "e-Skierowanie pobrane z P1": an e-referral downloaded from P1 and kept as
// an order of type "T" (its document in the first P1 history row): the
// issuer and the referral's data read from the document, the three notices
// of the fulfilling provider (missing documentation, resignation,
// completion), the status read, showing and saving the document and the
// printout of its summary ("Dane P1"). The operations are
// TobjSkierowanieZP1's; the exchange comes from the program's factory.
#include "fSkierowanie.h"
#include "fZleceniaTemplate.h"
#include "WymianaSkierowania.h"

#include <map>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace qel {

class TobjSkierowanieZP1;
class WymianaSkierowania;

class TfrmSkierowaniaZP1 : public TfrmZleceniaTemplate {
    Q_OBJECT
public:
    explicit TfrmSkierowaniaZP1(QWidget* parent = nullptr);
    ~TfrmSkierowaniaZP1() override;

    void Install() override;
    using TqelForm::SetUserRights;
    void SetUserRights(const UserRightsRequest& request) override;

    TQelDBAction* actBraki = nullptr;
    TQelDBAction* actRezygnacjaZRealizacji = nullptr;
    TQelDBAction* actZakonczenieRealizacji = nullptr;
    TQelDBAction* actOdczytStatusu = nullptr;
    TQelAction* actPokazSkierowanie = nullptr;
    TQelAction* actSkierowanieDoPliku = nullptr;
    TQelAction* actKomentarz = nullptr;

    QPlainTextEdit* mmKomentarz = nullptr;          // the next notice's text
    QPlainTextEdit* mmWczesniejszeKomentarze = nullptr;
    QPlainTextEdit* mmOpis = nullptr;                // the narrative
    QCheckBox* chWPrzegladarce = nullptr;
    QLabel* lblBlad = nullptr;                       // a document that could not be read
    // The document's fields by their summary names (FNazwa, STytul ...).
    QLineEdit* Pole(const std::string& nazwa) const;

    TobjSkierowanieZP1* Operacje() const { return obj_.get(); }
    const WidokDokumentuP1& Widok() const { return widok_; }
    TqelForm* Wydruk() const { return prnP1_.data(); }

protected:
    void ActionListQelTestForm() override;
    void Drukuj() override;
    void SaveFormMemory() override;

private:
    void DodajPowiadomienie(TQelDBAction*& akcja, const char* nazwa, const char* tytul, int rodzaj);
    void Pokaz();
    std::vector<std::string> Komentarz() const;

    std::unique_ptr<WymianaSkierowania> wymiana_;
    std::unique_ptr<TobjSkierowanieZP1> obj_;
    std::map<std::string, QLineEdit*> pola_;
    WidokDokumentuP1 widok_{"SkierowanieZP1"};
    FormRef<TqelForm> prnP1_;
    bool podstawaZainstalowana_ = false;
    TrmkPodstawaPrzyjecia* rmkPodstawaPrzyjecia_ = nullptr;
    TQelDBGrid* grid_ = nullptr;
    TQelDBMemo* komentarzeP1_ = nullptr;
    TQelDBMemo* weryfikacjaP1_ = nullptr;
    WynikP1 wynik_;
    std::vector<std::string> komentarz_;
};

} // namespace qel
