#pragma once
// "Pobranie skierowania z P1": the e-referral taken out of P1 for fulfilment
// by its access key, its access code or the patient's PESEL with the PIN,
// shown on three pages, bound to the registers and accepted or refused. The
// window works through the download object (TobjPobranieSkierowaniaZP1),
// which owns the data modules; it runs no statement of its own. The
// parameter object is the caller's visit context.
#include "QelForms.h"
#include "oPobranieSkierowaniaZP1.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace qel {

class TQelAction;
class TQelDBAction;

// What the dialog makes its download object with: the program's context and
// the e-referral exchange. Installed by the program; unset, the dialog
// answers that the function is not available yet. Tests put the loopback
// service's.
struct UslugiPobraniaSkierowania {
    std::function<KontekstPobraniaSkierowania()> kontekst;
    TobjPobranieSkierowaniaZP1::FabrykaWymiany wymiana;
};
UslugiPobraniaSkierowania& BiezaceUslugiPobraniaSkierowania();

class TDlgPobranieSkierowaniaZP1 : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TDlgPobranieSkierowaniaZP1(QWidget* parent = nullptr);
    ~TDlgPobranieSkierowaniaZP1() override;
    void Install() override;

    TobjPobranieSkierowaniaZP1& Pobranie() { return *obj_; }

    // The header.
    QLineEdit *KluczDostepu = nullptr, *KodDostepu = nullptr, *PIN = nullptr, *Pesel = nullptr;
    QCheckBox *Przegladarka = nullptr, *Refundacja = nullptr;
    QPlainTextEdit* Komentarz = nullptr;
    QLabel* lDlaJednostki = nullptr;
    QComboBox* DlaJednostki = nullptr;
    QTabWidget* Strony = nullptr;
    QWidget *NPacjent = nullptr, *NKierujacy = nullptr, *NSkierowanie = nullptr;

    // A shown value by its control's name (a line, a memo or a label).
    std::string Pokazane(const std::string& nazwa) const;

    TQelAction *actPobierzSkierowanie = nullptr, *actPokazSkierowanie = nullptr, *actWyczysc = nullptr,
               *actDrukuj = nullptr;
    TQelDBAction *actPrzyjecie = nullptr, *actOdmowa = nullptr;
    TQelAction *actPacSzukaj = nullptr, *actPacZWizyty = nullptr, *actPacPokaz = nullptr, *actPacWyczysc = nullptr,
               *actOpSzukaj = nullptr, *actLekSzukaj = nullptr, *actLekPokaz = nullptr, *actFrmSzukaj = nullptr,
               *actFrmPokaz = nullptr;
    TQelDBAction *actPacNowy = nullptr, *actOpUtworz = nullptr, *actOpPodlacz = nullptr, *actLekUtworz = nullptr,
                 *actFrmUtworz = nullptr;

    // The browser preview's page (empty when none is kept).
    const std::string& PlikPodgladu() const { return FPlik; }

private:
    void ActionListQelTestForm();
    void Odswiez();
    void UsunPlikiPodgladu();
    std::vector<std::string> LinieKomentarza() const;

    std::unique_ptr<TobjPobranieSkierowaniaZP1> obj_;
    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    std::map<std::string, QWidget*> pola_;
    std::string FPlik;
};

} // namespace qel
