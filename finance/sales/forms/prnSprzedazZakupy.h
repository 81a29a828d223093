#pragma once
// "Zestawienia sprzedaży i zakupów": the sales invoices, purchases or
// general register documents of a period as a list of documents with their
// lines, or summed over up to three levels; a click on a document of the
// previewed list hands it to the calling form.
#include "QelReportForm.h"

#include "QelDataSumDataSet.h"
#include "QelOpenData.h"
#include "ZestawieniaSprzedazy.h"

#include <memory>
#include <optional>
#include <string>

namespace qel {

class TQelButtonedEdit;
class TQelCheckListBox;
class TQelComboBox;
class TQelDate;
class TQelRadioGroup;
class TdmRozliczaniePacjenta;
class TdmSprzedazZakupy;
class TobjFinanse;

class TprnSprzedazZakupy : public TqelReportForm {
    Q_OBJECT
public:
    explicit TprnSprzedazZakupy(QWidget* parent = nullptr);
    ~TprnSprzedazZakupy() override;

    // Arguments: 0 the report types, 1 and 2 the extra key and its name
    // (empty), 3 the register to print (0: free choice), 4 the document kind
    // fixed. Parameter object: the finance context.
    void Install() override;
    bool SqlConditionsAllowed(ReportParamKind) override { return true; }
    using TqelReportForm::SetUserRights;
    void SetUserRights(const UserRightsRequest& request) override;

    // The document a click in the preview chose (handed to the caller's
    // not-modal OK handler).
    const std::optional<ZnacznikDokumentu>& WybranyDokument() const { return wybrany_; }
    void KliknietoDokument(const std::string& tag);

    TQelDate* edDataPocz;
    TQelDate* edDataKon;
    TQelRadioGroup* rgRodzaj;
    TQelCheckListBox* clRejestry;
    TQelRadioGroup* rgParagony;
    TQelButtonedEdit* edFirma;
    TQelButtonedEdit* edPacjent;
    TQelButtonedEdit* edJednostka;
    TQelComboBox* cbCenniki;
    TQelComboBox* cbPozycjaCennika;
    TQelComboBox* cbTypPlatnosci;
    TQelComboBox* cbPoziom1;
    TQelComboBox* cbPoziom2;
    TQelComboBox* cbPoziom3;
    // The performed products' page.
    TQelDate* edPMDataPocz;
    TQelDate* edPMDataKon;
    TQelButtonedEdit* edPMFirma;
    TQelButtonedEdit* edPMJednostka;
    TQelComboBox* cbPMCenniki;
    TQelComboBox* cbPMPozycjaCennika;
    TQelRadioGroup* rgPMKorekty;
    TQelComboBox* cbSPPoziom1;
    TQelComboBox* cbSPPoziom2;
    TQelComboBox* cbSPPoziom3;

    TQelDataSumDataSet& SumyDokumentow() { return sumy_; }

private:
    void WypelnijRejestry();
    void WypelnijCenniki();
    void Wybierz(TQelButtonedEdit* edit, char rodzaj, TQelButtonedEdit* wyczysc);
    void Warunki();
    void PoczatekWykazu();
    void PoczatekSum();
    void WarunkiProduktow();
    void PoczatekProduktow();
    void PoczatekSumProduktow();

    std::unique_ptr<TdmSprzedazZakupy> sprzedaz_;
    std::unique_ptr<TdmRozliczaniePacjenta> rozliczanie_;
    TQelOpenDataObject warunki_, warunkiPM_;
    TQelDataSumDataSet sumy_, sumyPM_;
    std::int64_t rejestrDrukowania_ = 0;
    int ostatniRokOd_ = -1, ostatniRokDo_ = -1, ostatniRodzaj_ = -1;
    std::optional<ZnacznikDokumentu> wybrany_;
    bool przygotowany_ = false;
    QWidget* tsWarunki_ = nullptr;
    QWidget* tsProdukty_ = nullptr;
};

FormRef<TqelForm>& OknoZestawienSprzedazy();
void ZarejestrujZestawieniaSprzedazy();
// Opens the statements over the finance context: rejestr above 0 prints
// only that register; wybrano gets the document clicked in the preview.
void DrukujZestawieniaSprzedazy(QWidget* master, TobjFinanse& finanse, std::int64_t rejestr, bool rodzajStaly,
                                std::function<void(const ZnacznikDokumentu&)> wybrano = {});

} // namespace qel
