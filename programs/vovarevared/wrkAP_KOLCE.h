#pragma once
// "Grupwe wysyłanie danych do kolejek centralnych ": the desk's wizard that
// sends what happened to the queued orders of a period to the central
// waiting lists (AP-KOLCE, DiLO) in one run, or reads the bookings back.
// The window only builds and wires; the selection, the checks, the run and
// the remarks are TdmGrupoweKolce's, the exchange TdmAP_KOLCE's.
#include "QelForms.h"

#include "GrupoweKolce.h"
#include "dAP_KOLCE.h"

#include <functional>
#include <memory>

class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qel {

class TdmPacjenci;
class TdmZlecenia;
class TQelButtonedEdit;
class TQelDate;
class TQelRadioGroup;
class TskProcedury;
class TskZaklady;

class TwrkAP_KOLCE : public TqelWorkForm {
    Q_OBJECT
public:
    explicit TwrkAP_KOLCE(QWidget* parent = nullptr);
    ~TwrkAP_KOLCE() override;

    // Takes the session object (a TobjDaneWizyty) as the parameter object.
    void Install() override;

    // The program's side of the exchange; the program's own when unset.
    std::function<KolceProgramContext()> KontekstKolejek;

protected:
    // The run commits order by order (see GrupoweKolce.h), so it runs
    // outside the template's one-transaction action.
    void ExecuteWork() override;
    void ActionListQelTestForm() override;

private:
    WarunkiGrupowegoKolce Warunki() const;
    void ZakladLeftButtonClick();
    void ZakladRightButtonClick();
    void ProceduraLeftButtonClick();
    void ProceduraRightButtonClick();
    void DopiszWynik(const std::string& uwaga);

    std::string FRodzajObiektu = "P";
    std::unique_ptr<TdmPacjenci> FdmPacjenci;
    std::unique_ptr<TdmZlecenia> FdmZlecenia;
    std::unique_ptr<TdmAP_KOLCE> FdmAP_KOLCE;
    std::unique_ptr<TdmGrupoweKolce> dm_;
    FormRef<TskZaklady> skZaklady;
    FormRef<TskProcedury> skProcedury;

    TQelRadioGroup* Zakres = nullptr;
    TQelDate* Data_od = nullptr;
    TQelDate* Data_do = nullptr;
    QLabel* LWedlug = nullptr;
    QFormLayout* form_ = nullptr;
    TQelButtonedEdit* Zaklad = nullptr;
    TQelButtonedEdit* Procedura = nullptr;
    QLineEdit* KodProcedury = nullptr;
    QPlainTextEdit* Uzasadnienie = nullptr;
    QCheckBox* BezKolejek = nullptr;
    QCheckBox* UwzgledniacSerie = nullptr;
    QCheckBox* TylkoBledy = nullptr;
    QPushButton* btnWyslij_ = nullptr;
};

} // namespace qel
