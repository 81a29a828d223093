#pragma once
// "Raporty dla stanów magazynowych": the printout template of one product's
// or one stock batch's documents and batches over the movement list of the
// warehouse facade given as parameter object. Reports: "WDP" documents of
// the product in a period, "SPP" its stock by batches on a day, "WDS" and
// "SPS" the same for the batch. Argument 0 lists the reports offered
// ("WDP;SPP" from the product card, "WDS;SPS" from the stock card). The
// template carries one plain layout per report; the printouts built on it
// bring their own.
#include "QelForms.h"
#include "QelOpenData.h"
#include "QelReportForm.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class TobjMagazynu;
class TQelButtonedEdit;
class TQelComboBox;
class TQelDate;
class TskFirmy;
class TskZaklady;

// The document-type list of the condition: the three directions, then the
// lines of the program parameters' sections "TypyDokumentowPrzychodu",
// "TypyDokumentowRozchodu" and "PozostaleDokumentyObrotowe", in that order.
std::vector<std::string> TypyDokumentowWydruku(const TQelParamList* params);

class TprnStanyMagazynoweTemplate : public TqelReportForm {
    Q_OBJECT
public:
    explicit TprnStanyMagazynoweTemplate(QWidget* parent = nullptr);
    ~TprnStanyMagazynoweTemplate() override;

    void Install() override;
    bool SqlConditionsAllowed(ReportParamKind) override { return true; }
    // Fills WarunekOkresu and WarunekZakresu from the conditions for the
    // current report.
    virtual void UstawWarunkiWydruku();

    TobjMagazynu* objMagazynu() const { return FobjMagazynu; }
    TQelOpenDataObject& Warunki() { return FOpenDataObject; }
    std::int64_t Magazyn() const { return FMagazyn; }

    TQelComboBox* Typ_dokum = nullptr;
    TQelDate* OkresOd = nullptr;
    TQelDate* OkresDo = nullptr;
    TQelDate* StanNa = nullptr;
    TQelButtonedEdit* DotZakladu = nullptr;
    TQelButtonedEdit* DotFirmy = nullptr;
    QWidget* tsWarunki = nullptr;
    QWidget* tsStanNa = nullptr;

    // The unit and firm look-ups (opened modally).
    void WybierzZaklad();
    void WybierzFirme();

protected:
    void ActionListQelTestForm() override;

private:
    void Poczatek(bool produkt, int rodzaj);
    std::string Data(TDateTime d) const;

    TobjMagazynu* FobjMagazynu = nullptr;
    TQelOpenDataObject FOpenDataObject;
    std::int64_t FMagazyn = 0;
    FormRef<TskZaklady> skZaklady;
    FormRef<TskFirmy> skFirmy;
};

} // namespace qel
