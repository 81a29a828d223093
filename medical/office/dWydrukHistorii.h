#pragma once
// The data of the medical-history printout: the modules it reads through,
// its condition carriers and the in-memory datasets filled visit by visit
// (diagnoses, recommendations, attachments, measurements, sick leave) and
// order by order (laboratory components).
#include "QelClientDataSet.h"
#include "QelMemoDataSets.h"
#include "QelOpenData.h"
#include "oDaneWizyty.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmDokumenty;
class TdmDokumentyMagazynowe;
class TdmHistoria;
class TdmLaboratorium;
class TdmRecepty;
class TdmRuchPrzychodni;
class TdmSwiadczeniaPacjenta;
class TdmSystem;
class TdmZlecenia;
class TQelParamList;

struct KontekstWydrukuHistorii {
    // [Display] DateFormat.
    const TQelParamList* Formats = nullptr;
    // [Domyslne] KCh.
    const TQelParamList* Variables = nullptr;
    // Dictionaries: PoradnieSpecjalistyczne, PracownieDiagnostyczneZabiegowe,
    // OddzialySzpitalne, POZ_Tyton.
    const TQelParamList* Params = nullptr;
    // The sick-leave module of the installation; null or returning null: no
    // certificates.
    std::function<std::unique_ptr<ModulZwolnien>()> UtworzModulZwolnien;
    // The laboratory module of the session (borrowed); null: no components.
    TdmLaboratorium* Laboratorium = nullptr;
    // A line of the program log.
    std::function<void(const std::string&)> Log;
};

class TdmWydrukHistorii {
public:
    TdmWydrukHistorii(TdmSystem& system, KontekstWydrukuHistorii kontekst);
    ~TdmWydrukHistorii();
    TdmWydrukHistorii(const TdmWydrukHistorii&) = delete;
    TdmWydrukHistorii& operator=(const TdmWydrukHistorii&) = delete;

    // Owned modules.
    TdmRuchPrzychodni& dmRuchPrzychodni() { return *ruch_; }
    TdmHistoria& dmBadanie() { return *badanie_; }          // examination record, calculated fields off
    TdmHistoria& dmProcedury() { return *procedury_; }      // the procedures done
    TdmHistoria& dmFarmakoterapia() { return *farmakoterapia_; }
    // The drug items of the warehouse's kits (state FARMAKOTERAPIA).
    TdmDokumentyMagazynowe& dmPozycjeLekow() { return *pozycjeLekow_; }
    TdmRecepty& dmRecepty() { return *recepty_; }
    TdmZlecenia& dmZlecenia() { return *zlecenia_; }
    TdmDokumenty& dmDokumenty() { return *dokumenty_; }
    TdmSwiadczeniaPacjenta& dmSwiadczeniaPacjenta() { return *swiadczenia_; }   // the visit's NFZ services

    // Condition carriers.
    TQelOpenDataObject WarunkiHistorii;
    TQelOpenDataObject WarunkiBadan;          // state WYKAZBADAN
    TQelOpenDataObject WarunkiLaboratorium;
    TQelOpenDataObject WarunkiZlecen;         // state DOZODORLEKARSKI
    TQelOpenDataObject WarunkiFarmakoterapii; // state FARMAKOTERAPIA
    TQelOpenDataObject WarunkiDokumentow;

    // In-memory datasets (no table behind them, change log off).
    TQelClientDataSet RozpoznaniaHistorii;    // "Rozpoznania": Choroba, Opis
    TQelClientDataSet ZaleceniaHistorii;      // "Zalecenia": Opis
    TQelClientDataSet Zalaczniki;             // Lp, Zawartosc, Opis, Grafika
    TQelClientDataSet PomiaryPobytu;
    TQelClientDataSet SkladnikiZleceniaDruk;  // "SkladnikiZlecLabor"
    // The visit's sick-leave certificates as the module gave them (the
    // fields the layout prints); a band prints only for a Pacjent above 0.
    TQelClientDataSet Zwolnienia;

    // The next visit prepared is prepared again, whatever its ID_NFZ.
    void ZapomnijWizyte() { ostatniIdNfz_ = -1; }
    // Prepares the current row of the visits (step by step: examination
    // record; for the history and the referring doctor's information the
    // diagnoses and the history carrier; for the history the prescriptions,
    // sick leave, procedures, recommendations, documents, attachments and
    // measurements). Skipped (false) when its ID_NFZ is the one prepared last.
    bool PrzygotujWizyte(const std::string& rodzaj, bool proceduryDolaczone, TDateTime od, TDateTime doDnia,
                         std::int64_t pacjent);
    int LiczbaPrzygotowan() const { return przygotowania_; }

    // The drug administrations and their warehouse drug items by
    // WarunkiFarmakoterapii; while the items are walked the administration
    // of the current item is the current one.
    void OtworzFarmakoterapie();

    // The recommendation lines of the current visit's orders (the orders of
    // the stay in this office belonging to this visit or to none).
    std::vector<std::string> ZaleceniaZlecen(std::int64_t pacjent, std::int64_t pobyt, std::int64_t zaklad,
                                             std::int64_t wizyta);

    // Attachments of the documents opened in the documents module whose
    // content is a picture; filled only while the documents database is
    // connected. A picture that cannot be read is left out (its key logged).
    void WypelnijZalaczniki();
    // One picture part from a file: a top-down bitmap turned bottom-up, the
    // file loaded into Grafika and deleted (also when loading fails).
    void DodajZalacznik(int lp, const std::string& zawartosc, const std::string& opis, const std::string& plik);

    // The components of a laboratory order (its executing laboratory and
    // DANE): one row per chosen procedure, consecutive duplicates dropped.
    void SkladnikiZlecenia(std::int64_t laboratorium, const std::string& dane);

    // The history of the current visit's documents: folders of the patient
    // in the office whose foreign key is the ID_NFZ.
    void OtworzDokumentyWizyty(std::int64_t pacjent, std::int64_t zaklad, std::int64_t idNfz);

private:
    void Rozpoznania();
    void Pomiary(std::int64_t pobyt, std::int64_t zaklad, std::int64_t wizyta);
    // By the history carrier.
    void ZwolnieniaWizyty();
    Variant Wartosc(const std::vector<std::string>& sql, const std::vector<Variant>& params);
    std::string Slownik(const std::string& sekcja, const std::string& kod) const;

    TdmSystem& system_;
    KontekstWydrukuHistorii kontekst_;
    std::unique_ptr<TdmRuchPrzychodni> ruch_;
    std::unique_ptr<TdmHistoria> badanie_, procedury_, farmakoterapia_;
    std::unique_ptr<TdmRecepty> recepty_;
    std::unique_ptr<TdmZlecenia> zlecenia_;
    std::unique_ptr<TdmDokumenty> dokumenty_;
    std::unique_ptr<TdmSwiadczeniaPacjenta> swiadczenia_;
    std::unique_ptr<TdmDokumentyMagazynowe> pozycjeLekow_;
    int obserwatorLekow_ = -1;
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet query_;
    std::int64_t ostatniIdNfz_ = -1;
    int przygotowania_ = 0;
};

} // namespace qel
