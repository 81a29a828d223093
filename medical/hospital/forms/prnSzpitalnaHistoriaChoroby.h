#pragma once
// "Drukowanie historii choroby i innych danych pacjenta" of a hospital stay:
// the medical-history pages of the admission room and the ward, the
// information cards of ward and hospital discharge and the statistical card,
// always over the hospital visit object given as the parameter object.
#include "EdytorMemo.h"
#include "QelMemoDataSets.h"
#include "QelReportForm.h"

#include <cstdint>
#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace qel {

class ModulZwolnien;
class TdmDokumenty;
class TdmDokumentyMagazynowe;
class TdmHistoria;
class TdmLaboratorium;
class TdmRecepty;
class TdmZaklady;
class TdmZlecenia;
class TobjSzpitala;
class TQelCheckListBox;
class TQelComboBox;
class TQelDate;

class TprnSzpitalnaHistoriaChoroby : public TqelReportForm {
    Q_OBJECT
public:
    static constexpr const char* kTytul = "Drukowanie historii choroby i innych danych pacjenta";

    explicit TprnSzpitalnaHistoriaChoroby(QWidget* parent = nullptr);
    ~TprnSzpitalnaHistoriaChoroby() override;
    // Arguments: 0 the kinds offered (";"-list), 1 the ward's key, 2 its
    // name, 3 a procedure entry's key, 4 an order's key.
    void Install() override;
    using TqelReportForm::SetUserRights;
    void SetUserRights(const UserRightsRequest& request) override;
    bool SqlConditionsAllowed(ReportParamKind) override { return true; }
    void ReportGetValue(const std::string& name, Variant& value, bool& handled) override;
    void StoreInDocuments(const std::string& pdfFile) override;
    void ShowSelectedReport() override;

    // "Dane do wydruku".
    QPlainTextEdit* meDanePacjenta = nullptr;
    // "Warunki zleceń".
    TQelComboBox* cbRodzajZlecenia = nullptr;
    TQelComboBox* cbZlecenia = nullptr;
    TQelDate* deZleceniaOd = nullptr;
    TQelDate* deZleceniaDo = nullptr;
    TQelCheckListBox* clbPracownie = nullptr;
    // "Procedury".
    QComboBox* cbRodzajProcedury = nullptr;
    QLineEdit* edProcedura = nullptr;
    QCheckBox* cbTylkoOddzialu = nullptr;
    QComboBox* cbZestaw = nullptr;

    QWidget* tsDaneDoWydruku = nullptr;
    QWidget* tsWarunkiZlecen = nullptr;
    QWidget* tsProcedury = nullptr;

    // The structured memos the report scripts read by name
    // (PACJENTMEMODEFINIOWANE, BADANIEODDZIALUMEMO, BADANIEIZBYMEMO,
    // OBSERWACJEMEMO, PIELEGNACJAMEMO).
    std::string MemoFieldData(const std::string& table, const std::string& field) override;
    std::string MemoFieldDictionary(const std::string& table, const std::string& field,
                                    const std::string& value) override;
    TQelMemoRecordDataSet PacjentMemoDefiniowane, BadanieIzbyMemo, BadanieOddzialuMemo, ObserwacjeMemo,
        PielegnacjaMemo, ProceduraMemo;
    TQelMemoEditObject edPacjentMemo, edBadanieIzbyMemo, edBadanieOddzialuMemo, edObserwacjeMemo, edPielegnacjaMemo,
        edProceduraMemo;

    // The procedure picker of "Procedury": "Wybór procedury" on the ward and
    // the clear button shown only with a procedure chosen.
    QAction* actWyborProcedury = nullptr;
    QAction* actWyczyscProcedure = nullptr;
    void WyborProcedury();
    void UstawProcedure(std::int64_t klucz, const std::string& nazwa, const std::string& zestaw);
    void WyczyscProcedure();
    std::int64_t Procedura() const { return FProcedura; }

    TobjSzpitala* Szpital() const { return FobjSzpitala; }
    std::int64_t KluczProcedury() const { return FKluczProcedury; }
    std::int64_t KluczZlecenia() const { return FKluczZlecenia; }
    // The conditions of the order reports, bound to "Warunki zleceń".
    const TQelOpenDataObject& WarunkiZlecen() const { return FobjZlecen; }
    // The tests of the laboratory order being printed.
    TQelClientDataSet SkladnikiZleceniaDruk;

private:
    TobjSzpitala& Obiekt() const;
    void PacjentWymagany(bool wiersz);
    void JednostkiIzby();
    void JednostkiOddzialu();
    void BadanieIzby();
    void PoczatekRaportu(const std::string& kod);
    void DodajZbiory();
    void Stany();
    // The order reports (WLB, WZL, the referrals, LDJ).
    void UtworzWarunkiZlecen();
    void UstawRaportZlecen(TQelReport& r);
    void PodlaczWarunkiZlecen();
    void WarunkiZlecenPobytu();
    void PoczatekZlecen(const std::string& kod);
    void SkladnikiZleceniaLab();
    void WyborRaportuZlecen(const std::string& kod);
    void StanyZlecen();

    TobjSzpitala* FobjSzpitala = nullptr;
    std::int64_t FKluczProcedury = 0;
    std::int64_t FKluczZlecenia = 0;
    std::unique_ptr<TdmZaklady> FdmZakladIzby, FdmZakladOddzialu;
    std::unique_ptr<TdmHistoria> FdmHistoriaIzby, FdmBadanieIzby, FdmHistoriaOddzialu;
    std::unique_ptr<TdmDokumenty> FdmDokumenty;
    TQelOpenDataObject FobjDokumentow, FobjOddzialu;
    std::unique_ptr<TdmZlecenia> FdmZlecenia;
    TQelOpenDataObject FobjZlecen;
    TdmLaboratorium* FdmLaboratorium = nullptr;
    QWidget* datyZlecen_ = nullptr;

    // The ward's and the admission room's own data of the reports (kept
    // apart from the order reports').
    void UtworzModulyOddzialu();
    void PrzygotowanieOddzialu(const std::string& kod);
    void ReceptyIZwolnieniaOddzialu();
    void ProceduryDoKarty();
    TQelOpenDataObject& WarunkiBadanPobytu(TQelOpenDataObject& warunki) const;
    void BadaniaPobytu();
    void FarmakoterapiaIzby();
    void ZleceniaFarmakoterapii();
    void FarmakoterapiaOddzialu(bool sumy);
    void ProceduryWizyty();
    void ProceduraIzby();
    void BadaniaDoTabeli();
    void DodajZbioryOddzialu();
    TQelOpenDataObject& WarunkiFarmakoterapii(TQelOpenDataObject& warunki, std::int64_t zaklad) const;

    std::unique_ptr<TdmRecepty> FdmRecepty;
    std::unique_ptr<ModulZwolnien> FdmZwolnienia;
    TQelClientDataSet* zwolnienia_ = nullptr;
    std::unique_ptr<TdmHistoria> FdmProceduryDolaczane, FdmPodanieLekow;
    std::unique_ptr<TdmDokumentyMagazynowe> FdmDokumentyMagazynoweIzby, FdmDokumentyMagazynoweOddzialu;
    std::unique_ptr<TdmZlecenia> FdmZleceniaFarmakoterapii;
    TQelOpenDataObject FobjIzby, FobjFarmakoterapii;
    int obserwatorLekow_ = -1;
    std::int64_t FProcedura = 0;
    void UtworzPamieci();
    void ZestawyJednostki(bool izba);
    void ZestawyEdycyjne();
    void ZestawKluczaProcedury();
    void StanyProcedury();
};

} // namespace qel
